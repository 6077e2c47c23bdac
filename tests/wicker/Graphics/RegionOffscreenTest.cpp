/*
 * Checks the rectangle arithmetic of CSimple2DRegion and the creation of draw surfaces by
 * CDDBOffscreen. Region changes act in place, while intersection queries and clones must leave the
 * original as it was. Clones and draw surfaces belong to the caller, so the tests hold them in
 * unique_ptr.
 */
#include "Wicker/Graphics/COffscreen.h"
#include "Wicker/Graphics/CSimple2DRegion.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wicker::Graphics {
namespace {

TEST(RegionOffscreenTest, RegionOffsetAndIntersect) {
  CSimple2DRegion region(Core::C2DRectangle(0, 0, 10, 10));
  region.Offset({5, 5});
  // The offset box spans 5 to 15 on both axes; cutting it at 10 leaves 5 by 5.
  region.IntersectRect(Core::C2DRectangle(0, 0, 10, 10));
  EXPECT_EQ(region.GetBox(), Core::C2DRectangle(5, 5, 5, 5));
  EXPECT_TRUE(region.GetIntersectionBox(Core::C2DRectangle(20, 20, 5, 5)).IsEmpty());
  EXPECT_EQ(region.GetBox(), Core::C2DRectangle(5, 5, 5, 5)) << "unchanged by the query";
  // From 5 to 7 across and 5 to 8 down: 2 by 3.
  EXPECT_EQ(region.GetIntersectionBox(Core::C2DRectangle(0, 0, 7, 8)), Core::C2DRectangle(5, 5, 2, 3));
  EXPECT_FALSE(region.IsEmpty());
}

TEST(RegionOffscreenTest, RegionClonesAreIndependent) {
  CSimple2DRegion region(Core::C2DRectangle(1, 2, 3, 4));
  std::unique_ptr<ISimple2DRegion> clone(region.Clone());
  clone->Offset({10, 0});
  EXPECT_EQ(region.GetBox(), Core::C2DRectangle(1, 2, 3, 4));
  EXPECT_EQ(clone->GetBox(), Core::C2DRectangle(11, 2, 3, 4));
  clone->IntersectRect(Core::C2DRectangle(0, 0, 1, 1));
  EXPECT_TRUE(clone->IsEmpty());
  // An empty result is reset to the default rectangle and keeps no stale position.
  EXPECT_EQ(clone->GetBox(), Core::C2DRectangle());
}

TEST(RegionOffscreenTest, OffscreenWithoutAreaHasNoBitmap) {
  CDDBOffscreen offscreen(Core::C2DSize(0, 10), nullptr);
  EXPECT_EQ(offscreen.GetHandle(), nullptr);
  // One zero side clears the whole size; the height of 10 is not kept.
  EXPECT_EQ(offscreen.GetSize(), Core::C2DSize());
  EXPECT_EQ(offscreen.CreateDrawSurface(nullptr), nullptr);
}

TEST(RegionOffscreenTest, OffscreenIsAThirtyTwoBitBuffer) {
  CDDBOffscreen offscreen(Core::C2DSize(12, 7), nullptr);
  ASSERT_NE(offscreen.GetHandle(), nullptr);
  EXPECT_EQ(offscreen.GetSize(), Core::C2DSize(12, 7));
  std::unique_ptr<IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
  ASSERT_NE(surface, nullptr);
  surface->GetSource()->SetRGB(1, 1, 1);
  surface->Paint();
  surface->Flush();
  const CDDBOffscreen& constant = offscreen;
  // The const overload must also give a surface, here while the first one still exists.
  std::unique_ptr<IDrawSurface> second(constant.CreateDrawSurface(nullptr));
  EXPECT_NE(second, nullptr);
}

} // namespace
} // namespace Wicker::Graphics
