// The gradient overlay and the colour fill: the overlay's pixel loop in both
// forms against the rule worked out in wider arithmetic (span lengths, byte
// offsets, weights, guard bytes), and both views drawn into a bitmap and read
// back pixel by pixel (profile rows, draw opacity, colour mode, clipping,
// absent attributes; fill colour, coverage and the view's own colour).
#include "ViewTreeSupport.h"

#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CColorFill.h"
#include "UI/Views/CGradientBase.h"
#include "UI/Views/OverlayKernels.h"

#include <platform/os/SimdLevel.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

constexpr std::int32_t kGuard = 32;
constexpr std::uint8_t kGuardByte = 0x5a;

std::uint8_t expectedByte(std::uint8_t c, std::uint32_t k)
{
    const std::uint64_t product = std::uint64_t(k) * c;
    return product > 0xFEFFFF ? 255 : std::uint8_t(product >> 16);
}

TEST(OverlayKernels, BothFormsFollowTheRuleAndKeepByteThree)
{
    const std::int32_t counts[] = {0, 1, 7, 8, 9, 15, 16, 17, 33, 100};
    const std::uint32_t weights[] = {0, 1, 255, 65535, 65536, 65537, 74186, 78643, 0xFFFFFF, kOverlayMaxWeight};
    std::vector<const COverlayKernels*> forms{&genericOverlayKernels()};
    if (const COverlayKernels* avx2 = avx2OverlayKernels())
        forms.push_back(avx2);
    std::mt19937 random(7);
    for (const COverlayKernels* form : forms)
        for (std::int32_t count : counts)
            for (std::int32_t offset = 0; offset < 4; ++offset)
                for (std::uint32_t k : weights) {
                    SCOPED_TRACE(std::to_string(count) + " at " + std::to_string(offset) + " k " + std::to_string(k));
                    std::vector<std::uint8_t> bytes(std::size_t(kGuard + offset + 4 * count + kGuard), kGuardByte);
                    std::uint8_t* span = bytes.data() + kGuard + offset;
                    for (std::int32_t i = 0; i < 4 * count; ++i)
                        span[i] = std::uint8_t(random());
                    // A saturated byte 3 must come back as it was.
                    if (count > 0)
                        span[3] = 255;
                    const std::vector<std::uint8_t> before(span, span + 4 * count);
                    form->multiplySpan(span, count, k);
                    for (std::int32_t i = 0; i < 4 * count; ++i) {
                        const std::uint8_t want =
                            i % 4 == 3 ? before[std::size_t(i)] : expectedByte(before[std::size_t(i)], k);
                        ASSERT_EQ(span[i], want) << "byte " << i;
                    }
                    for (std::int32_t i = 0; i < kGuard + offset; ++i)
                        ASSERT_EQ(bytes[std::size_t(i)], kGuardByte);
                    for (std::size_t i = std::size_t(kGuard + offset + 4 * count); i < bytes.size(); ++i)
                        ASSERT_EQ(bytes[i], kGuardByte);
                }
}

/// A root of 200 × 100 with one child view of the tag, at the left, 100
/// wide and 100 high, with the attributes given.
std::string oneView(const std::string& tag, const std::string& attrs)
{
    return "<ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\"><" + tag +
           " name=\"v\" placement=\"left\" width=\"100\" height=\"100\" " + attrs + "/></ui:view>";
}

/// Every pixel (b, g, r) = (value, value + 10, value + 20), byte 3 = 77,
/// then the view drawn into the first sector inside the clip rows.
struct Drawn {
    CLinearBitmap bitmap;
    Drawn(CView* view, std::uint8_t value, std::int32_t clipTop = 0, std::int32_t clipHeight = 128)
    {
        EXPECT_EQ(bitmap.resize(256, 128), nullptr);
        for (std::int32_t y = 0; y < 128; ++y)
            for (std::int32_t x = 0; x < 256; ++x) {
                std::uint8_t* p = bitmap.pixelAt(x, y);
                p[0] = value;
                p[1] = std::uint8_t(value + 10);
                p[2] = std::uint8_t(value + 20);
                p[3] = 77;
            }
        CSectorDrawContext context;
        context.target = &bitmap;
        context.clipRect = {0, clipTop, 256, clipHeight};
        prepareForPass(view->render(), 1);
        renderSector(view->render(), context);
    }
    std::uint8_t at(std::int32_t x, std::int32_t y, std::int32_t byte) const { return bitmap.pixelAt(x, y)[byte]; }
};

ViewTree& built(ViewTree& tree)
{
    EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
    EXPECT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
    return tree;
}

const char* kHighlight = "mult-top=\"1.0\" mult-center=\"1.2\" mult-bottom=\"1.0\"";

TEST(GradientOverlay, MultiplierRowsAtTheCentreAndTheEdges)
{
    struct Case {
        const char* opacity;
        std::uint8_t value;
        std::int32_t row;
        std::uint8_t blue, green, red; // value, value + 10, value + 20 after the row's k
    };
    const Case cases[] = {
        // k = 78643 at the centre row: 200 → 239 (one less than 1.2 × 200),
        // 210 → 251, 220 saturates.
        {"1", 200, 50, 239, 251, 255},
        // Opacity 0.66: k = 74186, 200 → 226.
        {"0.66", 200, 50, 226, 237, 249},
        // The top row is the top multiplier alone: k = 65536 keeps them.
        {"1", 200, 0, 200, 210, 220},
        // Row 25 blends 1.0 and 1.2 half and half: k = 72089, 100 → 109.
        {"1", 100, 25, 109, 120, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opacity) + " row " + std::to_string(c.row));
        ViewTree tree("Gradient.xml",
                      oneView("ui:gradient-base", std::string(kHighlight) + " draw-opacity=\"" + c.opacity + "\""));
        built(tree);
        const Drawn d(tree.find("ui.root.v"), c.value);
        for (std::int32_t x : {0, 37, 99}) {
            EXPECT_EQ(d.at(x, c.row, 0), c.blue);
            EXPECT_EQ(d.at(x, c.row, 1), c.green);
            EXPECT_EQ(d.at(x, c.row, 2), c.red);
            EXPECT_EQ(d.at(x, c.row, 3), 77);
        }
        // Outside the view nothing changes.
        EXPECT_EQ(d.at(100, c.row, 0), c.value);
        EXPECT_EQ(d.at(100, c.row, 2), std::uint8_t(c.value + 20));
    }
}

TEST(GradientOverlay, ColourModeAbsentMultipliersAndZeroOpacity)
{
    {
        // Row 25 of 100 is t = 0.25: half red, half blue, 127.5 rounded up.
        ViewTree tree("GradientRgb.xml", oneView("ui:gradient-base", "is-rgb-mode=\"true\" color-top=\"16711680\" "
                                                                     "color-center=\"255\" draw-opacity=\"0.3\""));
        built(tree);
        const Drawn d(tree.find("ui.root.v"), 50);
        EXPECT_EQ(d.at(10, 25, 2), 128);
        EXPECT_EQ(d.at(10, 25, 1), 0);
        EXPECT_EQ(d.at(10, 25, 0), 128);
        EXPECT_EQ(d.at(10, 25, 3), 77);
        // The top row is the top colour; the lower half runs to black.
        EXPECT_EQ(d.at(10, 0, 2), 255);
        EXPECT_EQ(d.at(10, 0, 0), 0);
        EXPECT_EQ(d.at(10, 75, 0), 128);
        EXPECT_EQ(d.at(10, 75, 2), 0);
    }
    {
        // No multipliers at all: every row darkens to black.
        ViewTree tree("GradientBare.xml", oneView("ui:gradient-base", ""));
        built(tree);
        const Drawn d(tree.find("ui.root.v"), 180);
        for (std::int32_t row : {0, 50, 99})
            for (std::int32_t byte : {0, 1, 2})
                EXPECT_EQ(d.at(5, row, byte), 0);
        EXPECT_EQ(d.at(5, 50, 3), 77);
    }
    {
        ViewTree tree("GradientClear.xml",
                      oneView("ui:gradient-base", std::string(kHighlight) + " draw-opacity=\"0\""));
        built(tree);
        const Drawn d(tree.find("ui.root.v"), 200);
        EXPECT_EQ(d.at(5, 50, 0), 200);
    }
    {
        // A negative profile paints black instead of wrapping the bytes.
        ViewTree tree("GradientNegative.xml",
                      oneView("ui:gradient-base", "mult-top=\"-3\" mult-center=\"-3\" mult-bottom=\"-3\""));
        built(tree);
        const Drawn d(tree.find("ui.root.v"), 200);
        EXPECT_EQ(d.at(5, 50, 0), 0);
        EXPECT_EQ(d.at(5, 0, 2), 0);
    }
}

TEST(GradientOverlay, PartialRedrawAndBothFormsGiveTheFullRedrawsPixels)
{
    ViewTree tree("GradientClip.xml", oneView("ui:gradient-base", "mult-top=\"0.5\" mult-center=\"1.7\" "
                                                                  "mult-bottom=\"1.1\" draw-opacity=\"0.8\""));
    built(tree);
    CView* view = tree.find("ui.root.v");
    platform::os::forceSimdLevel(platform::os::SimdLevel::Generic);
    const Drawn full(view, 150);
    platform::os::resetSimdLevel();
    const Drawn fast(view, 150);
    const Drawn lower(view, 150, 50, 78);
    for (std::int32_t y = 0; y < 100; ++y)
        for (std::int32_t x = 0; x < 100; ++x)
            for (std::int32_t byte = 0; byte < 4; ++byte) {
                ASSERT_EQ(fast.at(x, y, byte), full.at(x, y, byte)) << x << "," << y;
                // Rows above the clip stay as they were.
                const std::uint8_t before = std::uint8_t(byte == 3 ? 77 : 150 + 10 * byte);
                ASSERT_EQ(lower.at(x, y, byte), y < 50 ? before : full.at(x, y, byte)) << x << "," << y;
            }
    // The profile really changed the picture: darker at the top, lighter in the middle.
    EXPECT_LT(full.at(0, 0, 0), 150);
    EXPECT_GT(full.at(0, 50, 0), 150);
}

TEST(ColorFill, PaintsTheOwnersColourAtItsCoverage)
{
    struct Case {
        const char* attrs;
        bool setColour;
        double colourOpacity;
        std::uint8_t blue, green, red; // over a background of 0, 10, 20
    };
    const Case cases[] = {
        {"", false, 1.0, 0, 10, 20},
        {"", true, 1.0, 30, 20, 10},
        // Half coverage: d + ⌊32768 × (s − d) / 65536⌋.
        {"draw-opacity=\"0.5\"", true, 1.0, 15, 15, 15},
        {"", true, 0.0, 0, 10, 20},
        // The view's own colour does not change what the fill paints.
        {"color=\"Panel\"", true, 1.0, 30, 20, 10},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attrs) + " " + std::to_string(n));
        ViewTree tree("Fill" + std::to_string(n++) + ".xml", oneView("ui:color-fill", c.attrs));
        built(tree);
        auto* fill = tree.find<CColorFill>("ui.root.v");
        ASSERT_NE(fill, nullptr);
        if (c.setColour) {
            fill->setPaintColor(10, 20, 30);
            fill->setPaintOpacity(c.colourOpacity);
        }
        const Drawn d(fill, 0);
        for (std::int32_t x : {0, 99}) {
            EXPECT_EQ(d.at(x, 50, 0), c.blue);
            EXPECT_EQ(d.at(x, 50, 1), c.green);
            EXPECT_EQ(d.at(x, 50, 2), c.red);
        }
        EXPECT_EQ(d.at(100, 50, 0), 0);
    }
}

} // namespace
