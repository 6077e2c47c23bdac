// The ".paused" switches of timer-refreshed proxies and the selected index
// of a property selector, published into a recording fake skin model.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <cstring>

#include "../DataModel/Counter.h"
#include "../DataModel/ManualTimer.h"
#include "FakeSkinModel.h"
#include "Wicker/AppEngine/PublishedSwitches.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CConstCaptureParamTimerProxy.h"
#include "Wicker/DataModel/TCaptureObjectTimerProxy.h"

namespace Wicker::AppEngine {
namespace {

using DataModel::ICaptureParam;
using DataModel::Objects::CCaptureParam;
using DataModel::Testing::CManualTimer;
using Testing::CFakeSkinModel;

// A text source whose reads hand out copies.
class CTextSource : public virtual DataModel::ICaptureStringFactory {
public:
  // A read returns a new[] copy with room for the terminator, and the caller owns it; later writes
  // to the inner text do not touch copies already given out.
  char* CreateValue() const override {
    const char* t = text.GetValue();
    char* copy = new char[std::strlen(t) + 1];
    std::strcpy(copy, t);
    return copy;
  }
  void SetValue(const char* v) override { text.SetValue(v); }
  // The events are those of the inner text, so a listener on this source is told of writes made
  // through either object.
  Core::IEventProvider* GetValueChangedEvent() override { return text.GetValueChangedEvent(); }
  Core::IEventProvider* GetBeginCaptureEvent() override { return text.GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return text.GetEndCaptureEvent(); }
  bool IsCapturing() const override { return text.IsCapturing(); }
  void BeginCapture() override { text.BeginCapture(); }
  void EndCapture() override { text.EndCapture(); }
  const DataModel::Objects::IConstStringInfo* GetInfo() const override { return text.GetInfo(); }
  DataModel::Objects::CCaptureString text;
};

// One proxy of each family, published under an id; IsPaused read back.
struct SProxyCase {
  const char* id;
  // The two functions hide the proxy's type, so that one loop can run the same checks on four
  // classes.
  std::function<bool(IPublishTarget&, const char*)> publish;
  std::function<bool()> isPaused;
};

class PausedSwitch : public ::testing::Test {
protected:
  PausedSwitch()
      : input(&param, &timer), output(&param, &timer), inputText(&text, &timer), outputText(&text, &timer) {
    param.GetEditableInfo().SetMax(1.0);
  }
  // The functions hold the fixture's this, so the list must not outlive the test. GoogleTest
  // builds a new fixture for each test, so a pause set in one does not reach the next.
  std::vector<SProxyCase> Cases() {
    return {
        {"dsp.input1", [this](IPublishTarget& t, const char* id) { return PublishPausedSwitch(t, id, &input); },
         [this] { return input.IsPaused(); }},
        {"dsp.output0", [this](IPublishTarget& t, const char* id) { return PublishPausedSwitch(t, id, &output); },
         [this] { return output.IsPaused(); }},
        {"dsp.input_string0",
         [this](IPublishTarget& t, const char* id) { return PublishPausedSwitch(t, id, &inputText); },
         [this] { return inputText.IsPaused(); }},
        {"dsp.output_string0",
         [this](IPublishTarget& t, const char* id) { return PublishPausedSwitch(t, id, &outputText); },
         [this] { return outputText.IsPaused(); }},
    };
  }
  // The sources and the timer stand before the proxies because members are built in this order and
  // destroyed in reverse: the proxies get their addresses at construction and must be gone first.
  CCaptureParam param;
  CTextSource text;
  CManualTimer timer;
  DataModel::Objects::CCaptureParamTimerProxy input;
  DataModel::Objects::CConstCaptureParamTimerProxy output;
  DataModel::CCaptureStringTimerProxy inputText;
  DataModel::CConstCaptureStringTimerProxy outputText;
};

TEST_F(PausedSwitch, EveryProxyKindGetsABooleanSwitchNamedByItself) {
  for (const SProxyCase& c : Cases()) {
    SCOPED_TRACE(c.id);
    CFakeSkinModel model;
    ASSERT_TRUE(c.publish(model, c.id));
    const std::string name = std::string(c.id) + ".paused";
    // Exactly one name arrives: this call publishes the switch and not the proxy itself.
    ASSERT_EQ(model.order, std::vector<std::string>{name});
    EXPECT_TRUE(model.writableNames[name]);
    auto* sw = dynamic_cast<ICaptureParam*>(model.Param(name.c_str()));
    ASSERT_NE(sw, nullptr);
    const auto* info = sw->GetInfo();
    EXPECT_EQ(info->GetType(), 0);
    EXPECT_EQ(info->GetMin(), 0.0);
    EXPECT_EQ(info->GetMax(), 1.0);
    EXPECT_STREQ(info->GetName(), name.c_str());
    struct Write {
      double value;
      bool paused;
    };
    int events = 0;
    // Attached after publication, so the count starts at 0 with the first write below.
    DataModel::Testing::CCounter counter(sw->GetValueChangedEvent());
    // Zero resumes and a number other than zero pauses: 0.5 reads back as 1, not 0.5. -0.0
    // compares equal to zero and therefore resumes.
    for (const Write w : {Write{1.0, true}, Write{0.0, false}, Write{0.5, true}, Write{-0.0, false}}) {
      sw->SetValue(w.value);
      ++events;
      EXPECT_EQ(c.isPaused(), w.paused) << w.value;
      EXPECT_EQ(sw->GetValue(), w.paused ? 1.0 : 0.0);
      EXPECT_EQ(counter.count, events) << "the switch's own event fires on every write";
    }
  }
}

TEST_F(PausedSwitch, OnlyWantedNamesAreMadeAndARefusalFails) {
  for (const SProxyCase& c : Cases()) {
    SCOPED_TRACE(c.id);
    CFakeSkinModel skinUsesTheProxyOnly;
    skinUsesTheProxyOnly.wantAll = false;
    // Wanting the proxy's id does not imply its switch; the full name with ".paused" has to be
    // wanted. Leaving the switch out is success, whereas a refusal by the model is reported as
    // false.
    skinUsesTheProxyOnly.wanted = {c.id};
    EXPECT_TRUE(c.publish(skinUsesTheProxyOnly, c.id));
    EXPECT_TRUE(skinUsesTheProxyOnly.order.empty()) << "not even <id>.paused";
    CFakeSkinModel refusing;
    refusing.refuse = {std::string(c.id) + ".paused"};
    EXPECT_FALSE(c.publish(refusing, c.id));
  }
}

TEST(SelectedIndex, PublishedOverTheSelectorWithItsRange) {
  DataModel::Objects::CCaptureCustomProperty candidates[3];
  DataModel::CCustomPropertySelector selector;
  for (auto& c : candidates)
    selector.AddSource(&c);
  CFakeSkinModel model;
  // The range follows from the count: 3 sources give indices up to 2, and -1, one below the first,
  // is allowed as well.
  ASSERT_TRUE(PublishSelectedIndex(model, "presets", &selector, 3));
  auto* index = dynamic_cast<ICaptureParam*>(model.Param("presets.selected_index"));
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetInfo()->GetType(), 1);
  EXPECT_EQ(index->GetInfo()->GetMin(), -1.0);
  EXPECT_EQ(index->GetInfo()->GetMax(), 2.0);
  EXPECT_EQ(index->GetInfo()->GetDefault(), 0.0);
  struct Write {
    double value;
    int selected;
  };
  // Writes are clamped and cut toward zero: 7 becomes 2, -5 becomes -1, 0.9 becomes 0. The last
  // row tells truncation from rounding down, as -0.9 must give 0 and not -1.
  for (const Write w : {Write{1.0, 1}, Write{7.0, 2}, Write{-5.0, -1}, Write{0.9, 0}, Write{-0.9, 0}}) {
    SCOPED_TRACE(w.value);
    index->SetValue(w.value);
    EXPECT_EQ(selector.GetSelectedIndex(), w.selected);
    EXPECT_EQ(index->GetValue(), w.selected);
  }
  CFakeSkinModel notWanted;
  notWanted.wantAll = false;
  // An unwanted index is skipped and counts as success, as with the switches.
  EXPECT_TRUE(PublishSelectedIndex(notWanted, "presets", &selector, 3));
  EXPECT_TRUE(notWanted.order.empty());
}

} // namespace
} // namespace Wicker::AppEngine
