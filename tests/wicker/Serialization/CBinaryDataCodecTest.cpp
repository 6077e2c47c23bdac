/*
 * Writes in-memory data objects to a byte block and reads them back, first with intact blocks and
 * then with damaged ones. Sample values covering edge cases must come back the same, null strings
 * included. A block that is cut short, claims too much or nests too deeply must make the read
 * fail.
 */
#include "Wicker/Serialization/CBinaryDataCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SampleValues.h"

using namespace Wicker::Serialization;

namespace {
struct CLog : Wicker::Core::IMessageLog {
  std::vector<std::string> entries;
  void Log(int, const char* text, unsigned) override { entries.emplace_back(text); }
};
} // namespace

TEST(CBinaryDataCodec, EveryKindRoundTrips) {
  for (const auto& sample : WickerTest::EdgeSamples()) {
    SCOPED_TRACE(sample->text);
    CMemDataObject memory;
    sample->Serialize(&memory);
    // Added beside the sample's own entries, because a null string has to stay distinct from an
    // empty one.
    memory.WriteString("nullText", nullptr);
    std::vector<std::uint8_t> bytes;
    CBinaryDataCodec::Write(memory, bytes);
    CMemDataObject back;
    ASSERT_TRUE(CBinaryDataCodec::Read(bytes.data(), bytes.size(), back));
    WickerTest::CSampleValues value;
    ASSERT_TRUE(value.DeSerialize(&back));
    WickerTest::ExpectSame(*sample, value);
    // A non-null start value shows that the read really stored null.
    char* text = reinterpret_cast<char*>(1);
    ASSERT_TRUE(back.ReadString("nullText", text));
    EXPECT_EQ(text, nullptr);
  }
}

TEST(CBinaryDataCodec, DamagedBlocksGiveFalseALogEntryAndNothing) {
  CMemDataObject memory;
  for (const auto& sample : WickerTest::EdgeSamples())
    memory.WriteObject(("s" + std::to_string(memory.GetCount())).c_str(), *sample);
  std::vector<std::uint8_t> good;
  CBinaryDataCodec::Write(memory, good);
  // Every truncation fails cleanly.
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    CMemDataObject back;
    // The old entry shows that a failed read also empties the target, and does not leave earlier
    // contents in it.
    back.WriteInt("old", 1);
    CLog log;
    ASSERT_FALSE(CBinaryDataCodec::Read(good.data(), cut, back, &log)) << cut;
    EXPECT_EQ(back.GetCount(), 0u);
    EXPECT_EQ(log.entries.size(), 1u);
  }
  const std::vector<std::uint8_t> huge = {'W', 'D', 'B', '1', 0xFF, 0xFF, 0xFF, 0xFF};
  CMemDataObject back;
  CLog log;
  EXPECT_FALSE(CBinaryDataCodec::Read(huge.data(), huge.size(), back, &log));
  // The message must mention the count, so a failure for another reason does not pass.
  EXPECT_NE(log.entries.at(0).find("count"), std::string::npos);
  // Nesting deeper than the limit.
  std::vector<std::uint8_t> deep = {'W', 'D', 'B', '1'};
  for (int i = 0; i < 100; ++i) {
    const std::uint8_t entry[] = {1, 0, 0, 0, 1, 0, 'd', 1};
    deep.insert(deep.end(), entry, entry + sizeof entry);
  }
  deep.insert(deep.end(), {0, 0, 0, 0});
  // Called without a log, which is optional.
  EXPECT_FALSE(CBinaryDataCodec::Read(deep.data(), deep.size(), back));
}
