// Hosted VST2 parameters: every change and gesture, made here or in the
// plug-in's own editor, reaches listeners through the host callback, after
// the plug-in has the value.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "HostingFixtures.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

namespace Wicker::Audio::VSTHost {
namespace {

using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::Recorder;

// Follows a parameter change from SetValue, or from the plug-in's own call to the host, through to
// the listeners. EventRecorder puts one listener on each of a parameter's three events and, as
// each fires, stores the plug-in's log and the capture state of that moment, so tests can check
// what had already happened and not just the end result. The events keep plain pointers to these
// listeners; the recorder is a local of the test body and takes them off before the fixture
// destroys the plug-in.
class Listener : public Core::ICommand {
public:
  explicit Listener(std::function<void()> action) : mAction(std::move(action)) {}
  void Execute() override { mAction(); }

private:
  std::function<void()> mAction;
};

// Records which event fired, with the plug-in's log as it was at that moment.
struct EventRecorder {
  // The log comes as a function because it has to be read anew at each event. The listeners
  // capture this and the events hold the addresses of members, so an EventRecorder must stay where
  // it was built and not be copied or moved.
  EventRecorder(Audio::Plugin::IHostedParam& param, std::function<std::string()> pluginLog)
      : param(param), changed([this, pluginLog] {
          // this-> is needed: plain param would name the constructor's argument, which the lambda
          // does not capture.
          events.push_back({"valueChanged", pluginLog(), this->param.IsCapturing()});
        }),
        begin([this, pluginLog] {
          events.push_back({"beginCapture", pluginLog(), this->param.IsCapturing()});
        }),
        end([this, pluginLog] {
          events.push_back({"endCapture", pluginLog(), this->param.IsCapturing()});
        }) {
    param.GetValueChangedEvent()->AddListener(&changed);
    param.GetBeginCaptureEvent()->AddListener(&begin);
    param.GetEndCaptureEvent()->AddListener(&end);
  }
  ~EventRecorder() {
    param.GetValueChangedEvent()->RemoveListener(&changed);
    param.GetBeginCaptureEvent()->RemoveListener(&begin);
    param.GetEndCaptureEvent()->RemoveListener(&end);
  }
  struct Event {
    std::string name;
    // Kept as a copy, since the log goes on growing after the event.
    std::string pluginLogThen;
    bool capturingThen;
  };
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Event& e : events)
      out.push_back(e.name);
    return out;
  }
  Audio::Plugin::IHostedParam& param;
  Listener changed;
  Listener begin;
  Listener end;
  // Built after the listeners but before the constructor's body registers them, so the vector
  // exists by the time an event can fire.
  std::vector<Event> events;
};

class VSTHostParams : public ::testing::Test {
protected:
  void SetUp() override {
    plugin = LoadVSTPlugin(recorder.path(), 0);
    ASSERT_TRUE(plugin);
    recorder.clear();
  }
  Audio::Plugin::IHostedParam& param(int i) { return plugin->GetAudioProcessor().GetParams().GetItem(i); }

  Recorder recorder;
  // Declared after recorder, so the plug-in is destroyed while the recorder still exists.
  std::unique_ptr<CVSTPluginAdapter> plugin;
};

TEST_F(VSTHostParams, SetValueSetsThePluginFirstThenAnnouncesTheChange) {
  EventRecorder events(param(2), [this] { return recorder.log(); });
  param(2).SetValue(0.75);
  ASSERT_EQ(events.names(), std::vector<std::string>{"valueChanged"});
  // When listeners hear of it the plug-in already holds the value.
  EXPECT_EQ(linesStartingWith(events.events[0].pluginLogThen, "setParameter"),
            std::vector<std::string>{"setParameter 2 0.75"});
  // 0.75 has an exact float form, so it comes back unchanged from VST2's float parameters.
  EXPECT_DOUBLE_EQ(param(2).GetValue(), 0.75);
}

TEST_F(VSTHostParams, AnEqualValueSendsNothing) {
  EventRecorder events(param(1), [this] { return recorder.log(); });
  // Parameter 1 already stands at 0.5 after loading. The comparison comes before anything is sent,
  // so neither the plug-in nor a listener hears of it.
  param(1).SetValue(0.5);
  EXPECT_TRUE(events.events.empty());
  EXPECT_TRUE(linesStartingWith(recorder.log(), "setParameter").empty());
}

TEST_F(VSTHostParams, GesturesSendOneBeginAndOnlyAnEndThatHasABegin) {
  EventRecorder events(param(0), [this] { return recorder.log(); });
  param(0).EndCapture();
  EXPECT_TRUE(events.events.empty());
  param(0).BeginCapture();
  // Captures do not nest: the second begin is dropped, and the single EndCapture below ends the
  // gesture.
  param(0).BeginCapture();
  EXPECT_TRUE(param(0).IsCapturing());
  // Must differ from the value the parameter loads with, or the rule for equal values would
  // swallow the change expected here.
  param(0).SetValue(0.5);
  param(0).EndCapture();
  EXPECT_FALSE(param(0).IsCapturing());
  EXPECT_EQ(events.names(), (std::vector<std::string>{"beginCapture", "valueChanged", "endCapture"}));
  // The flag changes before the event goes out: it is already true when listeners hear of the
  // begin and already false when they hear of the end.
  EXPECT_TRUE(events.events[0].capturingThen);
  EXPECT_FALSE(events.events[2].capturingThen);
}

TEST_F(VSTHostParams, ThePluginsOwnEditorGesturesReachListenersAlike) {
  EventRecorder events(param(3), [this] { return recorder.log(); });
  // The plug-in itself calls the host here, with the parameter's number as the index, as it would
  // when a user grabs a control in its editor.
  recorder.callHost(audioMasterBeginEdit, 3);
  EXPECT_TRUE(param(3).IsCapturing());
  // The new value travels in the float argument at the end.
  recorder.callHost(audioMasterAutomate, 3, 0, nullptr, 0.5f);
  recorder.callHost(audioMasterEndEdit, 3);
  EXPECT_EQ(events.names(), (std::vector<std::string>{"beginCapture", "valueChanged", "endCapture"}));
  // Indexes outside the parameters change nothing.
  for (VstInt32 index : {-1, 4, 1000}) {
    // Four parameters make 0 to 3 valid, so 4 is the first index past the end. Limiting 4 or 1000
    // to the last parameter would reach 3, the one being recorded, and show as extra events.
    recorder.callHost(audioMasterAutomate, index);
    recorder.callHost(audioMasterBeginEdit, index);
  }
  EXPECT_EQ(events.events.size(), 3u);
  EXPECT_FALSE(param(3).IsCapturing());
}

TEST_F(VSTHostParams, DescriptionsAreRealsFromZeroToOneNamedByThePlugin) {
  const auto* info = param(0).GetInfo();
  ASSERT_TRUE(info);
  EXPECT_STREQ(info->GetName(), "Gain");
  EXPECT_STREQ(info->GetUnit(), "dB");
  EXPECT_STREQ(info->GetComment(), "");
  // Metadata is a null pointer while the comment is an empty string, so only the first needs a
  // null check before use.
  EXPECT_EQ(info->GetMetadata(), nullptr);
  EXPECT_EQ(info->GetType(), DataModel::Objects::kParamTypeReal);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(param(i).GetInfo()->GetMin(), 0.0);
    // The default reads 0.0 for every parameter, even number 1, which loads at 0.5, so it does not
    // tell the plug-in's starting value.
    EXPECT_EQ(param(i).GetInfo()->GetDefault(), 0.0);
    EXPECT_EQ(param(i).GetInfo()->GetMax(), 1.0);
  }
  EXPECT_STREQ(param(3).GetInfo()->GetName(), "Depth");
}

TEST_F(VSTHostParams, TheCurrentValueShowsThePluginsTextAnyOtherItsNumber) {
  // A VST2 plug-in can only display the value it holds now, so 0.5 is set first. Asking for 0.25
  // afterwards cannot use that display and gives the number with two decimals.
  param(0).SetValue(0.5);
  const auto* toText = param(0).GetInfo()->GetValueToText();
  struct Case {
    int index;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, 0.5, "-30.0 dB"}, // the plug-in's own display, without the unit appended
      {0, 0.25, "0.25"},
      {1, 0.5, "0.50"}, // the current value, but the plug-in shows nothing
  };
  for (const Case& c : cases) {
    // ValueToText allocates the text and hands it over; the caller frees it with delete[], as
    // below.
    char* text = nullptr;
    param(c.index).GetInfo()->GetValueToText()->ValueToText(c.value, &text);
    ASSERT_TRUE(text);
    EXPECT_STREQ(text, c.text) << c.index << " " << c.value;
    delete[] text;
  }
  double value = 0;
  // Parsing needs no plug-in, so any number can be read back; text that is not a number is
  // reported by the return value.
  EXPECT_TRUE(toText->TextToValue("0.125", &value));
  EXPECT_DOUBLE_EQ(value, 0.125);
  EXPECT_FALSE(toText->TextToValue("abc", &value));
  // The clone belongs to the caller, hence the unique_ptr. Parameter 0 still stands at 0.5, so
  // 0.25 takes the number path here as well.
  std::unique_ptr<DataModel::Objects::IParamValueToText> clone(toText->Clone());
  char* text = nullptr;
  clone->ValueToText(0.25, &text);
  EXPECT_STREQ(text, "0.25");
  delete[] text;
}

TEST_F(VSTHostParams, SetParameterIsSilentAndIgnoresIndexesOutside) {
  EventRecorder events(param(1), [this] { return recorder.log(); });
  // This goes straight to the plug-in and raises no event, unlike SetValue on the parameter, so
  // code that mirrors values through listeners will not learn of it.
  plugin->GetAudioProcessor().SetParameter(1, 0.125);
  plugin->GetAudioProcessor().SetParameter(4, 0.5);
  plugin->GetAudioProcessor().SetParameter(-1, 0.5);
  // One line from three calls: 4 and -1 are dropped before they reach the plug-in.
  EXPECT_EQ(linesStartingWith(recorder.log(), "setParameter"), std::vector<std::string>{"setParameter 1 0.125"});
  EXPECT_TRUE(events.events.empty());
}

} // namespace
} // namespace Wicker::Audio::VSTHost
