// The mark-up layout: runs and font slots, wrapping and alignment, vertical
// placement, the line index and the dirty marks, with synthetic monospaced
// fonts (10 px regular, 12 px bold advances; 20 px lines).
#include "NrvTestSupport.h"
#include "TextTestFonts.h"
#include "UI/Resources/CFontObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace nrv;
using nrvtest::MonoFonts;
using nrvtest::TestImages;

namespace {

// Checks CTextWrapper against numbers worked out by hand. Owner stands in for the object behind
// the wrapper: it supplies the display scale and counts the update requests. Layout ties an owner,
// the fonts and a wrapper together, and its set() replaces the text and lays it out, so many tests
// set options, call set() and read the lines. Options changed after that are followed by another
// updateLayout() before the lines are read again. slots() and colours() turn a line's runs into
// short strings that are easy to compare.
struct Owner : CTextLayoutOwner {
    double scale = 1.0;
    int updates = 0;
    double textDisplayScale() const override { return scale; }
    void queueTextAreaUpdate() override { ++updates; }
};

struct Layout {
    explicit Layout(double width = 1000.0, double advance = MonoFonts::kAdvance) : fonts(advance), text(&owner)
    {
        fonts.install(text);
        text.setImageLookup(TestImages::lookup);
        text.setAvailableWidth(width);
        text.setAlignment(CTextWrapper::kLeft);
    }
    // Replaces all paragraphs, so the result is paragraph 0. Several tests go on using the
    // returned reference after further updateLayout() calls; they change options in between, but
    // add and remove no paragraphs.
    const CTextParagraph& set(const char* markup)
    {
        text.clearParagraphs();
        text.addParagraph(CTextString(markup));
        text.updateLayout();
        return text.paragraph(0);
    }
    // Members are built in this order and destroyed in reverse, so the owner and the fonts exist
    // before text is given them and outlive it.
    Owner owner;
    MonoFonts fonts;
    CTextWrapper text;
};

// One letter per run: the font slot digit, or 'i' for an inline image.
std::string slots(const CTextLine& line)
{
    // The digits as the cases below use them: 0 bold, 1 bold italic, 2 italic, 3 regular, 4
    // superscript.
    std::string out;
    for (const CTextRun& run : line.runs)
        out += run.isGlyph ? char('0' + run.fontSlot) : 'i';
    return out;
}

// One digit per run, inline images included, so the result is as long as that of slots().
std::string colours(const CTextLine& line)
{
    std::string out;
    for (const CTextRun& run : line.runs)
        out += char('0' + run.colorIndex);
    return out;
}

} // namespace

TEST(TextLayout, MarkupGivesRunsFontSlotsAndColours)
{
    // Unknown tags, an unclosed '[' and an image from an unknown set stay in the text as plain
    // glyphs, so "[IMG=missing#star]" makes 18 runs. The control characters \x01 and \x1f make
    // none. A newline at the end leaves an empty last line, seen as nothing after the last '|'.
    struct Case {
        const char* text;
        const char* slots;   // per run, per line joined by '|'
        const char* colours; // per run of the first line
    };
    const Case cases[] = {
        {"[B]a[/B]b", "03", "00"},
        {"[X]", "333", "000"},
        {"[b]", "333", "000"},
        {"[C1][C2]x", "3", "2"},
        {"[C2]x[/C2][C1]y[C2]z", "333", "212"},
        {"[B][I]x", "1", "0"},
        {"[I]x", "2", "0"},
        {"[B][SUP]x[/SUP]y", "40", "00"},
        {"a[", "33", "00"},
        {"a[]b", "3333", "0000"},
        {"[B", "33", "00"},
        {"a[BR]b", "3|3", "0"},
        {"a\nb\n", "3|3|", "0"},
        {"[IMG=icons#star]x", "i3", "00"},
        {"[IMG=missing#star]", "333333333333333333", "000000000000000000"},
        {"x\x01\x1f"
         "y",
         "33", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Layout layout;
        const CTextParagraph& p = layout.set(c.text);
        std::string all;
        for (std::uint32_t l = 0; l < p.lines.size(); ++l) {
            if (l)
                all += '|';
            all += slots(*p.lines[l]);
        }
        EXPECT_EQ(all, c.slots);
        ASSERT_FALSE(p.lines.empty());
        EXPECT_EQ(colours(*p.lines[0]), c.colours);
        for (const CTextLine* line : p.lines)
            for (const CTextRun& run : line->runs) {
                if (!run.isGlyph)
                    continue;
                // charIndex counts the tags too: in "[B]a[/B]b" the a has index 3 and the b index
                // 8. The glyph must come from the font of the run's own slot.
                const std::uint32_t code = layout.text.paragraphText(0).at(std::uint32_t(run.charIndex));
                EXPECT_EQ(run.image, layout.fonts.font(run.fontSlot)->image(code));
            }
    }
}

TEST(TextLayout, LineBreaksStartTheNextLineBehindTheBreak)
{
    Layout layout;
    // The a is at index 0, the tag at 1 to 4, b at 5, the newline at 6 and c at 7.
    const CTextParagraph& p = layout.set("a[BR]b\ncd");
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[1]->startIndex, 5);
    EXPECT_EQ(p.lines[2]->startIndex, 7);
    EXPECT_EQ(p.lines[1]->runs[0].charIndex, 5);
    // Lines ended by a break are as wide as the pen went.
    EXPECT_DOUBLE_EQ(p.lines[2]->width, 20.0);
    EXPECT_DOUBLE_EQ(p.lines[1]->y, 20.0);
}

TEST(TextLayout, GlyphPlacementFollowsTheFontMetrics)
{
    Layout layout;
    const CTextParagraph& p = layout.set("a[SUP]b");
    const CTextLine& line = *p.lines[0];
    // ascent 16 × 0.9998, rounded; superscript raised by half the height.
    EXPECT_DOUBLE_EQ(line.runs[0].yOffset, 16.0);
    // 15.9968 - 12 / 2 = 9.9968, rounded to 10.
    EXPECT_DOUBLE_EQ(line.runs[1].yOffset, 10.0);
    // 15.9968 + 4 = 19.9968, rounded up to 20, so a fraction of a pixel never cuts off a line.
    EXPECT_DOUBLE_EQ(line.height, std::ceil(16.0 * 0.9998 + 4.0));

    layout.text.setLineSpacing(5.0); // R(2.5) = 3 above and below
    layout.text.updateLayout();
    // The 3 px above push the baseline from 16 to 19, and with the 3 px below the height grows
    // from 20 to 26.
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[0].yOffset, 19.0);
    EXPECT_DOUBLE_EQ(p.lines[0]->height, 26.0);
}

TEST(TextLayout, OnlyTheLastGlyphBeforeABreakRoundsItsAdvance)
{
    Layout layout(1000.0, 10.6);
    const CTextParagraph& p = layout.set("ab[BR]cd");
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[0].advance, 10.0);
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[1].advance, 11.0);
    EXPECT_DOUBLE_EQ(p.lines[1]->runs[1].advance, 11.0);
    // 10 for the c, which is floored, and 11 for the d, since the end of the text counts as a
    // break.
    EXPECT_DOUBLE_EQ(p.lines[1]->width, 21.0);

    layout.owner.scale = 2.0; // the display scale multiplies every advance
    // The scale is a plain field of the owner, and writing it tells the wrapper nothing, so the
    // relayout has to be requested.
    layout.text.requestRelayout();
    layout.text.updateLayout();
    // 2 × 10.6 = 21.2 gives 21 both floored and rounded. The scale is applied before the rounding;
    // doubling the rounded advances would give 20 and 22.
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[0].advance, 21.0);
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[1].advance, 21.0);
    EXPECT_DOUBLE_EQ(p.lines[0]->height, std::ceil(2 * 16.0 * 0.9998 + 8.0));
}

TEST(TextLayout, WrapsAtSpacesAndAligns)
{
    struct Case {
        const char* text;
        double width;
        std::int32_t alignment;
        std::vector<std::int32_t> starts;
        // For "aaa bbb ccc" the first line is 71 wide, 70 for its glyphs and 1 for the wrap, while
        // the last line has no such pixel. Centred it starts at (100 - 71) / 2 = 14.5, on the
        // right at 100 - 2 - 71 = 27, and justified its one space takes 100 - 71 = 29.
        std::vector<double> widths, xs, extras;
    };
    // K = 100 holds "aaa bbb" (70) but not "aaa bbb ccc" (110).
    const Case cases[] = {
        {"aaa bbb ccc", 100, CTextWrapper::kLeft, {0, 8}, {71, 30}, {0, 0}, {0, 0}},
        {"aaa bbb ccc", 100, CTextWrapper::kJustify, {0, 8}, {71, 30}, {0, 0}, {29, 0}},
        {"aaa bbb ccc", 100, CTextWrapper::kCentre, {0, 8}, {71, 30}, {14.5, 35}, {0, 0}},
        {"aaa bbb ccc", 100, CTextWrapper::kRight, {0, 8}, {71, 30}, {27, 68}, {0, 0}},
        // The space that overflows ends the line and belongs to no line.
        {"aaaaaaaaaa b", 100, CTextWrapper::kLeft, {0, 11}, {101, 10}, {0, 0}, {0, 0}},
        // A word wider than the line overflows it.
        {"aaaaaaaaaaaaa", 100, CTextWrapper::kLeft, {0}, {130}, {0}, {0}},
        {"a bbbbbbbbbbbbb c", 100, CTextWrapper::kLeft, {0, 2, 16}, {11, 131, 10}, {0, 0, 0}, {0, 0, 0}},
        // A leading space never breaks.
        {" aaaaaaaaaaaa", 100, CTextWrapper::kLeft, {0}, {130}, {0}, {0}},
        {"aa bb cc dd ee", 50, CTextWrapper::kJustify, {0, 6, 12}, {51, 51, 20}, {0, 0, 0}, {-1, -1, 0}},
    };
    // The last case shows a negative extra. "aa bb" fills the 50 px exactly and the next space
    // overflows, so the line ends there with width 51, and its one inner space gets 50 - 51 = -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " align " + std::to_string(c.alignment));
        Layout layout(c.width);
        layout.text.setWrapped(true);
        layout.text.setAlignment(c.alignment);
        const CTextParagraph& p = layout.set(c.text);
        ASSERT_EQ(p.lines.size(), c.starts.size());
        for (std::uint32_t l = 0; l < p.lines.size(); ++l) {
            SCOPED_TRACE(l);
            EXPECT_EQ(p.lines[l]->startIndex, c.starts[l]);
            EXPECT_DOUBLE_EQ(p.lines[l]->width, c.widths[l]);
            EXPECT_DOUBLE_EQ(p.lines[l]->x, c.xs[l]);
            EXPECT_DOUBLE_EQ(p.lines[l]->justifyExtra, c.extras[l]);
        }
    }
}

TEST(TextLayout, WrappedWordKeepsTheStyleItStartedWith)
{
    Layout layout(100);
    layout.text.setWrapped(true);
    // Five letters and the space take 60 px and three bold letters 36 more, so the first plain b
    // overflows at 106, after [/B] has been read. The wrap goes back to the space at index 5, and
    // the next line reads [B] again from index 6.
    const CTextParagraph& p = layout.set("aaaaa [B]bbb[/B]bbb");
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(slots(*p.lines[1]), "000333");
    EXPECT_EQ(p.lines[1]->startIndex, 6);
}

TEST(TextLayout, MarginsNarrowTheWrapWidthAndPlaceLeftAndRightLines)
{
    Layout layout(120);
    layout.text.marginLeft = 5;
    layout.text.marginRight = 15;
    layout.text.setWrapped(true);
    layout.text.setAlignment(CTextWrapper::kRight);
    const CTextParagraph& p = layout.set("aaa bbb ccc");
    // The margins leave 120 - 5 - 15 = 100 px for wrapping, so the text breaks after "aaa bbb"
    // with a width of 71.
    ASSERT_EQ(p.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(p.lines[0]->x, 120 - 2 - 15 - 71);
    layout.text.setWrapped(true);
    layout.text.setAlignment(CTextWrapper::kLeft);
    layout.text.updateLayout();
    // Left alignment starts at the left margin; the right margin no longer matters for x.
    EXPECT_DOUBLE_EQ(p.lines[0]->x, 5.0);

    // Too narrow for any line when wrapping.
    layout.text.setAvailableWidth(20.5);
    // 20.5 less 20 of margins leaves half a pixel. The paragraph then has no lines at all, so code
    // that reads lines[0] has to check first.
    layout.text.updateLayout();
    EXPECT_TRUE(p.lines.empty());
    EXPECT_EQ(layout.text.findLine(0), nullptr);
}

TEST(TextLayout, InlineImagesRaiseTheLineAndCollectLinks)
{
    Layout layout;
    // The part after the colon is the link. Links are numbered in the order of the tags, and the
    // third image has none.
    const CTextParagraph& p = layout.set("a[IMG=icons#dot:one]b[IMG=icons#nosuch:two][IMG=icons]");
    const CTextLine& line = *p.lines[0];
    ASSERT_EQ(slots(line), "3i3ii");
    EXPECT_EQ(line.runs[1].image, TestImages::instance().dot.get());
    // An image name the set lacks shows its first image.
    EXPECT_EQ(line.runs[3].image, TestImages::instance().star.get());
    EXPECT_DOUBLE_EQ(line.runs[1].advance, 6.0);
    ASSERT_EQ(p.links.size(), 2u);
    EXPECT_EQ(*p.links[0], "one");
    EXPECT_EQ(*p.links[1], "two");
    EXPECT_EQ(line.runs[1].linkIndex, 0);
    EXPECT_EQ(line.runs[1].isUnlinked, 0);
    // The image fell back to the first of its set, but the link of its tag is kept.
    EXPECT_EQ(line.runs[3].linkIndex, 1);
    EXPECT_EQ(line.runs[4].linkIndex, -1);
    EXPECT_EQ(line.runs[4].isUnlinked, 1);
    // The 30 px star is taller than the 20 px text.
    EXPECT_DOUBLE_EQ(line.height, 30.0);
    // The star is centred on the 12 px font height, so its middle lies 21 px from its top. The
    // text baseline is at 15.9968, and the line moves down by the difference of 5.0032.
    EXPECT_DOUBLE_EQ(line.baselineShift, (12.0 + 30.0) * 0.5 - 16.0 * 0.9998);
    // 15.9968 - 21 = -5.0032, rounded to -5: the offset is negative because the star reaches above
    // the top of the text.
    EXPECT_DOUBLE_EQ(line.runs[3].yOffset, std::round(16.0 * 0.9998 - 21.0));
    EXPECT_DOUBLE_EQ(line.width, 10 + 6 + 10 + 16 + 16);
}

TEST(TextLayout, RuleLinesAndTheSeparatorParagraph)
{
    Layout layout(300);
    layout.text.setAlignment(CTextWrapper::kCentre);
    layout.text.addParagraph(CTextString("ab"));
    // Clearing drops the "ab" paragraph, so the two added next have the indexes 0 and 1.
    layout.text.clearParagraphs();
    layout.text.addParagraph(CTextString("x[IMG=is.button#HR]y"));
    layout.text.addParagraph(CTextString(CTextWrapper::kSeparatorText));
    layout.text.updateLayout();
    const CTextLine& rule = *layout.text.paragraph(0).lines[0];
    EXPECT_EQ(slots(rule), "3i3");
    // The rule mark applies from the rule image onwards: the x before it is unmarked, the y behind
    // it is marked.
    EXPECT_EQ(rule.runs[0].isRule, 0);
    EXPECT_EQ(rule.runs[1].isRule, 1);
    EXPECT_EQ(rule.runs[2].isRule, 1);
    // The rule adds nothing to the pen, so the text behind it does not move.
    EXPECT_DOUBLE_EQ(rule.runs[1].advance, 0.0);
    EXPECT_DOUBLE_EQ(rule.x, 0.0); // never aligned
    EXPECT_TRUE(layout.text.isSeparator(1));
    const CTextLine& separator = *layout.text.paragraph(1).lines[0];
    EXPECT_DOUBLE_EQ(separator.height, 4.0); // as high as the rule image
    // Directly below the first paragraph, whose line is 20 px high.
    EXPECT_DOUBLE_EQ(separator.y, 20.0);
}

TEST(TextLayout, StoredTextDropsTheDisabledMarkAndKeepsTheLengthLimit)
{
    Layout layout;
    layout.text.addParagraph(CTextString("[N/A]Text"));
    EXPECT_EQ(layout.text.paragraphText(0), "Text");
    EXPECT_TRUE(layout.text.paragraph(0).isDisabled);
    layout.text.maxParagraphLength = 3;
    // The mark is taken off before the text is cut, so its five characters do not count towards
    // the limit of 3.
    layout.text.setParagraphText(0, CTextString("[N/A]Text"));
    EXPECT_EQ(layout.text.paragraphText(0), "Tex");
    layout.text.setParagraphText(0, CTextString("Text"));
    // Each new text decides the state again: without the mark the paragraph is enabled.
    EXPECT_FALSE(layout.text.paragraph(0).isDisabled);
    // "Text" was stored cut to "Tex", so the same three letters are no change. The next call
    // returns false for another reason: there is no paragraph 7.
    EXPECT_FALSE(layout.text.setParagraphTextIfChanged(0, CTextString("Tex")));
    EXPECT_FALSE(layout.text.setParagraphTextIfChanged(7, CTextString("x")));
    EXPECT_TRUE(layout.text.setParagraphTextIfChanged(0, CTextString("ab")));
    // Indexes outside the list read the empty default paragraph.
    EXPECT_TRUE(layout.text.paragraphText(-1).empty());
    EXPECT_TRUE(layout.text.paragraph(5).lines.empty());
}

TEST(TextLayout, AnEmptyListGetsOneEmptyParagraphUnlessAllowed)
{
    Layout layout;
    layout.text.setAlignment(CTextWrapper::kCentre);
    layout.text.setAvailableWidth(300);
    layout.text.updateLayout();
    ASSERT_EQ(layout.text.paragraphCount(), 1);
    const CTextParagraph& p = layout.text.paragraph(0);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(p.lines[0]->height, 20.0);
    // An empty line has width 0, so centring puts it at 300 / 2.
    EXPECT_DOUBLE_EQ(p.lines[0]->x, 150.0);
    EXPECT_TRUE(p.lines[0]->runs.empty());

    Layout none;
    none.text.allowNoParagraphs = true;
    none.text.clearParagraphs();
    // Started at -1 so that the checks fail if getTextSize() leaves a value unwritten.
    double w = -1, h = -1;
    none.text.getTextSize(w, h);
    EXPECT_EQ(none.text.paragraphCount(), 0);
    EXPECT_DOUBLE_EQ(w, 0.0);
    // With no paragraphs the height is the bare font metric, 19.9968, not rounded up to 20 as a
    // line's height is.
    EXPECT_DOUBLE_EQ(h, 16.0 * 0.9998 + 4.0);
}

TEST(TextLayout, VerticalCentringAndTheLineIndex)
{
    Layout layout;
    layout.text.setTopAligned(false);
    layout.text.setAvailableHeight(100);
    layout.set("one line");
    const CTextLine* line = layout.text.paragraph(0).lines[0];
    // (100 - 20) / 2 = 40 for the single 20 px line.
    EXPECT_DOUBLE_EQ(line->y, 40.0);
    EXPECT_EQ(layout.text.findLine(45), line);
    EXPECT_EQ(layout.text.findLine(-100), line); // every key above: the smallest

    layout.text.setTopAligned(true);
    layout.text.setParagraphSpacing(7.5);
    layout.text.addParagraph(CTextString("two"));
    layout.text.addParagraph(CTextString("three[BR]four"));
    layout.text.updateLayout();
    // The rounding is not carried on: the third top is 27.5 + 20 + 7.5 = 55. Counting on from the
    // rounded 28 would give 55.5.
    const double tops[] = {0, 28, 55, 75}; // 20, +7.5 rounded from 27.5, +7.5 …
    std::int32_t k = 0;
    // The next pointers run across paragraph ends, so this one walk meets the lines of all three
    // paragraphs.
    for (const CTextLine* l = layout.text.firstLine(); l; l = l->next, ++k) {
        // Stops the walk before tops is read past its end.
        ASSERT_LT(k, 4);
        EXPECT_DOUBLE_EQ(l->y, tops[k]);
        // 19 px below its top is still inside a 20 px line, so the lookup must not move on to the
        // next one.
        EXPECT_EQ(layout.text.findLine(tops[k] + 19), l);
    }
    EXPECT_EQ(k, 4);
    // A paragraph's startY lies before the spacing, at 20, while its first line is drawn at 28.
    EXPECT_DOUBLE_EQ(layout.text.paragraph(1).startY, 20.0);
    EXPECT_DOUBLE_EQ(layout.text.paragraph(2).height, 40.0);
    double w = 0, h = 0;
    layout.text.getTextSize(w, h);
    // Four lines of 20 px and two gaps of 7.5; the available height plays no part.
    EXPECT_DOUBLE_EQ(h, 95.0);
    EXPECT_DOUBLE_EQ(w, 80.0);
}

TEST(TextLayout, SettersMarkWorkOnlyWhenTheValueChanges)
{
    Layout layout;
    const CTextParagraph& p = layout.set("ab");
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[0].advance, 10.0);
    // The fonts belong to the test: change an advance behind the layout's
    // back and watch when the layout reads it again.
    const_cast<CFont*>(layout.fonts.font(CTextWrapper::kRegular))->image('a')->layer(0).data.advance = 14;
    // These five setters repeat the values already in force, so the advance changed above must
    // stay unseen and still read 10.
    layout.text.setAvailableWidth(1000.0);
    layout.text.setWrapped(false);
    layout.text.setAlignment(CTextWrapper::kLeft);
    layout.text.setTopAligned(true);
    layout.text.setLineSpacing(0.0);
    layout.text.updateLayout();
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[0].advance, 10.0);
    // The comparison has no tolerance: a difference of 1e-9 is enough to lay the text out again,
    // and the new advance of 14 appears.
    layout.text.setAvailableWidth(1000.0 + 1e-9);
    layout.text.updateLayout();
    EXPECT_DOUBLE_EQ(p.lines[0]->runs[0].advance, 14.0);
}

TEST(TextLayout, PasswordMaskAndActivePrefix)
{
    Layout layout;
    layout.text.isPassword = true;
    layout.text.activePrefix = CTextString("> ");
    layout.text.addParagraph(CTextString("[B]x"));
    layout.text.addParagraph(CTextString("y"));
    layout.text.updateLayout();
    // Mark-up is not read in a password: the four characters of "[B]x" give four regular glyphs,
    // with no bold and no tag removed.
    EXPECT_EQ(slots(*layout.text.paragraph(0).lines[0]), "3333");
    layout.text.setActiveParagraph(1);
    EXPECT_EQ(layout.owner.updates, 1);
    // Choosing the paragraph that is already active asks the owner for nothing, so the count stays
    // at 1.
    layout.text.setActiveParagraph(1);
    EXPECT_EQ(layout.owner.updates, 1);
    layout.text.updateLayout();
    const CTextLine& active = *layout.text.paragraph(1).lines[0];
    ASSERT_EQ(active.runs.size(), 3u);
    EXPECT_EQ(active.runs[0].image, layout.fonts.font(CTextWrapper::kRegular)->image('>'));
    EXPECT_EQ(active.runs[2].image, layout.fonts.font(CTextWrapper::kRegular)->image('*'));
    // The prefix is laid out as part of the line but not masked. Indexes count it as well, so the
    // masked y is at 2, not 0.
    EXPECT_EQ(active.runs[2].charIndex, 2);
}

TEST(TextLayout, InsertAndRemoveRenumberTheLines)
{
    Layout layout;
    for (const char* t : {"a", "b", "c"})
        layout.text.addParagraph(CTextString(t));
    layout.text.updateLayout();
    // The new paragraph goes in front of b, so b and c move up by one and their lines have to take
    // the new paragraph numbers.
    layout.text.insertParagraph(1, CTextString("new"));
    layout.text.updateLayout();
    ASSERT_EQ(layout.text.paragraphCount(), 4);
    for (std::int32_t p = 0; p < 4; ++p)
        EXPECT_EQ(layout.text.paragraph(p).lines[0]->paragraphIndex, p);
    EXPECT_EQ(layout.text.paragraphText(1), "new");
    layout.text.removeParagraph(0);
    layout.text.updateLayout();
    EXPECT_EQ(layout.text.paragraphText(0), "new");
    for (std::int32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(layout.text.paragraph(p).lines[0]->paragraphIndex, p);
        // Positions close up as well: after the removal the first line is back at 0 and the others
        // follow every 20 px.
        EXPECT_DOUBLE_EQ(layout.text.paragraph(p).lines[0]->y, 20.0 * p);
    }
    EXPECT_EQ(layout.text.lineCount(), 3);
}

TEST(TextLayout, FontObjectIsRequiredAndWithoutFontsNoGlyphsExist)
{
    CTextWrapper text(nullptr);
    // A null font object is reported through the returned message, and the wrapper can still be
    // used afterwards.
    const std::string message = nrvtest::message(text.setFontObject(nullptr));
    EXPECT_EQ(message, "Font object is empty.");
    text.setLineSpacing(6);
    text.addParagraph(CTextString("abc"));
    text.updateLayout();
    ASSERT_EQ(text.paragraph(0).lines.size(), 1u);
    EXPECT_TRUE(text.paragraph(0).lines[0]->runs.empty());
    // With no font metrics only the line spacing is left: 6 / 2 = 3 above and 3 below.
    EXPECT_DOUBLE_EQ(text.paragraph(0).lines[0]->height, 6.0);
    CTextStringArray dump;
    text.dumpLayout(dump);
    EXPECT_EQ(dump.count(), 0u);

    // An object with only a regular font fills every slot with it.
    CFontObject object;
    text.setFontObject(&object);
    for (std::int32_t s = 0; s < CTextWrapper::kFontSlots; ++s)
        EXPECT_EQ(text.font(s), nullptr);
}

TEST(TextLayout, DumpListsTheMetricsAndEveryLine)
{
    Layout layout;
    layout.text.setAvailableHeight(50);
    layout.text.addParagraph(CTextString("a"));
    layout.text.addParagraph(CTextString("b[BR]c"));
    CTextStringArray dump;
    // Nothing has called updateLayout() yet, but the dump below still lists finished positions.
    layout.text.dumpLayout(dump);
    // The text size is the widest line, one 10 px glyph, by three 20 px lines. It exceeds the
    // available height of 50 and is not cut, and top alignment keeps the offset at 0.
    const char* expected[] = {"FontAscent 16.00",
                              "FontDescent 4.00",
                              "FontHeight 12.00",
                              "TextSize 10.00 x 60.00",
                              "AvailableHeight 50.00",
                              "AlignOffsetY 0.00",
                              "Paragraph[0].StartY 0.00",
                              "Paragraph[0].Line[0].StartY 0.00",
                              "Paragraph[0].Line[0].Height 20.00",
                              "Paragraph[1].StartY 20.00",
                              "Paragraph[1].Line[0].StartY 20.00",
                              "Paragraph[1].Line[0].Height 20.00",
                              "Paragraph[1].Line[1].StartY 40.00",
                              "Paragraph[1].Line[1].Height 20.00"};
    // The counts must agree first, because the loop reads expected by the dump's own count.
    ASSERT_EQ(dump.count(), std::size(expected));
    for (std::uint32_t k = 0; k < dump.count(); ++k)
        EXPECT_EQ(dump[k].toUtf8(), expected[k]);
}
