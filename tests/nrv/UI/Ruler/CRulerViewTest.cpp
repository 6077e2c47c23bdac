// The ruler view in a small window tree beside a ruled view: start-up
// errors, hairline anchors and the pixels of the hairlines, the line of each
// anchor per placement and scale, label views (titles, placement, reuse and
// opacity), read-outs while hovered or editing, the hint export and the
// stepping UI parameter's fallback.
#include "ViewTreeSupport.h"

#include "Core/CAttrValue.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Render/CViewPass.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CValueList.h"
#include "UI/Ruler/CRuler.h"

#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

/// A ruler spans the whole side it sits on.
std::string fullSide(const char* placement)
{
    const std::string p(placement);
    return p == "left" || p == "right" ? "height=\"full\"" : "width=\"full\"";
}

/// A gain ruler (-12 … 12) left of a ruled view 121 pixels high, so that
/// one unit is 5 pixels; attrs replace or add ruler attributes.
std::string rulerTree(const std::string& attrs, const std::string& extra = "", const char* stepping = "1/3/6",
                      const char* placement = "left")
{
    return "<palette name=\"p\"><core:object name=\"RulerLabel\" tone=\"F0E0D0\"/></palette>"
           "<template name=\"test:ruler-label\" type=\"ui:view\" placement=\"window-overlay\"/>"
           "<ui:min-max name=\"gain\" min=\"-12\" max=\"12\"/><ui:value-list-manual name=\"labels\"/>"
           "<ui:view name=\"root\" is-root-view=\"true\" width=\"256\" height=\"121\">"
           "<ui:ruler name=\"ruler\" placement=\"" +
           std::string(placement) + "\" " + fullSide(placement) +
           " color=\"RulerLabel\" ruled-view=\"^surface\" "
           "min-max=\"ui.gain\" label-tag=\"test:ruler-label\" label-format=\"%.0f\" label-size=\"10\" "
           "label-shift=\"3\" label-font-height=\"14\" ruler-size=\"29\" ruler-stepping=\"" +
           std::string(stepping) + "\" is-show-labels=\"true\" is-show-hairlines=\"true\" " + attrs + ">" + extra +
           "</ui:ruler><ui:view name=\"surface\" placement=\"full\" width=\"full\" height=\"full\"/></ui:view>";
}

const char* kLengths = "hairline-lengths=\"4 5 6 8\"";

std::string treeName()
{
    static int serial = 0;
    return "RulerView" + std::to_string(++serial) + ".xml";
}

struct Ruler {
    explicit Ruler(const std::string& attrs, const std::string& extra = "", const char* placement = "left")
        : tree(treeName(), rulerTree(attrs, extra, "1/3/6", placement))
    {
        if (!tree.errors.empty())
            return;
        tree.find("ui.root")->colorTable()->setPalette(tree.find<CPaletteObject>("ui.p")->palette());
        ruler = tree.find<CRuler>("ui.root.ruler");
        update();
    }
    void update() { EXPECT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), ""); }
    /// Anchor y positions of one level (the x is the ruled view's left edge).
    std::vector<std::int32_t> anchorsY(std::int32_t level) const
    {
        std::vector<std::int32_t> out;
        auto it = ruler->hairlineAnchors.find(level);
        if (it != ruler->hairlineAnchors.end())
            for (const CRuler::CAnchor& a : it->second) {
                EXPECT_EQ(a.x, 29);
                out.push_back(a.y);
            }
        return out;
    }
    /// (title, opacity, top) of every label view.
    struct Label {
        std::string title;
        double opacity;
        double top;
        bool operator==(const Label& o) const { return title == o.title && opacity == o.opacity && top == o.top; }
    };
    std::vector<Label> labels() const
    {
        std::vector<Label> out;
        for (CView* v : ruler->labelViews)
            out.push_back({v->getAttrText(CTextString("title")).toUtf8(), v->opacity(), v->area()->totalRect().y});
        return out;
    }
    ViewTree tree;
    CRuler* ruler = nullptr;
};

std::ostream& operator<<(std::ostream& os, const Ruler::Label& l)
{
    return os << "{" << l.title << ", " << l.opacity << ", " << l.top << "}";
}

TEST(RulerView, StartUpErrors)
{
    struct Case {
        std::string attrs;
        const char* stepping;
        std::string error;
    };
    const Case cases[] = {
        {"hairline-lengths=\"4 5 6\"", "1/3/6", "Invalid 'hairline-lengths' value."},
        {"hairline-lengths=\"4 5 6 8 9\"", "1/3/6", "Invalid 'hairline-lengths' value."},
        {"", "1/3/6", "Invalid 'hairline-lengths' value."},
        {kLengths, "1/2/3/4", "Invalid ruler-stepping format."},
        {kLengths, "50%", "Invalid ruler-stepping format."},
    };
    for (const Case& c : cases) {
        ViewTree tree(treeName(), rulerTree(c.attrs, "", c.stepping));
        ASSERT_FALSE(tree.errors.empty()) << c.attrs;
        EXPECT_NE(tree.errors[0].find(c.error), std::string::npos) << c.attrs << ": " << tree.errors[0];
    }
}

TEST(RulerView, AnchorsPerLevel)
{
    Ruler r(kLengths);
    ASSERT_TRUE(r.ruler) << r.tree.errors[0];
    EXPECT_TRUE(r.ruler->isVertical);
    EXPECT_EQ(r.ruler->hairlineLengths[3], 8);
    EXPECT_EQ(r.anchorsY(3), (std::vector<std::int32_t>{0, 120, 60}));
    EXPECT_EQ(r.anchorsY(2), (std::vector<std::int32_t>{30, 90}));
    EXPECT_EQ(r.anchorsY(1), (std::vector<std::int32_t>{15, 45, 75, 105}));
    std::vector<std::int32_t> fine;
    for (int v = 11; v >= -11; --v)
        if (v != 0 && v != 6 && v != -6)
            fine.push_back(60 - 5 * v);
    EXPECT_EQ(r.anchorsY(0), fine);
    // The pass is idempotent and reuses what it made.
    const auto before = r.ruler->hairlineAnchors.size();
    const auto created = r.ruler->labelViewsCreated;
    EXPECT_EQ(nrvtest::message(r.ruler->updateLayout()), "");
    EXPECT_EQ(r.ruler->hairlineAnchors.size(), before);
    EXPECT_EQ(r.ruler->labelViewsCreated, created);
}

TEST(RulerView, LineOfEachAnchor)
{
    struct Case {
        const char* placement;
        bool inward;
        std::int32_t level;
        double scale;
        CRuler::CLine line;
    };
    const Case cases[] = {
        {"left", false, 0, 1.0, {92, 50, 89, 50}},
        {"left", true, 0, 1.0, {96, 50, 93, 50}},
        {"left", false, 3, 1.0, {96, 50, 89, 50}},
        {"left", true, 3, 1.0, {96, 50, 89, 50}},
        {"right", false, 0, 1.0, {107, 50, 110, 50}},
        {"right", true, 1, 1.0, {103, 50, 107, 50}},
        {"top", false, 2, 1.0, {100, 45, 100, 40}},
        {"top", true, 2, 1.0, {100, 47, 100, 42}},
        {"bottom", false, 0, 1.0, {100, 57, 100, 60}},
        {"bottom", true, 3, 1.0, {100, 53, 100, 60}},
        // At 1.5 the gap is round(4.5) = 5 and the longest line 12 pixels.
        {"left", true, 3, 1.5, {94, 50, 83, 50}},
        {"right", false, 3, 1.5, {105, 50, 116, 50}},
        {"full", false, 3, 1.0, {100, 50, 100, 50}},
    };
    for (const Case& c : cases) {
        Ruler r(std::string(kLengths) + " is-hairline-inward=\"" + (c.inward ? "true" : "false") + "\"", "",
                c.placement);
        ASSERT_TRUE(r.ruler) << r.tree.errors[0];
        const CRuler::CLine got = r.ruler->hairlineLine(c.level, 100, 50, c.scale);
        EXPECT_EQ((std::vector<std::int32_t>{got.x0, got.y0, got.x1, got.y1}),
                  (std::vector<std::int32_t>{c.line.x0, c.line.y0, c.line.x1, c.line.y1}))
            << c.placement << " inward " << c.inward << " level " << c.level << " scale " << c.scale;
    }
}

TEST(RulerView, HairlinePixels)
{
    Ruler r(kLengths);
    ASSERT_TRUE(r.ruler) << r.tree.errors[0];
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(256, 128), nullptr);
    for (std::int32_t y = 0; y < 128; ++y)
        for (std::int32_t x = 0; x < 256; ++x)
            bitmap.pixelAt(x, y)[0] = 1;
    CSectorDrawContext context;
    context.target = &bitmap;
    context.clipRect = {0, 0, 256, 128};
    ASSERT_TRUE(prepareForPass(r.ruler->render(), 1));
    renderSector(r.ruler->render(), context);
    // Every line ends 3 + 8 pixels left of the ruled view (x 18); levels 3,
    // 2, 1 and 0 begin at x 25, 23, 22 and 21.
    struct Row {
        std::int32_t y, first, last;
    };
    const Row rows[] = {{60, 18, 25}, {0, 18, 25}, {120, 18, 25}, {30, 18, 23}, {15, 18, 22}, {5, 18, 21}, {2, 0, -1}};
    for (const Row& row : rows)
        for (std::int32_t x = 10; x < 29; ++x) {
            const bool drawn = x >= row.first && x <= row.last;
            EXPECT_EQ(bitmap.pixelAt(x, row.y)[0], drawn ? 0xD0 : 1) << x << "," << row.y;
        }
    // The ruler without hairlines is kept out of the frame.
    EXPECT_TRUE(r.ruler->prepareDraw());
    r.ruler->isShowHairlines = false;
    EXPECT_FALSE(r.ruler->prepareDraw());
}

TEST(RulerView, LabelsTitledPlacedAndReused)
{
    Ruler r(kLengths);
    ASSERT_TRUE(r.ruler) << r.tree.errors[0];
    using L = Ruler::Label;
    // End marks, zero, coarse then labelled steps; each top is its
    // hairline less half the label size.
    const std::vector<L> full = {{"12", 1, -5}, {"-12", 1, 115}, {"0", 1, 55},  {"6", 1, 25},  {"-6", 1, 85},
                                 {"9", 1, 10},  {"3", 1, 40},    {"-3", 1, 70}, {"-9", 1, 100}};
    EXPECT_EQ(r.labels(), full);
    EXPECT_EQ(r.ruler->labelViewsCreated, 9);
    EXPECT_DOUBLE_EQ(r.ruler->labelViews[0]->area()->totalRect().x, -3.0); // 29 - (29 + 3)
    EXPECT_DOUBLE_EQ(r.ruler->labelViews[0]->area()->totalRect().width, 29.0);
    EXPECT_DOUBLE_EQ(r.ruler->labelViews[0]->area()->totalRect().height, 10.0);

    // A narrower range needs fewer labels: the rest fade out and stay.
    CMinMax* gain = r.tree.find<CMinMax>("ui.gain");
    ASSERT_TRUE(gain);
    gain->minValue = 0.0;
    gain->maxValue = 1.0;
    // The range's "min-max-update" reaches the ruler as this event.
    const auto passes = r.ruler->layoutCount;
    EXPECT_EQ(nrvtest::message(r.ruler->runEvent(CTextString("update-ruler"))), "");
    r.update();
    EXPECT_EQ(r.ruler->layoutCount, passes + 1);
    std::vector<L> narrow = r.labels();
    ASSERT_EQ(narrow.size(), 9u);
    EXPECT_EQ(narrow[0], (L{"1", 1, -5}));
    EXPECT_EQ(narrow[1], (L{"0", 1, 115}));
    for (std::size_t i = 2; i < narrow.size(); ++i)
        EXPECT_EQ(narrow[i].opacity, 0.0) << i;

    // Labels off: every view transparent; back on: the same views again.
    EXPECT_EQ(r.tree.set("ui.root.ruler", "is-show-labels", "false"), "");
    r.ruler->isShowLabels = false;
    EXPECT_EQ(nrvtest::message(r.ruler->updateLayout()), "");
    for (const L& l : r.labels())
        EXPECT_EQ(l.opacity, 0.0);
    gain->minValue = -12.0;
    gain->maxValue = 12.0;
    r.ruler->isShowLabels = true;
    EXPECT_EQ(nrvtest::message(r.ruler->updateLayout()), "");
    r.update();
    EXPECT_EQ(r.labels(), full);
    EXPECT_EQ(r.ruler->labelViewsCreated, 9);
}

TEST(RulerView, ReadoutsWhileHoveredOrEditing)
{
    const std::string readouts = std::string(kLengths) +
                                 " readout-max=\".readout-max\" readout-min=\".readout-min\" "
                                 "readout-max-title=\".readout-max\" readout-min-title=\".readout-min\"";
    Ruler r(readouts, "<ui:view name=\"readout-max\" placement=\"overlay\"/>"
                      "<ui:view name=\"readout-min\" placement=\"overlay\"/>");
    ASSERT_TRUE(r.ruler) << r.tree.errors[0];
    CView* max = r.tree.find("ui.root.ruler.readout-max");
    CView* min = r.tree.find("ui.root.ruler.readout-min");
    ASSERT_TRUE(max && min);
    struct Step {
        const char* event; // run on the ruler (null: nothing)
        bool hovered;
        double opacity;
    };
    const Step steps[] = {{nullptr, false, 0.0},
                          {"mouse-enter", true, 1.0},
                          {"mouse-exit", false, 0.0},
                          {"readout-editbox-shown", false, 1.0},
                          {"mouse-enter", true, 1.0},
                          {"mouse-exit", false, 1.0},
                          {"readout-editbox-hidden", false, 0.0}};
    for (const Step& s : steps) {
        if (s.event) {
            if (std::string(s.event).rfind("mouse", 0) == 0)
                EXPECT_EQ(nrvtest::message(std::string(s.event) == "mouse-enter" ? r.ruler->onMouseEnter()
                                                                                 : r.ruler->onMouseExit()),
                          "");
            else
                EXPECT_EQ(nrvtest::message(r.ruler->runEvent(CTextString(s.event))), "");
        }
        r.update();
        EXPECT_EQ(r.ruler->isHovered, s.hovered) << (s.event ? s.event : "start");
        EXPECT_EQ(max->opacity(), s.opacity) << (s.event ? s.event : "start");
        EXPECT_EQ(min->opacity(), s.opacity) << (s.event ? s.event : "start");
    }
    // Placed over the end labels, relative to the ruler: the maximum's top
    // is its label's (-5), the minimum's 115.
    EXPECT_EQ(nrvtest::message(r.ruler->onMouseEnter()), "");
    r.update();
    EXPECT_DOUBLE_EQ(max->area()->totalRect().y, -5.0);
    EXPECT_DOUBLE_EQ(min->area()->totalRect().y, 115.0);
}

TEST(RulerView, HintExport)
{
    struct Case {
        const char* hint;
        std::vector<const char*> labels;
        const char* result;
    };
    const Case cases[] = {
        {"Channels: %s", {"L", "R"}, "Channels: L, R"},
        {"Channels: %s", {}, "Channels: N/A"},
        {"No channels here", {"L"}, "No channels here"},
        {"%s and %s", {"A%sB"}, "A%sB and A%sB"},
    };
    for (const Case& c : cases) {
        Ruler r(std::string(kLengths) +
                " is-export-channels-to-hint=\"true\" audio-routing-labels=\"ui.labels\" hint=\"" + c.hint + "\"");
        ASSERT_TRUE(r.ruler) << r.tree.errors[0];
        CValueList* list = r.tree.find<CValueList>("ui.labels");
        ASSERT_TRUE(list);
        CTextStringArray items;
        for (const char* l : c.labels)
            items.add(CTextString(l));
        EXPECT_EQ(nrvtest::message(list->setValues(items)), "");
        // The list's "values-changed" reaches the ruler as this event.
        EXPECT_EQ(nrvtest::message(r.ruler->runEvent(CTextString("update-hint"))), "");
        EXPECT_EQ(r.ruler->getAttrText(CTextString("hint")).toUtf8(), c.result) << c.hint;
    }
}

} // namespace

TEST(RulerView, SteppingParameterFallsBackToTheAttribute)
{
    // Without a bound stepping parameter its text reads empty: the ruler
    // takes its "ruler-stepping" attribute again.
    Ruler r(kLengths);
    ASSERT_TRUE(r.ruler) << r.tree.errors[0];
    ASSERT_TRUE(nrv::parseRulerStepping(CTextString("2/4/8 1/2"), r.ruler->scale.steps));
    CUIParamUpdateHandler::Change change;
    change.slot = r.ruler->rulerSteppingParamId;
    EXPECT_EQ(nrvtest::message(r.ruler->onUIParamChange(change)), "");
    ASSERT_EQ(r.ruler->scale.steps.size(), 1u);
    EXPECT_DOUBLE_EQ(r.ruler->scale.steps[0].majorStep, 6.0);
    // An attribute that no longer parses fails with the stepping error.
    EXPECT_EQ(r.tree.set("ui.root.ruler", "ruler-stepping", "1/2/3/4"), "Invalid ruler-stepping format.");
    EXPECT_TRUE(r.ruler->scale.steps.empty());
    EXPECT_EQ(nrvtest::message(r.ruler->onUIParamChange(change)), "Invalid ruler-stepping format.");
    // The scale slot only relayouts.
    change.slot = r.ruler->rulerScaleParamId;
    const auto passes = r.ruler->layoutCount;
    EXPECT_EQ(nrvtest::message(r.ruler->onUIParamChange(change)), "");
    r.update();
    EXPECT_EQ(r.ruler->layoutCount, passes + 1);
}

TEST(RulerView, GivenRangeSurvivesRelayout)
{
    // A range set by the surface stays through layouts; only the window and
    // the across-axis edges follow the ruled view.
    Ruler r(kLengths);
    ASSERT_TRUE(r.ruler) << r.tree.errors[0];
    r.ruler->isRangeGiven = true;
    r.ruler->scale.startPixel = 10.0;
    r.ruler->scale.endPixel = 110.0;
    EXPECT_EQ(nrvtest::message(r.ruler->updateLayout()), "");
    EXPECT_DOUBLE_EQ(r.ruler->scale.startPixel, 10.0);
    EXPECT_DOUBLE_EQ(r.ruler->scale.endPixel, 110.0);
    EXPECT_DOUBLE_EQ(r.ruler->scale.windowEnd, 121.0);
    // The maximum now sits at 10, the minimum at 110 and the zero at 60.
    EXPECT_EQ(r.anchorsY(3), (std::vector<std::int32_t>{10, 110, 60}));
    r.ruler->isRangeGiven = false;
    EXPECT_EQ(nrvtest::message(r.ruler->updateLayout()), "");
    EXPECT_EQ(r.anchorsY(3), (std::vector<std::int32_t>{0, 120, 60}));
}
