/*
 * Exercises FindTypedObject, which looks up an object by name in a dictionary and hands back the
 * requested interface, or null with a logged message. The fixture registers one object per
 * interface id, each answering with the address of its own marker, so a test can tell which object
 * replied. A recording log captures the messages, so that the wording and the number of failures
 * can be compared. The last test replaces the markers with real parameter and string objects.
 */
#include "Wicker/Hosting/FindTypedObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

namespace Wicker::Audio::PluginHost {
namespace {

struct CRecordingLog : Core::IMessageLog {
  struct SEntry {
    int severity;
    std::string text;
    unsigned level;
  };
  std::vector<SEntry> entries;
  // The text is copied into a std::string, so an entry stays readable after the caller's buffer is
  // gone. The pointer must not be null.
  void Log(int severity, const char* text, unsigned level) override { entries.push_back({severity, text, level}); }
};

// One object per interface id, each offering only that id (a marker of its
// own as the target, so that the answer can be told apart), plus "empty"
// offering nothing.
class FindTypedObjectTest : public testing::Test {
protected:
  void SetUp() override {
    for (std::size_t i = 0; i < std::size(kIds); ++i) {
      auto* object = new Runtime::CDynamicObject();
      // The target is an element of a fixture array, so the wrapper must not delete it.
      object->AddInterface(new Core::TOwnership<int>(&mMarkers[i], false), kIds[i].second);
      // A failed assertion here ends SetUp, and the test body is then not run on a half-filled
      // dictionary.
      ASSERT_TRUE(mDictionary.AddObject(kIds[i].first, object, 1));
    }
    ASSERT_TRUE(mDictionary.AddObject("empty", new Runtime::CDynamicObject(), 1));
  }

  template <class I> void ExpectFound(std::size_t index) {
    CRecordingLog log;
    I* found = FindTypedObject<I>(&mDictionary, kIds[index].first, &log, "object");
    // The marker is an int and no real I, so found may be compared by address but must never be
    // dereferenced or called.
    EXPECT_EQ(static_cast<void*>(found), static_cast<void*>(&mMarkers[index])) << kIds[index].first;
    EXPECT_TRUE(log.entries.empty()) << "nothing is logged on success";
    // Every other object lacks this interface.
    const std::size_t other = (index + 1) % std::size(kIds);
    // The object asked is the one in the next row, wrapping at the end: for index 6 of 7 rows, (6
    // + 1) % 7 gives row 0.
    EXPECT_EQ(FindTypedObject<I>(&mDictionary, kIds[other].first, &log, "object"), nullptr);
    // One entry in total proves that the successful lookup above added none. The assertion also
    // guards the access to entries[0].
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, std::string(kIds[other].first) + ": Unknown object identifier (wrong object type).");
  }

  // The row order is part of the contract with the tests, which pass row numbers. A new row
  // belongs at the end, or the numbers have to follow.
  static constexpr std::pair<const char*, const char*> kIds[] = {
      {"writable.param", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"},
      {"const.param", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"},
      {"writable.string", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}"},
      {"writable.custom", "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}"},
      {"const.custom", "{3DBC9638-F75F-40c4-866D-74377031ECC8}"},
      {"global", "{DAAB4E88-C323-49DE-A272-A0BB8AD91134}"},
      {"wickerUI.widget", "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}"},
  };
  int mMarkers[std::size(kIds)] = {};
  // Declared after the markers and therefore destroyed before them, since its objects point at
  // them.
  Runtime::CDynamicObjectsDictionary mDictionary;
};

// An assertion that fails inside ExpectFound leaves that helper alone, so the remaining interfaces
// are still tried.
TEST_F(FindTypedObjectTest, EachInstanceAsksForItsOwnInterfaceId) {
  ExpectFound<DataModel::ICaptureParam>(0);
  ExpectFound<DataModel::IConstCaptureParam>(1);
  ExpectFound<DataModel::ICaptureString>(2);
  ExpectFound<DataModel::ICaptureCustomProperty>(3);
  ExpectFound<DataModel::IConstCaptureCustomProperty>(4);
  ExpectFound<Runtime::INamedObjectsFactory>(5);
  ExpectFound<GUI::IWidget>(6);
}

TEST_F(FindTypedObjectTest, FailuresLogTheTwoTextsAsErrorsAtDetailZero) {
  struct {
    const char* id;
    // The kind appears in the wrong-type text but not in the text for a missing object: "empty"
    // with "writable parameter" yields "Unknown writable parameter identifier", while "missing"
    // yields plain "Unknown identifier".
    const char* kind;
    const char* text;
  } const cases[] = {
      {"missing", "object", "missing: Unknown identifier (object does not exist)."},
      {"", "object", ": Unknown identifier (object does not exist)."},
      {"empty", "object", "empty: Unknown object identifier (wrong object type)."},
      {"empty", "writable parameter", "empty: Unknown writable parameter identifier (wrong object type)."},
      {"const.param", "parameter", "const.param: Unknown parameter identifier (wrong object type)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new log for each case keeps entries[0] the message of that case.
    CRecordingLog log;
    EXPECT_EQ(FindTypedObject<DataModel::ICaptureParam>(&mDictionary, c.id, &log, c.kind), nullptr);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text, c.text);
    EXPECT_EQ(log.entries[0].severity, 0);
    EXPECT_EQ(log.entries[0].level, 0u);
  }
}

// The log is optional: a null log must change neither the null result of a failure nor a
// successful lookup.
TEST_F(FindTypedObjectTest, WithoutALogFailuresAreSilentNulls) {
  EXPECT_EQ(FindTypedObject<DataModel::ICaptureParam>(&mDictionary, "missing", nullptr, "object"), nullptr);
  EXPECT_EQ(FindTypedObject<GUI::IWidget>(&mDictionary, "empty", nullptr, "object"), nullptr);
  EXPECT_NE(FindTypedObject<GUI::IWidget>(&mDictionary, "wickerUI.widget", nullptr, "object"), nullptr);
}

TEST(FindTypedObject, AReadOnlyParameterIsNoWritableOneAndAStringNoParameter) {
  // Both objects are declared before the dictionary, so they outlive the entries that refer to
  // them.
  DataModel::Objects::CCaptureParam param;
  DataModel::Objects::CCaptureString text;
  Runtime::CDynamicObjectsDictionary dictionary;
  ASSERT_TRUE(dictionary.AddObject("level", DataModel::CreateConstCaptureDynamicObject(&param, false, 0), 1));
  ASSERT_TRUE(dictionary.AddObject("name", DataModel::CreateCaptureDynamicObject(&text, false, 0), 1));
  CRecordingLog log;
  // The parameter is first cast to the interface and then to void*, because a base subobject may
  // lie at another address than the whole object.
  EXPECT_EQ(static_cast<void*>(FindTypedObject<DataModel::IConstCaptureParam>(&dictionary, "level", &log, "parameter")),
            static_cast<void*>(static_cast<DataModel::IConstCaptureParam*>(&param)));
  EXPECT_EQ(FindTypedObject<DataModel::ICaptureParam>(&dictionary, "level", &log, "writable parameter"), nullptr);
  EXPECT_EQ(FindTypedObject<DataModel::IConstCaptureParam>(&dictionary, "name", &log, "parameter"), nullptr);
  EXPECT_NE(FindTypedObject<DataModel::ICaptureString>(&dictionary, "name", &log, "writable string"), nullptr);
  // Four lookups leave two entries, as the two that succeed log nothing. The entries follow the
  // order of the failing calls.
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[0].text, "level: Unknown writable parameter identifier (wrong object type).");
  EXPECT_EQ(log.entries[1].text, "name: Unknown parameter identifier (wrong object type).");
}

} // namespace
} // namespace Wicker::Audio::PluginHost
