/*
 * Keeps nine image pieces with a cached position and size for each, and draws and hit-tests from
 * that cache. Layout fills it from the box size and the pieces' natural image sizes, so it has to
 * run after either changes; SetSize and the two image setters see to that. Draw and HitTest walk
 * the pieces in index order, each in coordinates relative to its own top left corner. Transparency
 * is worked out from which pieces have images.
 */
#include "Wicker/GUI/SkinWidgets/CImageGroupBoxGraphics.h"

#include "Wicker/Graphics/IDrawSurface.h"

#include <algorithm>

namespace Wicker::Graphics {

namespace {

// The four edges and the centre, whose sizes depend on the box; the corners are left out, so
// SetFillMode does not touch their mode.
constexpr int kFillingPieces[] = {1, 7, 3, 5, 4};

} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics() {
  SetFillMode(CImageGraphics::kTiled);
}

// Layout comes before the repaint because the new image's natural size also affects its
// neighbours: a wider top left image shifts the top edge and shortens it.
void CImageGroupBoxGraphics::SetPieceImage(int index, ISharedBitmap* bitmap, ISharedBitmap* mask) {
  if (index < 0 || index >= kPiecesCount)
    return;
  mPieces[std::size_t(index)].SetImage(bitmap, mask);
  Layout();
  Invalidate();
}

void CImageGroupBoxGraphics::SetPieceAlphaImage(int index, ISharedBitmap* bitmap, ISharedBitmap* mask,
                                                std::uint8_t alpha) {
  if (index < 0 || index >= kPiecesCount)
    return;
  mPieces[std::size_t(index)].SetAlphaImage(bitmap, mask, alpha);
  Layout();
  Invalidate();
}

void CImageGroupBoxGraphics::SetFillMode(int mode) {
  const bool changed = mode != mFillMode;
  mFillMode = mode;
  for (int i : kFillingPieces)
    mPieces[std::size_t(i)].SetMode(mode);
  if (changed)
    Invalidate();
}

void CImageGroupBoxGraphics::SetSize(Core::C2DSize size) {
  C2DGraphicsBase::SetSize(size);
  Layout();
}

void CImageGroupBoxGraphics::Layout() {
  const int W = GetSize().GetWidth();
  const int H = GetSize().GetHeight();
  int w[kPiecesCount];
  int h[kPiecesCount];
  for (int i = 0; i < kPiecesCount; ++i) {
    const Core::C2DSize natural = mPieces[std::size_t(i)].GetImageSize();
    w[i] = natural.GetWidth();
    h[i] = natural.GetHeight();
  }
  // Corners wider than the box would leave a negative length. With W 15 and top corners 12 and 8
  // wide, the top edge gets max(0, -5) = 0 and the right corner starts at x 7, over the left one.
  auto fill = [](int n) { return std::max(0, n); };
  const Core::C2DPoint positions[kPiecesCount] = {{0, 0},        {w[0], 0},        {W - w[2], 0},
                                                  {0, h[0]},     {w[3], h[1]},     {W - w[5], h[2]},
                                                  {0, H - h[6]}, {w[6], H - h[7]}, {W - w[8], H - h[8]}};
  const Core::C2DSize sizes[kPiecesCount] = {{w[0], h[0]},
                                             {fill(W - w[0] - w[2]), h[1]},
                                             {w[2], h[2]},
                                             {w[3], fill(H - h[0] - h[6])},
                                             {fill(W - w[3] - w[5]), fill(H - h[1] - h[7])},
                                             {w[5], fill(H - h[2] - h[8])},
                                             {w[6], h[6]},
                                             {fill(W - w[6] - w[8]), h[7]},
                                             {w[8], h[8]}};
  for (int i = 0; i < kPiecesCount; ++i) {
    mPositions[std::size_t(i)] = positions[i];
    mSizes[std::size_t(i)] = sizes[i];
    mPieces[std::size_t(i)].SetSize(sizes[i]);
  }
}

void CImageGroupBoxGraphics::Draw(IDrawSurface& surface) {
  for (int i = 0; i < kPiecesCount; ++i) {
    const Core::C2DPoint p = mPositions[std::size_t(i)];
    const Core::C2DSize s = mSizes[std::size_t(i)];
    if (s.GetWidth() <= 0 || s.GetHeight() <= 0)
      continue; // an empty clip draws nothing
    // Clip and translation belong to one piece; without the restore they would carry over to the
    // next.
    surface.SaveState();
    surface.GetPath()->Clear();
    surface.GetPath()->Rectangle(p.GetX(), p.GetY(), s.GetWidth(), s.GetHeight());
    surface.ClipWithPath();
    surface.GetTransform()->Translate(p.GetX(), p.GetY());
    mPieces[std::size_t(i)].Draw(surface);
    surface.RestoreState();
  }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) {
  for (int i = 0; i < kPiecesCount; ++i) {
    const Core::C2DPoint p = mPositions[std::size_t(i)];
    const Core::C2DSize s = mSizes[std::size_t(i)];
    const int x = point.GetX() - p.GetX();
    const int y = point.GetY() - p.GetY();
    // Only inside the piece: a stretched piece accepts any point it is asked.
    if (x >= 0 && y >= 0 && x < s.GetWidth() && y < s.GetHeight() && mPieces[std::size_t(i)].HitTest({x, y}))
      return true;
  }
  return false;
}

bool CImageGroupBoxGraphics::SetOpacity(double opacity) {
  bool all = true;
  // The call stands left of && so that each piece gets the opacity even after an earlier one
  // returned false.
  for (CImageGraphics& piece : mPieces)
    all = piece.SetOpacity(opacity) && all;
  return all;
}

bool CImageGroupBoxGraphics::IsEmpty(int index) const {
  const Core::C2DSize s = mPieces[std::size_t(index)].GetImageSize();
  return s.GetWidth() == 0 || s.GetHeight() == 0;
}

bool CImageGroupBoxGraphics::IsTransparent() {
  int empty = 0;
  for (int i = 0; i < kPiecesCount; ++i) {
    // A piece without an image holds an empty alpha image, which calls
    // itself transparent; the rules on empty pieces below decide for it.
    if (IsEmpty(i))
      ++empty;
    else if (mPieces[std::size_t(i)].IsTransparent())
      return true;
  }
  if (empty == kPiecesCount)
    return true;
  // A lone centre fills the box, since the edges around it have size 0. The line test below would
  // call it transparent, so it is settled first.
  if (empty == kPiecesCount - 1 && !IsEmpty(kCenter))
    return false;
  static constexpr int lines[6][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}};
  // A row or column that mixes present and missing images leaves a gap. With only the top row
  // filled, the rows are uniform but column 0, 3, 6 is not, so the box counts as transparent.
  for (const auto& line : lines) {
    const bool first = IsEmpty(line[0]);
    if (IsEmpty(line[1]) != first || IsEmpty(line[2]) != first)
      return true;
  }
  return false;
}

} // namespace Wicker::Graphics
