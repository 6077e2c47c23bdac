/*
 * Checks the in-memory clipboard through its public calls: conversion between the two text
 * formats, ownership, the change counter, and refused or repeated items. Each test starts with its
 * own clipboard, so no content or sequence number carries over between tests.
 */
#include <platform/gui/memory/MemoryClipboard.h>

#include <gtest/gtest.h>

#include <string>

namespace platform::gui {
namespace {

// Copies the bytes without a terminator, so the expected lengths are exactly those of the text.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(MemoryClipboard, TextIsOfferedAsUtf8AndLatin1) {
  MemoryClipboard clipboard;
  ASSERT_TRUE(clipboard.set({{"UTF8_STRING", bytesOf("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC")}}));
  // Only UTF8_STRING was set; STRING is added by conversion and listed after it.
  EXPECT_EQ(clipboard.formats(), (std::vector<std::string>{"UTF8_STRING", "STRING"}));
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(clipboard.get("STRING", got));
  // The two-byte letters become FC and DF. The euro sign has no Latin-1 code, so its three bytes
  // become a single "?".
  EXPECT_EQ(got, bytesOf("gr\xFC\xDF ?"));
  ASSERT_TRUE(clipboard.get("UTF8_STRING", got));
  EXPECT_EQ(got, bytesOf("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"));
  EXPECT_TRUE(clipboard.owned());
}

TEST(MemoryClipboard, Latin1FromOutsideReadsAsUtf8) {
  MemoryClipboard clipboard;
  clipboard.takeFromOutside({{"STRING", bytesOf("caf\xE9")}});
  EXPECT_FALSE(clipboard.owned());
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(clipboard.get("UTF8_STRING", got));
  EXPECT_EQ(got, bytesOf("caf\xC3\xA9"));
  EXPECT_FALSE(clipboard.get("image/png", got));
}

TEST(MemoryClipboard, SequenceRisesOnEveryChangeOnly) {
  MemoryClipboard clipboard;
  std::uint32_t seq = clipboard.sequenceNumber();
  // The steps share one clipboard and run in order, each compared with the number left by the one
  // before. "set again" stores the same bytes and must still count as a change. A refused step
  // returns the negated result, so run is true when the step went as expected.
  struct Step {
    const char* name;
    bool changes;
    bool (*run)(MemoryClipboard&);
  };
  const Step steps[] = {
      {"set", true,
       [](MemoryClipboard& c) {
         return c.set({{"_Fmt-[x]-y", {1, 2, 3}}});
       }},
      {"read", false,
       [](MemoryClipboard& c) {
         std::vector<std::uint8_t> b;
         return c.get("_Fmt-[x]-y", b);
       }},
      {"list", false, [](MemoryClipboard& c) { return c.formats().size() == 1; }},
      {"set again", true,
       [](MemoryClipboard& c) {
         return c.set({{"_Fmt-[x]-y", {1, 2, 3}}});
       }},
      {"outside", true,
       [](MemoryClipboard& c) {
         c.takeFromOutside({{"STRING", {'a'}}});
         return true;
       }},
      {"clear", true, [](MemoryClipboard& c) { return c.clear(); }},
      {"refused empty item", false,
       [](MemoryClipboard& c) {
         return !c.set({{"x", {}}});
       }},
      {"refused unnamed item", false,
       [](MemoryClipboard& c) {
         return !c.set({{"", {1}}});
       }},
  };
  for (const Step& step : steps) {
    EXPECT_TRUE(step.run(clipboard)) << step.name;
    const std::uint32_t now = clipboard.sequenceNumber();
    if (step.changes)
      EXPECT_NE(now, seq) << step.name;
    else
      EXPECT_EQ(now, seq) << step.name;
    seq = now;
  }
}

TEST(MemoryClipboard, RefusesMoreThanTheCapAndKeepsTheContent) {
  MemoryClipboard clipboard;
  ASSERT_TRUE(clipboard.set({{"UTF8_STRING", bytesOf("kept")}}));
  // One byte over the cap is enough for a refusal.
  std::vector<std::uint8_t> big(Clipboard::kMaxBytes + 1, 'x');
  // The small first item would fit by itself, but the set is refused as a whole and must not
  // replace "kept".
  EXPECT_FALSE(clipboard.set({{"UTF8_STRING", bytesOf("a")}, {"_big", std::move(big)}}));
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(clipboard.get("UTF8_STRING", got));
  EXPECT_EQ(got, bytesOf("kept"));
}

TEST(MemoryClipboard, LaterItemsReplaceEarlierOnesOfTheirName) {
  MemoryClipboard clipboard;
  ASSERT_TRUE(clipboard.set({{"a", {1}}, {"b", {2}}, {"a", {3}}, {"STRING", {'s'}}, {"UTF8_STRING", {'u'}}}));
  // A repeated name keeps its first position but takes the last value, so "a" stays in front and
  // reads 3. An explicit STRING is not overwritten by one converted from UTF8_STRING, although
  // that comes later: it reads 's', not 'u'.
  EXPECT_EQ(clipboard.formats(), (std::vector<std::string>{"a", "b", "STRING", "UTF8_STRING"}));
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(clipboard.get("a", got));
  EXPECT_EQ(got, (std::vector<std::uint8_t>{3}));
  ASSERT_TRUE(clipboard.get("STRING", got));
  EXPECT_EQ(got, (std::vector<std::uint8_t>{'s'}));
}

} // namespace
} // namespace platform::gui
