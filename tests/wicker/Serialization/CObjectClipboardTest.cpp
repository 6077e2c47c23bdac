/*
 * Drives the object clipboard on top of an in-memory system clipboard, so that the tests can
 * inspect the raw formats and plant content of their own. Copying stores an object under a format
 * built from its category, pasting fills an object the caller already has, and creating builds a
 * new one through the factory registry. The typed test depends on the factory that is registered
 * for the small value class near the top.
 */
#include "Wicker/Serialization/CObjectClipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SampleValues.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Runtime/TObjectFactory.h"
#include "Wicker/System/CMemClipboard.h"

using namespace Wicker;
using namespace Wicker::Serialization;
using DataModel::Objects::IDynamicPropertyValue;

namespace {

// The number is the whole state of this class, so the implicit copy constructor is enough for
// Clone, and a restored object can be recognised by that one value.
class CPasted : public virtual IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{0C1B0A2D-0000-4000-8000-00000000C11B}"; }
  int number = 0;
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(IWriteDataStream* s) const override { return s->WriteInt("n", number); }
  bool DeSerialize(IReadDataStream* s) override { return s->ReadInt("n", number); }
  IDynamicPropertyValue* Clone() const override { return new CPasted(*this); }
  bool Equals(const IDynamicPropertyValue*) const override { return false; }
};

// Runs as the initialiser of a namespace-scope constant, so no test has to register the class
// itself. The result is kept for the typed test to assert before it relies on the factory.
const bool gRegistered =
    Runtime::RegisterObjectFactory(CPasted::GetClassId(), Runtime::GetInterfaceIdOf<IDynamicPropertyValue>(),
                                   Runtime::TObjectFactory<CPasted, IDynamicPropertyValue>::GetFactory());

} // namespace

TEST(CObjectClipboard, CategoriesKeepDataApart) {
  System::CMemClipboard system;
  CObjectClipboard clipboard(system);
  WickerTest::CSampleValues sample;
  sample.i32 = 12;
  sample.text = "map";
  ASSERT_TRUE(clipboard.Empty());
  ASSERT_TRUE(clipboard.CopyObject(sample, nullptr, "PluginParamsMap"));
  // The category stands between "-[" and "]-" in the format name, which is how data of different
  // categories stays apart on one clipboard.
  EXPECT_TRUE(system.IsFormatAvailable("_FennickAudio_-[PluginParamsMap]-"));
  EXPECT_TRUE(clipboard.CanPaste(nullptr, "PluginParamsMap"));
  EXPECT_FALSE(clipboard.CanPaste(nullptr, "Preset"));
  // A null category accepts whatever category is present, while "Preset" above finds nothing.
  EXPECT_TRUE(clipboard.CanPaste(nullptr, nullptr));
  WickerTest::CSampleValues back;
  ASSERT_TRUE(clipboard.PasteObject(back, nullptr, "PluginParamsMap"));
  EXPECT_EQ(back.i32, 12);
  EXPECT_EQ(back.text, "map");
}

TEST(CObjectClipboard, TypedObjectsAreCreatedThroughTheRegistry) {
  ASSERT_TRUE(gRegistered);
  System::CMemClipboard system;
  CObjectClipboard clipboard(system);
  CPasted value;
  value.number = 77;
  const char* wanted = Runtime::GetInterfaceIdOf<IDynamicPropertyValue>();
  ASSERT_TRUE(clipboard.CopyTypedObject(value, wanted, "Preset_A"));
  EXPECT_TRUE(clipboard.CanCreateObject(wanted, "Preset_A"));
  EXPECT_FALSE(clipboard.CanCreateObject("{00000000-0000-0000-0000-000000000000}", "Preset_A"));
  // The caller owns the created object, hence the unique_ptr.
  std::unique_ptr<IDynamicPropertyValue> created(clipboard.CreateObject<IDynamicPropertyValue>("Preset_A"));
  ASSERT_TRUE(created);
  // A freshly built object has number 0, so 77 shows that the factory made the registered class
  // and that the content was then read into it.
  EXPECT_EQ(dynamic_cast<CPasted*>(created.get())->number, 77);

  // Stored under the class id, it still serves the interface (registry key).
  system.Empty();
  ASSERT_TRUE(clipboard.CopyTypedObject(value, nullptr, "Preset_A"));
  // The question names the interface while the data carries the class id; the registration links
  // the two. The clipboard was emptied first, so the entry stored earlier under the interface id
  // cannot give this answer.
  EXPECT_TRUE(clipboard.CanPaste(wanted, "Preset_A"));
  EXPECT_TRUE(clipboard.CanCreateObject(wanted, nullptr));
}

TEST(CObjectClipboard, ForeignContentIsHandledSafely) {
  System::CMemClipboard system;
  CObjectClipboard clipboard(system);
  // No "]-": ignored by every reader.
  const char text[] = "<ClipboardData><Data i32=\"1\"/></ClipboardData>";
  system.SetData(text, sizeof text, "_FennickAudio_-[Preset");
  EXPECT_FALSE(clipboard.CanPaste(nullptr, nullptr));
  // Not terminated: parsed with its length, never past it.
  const std::string unterminated = "<ClipboardData><Data i32=\"5\"/></ClipboardData>";
  // size() leaves out the terminating zero, unlike the sizeof of the literals in the other cases.
  system.SetData(unterminated.data(), static_cast<std::int32_t>(unterminated.size()), "_FennickAudio_-[X]-");
  struct CInt : ISerializable {
    std::int32_t v = 0;
    bool Serialize(IWriteDataStream*) const override { return true; }
    // The values of the object are attributes of the Data element itself, so i32="5" ends up in v.
    bool DeSerialize(IReadDataStream* s) override { return s->ReadInt("i32", v); }
  } value;
  ASSERT_TRUE(clipboard.PasteObject(value, nullptr, "X"));
  EXPECT_EQ(value.v, 5);
  // Without "Data", or not XML at all: false.
  const char noData[] = "<ClipboardData DataType=\"x\"/>";
  system.SetData(noData, sizeof noData, "_FennickAudio_-[Y]-");
  EXPECT_FALSE(clipboard.PasteObject(value, nullptr, "Y"));
  const char garbage[] = "\x01\x02<<<";
  system.SetData(garbage, sizeof garbage, "_FennickAudio_-[Z]-");
  EXPECT_FALSE(clipboard.PasteObject(value, nullptr, "Z"));
}
