// The system clipboard under the text views: UTF-8 out and in over the
// memory clipboard (characters beyond 16 bits as surrogate pairs, broken
// bytes from other programs dropped), and the service installed while
// windows are attached.
#include "Core/CClipboard.h"
#include "UI/Window/CSystemClipboard.h"

#include <platform/gui/memory/MemoryClipboard.h>

#include <gtest/gtest.h>

namespace gui = platform::gui;
using nrv::CSystemClipboard;
using nrv::CTextString;

namespace {

// Builds a text from single UTF-16 units, which lets a test write surrogate halves, paired or
// alone. The units are passed as a zero-ended string, so a zero in the list would end the text
// there.
CTextString units(std::initializer_list<char16_t> list)
{
    std::u16string s(list);
    return CTextString(s.c_str());
}

// Copies by the string's length, so a zero byte inside it would be kept.
std::vector<std::uint8_t> bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

} // namespace

TEST(CSystemClipboard, TextCrossesAsUtf8)
{
    struct Case {
        const char* name;
        CTextString text;
        std::string utf8;
    };
    // The pair D83C DFB5 stands for 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5, which takes four
    // bytes in UTF-8. Some literals are split because a hex escape takes every hex digit that
    // follows: "\x9Fe" would be read as one escape.
    const Case cases[] = {
        {"ascii", CTextString("abc"), "abc"},
        {"latin", units({u'G', u'r', 0xFC, 0xDF, u'e'}),
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
        {"check mark", units({0x2713}), "\xE2\x9C\x93"},
        {"beyond 16 bits", units({0xD83C, 0xDFB5}), "\xF0\x9F\x8E\xB5"},
        {"paragraphs", CTextString("one\r\ntwo[BR]x"), "one\r\ntwo[BR]x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::MemoryClipboard memory;
        CSystemClipboard clipboard(memory);
        ASSERT_TRUE(clipboard.setText(c.text));
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(memory.get("UTF8_STRING", out));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.utf8);
        // Replaces the content with bytes as another program would offer them, so reading is
        // checked against the table and not against what setText wrote.
        memory.takeFromOutside({{"UTF8_STRING", bytes(c.utf8)}});
        CTextString in;
        ASSERT_TRUE(clipboard.getText(in));
        EXPECT_TRUE(in == c.text) << in.toUtf8();
    }
}

TEST(CSystemClipboard, BrokenBytesFromOtherProgramsAreDropped)
{
    struct Case {
        const char* name;
        std::string utf8;
        CTextString text;
    };
    // E2 opens a sequence of three bytes, so with only 9C after it the whole start is dropped. ED
    // A0 80 would encode D800, a surrogate half, which UTF-8 does not allow. The zero row gives
    // its length of 5, since the literal alone would stop at "ab" and never test the zero.
    const Case cases[] = {
        {"stray bytes",
         "a\xFF"
         "b\x80"
         "c",
         CTextString("abc")},
        {"cut off at the end", "ab\xE2\x9C", CTextString("ab")},
        {"encoded surrogate",
         "a\xED\xA0\x80"
         "b",
         CTextString("ab")},
        {"zero ends the text", std::string("ab\0cd", 5), CTextString("ab")},
        {"empty", "", CTextString("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTextString got =
            CSystemClipboard::fromUtf8(reinterpret_cast<const std::uint8_t*>(c.utf8.data()), c.utf8.size());
        EXPECT_TRUE(got == c.text) << got.toUtf8();
    }
    // A lone half going out is left out.
    EXPECT_EQ(CSystemClipboard::toUtf8(units({u'a', 0xD800, u'b', 0xDC00})), "ab");
}

TEST(CSystemClipboard, InstalledWhileWindowsAreAttached)
{
    gui::MemoryClipboard memory;
    // The clipboard service is shared by the whole process, so each attach here is matched by a
    // detach before the memory clipboard goes out of scope.
    CSystemClipboard::attach(&memory);
    CSystemClipboard::attach(&memory); // a second window
    ASSERT_TRUE(nrv::CClipboard::service().setText(CTextString("via system")));
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(memory.get("UTF8_STRING", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "via system");
    CSystemClipboard::detach();
    EXPECT_TRUE(nrv::CClipboard::service().setText(CTextString("still system")));
    ASSERT_TRUE(memory.get("UTF8_STRING", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "still system");
    CSystemClipboard::detach(); // the last window: back to process memory
    EXPECT_TRUE(nrv::CClipboard::service().setText(CTextString("in memory")));
    ASSERT_TRUE(memory.get("UTF8_STRING", out));
    // The old text is still there, which shows that the last setText succeeded without reaching
    // the attached clipboard.
    EXPECT_EQ(std::string(out.begin(), out.end()), "still system");
}
