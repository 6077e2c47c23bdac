// Painting a text snapshot: glyph placement from the font metrics, the
// order of highlights, text and the inverted caret and selection, sector
// culling, the colours of runs, selected and linked text (with the default
// colour for every colour that resolves to none), and the snapshot's
// independence from later edits. A recording canvas stands for the sector.
#include "Graphics/CColor.h"
#include "Graphics/CImage.h"
#include "TextTestFonts.h"
#include "UI/Text/CTextPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace nrv;
using nrvtest::MonoFonts;
using nrvtest::TestImages;

namespace {

struct Palette : CTextColorSource {
    CColor index[6];
    bool set[6] = {false, false, false, true, true, true};
    std::map<std::string, CColor*> named;
    CColor fallback;
    CColor link;
    const CColor* textColor(std::int32_t i) override { return set[i] ? &index[i] : nullptr; }
    const CColor* paletteColor(const CTextString& name) override
    {
        auto it = named.find(name.toUtf8());
        return it == named.end() ? nullptr : it->second;
    }
    const CColor& defaultColor() override { return fallback; }
};

struct Call {
    char kind; // 'f' fill, 'g' glyph or image layer, 'x' invert
    CRealRect rect;
    const CImageLayer* layer;
    std::int32_t x, y;
    const CColor* color;
    double opacity;
};

struct Recorder : CTextCanvas {
    std::vector<Call> calls;
    void fillRect(Area, const CRealRect& r, const CColor& c) override
    {
        calls.push_back({'f', r, nullptr, 0, 0, &c, 1});
    }
    void drawLayer(const CImageLayer& l, std::int32_t x, std::int32_t y, const CColor& c, double o) override
    {
        calls.push_back({'g', {}, &l, x, y, &c, o});
    }
    void invertRect(Area, const CRealRect& r) override { calls.push_back({'x', r, nullptr, 0, 0, nullptr, 1}); }
    std::string kinds() const
    {
        std::string out;
        for (const Call& c : calls)
            out += c.kind;
        return out;
    }
    std::vector<Call> glyphs() const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.kind == 'g')
                out.push_back(c);
        return out;
    }
};

struct Scene {
    explicit Scene(std::vector<const char*> texts, double width = 400) : edit(nullptr)
    {
        fonts.install(edit);
        edit.setImageLookup(TestImages::lookup);
        edit.setAvailableWidth(width);
        edit.setAlignment(CTextWrapper::kLeft);
        edit.clearParagraphs();
        for (const char* t : texts)
            edit.addParagraph(CTextString(t));
        edit.updateLayout();
    }
    Recorder paint(CTextPaintArea area = {{0, 0, 400, 400}, 0, 0, 0})
    {
        snapshot.take(edit, palette, 400, used);
        Recorder r;
        paintTextSnapshot(snapshot, area, r);
        return r;
    }
    const CImageLayer* glyph(char c, int slot = CTextWrapper::kRegular) const
    {
        return &fonts.font(slot)->image(std::uint32_t(c))->layer(0);
    }
    MonoFonts fonts;
    CTextEditor edit;
    Palette palette;
    CTextSnapshot snapshot;
    bool used = false;
};

} // namespace

TEST(TextPaint, GlyphsSitOnTheBaselineTheFontMetricsGive)
{
    Scene s({"ab", "[B]c[/B]d"});
    // The text area's corner at (5.4, 7.6): x unrounded until the glyph,
    // the top rounded first.
    const Recorder r = s.paint({{0, 0, 400, 400}, 5.4, 7.6, 0});
    const auto g = r.glyphs();
    ASSERT_EQ(g.size(), 4u);
    const double baseline = std::round(MonoFonts::kAscent * 0.9998);
    struct Expect {
        char c;
        int slot;
        double x, y;
    };
    const Expect expected[] = {{'a', 3, 5.4, 8 + baseline},
                               {'b', 3, 15.4, 8 + baseline},
                               {'c', 0, 5.4, 8 + 20 + baseline},
                               {'d', 3, 5.4 + MonoFonts::kBoldAdvance, 8 + 20 + baseline}};
    for (std::size_t k = 0; k < g.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(g[k].layer, s.glyph(expected[k].c, expected[k].slot));
        EXPECT_EQ(g[k].x, std::int32_t(std::round(expected[k].x)));
        EXPECT_EQ(g[k].y, std::int32_t(expected[k].y));
        EXPECT_EQ(g[k].color, &s.palette.index[3]);
        EXPECT_DOUBLE_EQ(g[k].opacity, 1.0);
    }
}

TEST(TextPaint, HighlightsThenTextThenTheInvertedCaretAndSelection)
{
    Scene s({"ab", "cd"});
    s.palette.set[0] = s.palette.set[1] = true;
    s.edit.isParagraphSelectable = true;
    s.edit.selectParagraph(1);
    s.edit.hoveredParagraph = 0;
    s.edit.positionFromIndex(0, 1, s.edit.caret, false, true, false);
    s.edit.caretVisible = true;
    const Recorder r = s.paint();
    EXPECT_EQ(r.kinds(), "ffggggxxxx");
    EXPECT_EQ(r.calls[0].color, &s.palette.index[1]);
    EXPECT_DOUBLE_EQ(r.calls[0].rect.y, 20.0);
    EXPECT_DOUBLE_EQ(r.calls[0].rect.width, 400.0);
    EXPECT_EQ(r.calls[1].color, &s.palette.index[0]);
    EXPECT_DOUBLE_EQ(r.calls[1].rect.height, 20.0);
    // The selected paragraph's text takes the selected-text colour (unset
    // here: the default colour).
    EXPECT_EQ(r.calls[2].color, &s.palette.index[3]);
    EXPECT_EQ(r.calls[4].color, &s.palette.fallback);
    // The XOR caret: two pixels wide over its line.
    const CRealRect caret = r.calls[9].rect;
    EXPECT_DOUBLE_EQ(caret.x, 10.0);
    EXPECT_DOUBLE_EQ(caret.width, 2.0);
    EXPECT_DOUBLE_EQ(caret.height, 20.0);

    // Once shown, the selection areas keep being inverted (empty now).
    s.edit.caretVisible = false;
    EXPECT_EQ(s.paint().kinds(), "ffggggxxxx");
}

TEST(TextPaint, NoHoverColourNoHighlightsAndNoCaretNoInversion)
{
    Scene s({"ab", "cd"});
    s.palette.set[1] = true;
    s.edit.isParagraphSelectable = true;
    s.edit.selectParagraph(0);
    EXPECT_EQ(s.paint().kinds(), "gggg");
    // A hover colour without a selection colour fills with the default.
    Scene t({"ab"});
    t.palette.set[0] = true;
    t.edit.isParagraphSelectable = true;
    t.edit.selectParagraph(0);
    const Recorder r = t.paint();
    ASSERT_EQ(r.kinds(), "ffgg");
    EXPECT_EQ(r.calls[0].color, &t.palette.fallback);
    // A disabled tree draws no selection row.
    t.snapshot.isDisabledInTree = true;
    Recorder disabled;
    paintTextSnapshot(t.snapshot, {{0, 0, 400, 400}, 0, 0, 0}, disabled);
    EXPECT_EQ(disabled.kinds(), "fgg");
}

TEST(TextPaint, SectorsDrawOnlyTheLinesAndRunsTheyMeet)
{
    Scene s({"abcdefgh", "ijkl", "mnop"});
    // Columns 25 … 45, rows of the second line only.
    const Recorder r = s.paint({{25, 22, 20, 10}, 0, 0, 0});
    const auto g = r.glyphs();
    // Line 1 from x 0: 'i' (0–10) and 'j' (10–20) lie left of the sector;
    // 'k' ends at 30 and 'l' at 40 ≥ 25. The line at 0 starts above.
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].layer, s.glyph('k'));
    EXPECT_EQ(g[0].x, 20);
    EXPECT_EQ(g[1].layer, s.glyph('l'));

    // The line stops after the first run that passes the right edge.
    const auto h = s.paint({{0, 0, 25, 10}, 0, 0, 0}).glyphs();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[2].layer, s.glyph('c'));
    // A scrolled text moves every run: 'a' now ends left of the sector.
    const auto scrolled = s.paint({{0, 0, 400, 10}, 0, 0, -15}).glyphs();
    ASSERT_EQ(scrolled.size(), 7u);
    EXPECT_EQ(scrolled[0].layer, s.glyph('b'));
    EXPECT_EQ(scrolled[0].x, -5);
}

TEST(TextPaint, RunColoursDisabledOpacityAndTheEditedParagraph)
{
    Scene s({"[C1]a[C2]b", "[N/A]c", "d"});
    s.snapshot.disabledOpacity = 0.4;
    s.snapshot.editedParagraph = 2;
    s.snapshot.take(s.edit, s.palette, 400, s.used);
    s.snapshot.disabledOpacity = 0.4;
    s.snapshot.editedParagraph = 2;
    Recorder r;
    paintTextSnapshot(s.snapshot, {{0, 0, 400, 400}, 0, 0, 0}, r);
    const auto g = r.glyphs();
    ASSERT_EQ(g.size(), 3u); // "d" lies under the edit box
    EXPECT_EQ(g[0].color, &s.palette.index[4]);
    EXPECT_EQ(g[1].color, &s.palette.index[5]);
    EXPECT_EQ(g[2].layer, s.glyph('c'));
    EXPECT_DOUBLE_EQ(g[2].opacity, 0.4);
    // An unset mark-up colour draws in the default colour.
    s.palette.set[5] = false;
    EXPECT_EQ(s.paint().glyphs()[1].color, &s.palette.fallback);
}

TEST(TextPaint, LinkedImageLayersTakeTheirPaletteColours)
{
    // A two-layer image whose second layer has colour number 2.
    CImage image(nullptr);
    image.addLayer().data.width = 6;
    CImageLayer& second = image.addLayer();
    second.data.width = 6;
    second.colorSlot = 2;
    static CImage* shared = nullptr;
    shared = &image;
    Scene s({"[IMG=two#x:go]a"});
    s.edit.setImageLookup([](const CTextString&, const CTextString&) -> const CImage* { return shared; });
    s.palette.named["go"] = &s.palette.link;
    s.edit.isParagraphSelectable = true;
    s.edit.selectParagraph(0);
    const auto g = s.paint().glyphs();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].layer, &image.layer(0));
    EXPECT_EQ(g[0].color, &s.palette.link);
    // "go[2]" is not in the palette: the default colour, never null.
    EXPECT_EQ(g[1].color, &s.palette.fallback);
    EXPECT_EQ(CTextSnapshot::layerSuffix(2), "[2]");
    EXPECT_EQ(CTextSnapshot::layerSuffix(0), "");
    // The selected paragraph's glyph takes the selected-text colour.
    EXPECT_EQ(g[2].color, &s.palette.fallback);
}

TEST(TextPaint, TheSnapshotIsNotTouchedByLaterEdits)
{
    Scene s({"ab"});
    s.snapshot.take(s.edit, s.palette, 400, s.used);
    s.edit.positionFromIndex(0, 2, s.edit.caret, false, true, false);
    s.edit.collapseSelection(false);
    for (int k = 0; k < 50; ++k)
        s.edit.handleKey('x', false, false);
    s.edit.clearParagraphs();
    s.edit.updateLayout();
    Recorder r;
    paintTextSnapshot(s.snapshot, {{0, 0, 400, 400}, 0, 0, 0}, r);
    const auto g = r.glyphs();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[1].layer, s.glyph('b'));
}

// A line whose paragraph opens a sub-list ends in the arrow: at the area's
// right edge less its scaled width, centred on the line, in the colour of
// the line's last plain run, the selected text's colour on the selected
// row, else the hover colour, else the default colour. Lines without the
// mark and a snapshot without an arrow image draw none.
TEST(TextPaint, TheSubListArrowEndsTheLineInItsColour)
{
    struct Case {
        const char* name;
        bool hover;    // a hover colour is set
        bool selected; // paragraph 0 is the selected one
        int colour;    // palette index expected, -1 the default colour
    };
    const Case cases[] = {
        {"plain text", true, false, 3},
        {"selected row", true, true, 2},
        {"only C1 text, hover set", true, false, 0},
        {"only C1 text, no hover", false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool onlyC1 = std::string(c.name).find("C1") != std::string::npos;
        Scene s({onlyC1 ? "[C1]ab[/C1]" : "ab", "cd"});
        s.palette.set[0] = c.hover;
        s.palette.set[2] = true;
        if (c.selected)
            s.edit.selectedParagraph = 0;
        s.snapshot.take(s.edit, s.palette, 400, s.used);
        const CImage* arrow = TestImages::instance().dot.get(); // 6 × 6
        s.snapshot.arrow = arrow;
        ASSERT_EQ(s.snapshot.lines.size(), 2u);
        s.snapshot.lines[0].hasArrow = true;
        Recorder r;
        CTextPaintArea area{{0, 0, 400, 400}, 5, 7, 0};
        area.right = 205;
        area.scale = 1.0;
        paintTextSnapshot(s.snapshot, area, r);
        std::vector<Call> arrows;
        for (const Call& g : r.glyphs())
            if (g.layer == &arrow->layer(0))
                arrows.push_back(g);
        ASSERT_EQ(arrows.size(), 1u);
        const CTextSnapshot::Line& line = s.snapshot.lines[0];
        EXPECT_EQ(arrows[0].x, 205 - 6);
        EXPECT_EQ(arrows[0].y, std::int32_t(std::round(7 + line.y + (line.height - 6) * 0.5 + line.baselineShift)));
        EXPECT_EQ(arrows[0].color, c.colour < 0 ? &s.palette.fallback : &s.palette.index[c.colour]);
        EXPECT_DOUBLE_EQ(arrows[0].opacity, 1.0);

        // Without the image nothing marks the line.
        s.snapshot.arrow = nullptr;
        Recorder none;
        paintTextSnapshot(s.snapshot, area, none);
        for (const Call& g : none.glyphs())
            EXPECT_NE(g.layer, &arrow->layer(0));
    }
}
