// One model object's content in a stream: the value under its name, the
// metadata under name + ".meta" nested item by item, what the persistency
// policy keeps back by applicative context, the read of a missing ".meta",
// objects groups, resets and the two metadata tests.
#include "Wicker/AppEngine/ObjectContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SkinModelTestObjects.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;
using DataModel::Objects::CCaptureParam;
using DataModel::Objects::CMTSharedMetadata;

namespace {

// Saves and loads here share the default policy, so both directions are judged by the same rules.
const DataModel::IDataModelPersistencyPolicy* Policy() {
  return DataModel::CDataModelPersistencyPolicy::GetDefault();
}

/// The object's content under "content" as one line of XML, with the
/// applicative context when not empty.
std::string ContentXml(Runtime::IDynamicObject* object, const char* context, bool* saved = nullptr) {
  // Declared before xml and so destroyed after it, since xml is handed only a pointer.
  Containers::CNamedAttributes attributes;
  // An empty context leaves the attribute out altogether; context itself must not be null.
  if (context[0] != 0)
    attributes.SetAttribute("ApplicativeContext", context);
  Serialization::CXmlDataObject xml("Export");
  xml.SetContext(&attributes);
  const bool ok = SaveObjectContent(xml, "content", object, Policy());
  if (saved != nullptr)
    *saved = ok;
  // ToText allocates the text and the caller frees it with delete[].
  char* text = nullptr;
  xml.ToText(text);
  std::string result = text != nullptr ? text : "";
  delete[] text;
  // Without the declaration, which every document starts with.
  const std::size_t root = result.find("<Export");
  // Without the root element the whole text is returned, so a failed comparison shows what was
  // written.
  return root == std::string::npos ? result : result.substr(root);
}

// True only when the text parses and the content then loads; the context plays the same part as in
// ContentXml.
bool LoadXml(const std::string& text, Runtime::IDynamicObject* object, const char* context = "") {
  Containers::CNamedAttributes attributes;
  if (context[0] != 0)
    attributes.SetAttribute("ApplicativeContext", context);
  Serialization::CXmlDataObject xml;
  xml.SetContext(&attributes);
  return xml.Parse(text.c_str()) && LoadObjectContent(xml, "content", object, Policy());
}

// Reads a metadata item through an object the metadata creates on request. A result of -1 means
// there is no such item, and no test here expects that value.
double ItemValue(const DataModel::IConstObjectInfo* info, const char* name) {
  const char* id = Runtime::TTypeInfo<DataModel::IConstCaptureParam>::GetId();
  auto* item = static_cast<DataModel::IConstCaptureParam*>(info->GetMetadata()->CreateObject(name, id, 0));
  const double value = item != nullptr ? item->GetValue() : -1.0;
  // The metadata is first offered its object back; when it answers false, the caller has to delete
  // it.
  if (item != nullptr && !info->GetMetadata()->DestroyObject(item, id))
    delete item;
  return value;
}

// Returns nothing because ASSERT_NE needs a void function. The assertion leaves only this
// function, so the calling test goes on after a missing item.
void SetItem(const DataModel::IConstObjectInfo* info, const char* name, double value) {
  const char* id = Runtime::TTypeInfo<DataModel::ICaptureParam>::GetId();
  auto* item = static_cast<DataModel::ICaptureParam*>(info->GetMetadata()->CreateObject(name, id, 0));
  ASSERT_NE(item, nullptr) << name;
  item->SetValue(value);
  if (!info->GetMetadata()->DestroyObject(item, id))
    delete item;
}

/// A model with the parameter "gain" (0 to 10) holding 7, its metadata built
/// by the caller.
struct SGain {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  // The default 2 differs from the 7 set below, so a parameter fallen back to its default cannot
  // pass for an untouched one. The plain pointer lets tests set and read the value directly.
  CCaptureParam* gain = MakeParam("Gain", 0, 10, 2);
  // The tests declare their metadata before the SGain, so it is still there when the parameter
  // goes.
  explicit SGain(const CMTSharedMetadata* metadata = nullptr) {
    if (metadata != nullptr)
      gain->GetEditableInfo().SetMetadata(metadata);
    gain->SetValue(7);
    EXPECT_TRUE(model.AddParam("gain", gain, nullptr, true));
  }
  // Looks up the name given to AddParam, not the one given to MakeParam.
  Runtime::IDynamicObject* Object() { return model.GetObjects().FindObject("gain"); }
};

// Without metadata there is no content.meta element at all, not even an empty one.
TEST(ObjectContent, AnObjectWithoutMetadataIsItsValueOnly) {
  SGain g;
  EXPECT_EQ(ContentXml(g.Object(), ""), "<Export><content value=\"7\"/></Export>");
}

// The two contexts act separately: persistence_context decides about the content element,
// lock_context about the locked item. The name "Other" lets the value through in that context and
// also when no context is set. A leading minus turns the rule round: "-Preset" holds the value
// back in "Preset" and writes it in "Other".
TEST(ObjectContent, ThePolicyKeepsValuesAndItemsBackByContext) {
  // Every case has a writable "locked" item; "persistence_context" is a
  // read-only item and never written, "lock_context" a writable one.
  constexpr const char* kLockedAndValue =
      "<Export><content.meta><locked value=\"1\"/></content.meta><content value=\"7\"/></Export>";
  constexpr const char* kBothAndValue = "<Export><content.meta><locked value=\"1\"/><lock_context value=\"Session\"/>"
                                        "</content.meta><content value=\"7\"/></Export>";
  constexpr const char* kBothOnly =
      "<Export><content.meta><locked value=\"1\"/><lock_context value=\"Session\"/></content.meta></Export>";
  const struct {
    const char* persistence; // "": no persistence_context item
    const char* lockContext; // "": none (locked in "Preset")
    const char* context;
    const char* xml;
  } cases[] = {
      {"", "", "", kLockedAndValue},
      // A preset leaves the lock out: it belongs to the session, not the preset.
      {"", "", "Preset", "<Export><content value=\"7\"/></Export>"},
      {"", "Session", "Preset", kBothAndValue},
      {"Other", "", "", kLockedAndValue},
      {"Other", "", "Other", kLockedAndValue},
      // Not persistent in this context: the metadata goes, the value stays back.
      {"Other", "Session", "Preset", kBothOnly},
      {"-Preset", "Session", "Preset", kBothOnly},
      {"-Preset", "Session", "Other", kBothAndValue},
  };
  for (const auto& c : cases) {
    CMTSharedMetadata metadata;
    // The expected texts list the items in the order of these calls, so locked has to be added
    // before lock_context.
    metadata.AddLocked(true);
    if (c.persistence[0] != 0)
      metadata.AddPersistenceContext(c.persistence);
    if (c.lockContext[0] != 0)
      metadata.AddLockContext(c.lockContext);
    SGain g(&metadata);
    // Filled by ContentXml in the next check, so it can be tested only after that.
    bool saved = false;
    EXPECT_EQ(ContentXml(g.Object(), c.context, &saved), c.xml)
        << c.persistence << " / " << c.lockContext << " / " << c.context;
    EXPECT_TRUE(saved) << "a value kept back is no failure";
  }
}

// An item with metadata of its own is saved like the object itself: range.meta comes just before
// range, both inside content.meta.
TEST(ObjectContent, MetadataOfAMetadataItemNestsInsideIt) {
  CMTSharedMetadata inner;
  inner.AddLocked(false);
  // The range is 0 to 4 with 3 as the default; nothing sets the item before the save, so 3 is
  // written.
  DataModel::Objects::CParamInfo rangeInfo(0, 0.0, 4.0, 3.0);
  rangeInfo.SetMetadata(&inner);
  CMTSharedMetadata outer;
  outer.AddParam("range", &rangeInfo);
  outer.AddLocked(true);
  SGain g(&outer);
  const std::string xml = ContentXml(g.Object(), "");
  EXPECT_EQ(xml, "<Export><content.meta><range.meta><locked value=\"0\"/></range.meta><range value=\"3\"/>"
                 "<locked value=\"1\"/></content.meta><content value=\"7\"/></Export>");
  // And back: every level of the metadata and the value.
  SGain back(&outer);
  // Each checked value is first moved away from the saved one (7 to 1, locked 1 to 0, range 3 to
  // 1), so a load that skipped one would fail its check.
  back.gain->SetValue(1);
  SetItem(back.gain->GetInfo(), "locked", 0);
  SetItem(back.gain->GetInfo(), "range", 1);
  ASSERT_TRUE(LoadXml(xml, back.Object()));
  EXPECT_EQ(back.gain->GetValue(), 7.0);
  EXPECT_EQ(ItemValue(back.gain->GetInfo(), "locked"), 1.0);
  EXPECT_EQ(ItemValue(back.gain->GetInfo(), "range"), 3.0);
}

// A missing content.meta does not mean "leave the items alone". The item's default is 0 from
// AddLocked(false), SetItem raises it to 1, and the load brings it back to 0 while still reporting
// success.
TEST(ObjectContent, AMissingMetaEntryReadsTheItemsFromNothing) {
  CMTSharedMetadata metadata;
  metadata.AddLocked(false);
  SGain g(&metadata);
  SetItem(g.gain->GetInfo(), "locked", 1);
  ASSERT_TRUE(LoadXml("<Export><content value=\"4\"/></Export>", g.Object()));
  EXPECT_EQ(g.gain->GetValue(), 4.0);
  // Read from an empty stream: the item takes its default.
  EXPECT_EQ(ItemValue(g.gain->GetInfo(), "locked"), 0.0);
}

// A refused value is skipped without failing the load: in "Preset" the 7 stays, in "Session" the
// same text gives 4. The refused load has to come first, while the parameter still differs from
// the text.
TEST(ObjectContent, ValuesThePolicyRefusesAreNotRead) {
  CMTSharedMetadata metadata;
  metadata.AddPersistenceContext("Session");
  SGain g(&metadata);
  EXPECT_TRUE(LoadXml("<Export><content value=\"4\"/></Export>", g.Object(), "Preset"));
  EXPECT_EQ(g.gain->GetValue(), 7.0);
  EXPECT_TRUE(LoadXml("<Export><content value=\"4\"/></Export>", g.Object(), "Session"));
  EXPECT_EQ(g.gain->GetValue(), 4.0);
}

// Each nesting item leads to metadata again, so only a bound on the depth ends the save. The
// object's own value must still be written after the cut.
TEST(ObjectContent, MetadataThatDescribesItselfStopsAtTheDepthBound) {
  CTestMetadata metadata({"nesting"});
  SGain g;
  g.gain->GetEditableInfo().SetMetadata(&metadata);
  const std::string xml = ContentXml(g.Object(), "");
  EXPECT_NE(xml.find("<content value=\"7\"/>"), std::string::npos) << xml;
  std::size_t depth = 0;
  // The pattern matches the opening and the closing tag alike, so eight nested levels give 16
  // hits, which is the limit checked below.
  for (std::size_t at = xml.find("nesting.meta>"); at != std::string::npos; at = xml.find("nesting.meta>", at + 1))
    ++depth;
  EXPECT_LE(depth, 2u * 8u) << xml;
  // The load walks the same self-describing metadata, so it has to come to an end as well.
  EXPECT_TRUE(LoadXml(xml, g.Object()));
}

TEST(ObjectContent, DataTypesAndGroups) {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  auto* name = new DataModel::Objects::CCaptureString;
  ASSERT_TRUE(model.AddParam("gain", gain, nullptr, true));
  ASSERT_TRUE(model.AddString("name", static_cast<DataModel::ICaptureString*>(name), nullptr, true));
  EXPECT_STREQ(GetObjectDataType(model.GetObjects().FindObject("gain")), "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}");
  EXPECT_STREQ(GetObjectDataType(model.GetObjects().FindObject("name")), "{30196F3F-B5D5-4571-930A-83D3F0E32D16}");
  EXPECT_EQ(GetObjectDataType(nullptr), nullptr);

  auto* owned = new DataModel::CObjectsGroup;
  // The test keeps using the group through this reference after the pointer has gone to the model,
  // and does not delete it itself.
  DataModel::CObjectsGroup& group = *owned;
  // The group holds the model's own objects under names of its own: "g" and "n" become the element
  // names, and a value set through gain shows up under "g".
  ASSERT_TRUE(group.AddObject("g", model.GetObjects().FindObject("gain")));
  ASSERT_TRUE(group.AddObject("n", model.GetObjects().FindObject("name")));
  ASSERT_TRUE(model.AddObjectsGroup("group", owned, nullptr, true));
  Runtime::IDynamicObject* groupObject = model.GetObjects().FindObject("group");
  EXPECT_STREQ(GetObjectDataType(groupObject), "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}");
  // Both values differ from their defaults (5 and the empty string), so the reset and the load
  // each make a visible change.
  gain->SetValue(8);
  name->SetValue("abc");
  Serialization::CXmlDataObject xml("Group");
  ASSERT_TRUE(SaveObjectsGroupContent(xml, group, Policy()));
  char* text = nullptr;
  xml.ToText(text);
  const std::string written = text;
  delete[] text;
  EXPECT_NE(written.find("<g value=\"8\"/>"), std::string::npos) << written;
  EXPECT_NE(written.find("<n value=\"abc\"/>"), std::string::npos) << written;

  // Reset: the string empty, the parameter at its default.
  EXPECT_TRUE(ResetObjectToDefaults(groupObject));
  // Resetting the group reaches its members: gain goes from 8 back to 5.
  EXPECT_EQ(gain->GetValue(), 5.0);
  EXPECT_STREQ(name->GetValue(), "");
  // Reads from the same xml object that was written, without a detour through the text.
  ASSERT_TRUE(LoadObjectsGroupContent(xml, group, Policy()));
  EXPECT_EQ(gain->GetValue(), 8.0);
  EXPECT_STREQ(name->GetValue(), "abc");
}

TEST(ObjectContent, ReadOnlyAndReferenceNeedAPositiveParameter) {
  // The last argument is the value that counts: 1 is positive, 0 is not.
  DataModel::Objects::CParamInfo on(0, 0.0, 1.0, 1.0);
  DataModel::Objects::CParamInfo off(0, 0.0, 1.0, 0.0);
  // The text "1" would pass as a positive number, which shows that the kind of item matters and
  // not only its content.
  DataModel::Objects::CStringInfo text("t", "", "1");
  const struct {
    const char* item;
    const DataModel::Objects::CParamInfo* param;
    bool readOnly;
    bool reference;
  } cases[] = {
      {"read_only", &on, true, false},
      {"read_only", &off, false, false},
      {"is_reference", &on, false, true},
      {"read_only", nullptr, false, false}, // a string item, whatever its text
  };
  for (const auto& c : cases) {
    CMTSharedMetadata metadata;
    if (c.param != nullptr)
      metadata.AddParam(c.item, c.param);
    else
      metadata.AddString(c.item, &text);
    // The tested info has the value 0 itself, so a true answer can come only from its metadata.
    DataModel::Objects::CParamInfo info(0, 0.0, 1.0, 0.0);
    info.SetMetadata(&metadata);
    EXPECT_EQ(IsReadOnlyObject(&info), c.readOnly) << c.item;
    // Both questions are asked for every row, so an item that answered for the other one would be
    // noticed.
    EXPECT_EQ(IsReferenceObject(&info), c.reference) << c.item;
  }
  // No info at all counts as not read-only.
  EXPECT_FALSE(IsReadOnlyObject(nullptr));
}

} // namespace
