// Golden crops of each drawn control's idle look on the memory back end
// (menus and tips: their open popup, which is the only look they have).
#include "ControlsGallery.h"
#include "GuiTestScene.h"

#include <GoldenCrop.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

TEST(ControlsGolden, IdleLooksMatchTheirCrops) {
  for (const char* name : {"edit", "button", "checkbox", "droplist", "tabbar", "scrollbars"}) {
    SCOPED_TRACE(name);
    Scene s;
    Rect area;
    Gallery g = buildIdle(s.ui(), name, area);
    ASSERT_NE(g.root, nullptr);
    s.ui().pumpUntilIdle();
    s.ui().tree().paintAll();
    const SharedImage px = s.backend().readback(g.root->handle());
    EXPECT_TRUE(lmx::test::matchesGoldenCrop(PixelView::of(px), area,
                                             std::string(LMX_GOLDEN_DIR) + "/controls-" + name + ".png"));
  }
}

TEST(ControlsGolden, OpenPopupsMatchTheirCrops) {
  for (const char* name : {"popupmenu", "tooltip"}) {
    SCOPED_TRACE(name);
    Scene s;
    Gallery g = buildGallery(s.ui(), name, 0);
    ASSERT_FALSE(g.popups.empty());
    s.ui().pumpUntilIdle();
    s.ui().tree().paintAll();
    Window* popup = g.popups.front();
    const SharedImage px = s.backend().readback(popup->handle());
    EXPECT_TRUE(lmx::test::matchesGoldenCrop(PixelView::of(px), popup->clientRect(),
                                             std::string(LMX_GOLDEN_DIR) + "/controls-" + name + ".png"));
  }
}

} // namespace
} // namespace platform::gui::test
