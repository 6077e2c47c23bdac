// The nine-piece group box: the layout of corners, edges and centre for
// sizes of pieces and boxes (also boxes smaller than their corners), tiled
// and stretched fills, missing pieces, hit tests, transparency from which
// pieces there are, and a box that takes no clicks.

#include "SkinWidgetsTestSupport.h"

#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageGroupBox.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace Wicker::Testing {
namespace {

using Graphics::CImageGroupBoxGraphics;
using Piece = std::pair<Core::C2DPoint, Core::C2DSize>;

/// Piece i solid in FrameColor(i), of the given sizes (0 x 0: no image).
struct CPieces {
  explicit CPieces(const std::array<Core::C2DSize, 9>& sizes) {
    for (int i = 0; i < 9; ++i) {
      if (sizes[std::size_t(i)].GetWidth() == 0)
        continue;
      bitmaps[std::size_t(i)].reset(
          MakeStrip(sizes[std::size_t(i)].GetWidth(), sizes[std::size_t(i)].GetHeight(), 1, true, i));
      box.SetPieceImage(i, bitmaps[std::size_t(i)].get(), nullptr);
    }
  }
  std::array<Piece, 9> Layout() const {
    std::array<Piece, 9> out;
    for (int i = 0; i < 9; ++i)
      out[std::size_t(i)] = {box.GetPiecePosition(i), box.GetPieceSize(i)};
    return out;
  }
  std::array<std::unique_ptr<Graphics::CDIBBitmap>, 9> bitmaps;
  CImageGroupBoxGraphics box;
};

std::array<Core::C2DSize, 9> AllOf(Core::C2DSize s) {
  return {s, s, s, s, s, s, s, s, s};
}

TEST(ImageGroupBoxTest, LaysOutCornersEdgesAndCentre) {
  struct Case {
    std::array<Core::C2DSize, 9> pieces;
    Core::C2DSize box;
    std::array<Piece, 9> layout;
  };
  const Core::C2DSize none(0, 0);
  const Case cases[] = {
      {AllOf({10, 10}),
       {100, 50},
       {{{{0, 0}, {10, 10}},
         {{10, 0}, {80, 10}},
         {{90, 0}, {10, 10}},
         {{0, 10}, {10, 30}},
         {{10, 10}, {80, 30}},
         {{90, 10}, {10, 30}},
         {{0, 40}, {10, 10}},
         {{10, 40}, {80, 10}},
         {{90, 40}, {10, 10}}}}},
      // every piece of its own size: each fill runs between its neighbours
      {{{{12, 8}, {1, 6}, {5, 9}, {4, 1}, {2, 2}, {7, 1}, {3, 11}, {1, 5}, {9, 4}}},
       {50, 40},
       {{{{0, 0}, {12, 8}},
         {{12, 0}, {33, 6}},
         {{45, 0}, {5, 9}},
         {{0, 8}, {4, 21}},
         {{4, 6}, {39, 29}},
         {{43, 9}, {7, 27}},
         {{0, 29}, {3, 11}},
         {{3, 35}, {38, 5}},
         {{41, 36}, {9, 4}}}}},
      // smaller than its corners: they overlap, the fills are empty
      {AllOf({10, 10}),
       {15, 12},
       {{{{0, 0}, {10, 10}},
         {{10, 0}, {0, 10}},
         {{5, 0}, {10, 10}},
         {{0, 10}, {10, 0}},
         {{10, 10}, {0, 0}},
         {{5, 10}, {10, 0}},
         {{0, 2}, {10, 10}},
         {{10, 2}, {0, 10}},
         {{5, 2}, {10, 10}}}}},
      // missing left edge and corners: the fills start at the box's edge
      {{{none, {10, 10}, none, none, {10, 10}, {10, 10}, none, {10, 10}, none}},
       {60, 40},
       {{{{0, 0}, {0, 0}},
         {{0, 0}, {60, 10}},
         {{60, 0}, {0, 0}},
         {{0, 0}, {0, 40}},
         {{0, 10}, {50, 20}},
         {{50, 0}, {10, 40}},
         {{0, 40}, {0, 0}},
         {{0, 30}, {60, 10}},
         {{60, 40}, {0, 0}}}}},
  };
  for (const Case& c : cases) {
    CPieces p(c.pieces);
    p.box.SetSize(c.box);
    const auto layout = p.Layout();
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(layout[std::size_t(i)].first, c.layout[std::size_t(i)].first)
          << "piece " << i << " in " << c.box.GetWidth() << "x" << c.box.GetHeight();
      EXPECT_EQ(layout[std::size_t(i)].second, c.layout[std::size_t(i)].second)
          << "piece " << i << " in " << c.box.GetWidth() << "x" << c.box.GetHeight();
    }
  }
}

TEST(ImageGroupBoxTest, DrawsEachPieceInItsPlaceTiledOrStretched) {
  CPieces p(AllOf({10, 10}));
  // A top edge of two halves: colour 20 on the left, 21 on the right.
  std::unique_ptr<Graphics::CDIBBitmap> top(MakeStrip(5, 10, 2, false, 20));
  p.box.SetPieceImage(CImageGroupBoxGraphics::kTop, top.get(), nullptr);
  p.box.SetSize(Core::C2DSize(100, 50));
  CInvalidations inv(p.box);
  for (int mode : {1, 2}) {
    p.box.SetFillMode(mode);
    Graphics::Testing::Canvas canvas(100, 50);
    p.box.Draw(*canvas.surface);
    EXPECT_EQ(canvas.At(3, 3), FrameColor(0));
    EXPECT_EQ(canvas.At(95, 3), FrameColor(2));
    EXPECT_EQ(canvas.At(50, 25), FrameColor(4));
    EXPECT_EQ(canvas.At(3, 25), FrameColor(3));
    EXPECT_EQ(canvas.At(95, 45), FrameColor(8));
    EXPECT_EQ(canvas.At(12, 5), FrameColor(20)); // both modes start with the left half
    // x 27 is in the second tile's right half, but in the stretched left half.
    EXPECT_EQ(canvas.At(27, 5), FrameColor(mode == 1 ? 21 : 20)) << "mode " << mode;
    EXPECT_EQ(canvas.At(85, 5), FrameColor(21));
  }
  EXPECT_EQ(inv.count, 1); // mode 1 was already the mode
  p.box.SetFillMode(2);
  EXPECT_EQ(inv.count, 1);
}

TEST(ImageGroupBoxTest, ABoxNarrowerThanItsCornersDrawsNoTopEdge) {
  CPieces p(AllOf({10, 10}));
  p.box.SetSize(Core::C2DSize(15, 30));
  Graphics::Testing::Canvas canvas(15, 30);
  p.box.Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(2, 2), FrameColor(0));
  EXPECT_EQ(canvas.At(12, 2), FrameColor(2)); // the top-right corner over the top-left
  EXPECT_EQ(canvas.At(7, 2), FrameColor(2));
  EXPECT_EQ(canvas.At(2, 15), FrameColor(3));
}

TEST(ImageGroupBoxTest, TransparencyFollowsWhichPiecesThereAre) {
  struct Case {
    const char* pieces; // '#' an opaque image, 'a' an alpha image, '.' none; rows of three
    bool transparent;
  };
  const Case cases[] = {
      {".........", true}, {"....#....", false}, {"#.#...#.#", true}, {"#########", false}, {"###......", true},
      {"###...###", true}, {"...###...", true},  {"....a....", true}, {"####a####", true},
  };
  for (const Case& c : cases) {
    CImageGroupBoxGraphics box;
    std::unique_ptr<Graphics::CDIBBitmap> image(MakeStrip(4, 4, 1));
    for (int i = 0; i < 9; ++i) {
      if (c.pieces[i] == '#')
        box.SetPieceImage(i, image.get(), nullptr);
      else if (c.pieces[i] == 'a')
        box.SetPieceAlphaImage(i, image.get(), nullptr, 200);
    }
    box.SetSize(Core::C2DSize(20, 20));
    EXPECT_EQ(box.IsTransparent(), c.transparent) << c.pieces;
  }
}

TEST(ImageGroupBoxTest, HitsOnlyItsPiecesAndPassesClicksThrough) {
  std::array<Core::C2DSize, 9> corners = AllOf({10, 10});
  for (int i : {1, 3, 4, 5, 7})
    corners[std::size_t(i)] = {0, 0};
  CPieces p(corners);
  p.box.SetSize(Core::C2DSize(60, 40));
  EXPECT_TRUE(p.box.HitTest({55, 35}));
  EXPECT_FALSE(p.box.HitTest({30, 20}));
  EXPECT_TRUE(p.box.SetOpacity(0.5));

  auto* ground = new Graphics::CColorDrawer({0, 0, 0}, true);
  ground->SetSize(Core::C2DSize(100, 100));
  GUI::LightWidgets::CGraphicsLightWidget root(ground, 1);
  auto* box = new DataModel::GUIWidgets::CGUIImageGroupBox;
  std::unique_ptr<Graphics::CDIBBitmap> image(MakeStrip(10, 10, 1));
  for (int i = 0; i < 9; ++i)
    box->GetBoxGraphics().SetPieceImage(i, image.get(), nullptr);
  box->SetSize(Core::C2DSize(50, 50));
  box->SetPosition({10, 10});
  root.AddChild(box, true);
  EXPECT_EQ(box->GetSize(), Core::C2DSize(50, 50));
  EXPECT_EQ(root.FindMouseWidgetAt({30, 30}), &root);
}

} // namespace
} // namespace Wicker::Testing
