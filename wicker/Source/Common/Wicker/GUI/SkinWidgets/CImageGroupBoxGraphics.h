#pragma once
// A frame of nine images: four corners at their own size, the four edges and
// the centre filling the space between them (tiled, or stretched on
// request), so one set of small images frames a box of any size.

#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CImageGraphics.h"

#include <array>

namespace Wicker::Graphics {

/// Window's thread only.
class CImageGroupBoxGraphics : public C2DGraphicsBase {
public:
  /// Piece indices, row by row.
  enum EPiece : int {
    kTopLeft = 0,
    kTop,
    kTopRight,
    kLeft,
    kCenter,
    kRight,
    kBottomLeft,
    kBottom,
    kBottomRight,
    kPiecesCount
  };

  CImageGroupBoxGraphics();

  /// An index outside 0..8 is ignored; the layout is redone at the current
  /// size and the whole box repainted.
  void SetPieceImage(int index, ISharedBitmap* bitmap, ISharedBitmap* mask);
  void SetPieceAlphaImage(int index, ISharedBitmap* bitmap, ISharedBitmap* mask, std::uint8_t alpha);
  /// CImageGraphics' mode of the edges and the centre: 1 tiled (the
  /// default), 2 stretched. The corners are drawn once at their size.
  void SetFillMode(int mode);
  int GetFillMode() const { return mFillMode; }

  /// Lays the pieces out: corners at their natural size (overlapping in a
  /// box smaller than they are), edges and centre over what is left, never
  /// a negative size.
  void SetSize(Core::C2DSize size) override;
  Core::C2DPoint GetPiecePosition(int index) const { return mPositions[std::size_t(index)]; }
  Core::C2DSize GetPieceSize(int index) const { return mSizes[std::size_t(index)]; }

  /// Each piece clipped to its rectangle, in index order.
  void Draw(IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  /// Passed to every piece.
  bool SetOpacity(double opacity) override;
  /// False only when the pieces cover the box: the centre alone, or rows
  /// and columns each wholly with or wholly without images, none of them
  /// transparent.
  bool IsTransparent() override;

private:
  void Layout();
  bool IsEmpty(int index) const;

  std::array<CImageGraphics, kPiecesCount> mPieces;
  std::array<Core::C2DPoint, kPiecesCount> mPositions{};
  std::array<Core::C2DSize, kPiecesCount> mSizes{};
  int mFillMode = 0;
};

} // namespace Wicker::Graphics
