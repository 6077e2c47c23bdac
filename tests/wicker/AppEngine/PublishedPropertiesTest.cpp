// Publication of wrapped properties and of the companions of published
// objects, against a recording fake of the skin model and its exposure
// record.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "FakeSkinModel.h"
#include "Wicker/AppEngine/PublishedProperties.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"

namespace Wicker::AppEngine {
namespace {

using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CCaptureString;
using DataModel::Objects::CParamInfo;
using Testing::CFakeSkinModel;

// The wrappers reach these fields through the getter and setter pointers they are built with. The
// starting margin of 7 matters, since publication takes the current value as the default.
class CCell {
public:
  int GetMargin() const { return margin; }
  void SetMargin(int v) { margin = v; }
  bool IsDisplayed() const { return display; }
  void SetDisplayed(bool v) { display = v; }
  int margin = 7;
  bool display = true;
};

using CMargin = DataModel::TCaptureValueWrapper<CCell, DataModel::Objects::IConstParamInfo, CParamInfo, int, int>;
using CDisplay = DataModel::TCaptureValueWrapper<CCell, DataModel::Objects::IConstParamInfo, CParamInfo, bool, bool>;

TEST(PublishedProperties, CatalogueRowsAreWellFormed) {
  int count = 0;
  const SPublishedProperty* rows = GetPublishedProperties(count);
  ASSERT_GT(count, 50);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(rows[i].word);
    EXPECT_TRUE(rows[i].type >= 0 && rows[i].type <= 2);
    EXPECT_LE(rows[i].min, rows[i].max);
    if (rows[i].type == 0) {
      EXPECT_TRUE(rows[i].max == 1.0 || rows[i].max == 0.0);
    }
    // Row i is compared with the rows before it, so a duplicate is reported at its later row.
    // Group and word form the key together: the same word may return under another group.
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(std::strcmp(rows[i].group, rows[j].group) == 0 && std::strcmp(rows[i].word, rows[j].word) == 0);
  }
  // A lookup without a match gives null, and a null group counts as no match, so the result must
  // be tested before use.
  EXPECT_EQ(FindPublishedProperty("layout_cell", "nothing"), nullptr);
  EXPECT_EQ(FindPublishedProperty(nullptr, "h_margin"), nullptr);
}

// One int wrapper over the margin serves all the rows, so name, type, range and value text must
// come from the table row and not from the wrapped property.
TEST(PublishedProperties, PublishFillsDescriptionFromTable) {
  struct Case {
    const char* group;
    const char* word;
    const char* displayName;
    int type;
    double min, max;
    double probe;
    const char* text;
  };
  // The probe goes to the published converter and is not written to the cell: 2 must print "stack"
  // for layout_type, 0 must print "asleep" for alive.
  const Case cases[] = {
      {"layout_cell", "h_margin", "H Margin", 1, -100, 100, 12, "12"},
      {"layout_cell", "display", "Display", 0, 0, 1, 1, "true"},
      {"group_cell", "layout_type", "Layout", 1, 0, 2, 2, "stack"},
      {"model", "alive", "alive", 0, 0, 1, 0, "asleep"},
      {"editor", "gui.zoom", "Zoom", 2, 70, 200, 125, "125"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const SPublishedProperty* row = FindPublishedProperty(c.group, c.word);
    ASSERT_NE(row, nullptr);
    CFakeSkinModel model;
    CCell cell;
    // Made with new and not deleted here, because PublishParam takes the wrapper over. The
    // description passed next to it is the wrapper's own, which the call fills from the row.
    auto* object = new CMargin(&cell, &CCell::GetMargin, &CCell::SetMargin, nullptr, nullptr);
    char name[64];
    MakePublishedName("knob", nullptr, c.word, name, sizeof name);
    EXPECT_TRUE(PublishParam(model, name, *row, object, object->GetEditableInfo(), true));
    IConstCaptureParam* published = model.Param(name);
    ASSERT_NE(published, nullptr);
    const auto* info = published->GetInfo();
    EXPECT_STREQ(info->GetName(), c.displayName);
    EXPECT_EQ(info->GetType(), c.type);
    EXPECT_EQ(info->GetMin(), c.min);
    EXPECT_EQ(info->GetMax(), c.max);
    // The default is not forced into the row's range: the display row ends at 1, yet its default
    // is the cell's 7.
    EXPECT_EQ(info->GetDefault(), 7.0); // the current value
    // The converter allocates the text with new[], and the caller must release it with delete[].
    char* text = nullptr;
    info->GetValueToText()->ValueToText(c.probe, &text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
    delete[] text;
  }
}

TEST(PublishedProperties, NamesAndExposure) {
  char name[64];
  // The middle part brings its own trailing dot; the function adds the one after the id. Null
  // leaves the middle part out, which gives "knob.width" without a double dot.
  MakePublishedName("knob", "x_curve.", "orientation", name, sizeof name);
  EXPECT_STREQ(name, "knob.x_curve.orientation");
  MakePublishedName("knob", nullptr, "width", name, sizeof name);
  EXPECT_STREQ(name, "knob.width");

  CFakeSkinModel model;
  model.wantAll = false;
  CCell cell;
  auto* object = new CDisplay(&cell, &CCell::IsDisplayed, &CCell::SetDisplayed, nullptr, nullptr);
  // An unexposed name is skipped without failure.
  EXPECT_TRUE(PublishParam(model, "knob.display", *FindPublishedProperty("layout_cell", "display"), object,
                           object->GetEditableInfo(), true));
  EXPECT_TRUE(model.order.empty());
  // A refusal is a failure (and the model took the object).
  model.wantAll = true;
  model.refuse.insert("knob.display");
  object = new CDisplay(&cell, &CCell::IsDisplayed, &CCell::SetDisplayed, nullptr, nullptr);
  EXPECT_FALSE(PublishParam(model, "knob.display", *FindPublishedProperty("layout_cell", "display"), object,
                            object->GetEditableInfo(), true));
}

TEST(PublishedProperties, WindowOpacityOnlyWhenAbsent) {
  const SPublishedProperty* row = FindPublishedProperty("skin", "window.opacity");
  ASSERT_NE(row, nullptr);
  CFakeSkinModel model;
  CCell cell;
  auto* first = new CMargin(&cell, &CCell::GetMargin, &CCell::SetMargin, nullptr, nullptr);
  EXPECT_TRUE(PublishParamIfAbsent(model, "window.opacity", *row, first, first->GetEditableInfo(), true));
  ASSERT_NE(model.Param("window.opacity"), nullptr);
  EXPECT_STREQ(model.Param("window.opacity")->GetInfo()->GetName(), "Window Opacity");
  auto* second = new CMargin(&cell, &CCell::GetMargin, &CCell::SetMargin, nullptr, nullptr);
  // Returns true although nothing is published: a name already there counts as success, and the
  // first object stays.
  EXPECT_TRUE(PublishParamIfAbsent(model, "window.opacity", *row, second, second->GetEditableInfo(), true));
  EXPECT_EQ(model.order.size(), 1u);
  // Compared by address, so a replacement with equal content would fail too.
  EXPECT_EQ(model.Param("window.opacity"), static_cast<IConstCaptureParam*>(first));
}

TEST(PublishedProperties, ParamCompanionsWithEditableDescription) {
  CFakeSkinModel model;
  CCaptureParam gain;
  gain.GetEditableInfo().SetName("Gain");
  gain.GetEditableInfo().SetMin(-24);
  gain.GetEditableInfo().SetMax(12);
  gain.GetEditableInfo().SetDefault(0);
  gain.GetEditableInfo().SetUnit("dB");
  // The last argument decides about writing: with the editable description the companions can
  // change the parameter, with null, as in the read-only test, they cannot.
  ASSERT_TRUE(PublishParamCompanions(model, "gain", &gain, &gain.GetEditableInfo()));
  const std::vector<std::string> expected = {"gain.default", "gain.min",  "gain.max",
                                             "gain.unit",    "gain.name", "gain.capturing"};
  EXPECT_EQ(model.order, expected);
  struct Case {
    const char* name;
    const char* display;
    double value;
  };
  const Case cases[] = {{"gain.default", "Gain Default", 0}, {"gain.min", "Gain Min", -24}, {"gain.max", "Gain Max", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IConstCaptureParam* p = model.Param(c.name);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetInfo()->GetName(), c.display);
    EXPECT_EQ(p->GetValue(), c.value);
    // A writable bound must be free to move past its present value, so its companion spans the
    // full double range; 12 would otherwise be a ceiling for gain.max.
    EXPECT_EQ(p->GetInfo()->GetMin(), -DBL_MAX);
    EXPECT_EQ(p->GetInfo()->GetMax(), DBL_MAX);
    EXPECT_TRUE(model.writableNames[c.name]);
  }
  // Writing a companion changes the parameter's description.
  auto* maxObject = dynamic_cast<DataModel::ICaptureParam*>(model.Param("gain.max"));
  ASSERT_NE(maxObject, nullptr);
  maxObject->SetValue(6.0);
  EXPECT_EQ(gain.GetInfo()->GetMax(), 6.0);
  EXPECT_STREQ(model.String("gain.unit")->GetValue(), "dB");
  EXPECT_STREQ(model.String("gain.name")->GetValue(), "Gain");
  EXPECT_STREQ(model.String("gain.unit")->GetInfo()->GetName(), "Gain Unit");
  IConstCaptureParam* capturing = model.Param("gain.capturing");
  EXPECT_STREQ(capturing->GetInfo()->GetName(), "Gain Capturing");
  EXPECT_EQ(capturing->GetInfo()->GetMax(), 1.0);
  EXPECT_EQ(capturing->GetValue(), 0.0);
  // The companion reads the parameter's live state: the same object goes from 0 to 1 without being
  // published again.
  gain.BeginCapture();
  EXPECT_EQ(capturing->GetValue(), 1.0);
  gain.EndCapture();
}

TEST(PublishedProperties, ReadOnlyCompanionsPinTheirRange) {
  CFakeSkinModel model;
  CCaptureParam level;
  level.GetEditableInfo().SetName("Level");
  level.GetEditableInfo().SetMin(-60);
  level.GetEditableInfo().SetMax(6);
  ASSERT_TRUE(PublishParamCompanions(model, "level", &level, nullptr));
  const auto* minInfo = model.Param("level.min")->GetInfo();
  // Without write access a companion describes a fixed number: level.min has -60 as maximum and
  // default, level.max has 6 as minimum and default.
  EXPECT_EQ(minInfo->GetMax(), -60.0);
  EXPECT_EQ(minInfo->GetDefault(), -60.0);
  const auto* maxInfo = model.Param("level.max")->GetInfo();
  EXPECT_EQ(maxInfo->GetMin(), 6.0);
  EXPECT_EQ(maxInfo->GetDefault(), 6.0);
  EXPECT_FALSE(model.writableNames["level.min"]);
  // Read-only is a matter of type as well as of the flag: the published object lacks the writable
  // interface, so the cast gives null.
  EXPECT_EQ(dynamic_cast<DataModel::ICaptureParam*>(model.Param("level.min")), nullptr);
}

TEST(PublishedProperties, CompanionsOnlyWhenWantedAndRefusalStops) {
  CFakeSkinModel model;
  model.wantAll = false;
  model.wanted = {"gain.max", "gain.capturing"};
  CCaptureParam gain;
  ASSERT_TRUE(PublishParamCompanions(model, "gain", &gain, nullptr));
  // Unwanted names are left out and the call still succeeds; the two that remain keep their order
  // from the full sequence.
  EXPECT_EQ(model.order, (std::vector<std::string>{"gain.max", "gain.capturing"}));

  CFakeSkinModel refusing;
  refusing.refuse = {"gain.min"};
  EXPECT_FALSE(PublishParamCompanions(refusing, "gain", &gain, nullptr));
  // Publication stops at the first refusal and takes nothing back: gain.default came before
  // gain.min and stays, while gain.max and the rest do not follow.
  EXPECT_EQ(refusing.order, (std::vector<std::string>{"gain.default"}));
}

TEST(PublishedProperties, StringCompanionsIncludeLength) {
  CFakeSkinModel model;
  CCaptureString title("abc");
  title.GetEditableInfo().SetName("Title");
  ASSERT_TRUE(PublishStringCompanions(model, "title", &title));
  // A string gets no default, range or unit companions; it has its length instead.
  EXPECT_EQ(model.order, (std::vector<std::string>{"title.name", "title.capturing", "title.length"}));
  IConstCaptureParam* length = model.Param("title.length");
  EXPECT_STREQ(length->GetInfo()->GetName(), "Title Length");
  EXPECT_EQ(length->GetInfo()->GetMax(), 1e16);
  EXPECT_EQ(length->GetValue(), 3.0);
  // The length follows the string's present value: "abc" gave 3, and after this write the same
  // companion gives 6.
  title.SetValue("abcdef");
  EXPECT_EQ(length->GetValue(), 6.0);
  // The length has no event of its own but shares the title's, so a listener on the length hears a
  // change of the text.
  EXPECT_EQ(length->GetValueChangedEvent(), title.GetValueChangedEvent());
}

} // namespace
} // namespace Wicker::AppEngine
