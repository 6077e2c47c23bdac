#include "Wicker/Core/C2DRectangle.h"

#include <gtest/gtest.h>

namespace Wicker::Core {
namespace {

void ExpectRect(const C2DRectangle& r, int x, int y, int w, int h) {
  EXPECT_EQ(r, C2DRectangle(x, y, w, h)) << r.GetX() << "," << r.GetY() << "," << r.GetWidth() << "," << r.GetHeight();
}

TEST(C2DRectangle, IntersectionTable) {
  struct Case { C2DRectangle a, b, expected; };
  const Case cases[] = {
      {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {{-5, 0, 10, 4}, {0, -2, 3, 10}, {0, 0, 3, 4}},
  };
  for (const Case& c : cases) {
    const C2DRectangle r = C2DRectangle::Intersection(c.a, c.b);
    ExpectRect(r, c.expected.GetX(), c.expected.GetY(), c.expected.GetWidth(), c.expected.GetHeight());
    EXPECT_EQ(C2DRectangle::Intersection(c.b, c.a), r) << "symmetric";
  }
}

TEST(C2DRectangle, SubtractTable) {
  struct Case { C2DRectangle other, expected; };
  const Case cases[] = {
      {{0, 0, 10, 4}, {0, 4, 10, 6}},    {{0, 6, 10, 10}, {0, 0, 10, 6}},
      {{0, 3, 10, 2}, {0, 0, 10, 10}},   {{-5, -5, 30, 30}, {0, 5, 10, 0}},
      {{0, 0, 3, 10}, {3, 0, 7, 10}},    {{8, -1, 5, 12}, {0, 0, 8, 10}},
      {{2, 2, 3, 3}, {0, 0, 10, 10}},    {{20, 0, 10, 10}, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    C2DRectangle r(0, 0, 10, 10);
    r.Subtract(c.other);
    EXPECT_EQ(r.GetWidth() == 0 || r.GetHeight() == 0, c.expected.IsEmpty());
    if (!c.expected.IsEmpty())
      ExpectRect(r, c.expected.GetX(), c.expected.GetY(), c.expected.GetWidth(), c.expected.GetHeight());
    EXPECT_GE(r.GetHeight(), 0);
    EXPECT_GE(r.GetWidth(), 0);
  }
}

TEST(C2DRectangle, NormalizeCornersAndPoints) {
  C2DRectangle r(10, 10, -4, 3);
  r.Normalize();
  ExpectRect(r, 6, 10, 4, 3);
  ExpectRect(C2DRectangle::FromCorners(C2DPoint(2, 3), C2DPoint(2, 3)), 2, 3, 1, 1);
  ExpectRect(C2DRectangle(C2DPoint(1, 2), C2DSize(3, 4)), 1, 2, 3, 4);
  C2DPoint p(1, 2);
  p += C2DVector(3, 4);
  p.Negate();
  EXPECT_EQ(p, C2DPoint(-4, -6));
  EXPECT_TRUE(C2DSize(1, 2) != C2DSize(1, 3));
}

} // namespace
} // namespace Wicker::Core
