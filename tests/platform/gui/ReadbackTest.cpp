// Readback of the memory back end: nested, overlapping and clipped children
// give exactly the pixels a painter's algorithm gives, and damage to one
// child repaints only its visible part.
#include "GuiTestScene.h"

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

constexpr std::uint32_t kGray = 0xFF808080u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu,
                        kYellow = 0xFFFFFF00u, kBlack = 0xFF000000u;

// The expected picture, painted back to front with plain rectangles.
struct Expected {
  std::int32_t w, h;
  std::vector<std::uint32_t> px;
  Expected(std::int32_t width, std::int32_t height) : w(width), h(height), px(std::size_t(width * height), 0) {}
  void fill(const Rect& r, std::uint32_t c) {
    const Rect x = r.intersect({0, 0, w, h});
    for (int y = x.top; y < x.bottom; ++y)
      for (int i = x.left; i < x.right; ++i)
        px[std::size_t(y * w + i)] = c;
  }
};

void expectPixels(const SharedImage& img, const Expected& e) {
  ASSERT_EQ(img.width(), e.w);
  ASSERT_EQ(img.height(), e.h);
  int wrong = 0;
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < e.w; ++x)
      if (img.pixel(x, y) != e.px[std::size_t(y * e.w + x)] && wrong++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << img.pixel(x, y) << " expected "
                      << e.px[std::size_t(y * e.w + x)];
  EXPECT_EQ(wrong, 0);
}

class Readback : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    Scene::ensureClass("LmxRbGray", 0, kGray);
    Scene::ensureClass("LmxRbRed", 0, kRed);
    Scene::ensureClass("LmxRbGreen", 0, kGreen);
    Scene::ensureClass("LmxRbBlack", 0, kBlack);
    Scene::ensureClass("LmxRbPainted", 0);
  }

  // root 100x80 gray; a red (clips siblings and children) holding c (painted
  // in cColor, sticking out of a); b green above a, overlapping a and c; a
  // hidden black d that must not show.
  void build() {
    root = s.make("root", "LmxRbGray", nullptr, Rect::ofSize(0, 0, 100, 80));
    a = s.make("a", "LmxRbRed", root, Rect::ofSize(10, 10, 60, 50),
               ws::kVisible | ws::kClipSiblings | ws::kClipChildren);
    c = s.make("c", "LmxRbPainted", a, Rect::ofSize(5, 5, 70, 20), ws::kVisible, [this](Window& w, const Msg& m) {
      if (m.id == msg::kPaint)
        w.paintContext()->fillRect(w.clientRect(), cColor);
      return std::optional<std::int64_t>();
    });
    b = s.make("b", "LmxRbGreen", root, Rect::ofSize(40, 30, 50, 40));
    s.make("d", "LmxRbBlack", root, Rect::ofSize(0, 0, 30, 30), 0);
    s.ui().pumpUntilIdle();
  }

  Expected picture() const {
    Expected e(100, 80);
    e.fill({0, 0, 100, 80}, kGray);
    e.fill(Rect{10, 10, 70, 60}, kRed);
    e.fill(Rect{15, 15, 85, 35}.intersect({10, 10, 70, 60}), cColor);
    e.fill(Rect{40, 30, 90, 70}, kGreen);
    return e;
  }

  Scene s;
  Window *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
  std::uint32_t cColor = kBlue;
};

TEST_F(Readback, NestedOverlappingAndClippedChildrenGiveExactPixels) {
  build();
  expectPixels(s.backend().readback(root->handle()), picture());
  for (const char* w : {"root", "a", "b", "c"})
    EXPECT_EQ(s.paints()[w], 1) << w;
}

TEST_F(Readback, DamageToOneChildRepaintsOnlyItsVisiblePart) {
  build();
  const std::size_t presents = s.backend().presentCount(root->handle());
  cColor = kYellow;
  c->invalidate();
  s.ui().pumpUntilIdle();
  EXPECT_EQ(s.paints()["c"], 2);
  for (const char* w : {"root", "a", "b"})
    EXPECT_EQ(s.paints()[w], 1) << w;
  EXPECT_EQ(s.backend().presentCount(root->handle()), presents + 1);
  expectPixels(s.backend().readback(root->handle()), picture());
}

TEST_F(Readback, ExposeRepaintsEverythingAndParentsRepaintTheirChildren) {
  build();
  InputEvent expose;
  expose.kind = InputKind::Expose;
  expose.width = 100;
  expose.height = 80;
  s.input(*root, expose, 5);
  for (const char* w : {"root", "a", "b", "c"})
    EXPECT_EQ(s.paints()[w], 2) << w;
  // The root does not clip its children: what it repaints, they repaint too,
  // even c below a, which clips its own children.
  Rect r = Rect::ofSize(20, 20, 5, 5);
  root->invalidate(&r);
  s.ui().pumpUntilIdle();
  EXPECT_EQ(s.paints()["c"], 3);
  EXPECT_EQ(s.paints()["b"], 2);
  expectPixels(s.backend().readback(root->handle()), picture());
}

TEST_F(Readback, BadRectanglesAndCoordinatesAreIgnored) {
  build();
  InputEvent e;
  e.kind = InputKind::Expose;
  e.width = -5;
  e.height = 10;
  s.input(*root, e, 5);
  e.width = 0;
  s.input(*root, e, 6);
  for (const char* w : {"root", "a", "b", "c"})
    EXPECT_EQ(s.paints()[w], 1) << w;
  s.logOnly({msg::kMouseMove});
  s.input(*root, pointer(InputKind::PointerMove, 40000, 5), 7);
  s.input(*root, pointer(InputKind::PointerMove, 5, -40000), 8);
  EXPECT_TRUE(s.log().empty());
  const WindowHandle gone = b->handle();
  b->destroy();
  EXPECT_EQ(s.ui().tree().find(gone), nullptr);
  EXPECT_FALSE(s.backend().inject(0xFFFFFFF0u, e, 9));
  s.ui().pumpUntilIdle();
}

} // namespace
} // namespace platform::gui::test
