// The window renderer without a window: the UI-scale rules against injected
// monitor sets, and the number of workers a render pass takes.
#include "UI/Window/CWindowRenderer.h"

#include <gtest/gtest.h>

using nrv::CUIScaleItems;
using nrv::CWindowRenderer;
using platform::gui::Monitor;
using platform::gui::Rect;

// Each expected scale can be worked by hand. With no host scale and the screen rule on, the
// smaller monitor side is divided by 1080 and rounded to steps of 0.05: 1280 x 1024 gives 1024 /
// 1080 = 0.948, so 0.95.
TEST(CWindowRenderer, UIScaleRules)
{
    // Both rectangles get the same size, so these cases do not show which of the two the rule
    // reads.
    const auto monitor = [](int w, int h) { return Monitor{Rect::ofSize(0, 0, w, h), Rect::ofSize(0, 0, w, h), true}; };
    const auto items = [](const char* use, const char* scale, const char* scale2) {
        CUIScaleItems i;
        i.useScreen = nrv::CTextString(use);
        i.scale = nrv::CTextString(scale);
        i.screenScale = nrv::CTextString(scale2);
        return i;
    };
    struct Case {
        const char* what;
        // 0.0 stands for a host that gives no scale; 1.25 replaces the 2.0 that the 4K monitor
        // would yield.
        double host;
        CUIScaleItems items;
        Monitor primary;
        double expected;
    };
    const Case cases[] = {
        {"full HD", 0.0, CUIScaleItems{}, monitor(1920, 1080), 1.0},
        {"4K", 0.0, CUIScaleItems{}, monitor(3840, 2160), 2.0},
        {"720p: 0.6667 rounds to 0.65, raised to 0.8", 0.0, CUIScaleItems{}, monitor(1280, 720), 0.8},
        {"1280 x 1024: 0.948 rounds to 0.95", 0.0, CUIScaleItems{}, monitor(1280, 1024), 0.95},
        {"portrait uses the smaller side", 0.0, CUIScaleItems{}, monitor(1080, 1920), 1.0},
        {"screen scale item multiplies", 0.0, items("true", "1.0", "1.5"), monitor(1920, 1080), 1.5},
        {"screen rule off: ui-scale unchanged", 0.0, items("false", "1.37", "9"), monitor(3840, 2160), 1.37},
        {"\"0\" is off too; no minimum then", 0.0, items("0", "0.5", "1"), monitor(1920, 1080), 0.5},
        {"an unreadable item is 1", 0.0, items("true", "1", "wide"), monitor(1920, 1080), 1.0},
        {"the host's scale wins", 1.25, CUIScaleItems{}, monitor(3840, 2160), 1.25},
        {"a zero-sized monitor keeps the item", 0.0, items("true", "1", "1.3"), monitor(0, 0), 1.3},
    };
    // The tolerance absorbs floating-point error only: an unrounded 0.948 would still fail against
    // 0.95.
    for (const Case& c : cases)
        EXPECT_NEAR(CWindowRenderer::computeUIScale(c.host, c.items, c.primary), c.expected, 1e-9) << c.what;
}

TEST(CWindowRenderer, WorkersOfAPass)
{
    struct Case {
        double share;
        std::int32_t cpus, dirty, workers;
    };
    // The rows agree with share * (cpus - 1) rounded down, then capped at dirty - 1. For 0.37 of 8
    // that is 2.59, so 2 workers, but 1 when two sectors are dirty and 0 when one is.
    const Case cases[] = {
        {0.0, 8, 12, 0},   {0.24, 8, 12, 1}, {0.37, 8, 12, 2}, {0.37, 8, 1, 0}, {0.37, 8, 2, 1},
        {1.0, 16, 40, 15}, {0.37, 2, 12, 0}, {0.5, 4, 12, 1},  {1.0, 1, 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CWindowRenderer::workerCount(c.share, c.cpus, c.dirty), c.workers)
            << c.share << " of " << c.cpus << ", " << c.dirty << " dirty";
}
