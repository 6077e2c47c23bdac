/*
 * Checks the string class: inline and heap storage, 8-bit and 16-bit characters, and the editing,
 * searching, formatting and clipboard calls that work on both. Most tests walk a local table of
 * cases, with SCOPED_TRACE naming the row that fails. Comparison and search run again after
 * widen(), because the storage width must not change their result. The clipboard test installs its
 * own clipboard through a static call and takes it out again before it returns.
 */
#include "Core/CClipboard.h"
#include "Core/CTextString.h"
#include "Core/CTextStringArray.h"

#include <gtest/gtest.h>

using namespace nrv;

TEST(CTextString, Resize_StaysInlineWhileCharactersAndTerminatorFit)
{
    struct Case {
        bool wide;
        std::uint32_t length;
        bool isInline;
        std::uint32_t capacity;
    };
    // The inline buffer holds 27 bytes, terminator included: 26 narrow characters need 27 and 12
    // wide ones need 13 * 2 = 26, so both fit, while 13 wide ones need 28 and do not. Storage
    // outside it has room for eight spare characters: 27 narrow give 27 + 1 + 8 = 36 bytes, 13
    // wide give (13 + 1 + 8) * 2 = 44.
    const Case cases[] = {
        {false, 0, true, 27},  {false, 26, true, 27}, {false, 27, false, 36}, {false, 100, false, 109},
        {true, 12, true, 27},  {true, 13, false, 44},  {true, 50, false, 118},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + (c.wide ? " wide" : " narrow"));
        CTextString s;
        if (c.wide)
            s.makeWide(0);
        s.resize(c.length, false);
        EXPECT_EQ(s.isInline(), c.isInline);
        EXPECT_EQ(s.capacityBytes(), c.capacity);
        EXPECT_EQ(s.length(), c.length);
        EXPECT_EQ(s.at(c.length), 0u) << "terminator";
    }
}

TEST(CTextString, Resize_KeepsContentsAndNeverShrinks)
{
    // The 26 letters and their terminator fill the inline buffer exactly, so growing to 40 must
    // carry the contents over to the new storage.
    CTextString s("abcdefghijklmnopqrstuvwxyz");
    s.resize(40, true);
    EXPECT_EQ(s.mid(0, 26), "abcdefghijklmnopqrstuvwxyz");
    const std::uint32_t capacity = s.capacityBytes();
    // "abc" would fit inline again, but a shorter length gives no storage back: capacity and
    // location stay as they were.
    s.resize(3, true);
    EXPECT_EQ(s, "abc");
    EXPECT_FALSE(s.isInline());
    EXPECT_EQ(s.capacityBytes(), capacity);
}

TEST(CTextString, Widen_KeepsValuesAndAppendCharWidensAbove255)
{
    // The code 0xE9 still fits 8 bits, so the string starts narrow; 0x20AC is the first character
    // that forces it wide, and the earlier codes must keep their values.
    CTextString s("caf\xE9");
    EXPECT_FALSE(s.isWide());
    s.appendChar(0x20AC);
    ASSERT_TRUE(s.isWide());
    const std::uint32_t expected[] = {'c', 'a', 'f', 0xE9, 0x20AC};
    ASSERT_EQ(s.length(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(s.at(i), expected[i]);
    // No surrogate pair is made: one unit is appended, 0x1F600 & 0xFFFF = 0xF600.
    s.appendChar(0x1F600);  // low 16 bits kept
    EXPECT_EQ(s.at(5), 0xF600u);
    // A long 8-bit string widens across the inline boundary.
    CTextString longer("0123456789abcdefghij");
    // Twenty characters take 21 bytes when narrow but 42 when wide, more than the 27 inline bytes.
    longer.widen();
    EXPECT_EQ(longer.compare("0123456789abcdefghij"), 0);
    EXPECT_FALSE(longer.isInline());
}

TEST(CTextString, Compare_OrdersAsUnsignedCodesAcrossWidths)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Codes compare as unsigned: "\xE9" is 233 and sorts after "z" at 122, where a signed char
    // would make it negative and sort it first. A prefix sorts before the longer text.
    const Case cases[] = {
        {"", "", 0},          {"", "a", -1},    {"a", "", 1},        {"abc", "abd", -1},
        {"ab", "abc", -1},    {"\xE9", "z", 1}, {"same", "same", 0}, {"plugin.modMain.size", "plugin.modMain.sizf", -1},
        {"z\xE9", "z\x01", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        CTextString a(c.a);
        auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        EXPECT_EQ(sign(a.compare(c.b)), c.sign);
        // Two narrow strings must give exactly -1, 0 or 1; the other two comparisons are only held
        // to the sign.
        EXPECT_EQ(a.compare(CTextString(c.b)), c.sign);
        CTextString wide(c.b);
        wide.widen();
        EXPECT_EQ(sign(a.compare(wide)), c.sign);
    }
}

TEST(CTextString, Find_ReturnsFirstMatchAtOrAfterStart)
{
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        int expected;
    };
    // The start index is inclusive, so "l" from 3 is found at 3. An empty pattern, a pattern
    // longer than the text and a start at the end all give -1.
    const Case cases[] = {{"hello", "", 0, -1},   {"hello", "l", 0, 2},  {"hello", "l", 3, 3}, {"hello", "lo", 0, 3},
                          {"hello", "x", 0, -1},  {"hello", "h", 5, -1}, {"hello", "hello!", 0, -1},
                          {"a\xE9" "b", "\xE9", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.pattern);
        CTextString s(c.text);
        EXPECT_EQ(s.find(c.pattern, c.start), c.expected);
        s.widen();
        EXPECT_EQ(s.find(c.pattern, c.start), c.expected);
    }
}

TEST(CTextString, ReplaceAt_ReplacesAndAppendsAtTheEnd)
{
    struct Case {
        const char* text;
        std::uint32_t index, count;
        const char* with;
        const char* expected;
    };
    // An index equal to the length with a count of 0 appends, as in the "abcdef" row; an empty
    // replacement deletes.
    const Case cases[] = {{"hello world", 6, 5, "there", "hello there"}, {"abc", 3, 0, "def", "abcdef"},
                          {"abc", 0, 1, "", "bc"},                       {"abc", 1, 1, "XYZ", "aXYZc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        CTextString s(c.text);
        s.replaceAt(c.index, c.count, c.with);
        EXPECT_EQ(s.toUtf8(), c.expected);
    }
    CTextString all("a-b-c");
    // The replacement contains the pattern, so the search must go on behind the inserted text or
    // it would never end.
    all.replaceAll("-", "--");
    EXPECT_EQ(all, "a--b--c");
}

TEST(CTextString, FromInteger_PadsWithTheSignCounting)
{
    struct Case {
        std::int64_t value;
        int width, base;
        const char* expected;
    };
    // The width is a minimum for the whole text, sign included: -5 at width 3 gives "-05", not
    // "-005". INT64_MIN is listed because its magnitude does not fit a positive int64_t.
    const Case cases[] = {{-5, 3, 10, "-05"}, {255, 0, 16, "FF"}, {0, 0, 10, "0"},   {0, 2, 10, "00"},
                          {7, 3, 10, "007"},  {-7, 3, 10, "-07"}, {35, 0, 36, "Z"},  {-123, 0, 10, "-123"},
                          {INT64_MIN, 0, 10, "-9223372036854775808"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CTextString::fromInteger(c.value, c.width, c.base).toUtf8(), c.expected);
    }
}

TEST(CTextString, MidTrimSplit_FollowTheirRules)
{
    CTextString s("hello");
    EXPECT_EQ(s.mid(1, 3), "ell");
    EXPECT_EQ(s.mid(2), "llo");
    EXPECT_EQ(s.mid(2, 100), "llo");
    EXPECT_TRUE(s.mid(2, 0).empty());
    EXPECT_TRUE(s.mid(9).empty());
    EXPECT_EQ(CTextString(" \t a b \r\n").trim(), "a b");
    EXPECT_TRUE(CTextString(" \t\r\n").trim().empty());

    CTextStringArray parts;
    // The first flag drops empty parts and the second clears the array first. Keeping empties
    // gives "a", "", "b", "" and so four parts; dropping them gives two, and the later call
    // without clearing adds "c" as a third.
    CTextString("a,,b,").split(parts, ',', false, true);
    ASSERT_EQ(parts.count(), 4u);
    EXPECT_EQ(parts[1], "");
    EXPECT_EQ(parts[2], "b");
    CTextString("a,,b,").split(parts, ',', true, true);
    EXPECT_EQ(parts.count(), 2u);
    CTextString("c").split(parts, ',', true, false);
    EXPECT_EQ(parts.count(), 3u);
    parts.removeAt(0);
    EXPECT_EQ(parts[0], "b");
    CTextStringArray copy;
    copy.assign(parts);
    EXPECT_EQ(copy.count(), 2u);
    EXPECT_NE(&copy.get(0), &parts.get(0));
}

TEST(CTextString, FormatArgs_ReplacesPercentSequences)
{
    const CTextString a1("one"), a2("two"), a3("\xE9");
    const CTextString* args[] = {&a1, &a2, &a3};
    struct Case {
        const char* text;
        const char* expected;
    };
    // A number beyond the argument count yields nothing, "%%" yields one percent sign, and a lone
    // "%" at the end or before another character disappears along with that character.
    const Case cases[] = {{"%1 and %2", "one and two"}, {"%9 gone", " gone"}, {"%%1", "%1"},
                          {"100%", "100"},              {"%x%3", "\xC3\xA9"}, {"plain", "plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CTextString(c.text).formatArgs(args, 3).toUtf8(), c.expected);
    }
}

TEST(CTextString, Clipboard_RoundTripsAs16BitText)
{
    CTextString wide(u"\u20AC sign");
    wide.copyToClipboard();
    CTextString pasted("old");
    pasted.pasteFromClipboard();
    EXPECT_TRUE(pasted.isWide());
    EXPECT_EQ(pasted, wide);

    CTextString latin("\xE9t\xE9");
    latin.copyToClipboard();
    pasted.pasteFromClipboard();
    EXPECT_TRUE(pasted.isWide());
    EXPECT_EQ(pasted.at(0), 0xE9u);
    EXPECT_EQ(pasted.length(), 3u);

    struct Closed : CClipboard {
        bool getText(CTextString&) override { return false; }
        bool setText(const CTextString&) override { return false; }
    } closed;
    // A clipboard that refuses must leave the target empty, not holding the text pasted before.
    CClipboard::install(&closed);
    pasted.pasteFromClipboard();
    EXPECT_TRUE(pasted.empty());
    // closed is a local object, so it has to be uninstalled before it goes out of scope.
    CClipboard::install(nullptr);
}

TEST(CTextString, MatchWildcard_QuestionMarkAndStar)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // A star matches an empty run, a question mark needs one character. The last row has nine "*a"
    // groups and cannot match; a matcher that retries every star at every position would take
    // extremely long on it.
    const Case cases[] = {{"preset", "preset", true}, {"preset", "pre*", true},  {"preset", "*set", true},
                          {"preset", "p?eset", true}, {"preset", "p*t*", true},  {"preset", "*x*", false},
                          {"", "*", true},            {"", "?", false},          {"abc", "a*b*c*d", false},
                          {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*a*c", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
        EXPECT_EQ(CTextString(c.text).matchWildcard(c.pattern), c.match);
    }
}

TEST(CTextString, SplitPrefixAndInitConcat)
{
    CTextString prefix("x"), rest;
    CTextString("shared:name:more").splitPrefix(prefix, rest);
    EXPECT_EQ(prefix, "shared");
    EXPECT_EQ(rest, "name:more");
    // Without a colon the prefix is emptied, overwriting "shared" from the call before, and the
    // whole text becomes the rest.
    CTextString("plain").splitPrefix(prefix, rest);
    EXPECT_TRUE(prefix.empty());
    EXPECT_EQ(rest, "plain");
    CTextString joined;
    joined.initConcat("AppDataLocal_", CTextString(u"\u20AC"));
    EXPECT_TRUE(joined.isWide());
    // 13 narrow characters plus one wide one; the single wide operand makes the result wide.
    EXPECT_EQ(joined.length(), 14u);
    EXPECT_EQ(joined.at(13), 0x20ACu);
}
