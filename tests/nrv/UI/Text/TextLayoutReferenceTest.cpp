// The layout against a reference written out plainly here from the layout
// rules (one record per glyph, no caches, no spans): line starts, widths,
// x and justify extras, every run's character, image, advance, y offset,
// style and x position, and where the runs of one style begin, for a table
// of mark-up texts, wrapped and not, in every alignment, on monospaced fonts
// with a fractional advance (so the last glyph before a break rounds).
#include "TextTestFonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace nrv;
using nrvtest::MonoFonts;
using nrvtest::TestImages;

namespace {

// Lays out each sample text twice, once with CTextWrapper and once with referenceLayout(), and
// compares the results field by field. The reference scans the text into RefRun records line by
// line, while a RefStyle carries the open tags along; when a line is done it sets the width, the
// alignment and each run's x. referenceSpanStarts() then derives the style spans from the finished
// runs. Both sides use the same font and image objects, so image pointers can be compared
// directly. The fraction in kAdvance makes rounding visible: 10.6 gives 10 when floored and 11
// when rounded.
constexpr double kAdvance = 10.6;

struct RefRun {
    // Index into the marked-up text, tags counted; for an image it is the opening bracket of its
    // tag.
    std::int32_t charIndex = 0;
    const CImage* image = nullptr;
    double advance = 0.0;
    double yOffset = 0.0;
    std::int32_t colour = 0;
    std::int32_t slot = -1; // -1 for an image
    bool isSpace = false;
    double x = 0.0; // from the line's x, justify extras included
};

struct RefLine {
    std::int32_t start = 0;
    double width = 0.0;
    double x = 0.0;
    // Added after each space of a justified line that a wrap ended; stays 0 in all other lines.
    double extra = 0.0;
    std::vector<RefRun> runs;
};

struct RefStyle {
    bool bold = false, italic = false, c1 = false, c2 = false, sup = false;
    // Superscript is tested first, so it wins over bold and italic; a bold that is still open
    // shows again once sup is cleared.
    std::int32_t slot() const
    {
        if (sup)
            return CTextWrapper::kSuperscript;
        if (bold)
            return italic ? CTextWrapper::kBoldItalic : CTextWrapper::kBold;
        return italic ? CTextWrapper::kItalic : CTextWrapper::kRegular;
    }
    // The two flags are kept apart and C2 wins: in "[C2][C1]e[/C1]f[/C2]" both e and f get colour
    // 2.
    std::int32_t colour() const { return c2 ? 2 : (c1 ? 1 : 0); }
};

double roundHalfAway(double v)
{
    return std::round(v);
}

/// The reference: texts of printable ASCII, the style tags, "[BR]", "\n"
/// and "[IMG=icons#dot]" (6 × 6 px, lower than a line); no margins, line
/// spacing 0, display scale 1.
std::vector<RefLine> referenceLayout(const std::string& text, const MonoFonts& fonts, double width, bool wrapped,
                                     std::int32_t alignment)
{
    const double ascent = MonoFonts::kAscent * 0.9998;
    const double fontHeight = MonoFonts::kHeight;
    const double K = width;
    std::vector<RefLine> lines;
    // Declared outside the line loop because an open tag stays in force across breaks and wraps
    // until its closing tag.
    RefStyle style;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Accepts just the listed tags. For other bracketed text, a '[' at the very end or one with no
    // ']' it returns false, and the '[' then becomes an ordinary glyph: "[X]" makes three runs.
    auto tagAt = [&](std::size_t at, std::string& tag, std::size_t& close) {
        if (text[at] != '[' || at + 1 >= n)
            return false;
        close = text.find(']', at + 1);
        if (close == std::string::npos)
            return false;
        tag = text.substr(at + 1, close - at - 1);
        return tag == "B" || tag == "/B" || tag == "I" || tag == "/I" || tag == "C1" || tag == "/C1" || tag == "C2" ||
               tag == "/C2" || tag == "SUP" || tag == "/SUP" || tag == "BR" || tag == "IMG=icons#dot";
    };
    // Looks at the given position alone and does not skip style tags. In a text that ends in
    // "s[/SUP]" the s is followed by a tag, not by the end, so its advance is floored.
    auto breakAt = [&](std::size_t at) {
        std::string tag;
        std::size_t close = 0;
        return at >= n || text[at] == '\n' || (tagAt(at, tag, close) && tag == "BR");
    };
    while (true) {
        RefLine line;
        line.start = std::int32_t(i);
        double pen = 0.0, rightEdge = 0.0;
        std::int32_t spaces = 0;
        // The line's last space not at its start: run count, pen, edge,
        // spaces and style before it.
        struct Mark {
            std::size_t runs, at;
            double pen, edge;
            std::int32_t spaces;
            RefStyle style;
        };
        // One mark per space, in text order, so the last one is the latest place where the line
        // can wrap.
        std::vector<Mark> marks;
        enum { Open, End, Break, Wrap } reason = Open;
        while (reason == Open) {
            if (i >= n) {
                reason = End;
                break;
            }
            std::string tag;
            std::size_t close = 0;
            if (text[i] == '\n') {
                ++i;
                reason = Break;
                break;
            }
            RefRun run;
            run.charIndex = std::int32_t(i);
            run.colour = style.colour();
            std::size_t next = i + 1;
            if (tagAt(i, tag, close)) {
                next = close + 1;
                if (tag == "BR") {
                    i = next;
                    reason = Break;
                    break;
                }
                if (tag != "IMG=icons#dot") {
                    const bool on = tag[0] != '/';
                    // The slash is dropped so that an opening and a closing tag pick the same
                    // flag; the conditional chain yields the flag itself, and the assignment sets
                    // or clears it.
                    const std::string name = on ? tag : tag.substr(1);
                    (name == "B"    ? style.bold
                     : name == "I"  ? style.italic
                     : name == "C1" ? style.c1
                     : name == "C2" ? style.c2
                                    : style.sup) = on;
                    i = next;
                    continue;
                }
                run.image = TestImages::instance().dot.get();
                run.advance = 6.0;
                // Centres the image on the font height: 15.9968 - (12 + 6) / 2 = 6.9968, which
                // rounds to 7 for the dot.
                run.yOffset = roundHalfAway(ascent - (fontHeight + 6.0) * 0.5);
            } else {
                run.slot = style.slot();
                run.image = fonts.font(run.slot)->image(std::uint8_t(text[i]));
                const double raw = fonts.font(run.slot)->image(std::uint8_t(text[i]))->layer(0).data.advance;
                run.advance = breakAt(i + 1) ? roundHalfAway(raw) : std::floor(raw);
                run.yOffset = roundHalfAway(ascent - (style.sup ? fontHeight * 0.5 : 0.0));
                run.isSpace = text[i] == ' ';
            }
            // For "aaa bbb ccc" at width 57 the second b would end at 60. The wrap goes back to
            // the space at index 3: the line keeps three runs with pen 30 and edge 31, and the
            // next line starts at index 4.
            if (wrapped && pen + run.advance > K) {
                // The space that overflows ends the line; else the line's
                // last space (not its first run) takes the wrap; else the
                // run overflows.
                if (run.isSpace && !line.runs.empty()) {
                    // Steps past the space without storing a run, so it neither widens this line
                    // nor starts the next one.
                    i = i + 1;
                    reason = Wrap;
                    break;
                }
                // A mark with no runs before it is a leading space. Wrapping there would leave an
                // empty line, so the word overflows instead.
                if (!marks.empty() && marks.back().runs >= 1) {
                    const Mark m = marks.back();
                    line.runs.resize(m.runs);
                    pen = m.pen;
                    rightEdge = m.edge;
                    spaces = m.spaces;
                    // The style has to go back together with the position. Tags between the space
                    // and the overflow are read again on the next line, and a closing tag already
                    // passed would otherwise change the start of the carried word.
                    style = m.style;
                    i = m.at + 1;
                    reason = Wrap;
                    break;
                }
            }
            if (run.isSpace) {
                // Taken before the space is counted or added to the pen, so that going back to the
                // mark drops the space from all the totals.
                marks.push_back({line.runs.size(), i, pen, rightEdge, spaces, style});
                ++spaces;
            }
            run.x = pen;
            line.runs.push_back(run);
            pen += run.advance;
            rightEdge = pen + 1;
            i = next;
        }
        const bool byWrap = reason == Wrap;
        // A wrapped line is one pixel wider than its pen, for instance 71 for seven 10 px glyphs;
        // other lines are exactly as wide as the pen.
        line.width = byWrap ? rightEdge : pen;
        switch (alignment) {
        case CTextWrapper::kLeft:
            line.x = 0;
            break;
        case CTextWrapper::kRight:
            line.x = width - 2 - line.width;
            break;
        case CTextWrapper::kJustify:
            line.x = 0;
            // A line ended by a break or by the end of the text is not stretched. The test on
            // spaces also prevents a division by zero for a wrapped line of one word.
            if (byWrap && spaces > 0)
                line.extra = (K - line.width) / spaces;
            break;
        default:
            line.x = (width - line.width) * 0.5;
            break;
        }
        // Justify extras after every space run before this one.
        double extra = 0.0;
        for (RefRun& run : line.runs) {
            // Until here x was the offset from the line's start. The extra grows after the space
            // has been placed, so the gap opens behind the space.
            run.x += line.x + extra;
            if (run.isSpace)
                extra += line.extra;
        }
        lines.push_back(line);
        // A break or a wrap always starts another line, at the text's end
        // an empty one.
        if (reason == End)
            break;
    }
    return lines;
}

/// Where the runs of one style begin: at the first run, at and after every
/// image, where the font slot, colour or y offset changes and where the
/// characters stop being consecutive.
std::vector<std::uint32_t> referenceSpanStarts(const RefLine& line)
{
    std::vector<std::uint32_t> starts;
    for (std::uint32_t k = 0; k < line.runs.size(); ++k) {
        const RefRun& r = line.runs[k];
        const RefRun* p = k ? &line.runs[k - 1] : nullptr;
        // Equal style is not enough: in "a [B][/B]b" the space has index 1 and the b index 9, so
        // the b begins a new span although slot and colour are the same.
        if (!p || r.slot < 0 || p->slot < 0 || r.slot != p->slot || r.colour != p->colour || r.yOffset != p->yOffset ||
            r.charIndex != p->charIndex + 1)
            starts.push_back(k);
    }
    return starts;
}

} // namespace

TEST(TextLayoutReference, LinesRunsStylesAndPositionsMatchThePlainReference)
{
    const char* texts[] = {
        "Preset 12 [B]bold[/B] and [I]slanted[/I] words [C1]in colour[/C1] that wrap[BR]over [SUP]two[/SUP] lines",
        "aaa bbb ccc ddd eee fff",
        "a [B][/B]b[C1]c[/C1]d [C2][C1]e[/C1]f[/C2] g",
        "[B]bold words that wrap in bold[/B] then plain ones",
        "word[IMG=icons#dot]word [IMG=icons#dot] [IMG=icons#dot]x end",
        "aaaaaaaaaaaaaaaa b",
        " leading space and  two  spaces",
        "x[BR][BR]y\nz\n",
        "[X] [b] [ a] b[ [SUP]s[/SUP]",
        "",
    };
    const std::int32_t alignments[] = {CTextWrapper::kLeft, CTextWrapper::kJustify, CTextWrapper::kCentre,
                                       CTextWrapper::kRight};
    const MonoFonts fonts(kAdvance);
    for (const char* text : texts)
        for (const double width : {1000.0, 100.0, 57.0})
            for (const bool wrapped : {true, false})
                for (const std::int32_t alignment : alignments) {
                    SCOPED_TRACE(std::string(text) + " | width " + std::to_string(width) + (wrapped ? " wrapped" : "") +
                                 " align " + std::to_string(alignment));
                    CTextWrapper layout(nullptr);
                    fonts.install(layout);
                    layout.setImageLookup(TestImages::lookup);
                    layout.setAvailableWidth(width);
                    layout.setWrapped(wrapped);
                    layout.setAlignment(alignment);
                    layout.addParagraph(CTextString(text));
                    layout.updateLayout();
                    const CTextParagraph& p = layout.paragraph(0);
                    const std::vector<RefLine> expected = referenceLayout(text, fonts, width, wrapped, alignment);
                    // Asserted, not just expected, because the loop below indexes the real lines
                    // by the expected count.
                    ASSERT_EQ(p.lines.size(), expected.size());
                    for (std::uint32_t l = 0; l < expected.size(); ++l) {
                        SCOPED_TRACE("line " + std::to_string(l));
                        const CTextLine& line = *p.lines[l];
                        const RefLine& want = expected[l];
                        EXPECT_EQ(line.startIndex, want.start);
                        EXPECT_DOUBLE_EQ(line.width, want.width);
                        EXPECT_DOUBLE_EQ(line.x, want.x);
                        EXPECT_DOUBLE_EQ(line.justifyExtra, want.extra);
                        ASSERT_EQ(line.runs.size(), want.runs.size());
                        // Rebuilt from the line's x, the advances and the justify extra, so one
                        // wrong advance also shows up in the positions of the runs after it.
                        double x = line.x;
                        for (std::uint32_t k = 0; k < want.runs.size(); ++k) {
                            SCOPED_TRACE("run " + std::to_string(k));
                            const CTextRun run = line.runs[k];
                            const RefRun& r = want.runs[k];
                            EXPECT_EQ(run.charIndex, r.charIndex);
                            EXPECT_EQ(run.image, r.image);
                            EXPECT_DOUBLE_EQ(run.advance, r.advance);
                            EXPECT_DOUBLE_EQ(run.yOffset, r.yOffset);
                            EXPECT_EQ(run.colorIndex, r.colour);
                            EXPECT_EQ(run.fontSlot, r.slot);
                            EXPECT_EQ(run.isGlyph, r.slot >= 0 ? 1 : 0);
                            EXPECT_EQ(run.isSpace, r.isSpace ? 1 : 0);
                            EXPECT_DOUBLE_EQ(x, r.x);
                            x += run.advance + (run.isSpace ? line.justifyExtra : 0.0);
                        }
                        std::vector<std::uint32_t> starts;
                        for (std::uint32_t j = 0; j < line.runs.spanCount(); ++j)
                            starts.push_back(line.runs.spanStart(j));
                        EXPECT_EQ(starts, referenceSpanStarts(want));
                    }
                }
}
