/*
 * Exercises the XML data object as a writer, a parser and a file format. Most tests send values
 * through the stream interface, turn the document into text and let a second object parse it,
 * while others feed in literal text to pin the exact output or the handling of damaged input. The
 * local helpers turn a document into a string, collect log messages and provide a folder that
 * removes itself.
 */
#include "Wicker/Serialization/CXmlDataObject.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SampleValues.h"

using namespace Wicker::Serialization;
using WickerTest::CSampleValues;

namespace {

// ToText allocates an array that the caller must release with delete[]. Copying it into a string
// here frees the tests from that duty.
std::string Text(const CXmlDataObject& xml) {
  char* text = nullptr;
  xml.ToText(text);
  std::string out = text;
  delete[] text;
  return out;
}

// Keeps the message text and drops the other arguments, because the tests just ask whether
// something was logged.
struct CLog : Wicker::Core::IMessageLog {
  std::vector<std::string> entries;
  void Log(int, const char* text, unsigned) override { entries.emplace_back(text); }
};

/// A private folder under the build tree, removed afterwards.
struct CScratchFolder {
  // The test name in the path keeps two tests from sharing a folder. An object of this type needs
  // a running test, since current_test_info() is null outside one.
  std::filesystem::path path;
  CScratchFolder() {
    path = std::filesystem::current_path() / ("xml-scratch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path);
  }
  // Runs even when an ASSERT ends the test early, because that leaves the test body through a
  // return.
  ~CScratchFolder() { std::filesystem::remove_all(path); }
};

} // namespace

TEST(CXmlDataObject, EveryKindRoundTripsThroughText) {
  for (const auto& sample : WickerTest::EdgeSamples()) {
    SCOPED_TRACE(sample->text);
    CXmlDataObject xml("Preset");
    ASSERT_TRUE(sample->Serialize(&xml));
    // The differing root name shows that a document is accepted whatever its root is called.
    CXmlDataObject parsed("Other");
    ASSERT_TRUE(parsed.Parse(Text(xml).c_str()));
    CSampleValues back;
    ASSERT_TRUE(back.DeSerialize(&parsed));
    WickerTest::ExpectSame(*sample, back);
  }
}

TEST(CXmlDataObject, EveryModeRoundTrips) {
  const auto samples = WickerTest::EdgeSamples();
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    CXmlDataObject xml("Root", mode);
    // The last sample carries children three levels deep, so each mode has to handle nesting as
    // well as plain values.
    ASSERT_TRUE(samples.back()->Serialize(&xml));
    CXmlDataObject parsed("Root", mode);
    ASSERT_TRUE(parsed.Parse(Text(xml).c_str()));
    CSampleValues back;
    ASSERT_TRUE(back.DeSerialize(&parsed));
    WickerTest::ExpectSame(*samples.back(), back);
  }
}

TEST(CXmlDataObject, WritesTheDocumentedTexts) {
  CXmlDataObject xml("Root");
  xml.WriteInt("a", 1);
  EXPECT_EQ(Text(xml), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root a=\"1\"/>");
  // The expected texts carry 11 significant digits for a float and 20 for a double. That is why
  // 0.1 shows its binary rounding, and it is more than the 9 and 17 digits needed to get the same
  // value back.
  xml.WriteFloat("f", 0.1f);
  xml.WriteDouble("d", 0.1);
  xml.WriteBool("t", true);
  xml.WriteBool("n", false);
  // Base64 turns three bytes into four characters, so "abc" becomes YWJj without padding.
  xml.WriteData("b", "abc", 3);
  xml.WriteInt("a", 2); // moves last
  EXPECT_EQ(Text(xml), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root f=\"0.10000000149\" "
                       "d=\"0.10000000000000000555\" t=\"1\" n=\"0\" b=\"YWJj\" a=\"2\"/>");
}

TEST(CXmlDataObject, NumbersParseAsStreamExtractionDoes) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  // Leading blanks are skipped and digits are taken up to the first other character, so "12abc"
  // gives 12. Text without digits gives 0, and a number too large is clamped to the greatest
  // 32-bit value.
  const Case cases[] = {{"12abc", 12}, {"abc", 0}, {"  -7", -7}, {"", 0}, {"99999999999", 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CXmlDataObject xml;
    CLog log;
    xml.SetMessageLog(&log);
    xml.WriteString("v", c.text);
    // No case expects -99, so a variable that was never assigned would show up. The read answers
    // true even for "abc", because the name exists.
    std::int32_t value = -99;
    EXPECT_TRUE(xml.ReadInt("v", value));
    EXPECT_EQ(value, c.expected);
  }
  CXmlDataObject xml;
  std::int32_t untouched = 5;
  EXPECT_FALSE(xml.ReadInt("missing", untouched));
  EXPECT_EQ(untouched, 5);
}

TEST(CXmlDataObject, AttributeAndChildOfOneNameCoexist) {
  CXmlDataObject xml;
  CSampleValues inner;
  xml.WriteObject("a", inner);
  ASSERT_TRUE(xml.GetElement()->FirstChildElement("a") != nullptr);
  xml.GetElement()->SetAttribute("a", "5"); // the attribute beside the child
  EXPECT_TRUE(xml.Contains("a"));
  char* text = nullptr;
  // Where both exist, the attribute supplies the text, not the child.
  ASSERT_TRUE(xml.ReadString("a", text));
  EXPECT_STREQ(text, "5");
  delete[] text;
  // One call takes away both the attribute and the child; otherwise Contains would still answer
  // true.
  xml.Remove("a");
  EXPECT_FALSE(xml.Contains("a"));
  // A name that is only a child reads as the empty text.
  xml.WriteObject("o", inner);
  ASSERT_TRUE(xml.ReadString("o", text));
  EXPECT_STREQ(text, "");
  delete[] text;
}

TEST(CXmlDataObject, Base64OfBadLengthReadsAsNoData) {
  CXmlDataObject xml;
  // Base64 comes in groups of four characters, and these six leave two over. The whole value then
  // counts as no data: the valid first group, "abc", is not returned either, though the read
  // itself succeeds.
  xml.WriteString("b", "YWJjYW");
  void* data = reinterpret_cast<void*>(1);
  std::int32_t size = 3;
  ASSERT_TRUE(xml.ReadData("b", data, size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0);
}

TEST(CXmlDataObject, BadDocumentsGiveFalseAndALogEntry) {
  std::string deep;
  for (int i = 0; i < 5000; ++i)
    deep += "<a>";
  // The last case needs its explicit length of 13 to keep the zero byte between the quotes;
  // without it the string would end right before that byte.
  const std::string cases[] = {"", "<", "<Root a=\"1\"", "<Root></Other>", "<?xml version=\"1.0\"?>", deep,
                               std::string("<Root a=\"\0\"/>", 13)};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    CXmlDataObject xml;
    CLog log;
    xml.SetMessageLog(&log);
    EXPECT_FALSE(xml.Parse(text.data(), static_cast<long>(text.size())));
    EXPECT_FALSE(log.entries.empty());
    std::int32_t value = 0;
    EXPECT_FALSE(xml.ReadInt("a", value));
    // After a failed parse the object accepts neither reads nor writes.
    EXPECT_FALSE(xml.WriteInt("a", 1));
  }
}

TEST(CXmlDataObject, DeepNestingOfReadsIsRefused) {
  // A reader that follows "n" as deep as the data goes.
  struct CChain : ISerializable {
    // Each level creates a new object, so the count lives outside and is shared through this
    // pointer.
    int* depth;
    explicit CChain(int* d) : depth(d) {}
    bool Serialize(IWriteDataStream*) const override { return true; }
    bool DeSerialize(IReadDataStream* s) override {
      ++*depth;
      CChain next(depth);
      // The result is ignored, so a refused read simply ends the recursion and the calls above it
      // return normally.
      s->ReadObject("n", next);
      return true;
    }
  };
  std::string text;
  // Must stay above kMaxDepth for a refusal to happen, and yet be shallow enough for Parse to
  // accept the text.
  for (int i = 0; i < 90; ++i)
    text += "<n>";
  for (int i = 0; i < 90; ++i)
    text += "</n>";
  CXmlDataObject xml;
  CLog log;
  xml.SetMessageLog(&log);
  ASSERT_TRUE(xml.Parse(text.c_str()));
  int depth = 0;
  CChain chain(&depth);
  chain.DeSerialize(&xml);
  // The direct call on the chain counts one without any ReadObject, and each permitted ReadObject
  // adds another, hence the plus one.
  EXPECT_EQ(depth, CXmlBaseDataObject::kMaxDepth + 1);
  EXPECT_FALSE(log.entries.empty());
}

TEST(CXmlDataObject, FilesAreSavedWholeAndLoadedWithAnyRoot) {
  CScratchFolder folder;
  const std::string path = (folder.path / "state.xml").string();
  CXmlDataObject global("GlobalSettings");
  global.WriteInt("x", 3);
  ASSERT_TRUE(global.SaveFile(path.c_str()));
  // No ".saving" neighbour may remain beside the finished file.
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));
  CXmlDataObject preset("Preset");
  ASSERT_TRUE(preset.LoadFile(path.c_str()));
  // The root of the file replaces the name given to the constructor.
  EXPECT_STREQ(preset.GetElement()->Name(), "GlobalSettings");
  std::int32_t x = 0;
  EXPECT_TRUE(preset.ReadInt("x", x));
  EXPECT_EQ(x, 3);
  // A save into a folder that does not exist fails and leaves nothing.
  EXPECT_FALSE(global.SaveFile((folder.path / "missing" / "s.xml").string().c_str()));
  EXPECT_FALSE(preset.LoadFile((folder.path / "absent.xml").string().c_str()));
  // A failed load also drops what was loaded before; there is no root element left.
  EXPECT_EQ(preset.GetElement(), nullptr);
}

TEST(CXmlDataObject, CopyHasTheSameDocumentAndFlags) {
  CXmlDataObject xml("Export");
  xml.WriteString("name", "v");
  xml.SetPartial(true);
  CXmlDataObject copy(xml);
  EXPECT_EQ(Text(copy), Text(xml));
  EXPECT_TRUE(copy.IsPartial());
  copy.WriteInt("more", 1);
  EXPECT_NE(Text(copy), Text(xml));
}

TEST(CXmlDataObject, TheFirstChildOfANameIsTheOneRead) {
  struct CValue : ISerializable {
    std::int32_t v = 0;
    bool Serialize(IWriteDataStream* s) const override { return s->WriteInt("v", v); }
    bool DeSerialize(IReadDataStream* s) override { return s->ReadInt("v", v); }
  };
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    // The same two objects in the three layouts: mode 2 uses elements named after the type with a
    // name attribute, mode 1 uses a child element per value, and mode 0 uses attributes.
    const char* text = mode == 2 ? "<R><OBJECT name=\"o\"><INTEGER name=\"v\">1</INTEGER></OBJECT>"
                                   "<OBJECT name=\"o\"><INTEGER name=\"v\">2</INTEGER></OBJECT></R>"
                     : mode == 1 ? "<R><o><v>1</v></o><o><v>2</v></o></R>"
                                 : "<R><o v=\"1\"/><o v=\"2\"/></R>";
    CXmlDataObject xml("R", mode);
    ASSERT_TRUE(xml.Parse(text));
    CValue value;
    ASSERT_TRUE(xml.ReadObject("o", value));
    EXPECT_EQ(value.v, 1);
    // Removes the first match alone, so the second "o" becomes the one that is read and v changes
    // from 1 to 2.
    xml.Remove("o");
    ASSERT_TRUE(xml.ReadObject("o", value));
    EXPECT_EQ(value.v, 2);
    value.v = 3;
    xml.WriteObject("o", value); // replaces the remaining one
    // One Remove is enough now, which proves that the write did not add a further "o" beside the
    // old one.
    xml.Remove("o");
    EXPECT_FALSE(xml.Contains("o"));
  }
}
