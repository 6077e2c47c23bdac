// Region on pixman: the combine operations, offset, bounds and rectangle
// lists; PaintContext clipping and its save stack; SharedImage limits; monitors.
#include <platform/gui/Keys.h>
#include <platform/gui/Monitors.h>
#include <platform/gui/PaintContext.h>
#include <platform/gui/Region.h>

#include <platform/vst2/HostKeys.h>
#include <platform/vst2/Vst2Abi.h>

#include <gtest/gtest.h>

namespace platform::gui {
namespace {

// Counts pixels of a region by brute force over a small grid.
int area(const Region& r) {
  // The grid runs from -20 to 59 both ways; parts of a region outside it are not counted.
  int n = 0;
  for (int y = -20; y < 60; ++y)
    for (int x = -20; x < 60; ++x)
      n += r.contains(x, y);
  return n;
}

// Pairs an operation with its rule for a single pixel. The rules are plain function pointers, so
// the lambdas given for them can't capture anything.
struct CombineCase {
  RegionOp op;
  bool (*inResult)(bool inA, bool inB);
};

TEST(Region, CombineMatchesPixelLogicForEveryOp) {
  const Region a(Rect{0, 0, 20, 20});
  Region b(Rect{10, 10, 30, 30});
  // The second, separate piece makes b more than one rectangle, so the operations can't pass by
  // handling bounds alone.
  b.unite(Rect{-5, 0, 2, 3});
  const CombineCase cases[] = {
      {RegionOp::And, [](bool x, bool y) { return x && y; }}, {RegionOp::Or, [](bool x, bool y) { return x || y; }},
      {RegionOp::Xor, [](bool x, bool y) { return x != y; }}, {RegionOp::Diff, [](bool x, bool y) { return x && !y; }},
      {RegionOp::Copy, [](bool x, bool) { return x; }},
  };
  for (const CombineCase& c : cases) {
    Region r;
    r.combine(a, b, c.op);
    // The grid reaches past both regions on all sides, so stray pixels outside the operands would
    // be found too.
    for (int y = -10; y < 40; ++y)
      for (int x = -10; x < 40; ++x)
        ASSERT_EQ(r.contains(x, y), c.inResult(a.contains(x, y), b.contains(x, y)))
            << "op " << int(c.op) << " at " << x << "," << y;
  }
}

TEST(Region, CombineMayUseItselfAsOperand) {
  Region r(Rect{0, 0, 10, 10});
  // The result overwrites its own first operand, so combine must not clear it before reading it:
  // columns 0..9 less 5..9 leave 0..4.
  r.combine(r, Region(Rect{5, 0, 10, 10}), RegionOp::Diff);
  EXPECT_EQ(r, Region(Rect{0, 0, 5, 10}));
}

TEST(Region, EmptyAndInvertedRectanglesAddNothing) {
  Region r;
  r.unite(Rect{5, 5, 5, 9});
  r.unite(Rect{10, 10, 0, 0});
  EXPECT_TRUE(r.isEmpty());
  EXPECT_EQ(r.bounds(), Rect{});
  r.setRect(Rect{0, 0, 4, 4});
  // An inverted rectangle counts as empty, so intersecting with it clears the region, whereas
  // uniting with one changes nothing.
  r.intersect(Rect{3, 3, 1, 1});
  EXPECT_TRUE(r.isEmpty());
}

TEST(Region, OffsetBoundsAndRectangleList) {
  Region r(Rect{0, 0, 10, 10});
  r.unite(Rect{20, 0, 30, 5});
  r.offset(3, -2);
  // The pieces together span (0, 0) to (30, 10), and the shift by (3, -2) gives (3, -2) to (33,
  // 8). The gap between them counts towards the bounds but not the area.
  EXPECT_EQ(r.bounds(), (Rect{3, -2, 33, 8}));
  EXPECT_EQ(area(r), 100 + 50);
  std::vector<Rect> rects = r.rects();
  ASSERT_EQ(rects.size(), r.rectCount());
  int sum = 0;
  for (const Rect& x : rects)
    sum += x.width() * x.height();
  // The sizes add up to the pixel count, 100 + 50, so the listed rectangles don't overlap.
  EXPECT_EQ(sum, 150);
  EXPECT_TRUE(r.intersects(Rect{30, 0, 40, 1}));
  // This rectangle fills the gap beside the lower half of the first piece and below the second. It
  // shares edges with them but no pixel, because right and bottom edges are exclusive.
  EXPECT_FALSE(r.intersects(Rect{13, 3, 23, 8}));
}

TEST(PaintContext, DrawingStaysInsideClipAndSaveStackRestores) {
  SharedImage img = SharedImage::allocate(16, 16);
  Region clip(Rect{4, 4, 12, 12});
  // The clip is given in target pixels, while the drawing calls take window coordinates and are
  // shifted by the origin.
  PaintContext pc(img, 2, 2, clip); // the window's origin at (2, 2)
  pc.save();
  pc.excludeClip(Rect{4, 4, 6, 6}); // target (6,6)-(8,8)
  pc.fillRect(Rect{-10, -10, 40, 40}, 0xFF0000FFu);
  EXPECT_TRUE(pc.restore());
  // Only one state was saved, so a second restore has nothing to take back and must leave the clip
  // as it is.
  EXPECT_FALSE(pc.restore());
  EXPECT_EQ(pc.clip(), clip);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= 4 && x < 12 && y >= 4 && y < 12 && !(x >= 6 && x < 8 && y >= 6 && y < 8);
      ASSERT_EQ(img.pixel(x, y), inside ? 0xFF0000FFu : 0u) << x << "," << y;
    }
}

TEST(PaintContext, CopyFromClipsSourceAndTarget) {
  SharedImage src = SharedImage::allocate(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      src.row(y)[x] = 0xFF000000u | std::uint32_t(y * 4 + x);
  SharedImage dst = SharedImage::allocate(8, 8);
  PaintContext pc(dst, 0, 0, Region(Rect{0, 0, 5, 8}));
  // The rectangle is five columns wide. Column -1 would land at x 2, which stays untouched; source
  // columns 0 and 1 land at 3 and 4, and the clip ends at 5 and cuts off the rest.
  pc.copyFrom(src, Rect{-1, 0, 4, 4}, 2, 2); // column -1 does not exist: source x 0 lands at 3
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool in = x >= 3 && x < 5 && y >= 2 && y < 6;
      ASSERT_EQ(dst.pixel(x, y), in ? (0xFF000000u | std::uint32_t((y - 2) * 4 + (x - 3))) : 0u) << x << "," << y;
    }
}

TEST(SharedImage, RefusesNonPositiveAndOversizedImages) {
  EXPECT_TRUE(SharedImage::allocate(0, 5).isEmpty());
  EXPECT_TRUE(SharedImage::allocate(5, -1).isEmpty());
  // Only 40000 pixels in all, so it is the length of the side that is refused, not the memory
  // needed.
  EXPECT_TRUE(SharedImage::allocate(40000, 1).isEmpty());
  SharedImage ok = SharedImage::allocate(3, 2);
  ASSERT_FALSE(ok.isEmpty());
  EXPECT_GE(ok.strideBytes(), 12);
  EXPECT_EQ(ok.pixel(2, 1), 0u);
}

TEST(Monitors, FakeSetAnswersPrimaryNearestAndRect) {
  // The primary monitor is second in the list, so an answer that just takes the first entry would
  // fail.
  Monitors::setFake({{Rect{0, 0, 1000, 800}, Rect{0, 0, 1000, 760}, false},
                     {Rect{1000, 0, 2920, 1080}, Rect{1000, 30, 2920, 1080}, true}});
  EXPECT_EQ(Monitors::primary().bounds, (Rect{1000, 0, 2920, 1080}));
  // The point is below the first monitor but 500 pixels left of the second, so the first is
  // nearer.
  EXPECT_EQ(Monitors::nearest(500, 900).bounds, (Rect{0, 0, 1000, 800}));
  EXPECT_EQ(Monitors::nearest(5000, 10).workArea, (Rect{1000, 30, 2920, 1080}));
  // The rectangle covers 100 columns of the first monitor and 200 of the second; the larger share
  // wins.
  EXPECT_EQ(Monitors::forRect(Rect{900, 0, 1200, 100}).bounds.left, 1000);
  // An empty list ends the fake set, which would otherwise stay in force for later tests.
  Monitors::setFake({});
  EXPECT_EQ(Monitors::list().size(), 1u);
  EXPECT_TRUE(Monitors::primary().primary);
}

TEST(Keys, HostKeyCodesBecomeVirtualKeys) {
  struct Row {
    VstKeyCode in;
    std::uint32_t vk;
    char32_t character;
    std::uint32_t modifiers;
  };
  // Each input is character, virtual code, modifier bits. Space is a virtual code that still
  // yields a character, and 'a' gives the key 'A' but keeps the typed character. The unknown code
  // 200 and the negative character give all zeros.
  const Row rows[] = {
      {{0, 1, 0}, vk::kBack, 0, 0},
      {{0, 4, 0}, vk::kReturn, 0, 0},
      {{0, 7, 1}, vk::kSpace, U' ', mods::kShift},
      {{0, 11, 0}, vk::kLeft, 0, 0},
      {{0, 15, 0}, vk::kPrior, 0, 0},
      {{0, 40, 4}, vk::kF1, 0, mods::kControl},
      {{'a', 0, 2}, 'A', U'a', mods::kAlt},
      {{'7', 0, 0}, '7', U'7', 0},
      {{0, 200, 0}, 0, 0, 0},
      {{-5, 0, 0}, 0, 0, 0},
  };
  for (const Row& r : rows) {
    const vst2::HostKey k = vst2::fromVstKeyCode(r.in);
    EXPECT_EQ(k.vk, r.vk) << int(r.in.virt) << "/" << r.in.character;
    EXPECT_EQ(k.character, r.character);
    EXPECT_EQ(k.modifiers, r.modifiers);
  }
  // Each flag adds its own bit, in the values Windows uses for mouse messages, and together they
  // make 0x45.
  EXPECT_EQ(mkFlags(mods::kLButton | mods::kShift | mods::kXButton2), 0x0001u | 0x0004u | 0x0040u);
}

} // namespace
} // namespace platform::gui
