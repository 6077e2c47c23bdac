/*
 * Tests that a write stream stores values as entries of an AngelScript dictionary and that a read
 * stream gets them back. A sample object holding one value of each kind drives the round trips,
 * nested objects becoming nested dictionaries. The fixture supplies a fresh dictionary on the test
 * engine, and a writer and a reader built on that same dictionary share nothing else. Other tests
 * fix the stored form, the results for missing or malformed entries, and what a script sees of
 * them.
 */
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <scriptdictionary.h>

#include "ScriptTestSupport.h"
#include "Wicker/AngelScriptEngine/CASDictionaryDataStreams.h"

namespace Wicker::AngelScriptEngine {
namespace {

using AngelScript::CScriptDictionary;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

// One value of every kind and a nested object of the same shape (to a depth).
struct SAllKinds : Serialization::ISerializable {
  bool flag = false;
  std::int32_t small = 0;
  std::int64_t big = 0;
  float single = 0.0f;
  double wide = 0.0;
  std::string text;
  std::string bytes;
  // Optional, and never created by DeSerialize: whoever reads must set a child beforehand at each
  // level that is expected in the data, otherwise that level is skipped without an error.
  std::unique_ptr<SAllKinds> child;

  // The chain stops at the first write that fails, so entries made before it stay in the stream's
  // dictionary and false goes up to the caller.
  bool Serialize(IWriteDataStream* s) const override {
    bool done = s->WriteBool("flag", flag) && s->WriteInt("small", small) && s->WriteInt64("big", big) &&
                s->WriteFloat("single", single) && s->WriteDouble("wide", wide) &&
                s->WriteString("text", text.c_str()) && s->WriteData("bytes", bytes.data(), bytes.size());
    if (done && child != nullptr)
      done = s->WriteObject("child", *child);
    return done;
  }
  bool DeSerialize(IReadDataStream* s) override {
    // Both pointers start null because the chain below can stop before either read is reached, and
    // the owners that take them over must then hold nothing.
    char* readText = nullptr;
    void* readBytes = nullptr;
    // Zero matters here: a block that fails to decode gives a null pointer and leaves the 64-bit
    // size as it was, and a leftover size would make the assign below read past the end of the ""
    // literal.
    std::uint64_t size = 0;
    bool done = s->ReadBool("flag", flag) && s->ReadInt("small", small) && s->ReadInt64("big", big) &&
                s->ReadFloat("single", single) && s->ReadDouble("wide", wide) && s->ReadString("text", readText) &&
                s->ReadData("bytes", readBytes, size);
    // The stream hands over buffers that the caller must free with delete[]. They are taken into
    // owners before the strings are copied, so they are freed even if a copy throws or a later
    // read failed.
    std::unique_ptr<char[]> holdText(readText);
    std::unique_ptr<char[]> holdBytes(static_cast<char*>(readBytes));
    if (readText != nullptr)
      text = readText;
    bytes.assign(holdBytes.get() != nullptr ? holdBytes.get() : "", static_cast<std::size_t>(size));
    if (done && child != nullptr)
      done = s->ReadObject("child", *child);
    return done;
  }
};

// Writes one entry and then reports failure, so a nested dictionary is already partly filled when
// its object is refused.
struct SRefusing : Serialization::ISerialize {
  bool Serialize(IWriteDataStream* s) const override {
    s->WriteInt("partial", 1);
    return false;
  }
};

class DictionaryStreamsTest : public Testing::ScriptEngineTest {
protected:
  void SetUp() override {
    Testing::ScriptEngineTest::SetUp();
    // Needs the engine, so the base SetUp has to come first. The fixture owns the reference
    // returned here and gives it up in TearDown.
    dictionary = CScriptDictionary::Create(engine.GetEngine());
    ASSERT_NE(dictionary, nullptr);
  }
  // GoogleTest calls this even when the assertion in SetUp failed, hence the null check.
  void TearDown() override {
    if (dictionary != nullptr)
      dictionary->Release();
  }
  // The string type is registered with the engine by the application, so its id has to be looked
  // up there; Get needs it to know what the untyped pointer refers to.
  int StringTypeId() const { return engine.GetEngine()->GetTypeIdByDecl("string"); }
  // The marker survives when Get finds no matching entry, which keeps a missing entry apart from
  // one holding an empty string.
  std::string TextEntry(const char* key) const {
    std::string value = "<missing>";
    dictionary->Get(key, &value, StringTypeId());
    return value;
  }

  CScriptDictionary* dictionary = nullptr;
};

TEST_F(DictionaryStreamsTest, EveryKindRoundTripsThroughNestedDictionaries) {
  SAllKinds written;
  written.flag = true;
  written.small = -1;
  // Needs more than 32 bits, so a detour through a 32-bit integer would show.
  written.big = -(std::int64_t{1} << 60);
  written.single = 0.1f;
  // Far below the smallest float: narrowed on the way, it would come back as zero.
  written.wide = -2.5e-300;
  written.text = "h\xC3\xA9llo, \"world\"";
  // The explicit length is needed because the first byte is a NUL; taken as a C string, the
  // literal would be empty.
  written.bytes = std::string("\0\x01\xFF\x7F", 4);
  written.child = std::make_unique<SAllKinds>();
  written.child->small = 2147483647;
  written.child->text = "inner";
  written.child->bytes = "abc";
  CASDictionaryWriteDataStream writer(engine.GetEngine(), dictionary);
  ASSERT_TRUE(written.Serialize(&writer));

  SAllKinds read;
  // Without this the nested object would not be read at all, and the child checks below would
  // dereference null.
  read.child = std::make_unique<SAllKinds>();
  CASDictionaryReadDataStream reader(engine.GetEngine(), dictionary);
  ASSERT_TRUE(read.DeSerialize(&reader));
  EXPECT_EQ(read.flag, written.flag);
  EXPECT_EQ(read.small, -1);
  EXPECT_EQ(read.big, written.big);
  EXPECT_EQ(read.single, 0.1f);
  EXPECT_EQ(read.wide, written.wide);
  EXPECT_EQ(read.text, written.text);
  EXPECT_EQ(read.bytes, written.bytes);
  EXPECT_EQ(read.child->small, 2147483647);
  EXPECT_EQ(read.child->text, "inner");
  EXPECT_EQ(read.child->bytes, "abc");
  EXPECT_FALSE(reader.IsPartial());
  EXPECT_EQ(reader.GetContext(), nullptr);
  EXPECT_EQ(writer.GetContext(), nullptr);
}

TEST_F(DictionaryStreamsTest, EntriesHoldTheWiderFormsAndBase64Text) {
  CASDictionaryWriteDataStream writer(engine.GetEngine(), dictionary);
  ASSERT_TRUE(writer.WriteInt("i", -1));
  ASSERT_TRUE(writer.WriteFloat("f", 0.1f));
  ASSERT_TRUE(writer.WriteData("abc", "abc", 3));
  ASSERT_TRUE(writer.WriteData("ab", "ab", 2));
  ASSERT_TRUE(writer.WriteData("none", nullptr, 0));
  AngelScript::asINT64 i = 0;
  EXPECT_TRUE(dictionary->Get("i", i));
  EXPECT_EQ(i, -1);
  double f = 0.0;
  EXPECT_TRUE(dictionary->Get("f", f));
  // Compared with the widened float, not with 0.1: widening is exact, so the entry keeps the
  // float's rounding error and differs from the double 0.1.
  EXPECT_EQ(f, static_cast<double>(0.1f));
  // Three bytes fill one group of four Base64 characters exactly; the two bytes of "ab" need one
  // "=" as padding.
  EXPECT_EQ(TextEntry("abc"), "YWJj");
  EXPECT_EQ(TextEntry("ab"), "YWI=");
  EXPECT_EQ(TextEntry("none"), "");
  // A set replaces the entry of the same key.
  ASSERT_TRUE(writer.WriteString("abc", "plain"));
  EXPECT_EQ(TextEntry("abc"), "plain");
}

TEST_F(DictionaryStreamsTest, ReadingIntoACallersBufferAsksForTheDecodedSize) {
  CASDictionaryWriteDataStream writer(engine.GetEngine(), dictionary);
  ASSERT_TRUE(writer.WriteData("abc", "abc", 3));
  CASDictionaryReadDataStream reader(engine.GetEngine(), dictionary);
  char small[2] = {'x', 'x'};
  // The size goes in as the buffer's capacity and comes out as the decoded length: 2 becomes 3 and
  // the call fails, while a null buffer just asks for the length and succeeds.
  std::uint64_t size = sizeof small;
  EXPECT_FALSE(reader.ReadDataInto("abc", small, size));
  EXPECT_EQ(size, 3u);
  size = 0;
  EXPECT_TRUE(reader.ReadDataInto("abc", nullptr, size));
  EXPECT_EQ(size, 3u);
  char enough[8] = {};
  size = sizeof enough;
  EXPECT_TRUE(reader.ReadDataInto("abc", enough, size));
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::string(enough, 3), "abc");
}

TEST_F(DictionaryStreamsTest, AnEmptyBlockReadsBackEmpty) {
  CASDictionaryWriteDataStream writer(engine.GetEngine(), dictionary);
  ASSERT_TRUE(writer.WriteData("none", nullptr, 0));
  CASDictionaryReadDataStream reader(engine.GetEngine(), dictionary);
  // A non-null marker that is never dereferenced: finding null afterwards proves that the reader
  // set the pointer itself.
  void* data = reinterpret_cast<void*>(1);
  std::uint64_t size = 99;
  EXPECT_TRUE(reader.ReadData("none", data, size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  size = 99;
  EXPECT_TRUE(reader.ReadDataInto("none", nullptr, size));
  EXPECT_EQ(size, 0u);
}

TEST_F(DictionaryStreamsTest, MalformedBase64GivesNoBlockButIsFound) {
  CASDictionaryWriteDataStream writer(engine.GetEngine(), dictionary);
  // Three characters are not a whole Base64 group, so the entry exists but cannot be decoded.
  ASSERT_TRUE(writer.WriteString("odd", "abc"));
  CASDictionaryReadDataStream reader(engine.GetEngine(), dictionary);
  void* data = reinterpret_cast<void*>(1);
  std::uint64_t size = 7;
  EXPECT_TRUE(reader.ReadData("odd", data, size));
  EXPECT_EQ(data, nullptr);
  // The two overloads differ: the 64-bit size keeps its old 7, the 32-bit one is set to 0. As both
  // return true, a caller has to test the pointer, not the result or the size.
  EXPECT_EQ(size, 7u);
  std::int32_t size32 = 7;
  data = reinterpret_cast<void*>(1);
  EXPECT_TRUE(reader.ReadData("odd", data, size32));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size32, 0);
  std::uint64_t needed = 5;
  EXPECT_TRUE(reader.ReadDataInto("odd", nullptr, needed));
  EXPECT_EQ(needed, 0u);
}

TEST_F(DictionaryStreamsTest, MissingKeysAndOtherKindsReadFalseAndKeepTheTarget) {
  CASDictionaryWriteDataStream writer(engine.GetEngine(), dictionary);
  ASSERT_TRUE(writer.WriteString("text", "t"));
  ASSERT_TRUE(writer.WriteBool("flag", true));
  CASDictionaryReadDataStream reader(engine.GetEngine(), dictionary);
  // One key has no entry and the other holds a string; numeric reads must treat both alike and
  // leave the caller's value as its default.
  for (const char* key : {"missing", "text"}) {
    double d = 4.5;
    EXPECT_FALSE(reader.ReadDouble(key, d)) << key;
    EXPECT_EQ(d, 4.5);
    float f = 1.5f;
    EXPECT_FALSE(reader.ReadFloat(key, f)) << key;
    EXPECT_EQ(f, 1.5f);
    std::int32_t i = 3;
    EXPECT_FALSE(reader.ReadInt(key, i)) << key;
    EXPECT_EQ(i, 3);
    std::int64_t l = 3;
    EXPECT_FALSE(reader.ReadInt64(key, l)) << key;
    EXPECT_EQ(l, 3);
  }
  // (Any entry holding an object reads as a bool: the add-on's rule.)
  bool b = true;
  EXPECT_FALSE(reader.ReadBool("missing", b));
  EXPECT_TRUE(b);
  char* text = nullptr;
  EXPECT_FALSE(reader.ReadString("flag", text));
  EXPECT_EQ(text, nullptr);
  EXPECT_FALSE(reader.ReadString(nullptr, text));
  SAllKinds object;
  object.small = 9;
  EXPECT_FALSE(reader.ReadObject("text", object)) << "a string entry is no dictionary";
  EXPECT_FALSE(reader.ReadObject("missing", object));
  EXPECT_EQ(object.small, 9);
}

TEST_F(DictionaryStreamsTest, AnObjectThatFailsLeavesNoEntry) {
  CASDictionaryWriteDataStream writer(engine.GetEngine(), dictionary);
  EXPECT_FALSE(writer.WriteObject("refused", SRefusing()));
  EXPECT_FALSE(dictionary->Exists("refused"));
  // An empty dictionary also shows that the "partial" entry, written before the refusal, did not
  // land in the parent.
  EXPECT_EQ(dictionary->GetSize(), 0u);
}

TEST_F(DictionaryStreamsTest, ScriptsSeeTheStoredEntries) {
  // The streams' dictionary is a script's: a global of the skin module.
  EXPECT_TRUE(engine.AddScriptSection("main", "dictionary d;\nstring seen;", &log, 0));
  ASSERT_TRUE(engine.Build(&log)) << Testing::Lines(log);
  asIScriptModule* module = engine.GetModule();
  // The module owns this dictionary and no reference is added here, so it must not be released,
  // and the pointer is good only while the module keeps its globals.
  auto* scriptDictionary =
      static_cast<CScriptDictionary*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("d")));
  SAllKinds written;
  written.small = 41;
  written.text = "from C++";
  written.child = std::make_unique<SAllKinds>();
  written.child->flag = true;
  CASDictionaryWriteDataStream writer(engine.GetEngine(), scriptDictionary);
  ASSERT_TRUE(written.Serialize(&writer));
  // The script reads "small" as int64, the form in which ints are stored, so 41 + 1 gives the 42
  // expected in "seen". Its last line replaces the entry with 7, which the reader below must then
  // find, showing that changes pass in both directions.
  EXPECT_TRUE(Exec("int64 small; d.get(\"small\", small);\nstring text; d.get(\"text\", text);\n"
                   "dictionary@ child = cast<dictionary>(d[\"child\"]);\nbool flag; child.get(\"flag\", flag);\n"
                   "seen = text + \" \" + (small + 1) + \" \" + flag;\n"
                   "d.set(\"small\", 7);"))
      << Testing::Lines(log);
  EXPECT_EQ(*static_cast<std::string*>(module->GetAddressOfGlobalVar(module->GetGlobalVarIndexByName("seen"))),
            "from C++ 42 true");
  CASDictionaryReadDataStream reader(engine.GetEngine(), scriptDictionary);
  std::int32_t small = 0;
  EXPECT_TRUE(reader.ReadInt("small", small));
  EXPECT_EQ(small, 7);
}

} // namespace
} // namespace Wicker::AngelScriptEngine
