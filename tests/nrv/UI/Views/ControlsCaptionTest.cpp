// The caption over a font built in memory: measuring (floor for every glyph
// but the last, rounding for the last, characters without a glyph, bad tags
// logged and skipped, inline images of missing sets), the compact size at
// two scales, the layout of the glyphs for each alignment and the right
// inner border, the mark-up's colour names, and what the handlers re-measure.
#include "ViewImageSupport.h"
#include "ViewTreeSupport.h"

#include "Graphics/CFont.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CCaption.h"
#include "UI/Resources/CFontObject.h"

#include <cmath>
#include <string>

using namespace nrv;
using viewtest::ViewTree;

namespace {

/// Glyphs "A", "B", "C" and "[" … "]" absent: 4 × 6 pixels, advance 5;
/// ascent 9, descent 3.5.
CFont* builtFont()
{
    auto* font = new CFont;
    font->ascent = 9;
    font->descent = 3.5;
    for (std::uint32_t code : {'A', 'B', 'C'}) {
        viewtest::OwnBlockImage glyph(*font, code, 4, 6, 0);
        font->image(code)->layer(0).data.advance = 5;
    }
    return font;
}

std::string captionTree(double scale, const std::string& attrs)
{
    return "<font name=\"f\"/><ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\">"
           "<test:scale-setter name=\"scale\" scale=\"" +
           std::to_string(scale) + "\"/><ui:caption name=\"c\" placement=\"left\" font-name=\"ui.f\" " + attrs +
           "/></ui:view>";
}

struct Fixture {
    ViewTree tree;
    CCaption* caption = nullptr;
    Fixture(const std::string& name, double scale, const std::string& attrs)
        : tree((viewtest::registerScaleSetter(), name), captionTree(scale, attrs))
    {
        EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
        caption = tree.find<CCaption>("ui.root.c");
        auto* font = tree.find<CFontObject>("ui.f");
        if (!caption || !font)
            return;
        font->adoptStyle(CFontObject::kRegular, builtFont());
        EXPECT_EQ(nrvtest::message(caption->updateCompactSize()), "");
        EXPECT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
    }
};

TEST(Caption, MeasuresGlyphAdvancesAndTheCompactSize)
{
    struct Case {
        double scale;
        const char* title;
        double width, height;
        const char* log; // a line the measuring logs, or ""
    };
    const Case cases[] = {
        // floor(7.5) + floor(7.5) + round(7.5).
        {1.5, "ABC", 22, 18.75, ""},
        {1.0, "ABC", 15, 12.5, ""},
        {1.0, "", 0, 0, ""},
        // "?" has no glyph: no room.
        {1.0, "A?B", 10, 12.5, ""},
        {1.5, "A[B]C", 15, 18.75, "Errors in caption: A[B]C // ui.root.c"},
        // The last character is "]": "B" is floored too.
        {1.5, "[B]AB[/B]", 14, 18.75, "Errors in caption: [B]AB[/B] // ui.root.c"},
        // An image of a missing set draws nothing and takes no room.
        {1.5, "A[IMG=is.none#Arrow]B", 15, 18.75, ""},
        // A tag without "#" is bad; one without "]" runs to the end.
        {1.0, "A[IMG=x]B", 10, 12.5, "Errors in caption: A[IMG=x]B"},
        {1.0, "AB[IMG=is#x", 5 + 5, 12.5, "Errors in caption: AB[IMG=is#x"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(c.scale));
        viewtest::LogCapture log;
        Fixture f("Caption" + std::to_string(n++) + ".xml", c.scale,
                  std::string("width=\"compact\" height=\"compact\" title=\"") + c.title + "\"");
        ASSERT_NE(f.caption, nullptr);
        EXPECT_DOUBLE_EQ(f.caption->measuredWidth(), c.width);
        EXPECT_DOUBLE_EQ(f.caption->measuredHeight(), c.height);
        EXPECT_DOUBLE_EQ(f.caption->getAttrDouble(CTextString("compact-width")), c.width / c.scale);
        // The compact height is rounded up: 12.5 gives 13.
        EXPECT_DOUBLE_EQ(f.caption->getAttrDouble(CTextString("compact-height")), std::ceil(c.height / c.scale));
        if (*c.log)
            EXPECT_TRUE(log.has(c.log));
        else
            EXPECT_FALSE(log.has("Errors in caption"));
        EXPECT_EQ(f.caption->prepareDraw(), *c.title != 0);
    }
    // The bold tags of the text view are two bad tags here.
    viewtest::LogCapture log;
    Fixture f("CaptionBold.xml", 1.0, "title=\"[B]AB[/B]\"");
    int errors = 0;
    for (const std::string& line : log.lines)
        errors += line.find("Errors in caption") != std::string::npos;
    EXPECT_EQ(errors, 2);
}

TEST(Caption, LaysTheGlyphsOutForEachAlignment)
{
    struct Case {
        const char* attrs;
        std::int32_t alignH, alignV;
        std::int32_t x0, baseline; // relative to the area's corner
    };
    // "AB" is 10 wide and 12.5 high in a 60 × 20 area at scale 1.
    const Case cases[] = {
        {"", -1, -1, 0, 9},
        {"text-alignment=\"left\" text-alignment-v=\"top\"", -1, -1, 0, 9},
        {"text-alignment=\"LEFT\" text-alignment-v=\"middle\"", -1, -1, 0, 9},
        // Centre: (60 − 10) / 2; top 3.75, baseline 12.75 rounds to 13.
        {"text-alignment=\"center\" text-alignment-v=\"center\"", 0, 0, 25, 13},
        // Right: 60 − 10 − 2; bottom 7.5, baseline 16.5 rounds to 17.
        {"text-alignment=\"right\" text-alignment-v=\"bottom\"", 1, 1, 48, 17},
        // The right inner border moves right-aligned text in.
        {"text-alignment=\"right\" inner-border=\"R4\"", 1, -1, 44, 9},
        // The left inner border does not move left-aligned text.
        {"inner-border=\"L6\"", -1, -1, 0, 9},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        Fixture f("CaptionAlign" + std::to_string(n++) + ".xml", 1.0,
                  std::string("width=\"60\" height=\"20\" title=\"AB\" ") + c.attrs);
        ASSERT_NE(f.caption, nullptr);
        EXPECT_EQ(f.caption->alignH(), c.alignH);
        EXPECT_EQ(f.caption->alignV(), c.alignV);
        ASSERT_TRUE(f.caption->prepareDraw());
        ASSERT_EQ(f.caption->itemCount(), 2u);
        const CRealRect& a = f.caption->area()->totalRect();
        EXPECT_EQ(f.caption->item(0).x, std::int32_t(a.x) + c.x0);
        EXPECT_EQ(f.caption->item(1).x, std::int32_t(a.x) + c.x0 + 5);
        EXPECT_EQ(f.caption->item(0).y, std::int32_t(a.y) + c.baseline);
        EXPECT_TRUE(f.caption->item(0).isTextColor);
    }
}

TEST(Caption, ImageTagsNameTheirColourAndEndAtTheirBracket)
{
    struct Case {
        const char* title;
        std::int32_t start;
        const char* colour;
        std::int32_t last;
    };
    const Case cases[] = {
        {"A[IMG=is.button#ArrowRight]B", 1, "Text", 26},
        {"[IMG=is.button#Arrow:Red]", 0, "Red", 24},
        // A ":" after the tag's bracket belongs to the text.
        {"[IMG=is#a] x:y]", 0, "Text", 9},
        {"A", 0, "", 0},
    };
    Fixture f("CaptionTags.xml", 1.0, "title=\"A\"");
    ASSERT_NE(f.caption, nullptr);
    const CFont* font = f.tree.find<CFontObject>("ui.f")->style(CFontObject::kRegular);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(f.tree.set("ui.root.c", "title", c.title), "");
        const CCaption::CMarkupItem item = f.caption->nextItem(*font, c.start);
        EXPECT_EQ(item.colorName.toUtf8(), c.colour);
        EXPECT_EQ(item.last, c.last);
    }
}

TEST(Caption, OnlyNewTitlesAndFontsMeasureAgain)
{
    Fixture f("CaptionSame.xml", 1.0, "width=\"compact\" height=\"compact\" title=\"AB\"");
    ASSERT_NE(f.caption, nullptr);
    ASSERT_EQ(f.caption->measuredWidth(), 10);
    // Wider glyphs are seen only by a new measurement.
    CFont* font = f.tree.find<CFontObject>("ui.f")->style(CFontObject::kRegular);
    font->image('A')->layer(0).data.advance = 8;
    ASSERT_EQ(f.tree.set("ui.root.c", "title", "AB"), "");
    ASSERT_EQ(nrvtest::message(f.caption->setAttrText(CTextString("font-name"), CTextString("ui.f"), true)), "");
    EXPECT_EQ(f.caption->measuredWidth(), 10);
    ASSERT_EQ(f.tree.set("ui.root.c", "title", "BA"), "");
    EXPECT_EQ(f.caption->measuredWidth(), 13);
    // Font errors keep the font in use.
    const std::string empty = nrvtest::message(f.caption->setAttrText(CTextString("font-name"), CTextString(""), true));
    EXPECT_NE(empty.find("Attribute 'font-name' is empty"), std::string::npos) << empty;
    const std::string missing =
        nrvtest::message(f.caption->setAttrText(CTextString("font-name"), CTextString("ui.nothing"), true));
    EXPECT_NE(missing.find("Font 'ui.nothing' not found."), std::string::npos) << missing;
    EXPECT_EQ(f.caption->font(), f.tree.find<CFontObject>("ui.f"));
}

TEST(Caption, OtherSizesAreCopiedIntoTheCompactAttributes)
{
    Fixture f("CaptionFull.xml", 1.0, "width=\"full-compact\" height=\"100%\" title=\"AB\"");
    ASSERT_NE(f.caption, nullptr);
    EXPECT_EQ(f.caption->getAttrText(CTextString("compact-width")).toUtf8(), "full-compact");
    EXPECT_EQ(f.caption->getAttrText(CTextString("compact-height")).toUtf8(), "100%");
}

} // namespace
