/*
 * Checks the sub-objects that a CSkinModel publishes beside an object added to it, under ids made
 * of the object's id and a dotted suffix, such as "gain.min" or "title.length". A test adds an
 * object to the model in SModel, finds a sub-object by id, asks for the interface it expects, and
 * then changes one side to see the other follow. Further tests cover an id that is already taken
 * and metadata that nests without end.
 */
#include "Wicker/AppEngine/CSkinModel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "SkinModelTestObjects.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;
using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::IConstCaptureParam;
using DataModel::IConstCaptureString;

namespace {

// The model is given the address of log, so log has to be declared first: it is then built before
// the model and destroyed after it.
struct SModel {
  CRecordingLog log;
  CSkinModel model{nullptr, nullptr, nullptr, &log};
  Runtime::IDynamicObject* Find(const std::string& id) const { return model.GetObjects().FindObject(id.c_str()); }
  template <class T> T* As(const std::string& id) const { return Runtime::GetInterface<T>(Find(id)); }
};

// The read-only and the writable parameter forms publish the same names.
struct SFormCase {
  const char* name;
  bool writable;
};
class ParamBounds : public ::testing::TestWithParam<SFormCase> {};

TEST_P(ParamBounds, BoundsFollowTheDescription) {
  SModel m;
  DataModel::Objects::CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  if (GetParam().writable)
    ASSERT_TRUE(m.model.AddParam("gain", gain, nullptr, true));
  else
    ASSERT_TRUE(m.model.AddConstParam("gain", static_cast<IConstCaptureParam*>(gain), nullptr, true));
  auto* min = m.As<IConstCaptureParam>("gain.min");
  auto* max = m.As<IConstCaptureParam>("gain.max");
  auto* def = m.As<IConstCaptureParam>("gain.default");
  ASSERT_TRUE(min && max && def);
  EXPECT_EQ(min->GetValue(), 0.0);
  EXPECT_EQ(max->GetValue(), 10.0);
  EXPECT_EQ(def->GetValue(), 5.0);
  EXPECT_STREQ(min->GetInfo()->GetName(), "Gain Min");
  EXPECT_STREQ(def->GetInfo()->GetName(), "Gain Default");
  EXPECT_EQ(min->GetInfo()->GetDefault(), 0.0);
  EXPECT_EQ(max->GetInfo()->GetDefault(), 10.0);
  // A writable bound may be set to any number, so its own range is the whole span of double. A
  // read-only bound cannot move, so its range is limited by its own value: "gain.min" has a
  // maximum of 0 and "gain.max" a minimum of 10.
  if (GetParam().writable) {
    EXPECT_EQ(def->GetInfo()->GetMin(), -DBL_MAX);
    EXPECT_EQ(def->GetInfo()->GetMax(), DBL_MAX);
    EXPECT_EQ(max->GetInfo()->GetMin(), -DBL_MAX);
  } else {
    EXPECT_EQ(min->GetInfo()->GetMax(), 0.0);
    EXPECT_EQ(max->GetInfo()->GetMin(), 10.0);
    EXPECT_EQ(def->GetInfo()->GetMin(), 0.0);
    EXPECT_EQ(def->GetInfo()->GetMax(), 10.0);
  }
  CCounter changed;
  def->GetValueChangedEvent()->AddListener(&changed);
  // Changes the description after the sub-object was made. Reading 7 instead of 5 shows that
  // "gain.default" follows the description and is no copy taken when the parameter was added.
  gain->GetEditableInfo().SetDefault(7);
  EXPECT_EQ(def->GetValue(), 7.0);
  EXPECT_GE(changed.count, 1);
  // The counter is destroyed before the model, which was declared earlier, so it has to be
  // unhooked first.
  def->GetValueChangedEvent()->RemoveListener(&changed);
  // Sub-objects have their own change events and texts.
  EXPECT_NE(m.Find("gain.default.value_changed"), nullptr);
  EXPECT_STREQ(m.As<IConstCaptureString>("gain.name")->GetValue(), "Gain");
  EXPECT_NE(m.Find("gain.info"), nullptr);
  EXPECT_NE(m.Find("gain.capturing"), nullptr);
  EXPECT_EQ(m.Find("gain.BeginCapture") != nullptr, GetParam().writable);
}

INSTANTIATE_TEST_SUITE_P(CSkinModel, ParamBounds,
                         ::testing::Values(SFormCase{"readOnly", false}, SFormCase{"writable", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSkinModelSubObjects, WritingAWritableBoundChangesTheParameter) {
  SModel m;
  DataModel::Objects::CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  ASSERT_TRUE(m.model.AddParam("gain", gain, nullptr, true));
  auto* max = m.As<ICaptureParam>("gain.max");
  ASSERT_NE(max, nullptr);
  // The opposite direction: a write to the sub-object has to arrive in the parameter's
  // description, taking its maximum from 10 to 7.
  max->SetValue(7);
  EXPECT_EQ(gain->GetInfo()->GetMax(), 7.0);
  m.As<ICaptureString>("gain.unit")->SetValue("dB");
  EXPECT_STREQ(gain->GetInfo()->GetUnit(), "dB");
  m.As<ICaptureString>("gain.name")->SetValue("Level");
  EXPECT_STREQ(gain->GetInfo()->GetName(), "Level");
}

TEST(CSkinModelSubObjects, StringLengthFollowsTheText) {
  SModel m;
  auto* title = new DataModel::Objects::CCaptureString;
  title->SetValue("abc");
  ASSERT_TRUE(m.model.AddString("title", static_cast<ICaptureString*>(title), nullptr, true));
  auto* length = m.As<IConstCaptureParam>("title.length");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length->GetValue(), 3.0);
  EXPECT_EQ(length->GetInfo()->GetMax(), 1e16);
  CCounter changed;
  length->GetValueChangedEvent()->AddListener(&changed);
  // A null text counts as empty, so the length drops from 3 to 0, with one event for the one
  // change.
  title->SetValue(nullptr);
  EXPECT_EQ(length->GetValue(), 0.0);
  EXPECT_EQ(changed.count, 1);
  length->GetValueChangedEvent()->RemoveListener(&changed);
}

TEST(CSkinModelSubObjects, CapturingOfAnUnnamedObjectIsNamedAfterItsId) {
  SModel m;
  ASSERT_TRUE(m.model.AddParam("y", MakeParam("", 0, 1, 0), nullptr, true));
  auto* capturing = m.As<IConstCaptureParam>("y.capturing");
  ASSERT_NE(capturing, nullptr);
  EXPECT_STREQ(capturing->GetInfo()->GetName(), "y Capturing");
}

TEST(CSkinModelSubObjects, CapturingFollowsBothCaptures) {
  SModel m;
  DataModel::Objects::CCaptureParam* x = MakeParam("X", 0, 1, 0);
  ASSERT_TRUE(m.model.AddParam("x", x, nullptr, true));
  auto* capturing = m.As<IConstCaptureParam>("x.capturing");
  ASSERT_NE(capturing, nullptr);
  EXPECT_STREQ(capturing->GetInfo()->GetName(), "X Capturing") << "the object's display name";
  EXPECT_EQ(capturing->GetInfo()->GetType(), 0);
  CCounter changed;
  capturing->GetValueChangedEvent()->AddListener(&changed);
  // The action is run through the model's own sub-object. Beginning takes "x.capturing" from 0 to
  // 1 and ending takes it back, with one event each.
  m.As<DataModel::Objects::IConstAction>("x.BeginCapture")->Execute();
  EXPECT_EQ(capturing->GetValue(), 1.0);
  EXPECT_EQ(changed.count, 1);
  m.As<DataModel::Objects::IConstAction>("x.EndCapture")->Execute();
  EXPECT_EQ(capturing->GetValue(), 0.0);
  EXPECT_EQ(changed.count, 2);
  capturing->GetValueChangedEvent()->RemoveListener(&changed);
}

TEST(CSkinModelSubObjects, ATakenAxisIdEndsTheAxes) {
  SModel m;
  Core::CEventProvider squatter;
  ASSERT_TRUE(m.model.AddEventProvider("curve.x_info", &squatter, nullptr, false));
  auto* curve = new DataModel::Objects::CCaptureCurve;
  // A false answer does not mean that nothing was added. The curve itself stays in the model, but
  // the sub-objects due after the taken "curve.x_info" are missing, including "curve.capturing".
  EXPECT_FALSE(m.model.AddCurve("curve", static_cast<DataModel::ICaptureCurve*>(curve), nullptr, true));
  EXPECT_NE(m.Find("curve"), nullptr);
  EXPECT_EQ(m.Find("curve.y_info"), nullptr);
  EXPECT_EQ(m.Find("curve.capturing"), nullptr);
}

TEST(CSkinModelSubObjects, MetadataOfKnownKindsBecomesSubObjects) {
  SModel m;
  DataModel::Objects::CCaptureParam* gain = MakeParam("Gain", 0, 1, 0);
  // "range" becomes a parameter with sub-objects of its own, such as "gain.meta.range.max", and
  // "label" becomes a string. "odd" is of neither kind and gets no id.
  CTestMetadata metadata({"range", "label", "odd"});
  gain->GetEditableInfo().SetMetadata(&metadata);
  ASSERT_TRUE(m.model.AddParam("gain", gain, nullptr, true));
  EXPECT_NE(m.As<ICaptureParam>("gain.meta.range"), nullptr);
  EXPECT_NE(m.Find("gain.meta.range.max"), nullptr);
  EXPECT_NE(m.As<ICaptureString>("gain.meta.label"), nullptr);
  EXPECT_EQ(m.Find("gain.meta.odd"), nullptr);
}

TEST(CSkinModelSubObjects, MetadataDescribingItselfStopsAtEightLevels) {
  SModel m;
  DataModel::Objects::CCaptureParam* gain = MakeParam("Gain", 0, 1, 0);
  CTestMetadata metadata({"nesting"});
  gain->GetEditableInfo().SetMetadata(&metadata);
  ASSERT_TRUE(m.model.AddParam("gain", gain, nullptr, true));
  std::string id = "gain";
  // Each pass adds one level to the id: first "gain.meta.nesting", then
  // "gain.meta.nesting.meta.nesting". Ids up to the limit have to exist, and the one a level
  // deeper must not.
  for (int level = 1; level <= CSkinModel::kMaxMetadataDepth; ++level) {
    id += ".meta.nesting";
    EXPECT_NE(m.Find(id), nullptr) << level;
  }
  EXPECT_EQ(m.Find(id + ".meta.nesting"), nullptr);
  // Watching it as a persistent object ends as well.
  EXPECT_TRUE(m.model.AddPersistentObject("gain", nullptr, true));
}

} // namespace
