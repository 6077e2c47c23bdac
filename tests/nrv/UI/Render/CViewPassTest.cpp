// The pass's two view operations over a fake view that fills its clip with
// the shade of its colour row: translucency thresholds, visible-size
// threshold, the morph's skipped sides, a translucent morph, the per-pass
// cache, the debug overlay before the opacity blend, shared colours, and one
// view drawn into several sectors from several threads.
#include "UI/Render/CViewPass.h"

#include "Graphics/CColor.h"
#include "UI/Render/BitmapKernels.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using nrv::CLinearBitmap;
using nrv::CSectorDrawContext;

// Counts its calls and remembers the last colour row, so the tests can tell from the numbers and
// from the painted bytes which steps the pass took.
class FakeView final : public nrv::CPassView {
public:
    FakeView()
    {
        // A ramp up to white in all three channels; the tests count on shade 40 painting the byte
        // 40.
        nrv::buildLinearRamp(color, 255, 255, 255);
        total.setRect({0, 0, 256, 128});
    }
    nrv::CViewPassState& passState() override { return state; }
    const nrv::CViewPassState& passState() const override { return state; }
    bool prepareDraw() override
    {
        ++prepares;
        return content;
    }
    bool isDisabledInTree() const override { return false; }
    double opacityInTree() const override { return opacity; }
    nrv::CRealRect visibleClip() const override { return visible; }
    const nrv::CViewMorph* morph() const override { return hasMorph ? &morphState : nullptr; }
    bool sharesColors() const override { return shares; }
    std::int32_t prepareColorRow(const nrv::CTextString& name) override
    {
        const std::string key = name.narrowChars();
        // A new name gets the next free row, a known one its old row. Row numbers therefore follow
        // the order of first use, and the morph tests rely on the from state being asked for
        // before the to state.
        auto [it, added] = rows.emplace(key, std::int32_t(rows.size()));
        return it->second;
    }
    // Row r draws shade 40 + 60 r; the shared table's row (−1) draws 250.
    void drawContent(CSectorDrawContext& context) const override
    {
        ++draws;
        lastRow = context.colorRow;
        ASSERT_NE(context.imageSetRange, nullptr);
        const std::int32_t shade = context.colorRow < 0 ? 250 : 40 + 60 * context.colorRow;
        context.target->fillRect(
            {context.clipRect.x, context.clipRect.y, context.clipRect.width, context.clipRect.height}, color, shade,
            1.0);
    }
    bool isDebugArea() const override { return debug; }
    const nrv::CViewClipArea* totalClipArea() const override { return &total; }

    nrv::CViewPassState state;
    nrv::CColor color;
    nrv::CViewClipArea total;
    nrv::CViewMorph morphState;
    std::map<std::string, std::int32_t> rows;
    double opacity = 1.0;
    nrv::CRealRect visible{0, 0, 100, 100};
    bool content = true, hasMorph = false, shares = false, debug = false;
    int prepares = 0;
    // Drawing is const and runs on several threads at once, hence mutable and atomic.
    mutable std::atomic<int> draws{0};
    // -2 means nothing has been drawn yet, since -1 already stands for the shared table.
    mutable std::atomic<std::int32_t> lastRow{-2};
};

// One sector with its own bitmap and draw context. Every byte starts at 10, so an untouched pixel
// is easy to tell from a drawn one.
struct Sector {
    CLinearBitmap picture;
    CSectorDrawContext context;
    Sector()
    {
        EXPECT_EQ(picture.resize(256, 128), nullptr);
        std::memset(picture.pixels(), 10, std::size_t(picture.stride()) * 128);
        // The context points into this same object. A copied or moved Sector would still aim at
        // the old picture, so sectors have to stay where they were built.
        context.target = &picture;
        context.clipRect = {0, 0, 256, 128};
    }
    std::uint8_t at(std::int32_t x, std::int32_t y, int b = 0) const { return picture.pixelAt(x, y)[b]; }
};

std::uint8_t blended(std::uint8_t d, std::uint8_t s, double alpha)
{
    // Uses the kernels' own weight and byte functions, so expected values carry the same rounding
    // as the drawn ones.
    return nrv::blendByte(d, s, nrv::blendWeight(alpha));
}

TEST(ViewPass, OpacityDecidesBetweenDirectScratchAndNothing)
{
    struct Case {
        double opacity;
        bool scratch;
        bool drawn;
    };
    // Between 0.998 and 0.9995 the pass stops using the scratch layer and draws straight into the
    // sector: 0.9995 leaves a plain 40. At 0.0005 the view is left out.
    const Case cases[] = {{0.9995, false, true}, {0.998, true, true}, {0.0005, false, false}, {1.0, false, true}};
    for (const Case& c : cases) {
        FakeView view;
        view.opacity = c.opacity;
        Sector s;
        ASSERT_TRUE(nrv::prepareForPass(view, 1));
        nrv::renderSector(view, s.context);
        // The scratch path may redirect the target while drawing, but it has to be restored by the
        // time the call returns.
        EXPECT_EQ(s.context.target, &s.picture);
        EXPECT_EQ(s.context.opacityLayer.width() != 0, c.scratch) << c.opacity;
        const std::uint8_t want = !c.drawn ? 10 : c.scratch ? blended(10, 40, c.opacity) : 40;
        EXPECT_EQ(s.at(5, 5), want) << c.opacity;
    }
}

TEST(ViewPass, NearlyEmptyViewsDrawNothing)
{
    struct Case {
        double width;
        bool drawn;
    };
    // A visible width of exactly 0.1 is still too small; the view has to be wider than that.
    for (const Case c : {Case{0.1, false}, Case{0.11, true}}) {
        FakeView view;
        view.visible = {0, 0, c.width, 50};
        Sector s;
        nrv::prepareForPass(view, 1);
        nrv::renderSector(view, s.context);
        EXPECT_EQ(view.draws.load(), c.drawn ? 1 : 0) << c.width;
    }
}

TEST(ViewPass, AMorphSkipsTheSideWithoutWeight)
{
    struct Case {
        double t;
        int draws;
        std::int32_t lastRow;
    };
    // At 0.995 the from side weighs 0.005 and is skipped, so the one draw uses row 1. At 0.005 the
    // to side is skipped instead. At 0.5 both are drawn, the to side last.
    const Case cases[] = {{0.995, 1, 1}, {0.005, 1, 0}, {0.5, 2, 1}};
    for (const Case& c : cases) {
        FakeView view;
        view.hasMorph = true;
        view.morphState.isVisualMorphing = true;
        view.morphState.morphProgress = c.t;
        view.morphState.fromColorState = "normal";
        view.morphState.toColorState = "hover";
        Sector s;
        nrv::prepareForPass(view, 1);
        // Making a row changes the view, so it belongs to the preparation and not to renderSector,
        // which may run on several threads.
        EXPECT_EQ(view.rows.size(), 2u) << "both rows are made before any sector";
        nrv::renderSector(view, s.context);
        EXPECT_EQ(view.draws.load(), c.draws) << c.t;
        EXPECT_EQ(view.lastRow.load(), c.lastRow) << c.t;
        // from: 10 → 40 with weight 1 − t (when drawn), then → 100 with t.
        std::uint8_t want = 10;
        // A skipped side does not hand its weight to the other: at 0.995 the to state is still
        // blended with 0.995, not painted solid.
        if (1 - c.t > 0.01)
            want = blended(want, 40, 1 - c.t);
        if (c.t > 0.01)
            want = blended(want, 100, c.t);
        EXPECT_EQ(s.at(3, 3), want) << c.t;
    }
}

TEST(ViewPass, ATranslucentMorphComposesBothStatesThenItsOpacity)
{
    FakeView view;
    view.opacity = 0.6;
    view.hasMorph = true;
    view.morphState.isVisualMorphing = true;
    view.morphState.morphProgress = 0.25;
    view.morphState.toColorState = "pressed";
    Sector s;
    nrv::prepareForPass(view, 1);
    nrv::renderSector(view, s.context);
    // The states are composed over the sector's own 10 first: 10 to about 32 with weight 0.75,
    // then to about 49 with 0.25. That result is blended into the sector once at 0.6, which gives
    // about 33.
    const std::uint8_t states = blended(blended(10, 40, 0.75), 100, 0.25);
    EXPECT_EQ(s.at(0, 0), blended(10, states, 0.6));
}

TEST(ViewPass, PreparationIsCachedPerPass)
{
    FakeView view;
    EXPECT_TRUE(nrv::prepareForPass(view, 3));
    view.content = false;
    EXPECT_TRUE(nrv::prepareForPass(view, 3));
    // An earlier pass number is served from the cache as well. The content flag was cleared in
    // between, so the true result can come from the first call alone.
    EXPECT_TRUE(nrv::prepareForPass(view, 2));
    EXPECT_EQ(view.prepares, 1);
    view.state.preparedPass = 0; // what invalidating the view does
    EXPECT_FALSE(nrv::prepareForPass(view, 3));
    EXPECT_EQ(view.prepares, 2);
}

TEST(ViewPass, TheDebugOverlayComesBeforeTheOpacityBlend)
{
    FakeView view;
    view.debug = true;
    view.opacity = 0.5;
    view.total.setRect({10, 10, 20, 20});
    Sector s;
    // Redraws the upper half of the sector, so that y = 100 can show that neither overlay nor
    // blend goes past the clip.
    s.context.clipRect = {0, 0, 256, 64};
    nrv::prepareForPass(view, 1);
    nrv::renderSector(view, s.context);
    // Inside the total area: the target XORed (10 ^ 0x40 in byte 0, 10 ^ 0xff
    // in byte 1), then the view's layer blended in at 0.5.
    EXPECT_EQ(s.at(15, 15, 0), blended(10 ^ 0x40, 40, 0.5));
    // In byte 0 the XOR turns 10 into 74, and blending 40 in at half weight gives about 57. With
    // the overlay after the blend it would be 25 ^ 0x40 = 89. The pixel at (40, 15) is outside the
    // total area and gets the blend without the XOR.
    EXPECT_EQ(s.at(15, 15, 1), blended(10 ^ 0xff, 40, 0.5));
    EXPECT_EQ(s.at(40, 15, 0), blended(10, 40, 0.5));
    EXPECT_EQ(s.at(15, 100, 0), 10) << "outside the redrawn part";
}

TEST(ViewPass, SharedColoursAreNeverSelected)
{
    FakeView view;
    view.shares = true;
    view.hasMorph = true;
    view.morphState.isVisualMorphing = true;
    view.morphState.morphProgress = 0.5;
    Sector s;
    nrv::prepareForPass(view, 1);
    nrv::renderSector(view, s.context);
    // No name was looked up, although a morph is running, and the drawing saw row -1.
    EXPECT_TRUE(view.rows.empty());
    EXPECT_EQ(view.lastRow.load(), -1);
}

TEST(ViewPass, OneViewDrawsIntoSeveralSectorsAtOnce)
{
    FakeView view;
    view.opacity = 0.7;
    view.hasMorph = true;
    view.morphState.isVisualMorphing = true;
    view.morphState.morphProgress = 0.4;
    view.morphState.toColorState = "hover";
    // Prepared once before any thread starts; the threads then share the view, while each has its
    // own sector, context and opacity layer.
    nrv::prepareForPass(view, 1);
    // Sized up front and not grown afterwards: the threads hold references to the elements, and
    // each context points into its own element.
    std::vector<Sector> sectors(6);
    std::vector<std::thread> threads;
    for (Sector& s : sectors)
        threads.emplace_back([&view, &s] { nrv::renderSector(view, s.context); });
    for (auto& t : threads)
        t.join();
    Sector alone;
    // Drawn on this thread after the others have joined, from the same preparation, as the picture
    // that all six must match byte for byte.
    nrv::renderSector(view, alone.context);
    for (const Sector& s : sectors)
        EXPECT_EQ(std::memcmp(s.picture.pixels(), alone.picture.pixels(), 256 * 128 * 4), 0);
}

} // namespace
