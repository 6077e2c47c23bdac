// The spotlight: its falloff table against e^(−x), the pixel loop in both
// forms against the rule worked out in the test (weights, tails, byte 3,
// guard bytes, the clamp at full weight), and the view drawn into a bitmap
// and read back (the colour at the centre, the weight at one radius, the
// geometry's percentages and offsets, a radius of 0, changes that wait for
// the next move).
#include "ViewTreeSupport.h"

#include "Graphics/CPalette.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CSpotlightBase.h"
#include "UI/Views/OverlayKernels.h"

#include <platform/os/SimdLevel.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

TEST(SpotlightFalloff, StartsAtOneAndFollowsTheExponential)
{
    EXPECT_DOUBLE_EQ(CSpotlightBase::falloffEntry(0), 1.0);
    for (std::int32_t i = 0; i < kSpotlightTableSize; ++i)
        EXPECT_NEAR(CSpotlightBase::falloffEntry(i), std::exp(-7.0 * i / 100.0), 0.0014) << i;
    EXPECT_NEAR(CSpotlightBase::falloffEntry(100), 0.0017, 0.0001);
}

/// The rule as written: L = k d², i = ⌊L⌋, the table interpolated below 100,
/// entry 100 beyond, the weight truncated and held at 0 … 32768.
std::int32_t ruleWeight(double dx, double dy2, double k, double j, const double* falloff)
{
    const double l = k * (dx * dx + dy2);
    double w = j * falloff[100];
    if (l < 100) {
        const auto i = std::int32_t(l);
        w = j * falloff[i] + (l - i) * (j * falloff[i + 1] - j * falloff[i]);
    }
    return w <= 0 ? 0 : w >= 32768 ? 32768 : std::int32_t(w);
}

struct Tables {
    double weights[kSpotlightTableSize], slopes[kSpotlightTableSize], falloff[kSpotlightTableSize];
    explicit Tables(double j)
    {
        for (std::int32_t i = 0; i < kSpotlightTableSize; ++i)
            falloff[i] = CSpotlightBase::falloffEntry(i);
        for (std::int32_t i = 0; i < kSpotlightTableSize; ++i)
            weights[i] = j * falloff[i];
        for (std::int32_t i = 0; i + 1 < kSpotlightTableSize; ++i)
            slopes[i] = weights[i + 1] - weights[i];
        slopes[100] = 0;
    }
};

TEST(SpotlightKernels, BothFormsFollowTheRuleAndKeepByteThree)
{
    constexpr std::int32_t kGuard = 32;
    struct Case {
        std::int32_t count;
        double x0, centerX, dy2, k, j;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0.01, 32768},
        {1, 0, 0, 0, 0.01, 32768},
        {3, -2, 0, 1, 0.5, 32768},
        {4, 10, 12.5, 4, 0.02, 32768},
        {9, -60, -60, 0, 0.001, 14745.6},
        {17, 100, 3, 250, 0.003, 32768},
        // Brightness above 1: the weight is held at full colour.
        {33, 0, 16, 0, 0.0001, 65536},
        // Every pixel beyond the table's end.
        {64, 1000, 0, 1e6, 5, 32768},
        {100, -37, 13.25, 7.5, 0.0123, 20000},
        // Rows longer than the AVX2 form's pass, with the centre on a half
        // pixel inside, at the far end, and beyond the row.
        {1500, -700, 99.5, 3, 0.0002, 32768},
        {1203, 0, 1100, 0, 0.0001, 32768},
        {1100, -1500, 0, 9, 0.00005, 32768},
    };
    std::vector<const COverlayKernels*> forms{&genericOverlayKernels()};
    if (const COverlayKernels* avx2 = avx2OverlayKernels())
        forms.push_back(avx2);
    std::mt19937 random(11);
    for (const COverlayKernels* form : forms)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.count) + " k " + std::to_string(c.k) + " j " + std::to_string(c.j));
            const Tables t(c.j);
            CSpotlightRow row;
            row.x0 = c.x0;
            row.centerX = c.centerX;
            row.dy2 = c.dy2;
            row.k = c.k;
            row.weights = t.weights;
            row.slopes = t.slopes;
            row.blue = 250;
            row.green = 3;
            row.red = 128;
            std::vector<std::uint8_t> bytes(std::size_t(kGuard + 4 * c.count + kGuard), 0x5a);
            std::uint8_t* span = bytes.data() + kGuard;
            for (std::int32_t i = 0; i < 4 * c.count; ++i)
                span[i] = std::uint8_t(random());
            const std::vector<std::uint8_t> before(span, span + 4 * c.count);
            form->spotlightSpan(span, c.count, row);
            const std::int32_t color[3] = {250, 3, 128};
            for (std::int32_t p = 0; p < c.count; ++p) {
                const std::int32_t m = ruleWeight(c.x0 + p - c.centerX, c.dy2, c.k, c.j, t.falloff);
                for (std::int32_t b = 0; b < 3; ++b) {
                    const std::int32_t old = before[std::size_t(4 * p + b)];
                    // Rounding towards minus infinity, as an arithmetic shift does.
                    const auto moved = std::int32_t(std::floor((color[b] - old) * double(m) / 32768.0));
                    ASSERT_EQ(span[4 * p + b], std::uint8_t(old + moved)) << "pixel " << p << " byte " << b;
                }
                ASSERT_EQ(span[4 * p + 3], before[std::size_t(4 * p + 3)]);
            }
            for (std::int32_t i = 0; i < kGuard; ++i) {
                ASSERT_EQ(bytes[std::size_t(i)], 0x5a);
                ASSERT_EQ(bytes[bytes.size() - 1 - std::size_t(i)], 0x5a);
            }
        }
}

/// A root 800 × 100 with a spacer of `offset` and a spotlight 200 × 100 at
/// its right, lit in the palette colour "Light" (200, 100, 50).
struct Scene {
    CPalette palette;
    ViewTree tree;
    CSpotlightBase* light = nullptr;
    Scene(const std::string& name, const std::string& attrs, std::int32_t offset = 400)
        : tree(name, "<ui:view name=\"root\" is-root-view=\"true\" width=\"800\" height=\"100\"><ui:view "
                     "name=\"spacer\" placement=\"left\" width=\"" +
                         std::to_string(offset) +
                         "\" height=\"100\"/><ui:spotlight-base name=\"s\" placement=\"left\" width=\"200\" "
                         "height=\"100\" color=\"Light\" " +
                         attrs + "/></ui:view>")
    {
        buildLinearRamp(palette.obtainColor(CTextString("Light")), 200, 100, 50);
        EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
        tree.find("ui.root")->colorTable()->setPalette(&palette);
        EXPECT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
        light = tree.find<CSpotlightBase>("ui.root.s");
    }
};

/// The window drawn over black with byte 3 = 9: the first 256 × 128 sector
/// at x0 in the window.
struct Drawn {
    CLinearBitmap bitmap;
    std::int32_t x0;
    Drawn(CView* view, std::int32_t sectorX) : x0(sectorX)
    {
        EXPECT_EQ(bitmap.resize(256, 128), nullptr);
        for (std::int32_t y = 0; y < 128; ++y)
            for (std::int32_t x = 0; x < 256; ++x) {
                std::uint8_t* p = bitmap.pixelAt(x, y);
                p[0] = p[1] = p[2] = 0;
                p[3] = 9;
            }
        CSectorDrawContext context;
        context.target = &bitmap;
        context.sectorX = sectorX;
        context.sectorColumn = sectorX / 256;
        context.clipRect = {0, 0, 256, 128};
        prepareForPass(view->render(), 1);
        renderSector(view->render(), context);
    }
    /// Red, green, blue of the window pixel.
    std::vector<int> rgb(std::int32_t x, std::int32_t y) const
    {
        const std::uint8_t* p = bitmap.pixelAt(x - x0, y);
        return {p[2], p[1], p[0]};
    }
};

TEST(Spotlight, FullColourAtTheCentreAndTheTablesWeightAtOneRadius)
{
    // The centre at view (50, 40), window (450, 40); radius 40.
    Scene s("SpotCentre.xml", "brightness=\"1\" center-x=\"50\" center-y=\"40\" radius=\"40\"");
    ASSERT_NE(s.light, nullptr);
    const Drawn d(s.light, 256);
    EXPECT_EQ(d.rgb(450, 40), (std::vector<int>{200, 100, 50}));
    // One radius away: M = 3434 over black is ⌊c × 3434 / 32768⌋.
    const std::vector<int> atRadius{200 * 3434 / 32768, 100 * 3434 / 32768, 50 * 3434 / 32768};
    EXPECT_EQ(d.rgb(490, 40), atRadius);
    EXPECT_EQ(d.rgb(450, 80), atRadius);
    // Outside the view nothing is painted; byte 3 is never touched.
    EXPECT_EQ(d.rgb(399, 40), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(d.bitmap.pixelAt(450 - 256, 40)[3], 9);
    // Both forms paint the same bytes.
    platform::os::forceSimdLevel(platform::os::SimdLevel::Generic);
    const Drawn generic(s.light, 256);
    platform::os::resetSimdLevel();
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 400; x < 512; ++x)
            ASSERT_EQ(generic.rgb(x, y), d.rgb(x, y)) << x << "," << y;
}

TEST(Spotlight, GeometryFromPercentagesPixelsAndOffsets)
{
    struct Case {
        const char* attrs;
        double centerX, centerY, radius;
    };
    const Case cases[] = {
        // 30 % of the window's 800 minus 75 % of the view's x 400.
        {"center-x=\"30%\" center-y=\"20%\" offset-x=\"-75%\" offset-y=\"-75%\" radius=\"300\" "
         "use-window-size-center=\"true\"",
         -60, 20, 300},
        // Without the window mode the percentages are the view's.
        {"center-x=\"30%\" center-y=\"20%\" radius=\"50%\"", 60, 20, 100},
        {"center-x=\"12\" center-y=\"7\" offset-x=\"3\" offset-y=\"-2\" radius=\"x\"", 15, 5, 0},
        // Unreadable numbers count as 0.
        {"center-x=\"abc%\" center-y=\"\" radius=\"-5\"", 0, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        Scene s("SpotGeometry.xml", c.attrs);
        ASSERT_NE(s.light, nullptr);
        EXPECT_TRUE(s.light->isGeometryDirty());
        EXPECT_TRUE(s.light->prepareDraw());
        EXPECT_FALSE(s.light->isGeometryDirty());
        EXPECT_DOUBLE_EQ(s.light->centerX(), c.centerX);
        EXPECT_DOUBLE_EQ(s.light->centerY(), c.centerY);
        EXPECT_DOUBLE_EQ(s.light->radius(), c.radius);
    }
}

TEST(Spotlight, NoRadiusPaintsNothingAndBrightnessSaturatesAtTheColour)
{
    for (const char* radius : {"0", "-3", "none", ""}) {
        SCOPED_TRACE(radius);
        Scene s("SpotZero.xml",
                std::string("brightness=\"1\" center-x=\"50\" center-y=\"40\" radius=\"") + radius + "\"");
        const Drawn d(s.light, 256);
        for (std::int32_t x : {400, 450, 511})
            EXPECT_EQ(d.rgb(x, 40), (std::vector<int>{0, 0, 0}));
    }
    // Brightness 3 holds the weight at 32768: the colour, not wrapped bytes.
    Scene s("SpotBright.xml", "brightness=\"3\" center-x=\"50\" center-y=\"40\" radius=\"40\"");
    const Drawn d(s.light, 256);
    EXPECT_EQ(d.rgb(450, 40), (std::vector<int>{200, 100, 50}));
    EXPECT_EQ(d.rgb(452, 40), (std::vector<int>{200, 100, 50}));
}

TEST(Spotlight, ANewRadiusWaitsForTheNextMove)
{
    Scene s("SpotMove.xml", "center-x=\"10\" center-y=\"10\" radius=\"40\"");
    s.light->prepareDraw();
    ASSERT_EQ(s.light->radius(), 40);
    ASSERT_EQ(s.tree.set("ui.root.s", "radius", "80"), "");
    s.light->prepareDraw();
    EXPECT_EQ(s.light->radius(), 40);
    ASSERT_EQ(s.tree.set("ui.root.spacer", "width", "300"), "");
    ASSERT_EQ(nrvtest::message(s.tree.find("ui.root")->updateNow()), "");
    EXPECT_TRUE(s.light->isGeometryDirty());
    s.light->prepareDraw();
    EXPECT_EQ(s.light->radius(), 80);
}

} // namespace
