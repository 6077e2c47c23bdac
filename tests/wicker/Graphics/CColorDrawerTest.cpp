// The colour drawer on a 32-bit bitmap, read back exactly.
#include "GraphicsTestSupport.h"

#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

namespace {

using namespace Wicker;
using namespace Wicker::Graphics;
using Wicker::Graphics::Testing::Canvas;

// Counts the notifications and keeps the latest area, so a test can tell how often and for which
// part the drawer asked to be redrawn.
struct CInvalidations : Core::TIArgCommand<const Core::C2DRectangle&> {
  void Execute(const Core::C2DRectangle& area) override {
    ++count;
    last = area;
  }
  int count = 0;
  Core::C2DRectangle last;
};

TEST(ColorDrawerTest, FillsItsSizeAtItsOpacity) {
  struct {
    double opacity;
    // Premultiplied ARGB: at opacity 0.5 the alpha 127.5 rounds to 0x80, and 20, 40, C0 halve to
    // 10, 20, 60.
    std::uint32_t inside;
  } cases[] = {{1.0, 0xFF2040C0u}, {0.5, 0x80102060u}, {0.0, 0u}};
  for (auto& c : cases) {
    Canvas canvas(6, 4);
    CColorDrawer drawer({0x20, 0x40, 0xC0}, true);
    drawer.SetSize(Core::C2DSize(4, 3));
    EXPECT_TRUE(drawer.SetOpacity(c.opacity));
    drawer.Draw(*canvas.surface);
    // (3, 2) is the last pixel inside a 4 x 3 area; the tolerance of 1 takes up the rounding of
    // halved values.
    EXPECT_NEAR(canvas.Alpha(3, 2), int(c.inside >> 24), 1) << c.opacity;
    EXPECT_NEAR(canvas.Blue(0, 0), int(c.inside & 255), 1) << c.opacity;
    EXPECT_EQ(canvas.At(4, 0), 0u) << "nothing right of its width";
    EXPECT_EQ(canvas.At(0, 3), 0u) << "nothing below its height";
  }
}

TEST(ColorDrawerTest, HitTestIsTheFlagAtEveryPoint) {
  CColorDrawer sensitive({1, 2, 3}, true);
  CColorDrawer passing({1, 2, 3}, false);
  sensitive.SetSize(Core::C2DSize(10, 10));
  passing.SetSize(Core::C2DSize(10, 10));
  // The second point lies outside the 10 x 10 size, so the size plays no part in the answer.
  for (Core::C2DPoint p : {Core::C2DPoint(5, 5), Core::C2DPoint(-3, 40)}) {
    EXPECT_TRUE(sensitive.HitTest(p));
    EXPECT_FALSE(passing.HitTest(p));
  }
}

TEST(ColorDrawerTest, OnlyANewColourInvalidatesTheWholeArea) {
  CColorDrawer drawer({1, 2, 3}, true);
  drawer.SetSize(Core::C2DSize(7, 5));
  CInvalidations listener;
  drawer.GetEventProvider()->AddListener(&listener);
  drawer.SetColor({1, 2, 3});
  EXPECT_EQ(listener.count, 0);
  drawer.SetColor({1, 2, 4});
  EXPECT_EQ(listener.count, 1);
  EXPECT_EQ(listener.last, Core::C2DRectangle(0, 0, 7, 5));
  // Declared after the drawer, the listener is destroyed before it and must not stay registered.
  drawer.GetEventProvider()->RemoveListener(&listener);
}

} // namespace
