/*
 * Feeds byte sequences to a line reader and compares the text, width and terminator of each line.
 * The bytes come from memory in one test and in pieces of varying size in the other, so that
 * characters are also split between two reads.
 */
#include "Core/CMemoryReader.h"
#include "Core/CTextReaderLine.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

using namespace nrv;
using nrvtest::message;

namespace {

struct Line {
    std::string text;
    bool wide;
    std::uint32_t terminator;
    bool operator==(const Line& o) const { return text == o.text && wide == o.wide && terminator == o.terminator; }
};

// Reads up to and including the line with terminator 0, which marks the end of the input. That
// last line may be empty: "x\n" gives "x" and then "". The guard ends the loop if the end is never
// reported.
std::vector<Line> readAll(CInputStream& stream)
{
    CTextReaderLine reader;
    reader.setEncoding(0);
    reader.attach(stream);
    std::vector<Line> lines;
    for (int guard = 0; guard < 100000; ++guard) {
        CTextString text;
        // Neither 10 nor 0, so a call that leaves the terminator unset shows up in the comparison.
        std::uint32_t terminator = 99;
        EXPECT_EQ(message(reader.readLine(text, terminator)), "");
        lines.push_back({text.toUtf8(), text.isWide(), terminator});
        if (terminator == 0)
            break;
    }
    return lines;
}

} // namespace

TEST(CTextReaderLine, SplitsLinesDropsCrAndKeepsWidthPerLine)
{
    struct Case {
        const char* name;
        std::string input;
        std::vector<Line> expected;
    };
    // Width follows the characters of each line: U+20AC does not fit in 8 bits and makes its line
    // wide, while U+00E9 on the next line does fit. The NUL case passes its length, 7, because the
    // string would otherwise end at the first NUL.
    const Case cases[] = {
        {"empty", "", {{"", false, 0}}},
        {"lf and crlf read the same", "a\nb\r\nc", {{"a", false, 10}, {"b", false, 10}, {"c", false, 0}}},
        {"cr in the middle disappears", "x\ry\n", {{"xy", false, 10}, {"", false, 0}}},
        {"16-bit line, next line 8-bit", "\xE2\x82\xAC\n\xC3\xA9\n", {{"\xE2\x82\xAC", true, 10}, {"\xC3\xA9", false, 10}, {"", false, 0}}},
        {"byte order mark kept", "\xEF\xBB\xBFhi", {{"\xEF\xBB\xBFhi", true, 0}}},
        {"stray bytes skipped", "a\x80\xFF" "b\n", {{"ab", false, 10}, {"", false, 0}}},
        {"NUL bytes skipped", std::string("a\0\0b\n\0c", 7), {{"ab", false, 10}, {"c", false, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(c.input.begin(), c.input.end());
        CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
        EXPECT_EQ(readAll(r), c.expected);
    }
}

TEST(CTextReaderLine, LinesLongerThanTheBufferAndSequencesAcrossRefills)
{
    // A 3-byte character straddles every refill boundary at some point.
    std::string input;
    std::string expectedLine;
    // Gives 6667 characters of three bytes and 13333 of one, 33334 bytes in a single line.
    for (int i = 0; i < 20000; ++i)
        expectedLine += (i % 3 == 0) ? "\xE2\x82\xAC" : "a";
    input = expectedLine + "\n" + "tail";
    input += std::string("\0\0 end", 6);
    std::vector<std::uint8_t> bytes(input.begin(), input.end());
    // A piece size of 1 splits each three-byte character, while 1 << 30 is larger than the whole
    // input.
    for (std::int32_t piece : {1, 7, 16384, 1 << 30}) {
        SCOPED_TRACE(piece);
        nrvtest::PieceReader r(bytes, piece);
        const auto lines = readAll(r);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, expectedLine);
        EXPECT_EQ(lines[0].terminator, 10u);
        EXPECT_EQ(lines[1].text, "tail end");
    }
}
