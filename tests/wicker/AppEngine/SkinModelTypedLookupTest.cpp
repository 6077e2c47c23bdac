// Typed lookup by id over a skin model's dictionary: every kind found as
// itself, refused as the others with the kind's word, and the silent forms.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SkinModelTestObjects.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;
using namespace Wicker::DataModel;

namespace {

// One kind of object and how to ask for it. The word is the one the dictionary must use in its
// wrong type message, and it also names the test instance.
struct SKindRow {
  const char* word;
  const char* foundId; ///< an id of this kind
  const char* otherId; ///< an id of another kind
  // Returns an untyped pointer so that lookups of unrelated interfaces fit one signature; the
  // tests just compare it with null.
  std::function<const void*(const IConstAppObjectsDictionary&, const char*, bool)> lookup;
};

// Fixes the interface at compile time and leaves dictionary, id and report flag for the call, so
// the table can hold each kind as an ordinary value.
template <class TKind> auto Lookup() {
  return [](const IConstAppObjectsDictionary& d, const char* id, bool report) -> const void* {
    return d.GetTypedObject<TKind>(id, report);
  };
}

// A model holding one object of each kind.
struct SAllKinds {
  // Declared before the model, which is given its address and must not outlive it.
  CRecordingLog log;
  CSkinModel model{nullptr, nullptr, nullptr, &log};
  Core::CEventProvider tick;
  SAllKinds() {
    model.AddParam("gain", MakeParam("Gain", 0, 1, 0), nullptr, true);
    // The objects behind the read only ids are of the same editable classes as the others. Only
    // the cast and the Add method make them read only, which is what the lookup has to respect.
    model.AddConstParam("meter", static_cast<IConstCaptureParam*>(MakeParam("Meter", 0, 1, 0)), nullptr, true);
    model.AddCurve("curve", static_cast<ICaptureCurve*>(new Objects::CCaptureCurve), nullptr, true);
    model.AddConstCurve("response", static_cast<IConstCaptureCurve*>(new Objects::CCaptureCurve), nullptr, true);
    model.AddSurface("surface", static_cast<ICaptureSurface*>(new Objects::CCaptureSurface), nullptr, true);
    model.AddConstSurface("map", static_cast<IConstCaptureSurface*>(new Objects::CCaptureSurface), nullptr, true);
    model.AddString("title", static_cast<ICaptureString*>(new Objects::CCaptureString), nullptr, true);
    model.AddConstString("label", static_cast<IConstCaptureString*>(new Objects::CCaptureString), nullptr, true);
    model.AddAction("reset", static_cast<Objects::IConstAction*>(new Objects::CAction(nullptr, false)), nullptr, true);
    // Passed with false, unlike the objects made with new around it: tick is a member of this
    // struct and not the model's to delete.
    model.AddEventProvider("tick", &tick, nullptr, false);
    model.AddCustomProperty("state", static_cast<ICaptureCustomProperty*>(new Objects::CCaptureCustomProperty), nullptr,
                            true);
    model.AddConstCustomProperty(
        "snapshot", static_cast<IConstCaptureCustomProperty*>(new Objects::CCaptureCustomProperty), nullptr, true);
    model.AddCollection("bands", static_cast<DataModel::ICollection*>(new CSkinCollection("bands")), nullptr, true);
    // Messages from filling the model are dropped, so the tests can count from zero.
    log.entries.clear();
  }
};

// The wrong ids are chosen with care. An editable parameter also answers as a read only one, so
// "gain" cannot be the wrong id in that row and "title" is used. "snapshot" is an editable class
// added as read only, and must be refused as an editable custom property. "gain.info" is not added
// by SAllKinds under that id; it comes with the parameter "gain".
const SKindRow kRows[] = {
    {"parameter", "gain", "curve", Lookup<ICaptureParam>()},
    {"read only parameter", "meter", "title", Lookup<IConstCaptureParam>()},
    {"curve", "curve", "gain", Lookup<ICaptureCurve>()},
    {"read only curve", "response", "gain", Lookup<IConstCaptureCurve>()},
    {"surface", "surface", "curve", Lookup<ICaptureSurface>()},
    {"read only surface", "map", "gain", Lookup<IConstCaptureSurface>()},
    {"string", "title", "gain", Lookup<ICaptureString>()},
    {"read only string", "label", "gain", Lookup<IConstCaptureString>()},
    {"custom property", "state", "snapshot", Lookup<ICaptureCustomProperty>()},
    {"read only custom property", "snapshot", "gain", Lookup<IConstCaptureCustomProperty>()},
    {"action", "reset", "gain", Lookup<Objects::IConstAction>()},
    {"event", "tick", "gain", Lookup<Core::IEventProvider>()},
    {"read only collection", "bands", "gain", Lookup<DataModel::IConstCollection>()},
    {"parameter info", "gain.info", "gain", Lookup<Objects::IConstParamInfo>()},
};

class TypedLookup : public ::testing::TestWithParam<SKindRow> {};

// The log is not cleared between the steps, so its size tells them apart: 0 after the hit, 1 after
// the wrong type, 2 after the missing id, and still 2 after the silent calls.
TEST_P(TypedLookup, FindsItsKindAndNamesItInTheWrongTypeMessage) {
  SAllKinds all;
  const SKindRow& row = GetParam();
  const IConstAppObjectsDictionary& objects = all.model.GetObjects();
  // A row may leave the id null to check the refusals alone.
  if (row.foundId != nullptr) {
    EXPECT_NE(row.lookup(objects, row.foundId, true), nullptr);
    EXPECT_TRUE(all.log.entries.empty());
  }
  EXPECT_EQ(row.lookup(objects, row.otherId, true), nullptr);
  // An assertion that ends the test, as the next lines index into the entries.
  ASSERT_EQ(all.log.entries.size(), 1u);
  EXPECT_EQ(all.log.entries[0].severity, 0);
  // For the first row this is "curve: Unknown parameter identifier (wrong object type)."
  EXPECT_EQ(all.log.entries[0].text,
            std::string(row.otherId) + ": Unknown " + row.word + " identifier (wrong object type).");
  // No object has the id "x". The message for that carries no kind word, so it is the same in all
  // rows.
  EXPECT_EQ(row.lookup(objects, "x", true), nullptr);
  ASSERT_EQ(all.log.entries.size(), 2u);
  EXPECT_EQ(all.log.entries[1].text, "x: Unknown identifier (object does not exist).");
  // Silent without the report flag.
  EXPECT_EQ(row.lookup(objects, row.otherId, false), nullptr);
  EXPECT_EQ(row.lookup(objects, "x", false), nullptr);
  EXPECT_EQ(all.log.entries.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(SkinModel, TypedLookup, ::testing::ValuesIn(kRows), [](const auto& info) {
  // googletest accepts letters, digits and underscores in these names, so "read only curve"
  // becomes "read_only_curve". Names must also be unique, so two rows may not share a word.
  std::string name = info.param.word;
  for (char& c : name)
    if (c == ' ')
      c = '_';
  return name;
});

// Every object in the dictionary is a dynamic object, so an existing id cannot fail by type. The
// single entry at the end belongs to "x", which shows that the hit on "curve" logged nothing.
TEST(SkinModelTypedLookup, TheDynamicObjectItselfIsNeverTheWrongType) {
  SAllKinds all;
  const IConstAppObjectsDictionary& objects = all.model.GetObjects();
  EXPECT_EQ(objects.GetTypedObject<Runtime::IDynamicObject>("curve", true), objects.FindObject("curve"));
  EXPECT_EQ(objects.GetTypedObject<Runtime::IDynamicObject>("x", true), nullptr);
  ASSERT_EQ(all.log.entries.size(), 1u);
  EXPECT_EQ(all.log.entries[0].text, "x: Unknown identifier (object does not exist).");
}

TEST(SkinModelTypedLookup, ADictionaryWithoutLogStaysSilent) {
  SAllKinds all;
  // The report flag stays true below: with no log attached, both the wrong type and the missing id
  // must still give null, just without a message.
  all.model.SetLog(nullptr);
  EXPECT_EQ(all.model.GetObjects().GetTypedObject<ICaptureParam>("curve", true), nullptr);
  EXPECT_EQ(all.model.GetObjects().GetTypedObject<ICaptureParam>("x", true), nullptr);
  EXPECT_TRUE(all.log.entries.empty());
}

} // namespace
