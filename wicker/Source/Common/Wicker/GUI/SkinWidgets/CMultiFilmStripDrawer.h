#pragma once
// One frame of one of several film strips: images that hold all frames of
// an animated control stacked top to bottom (or left to right). The owning
// widget chooses the strip (its visual state) and the frame (its position);
// the drawer's size is one frame of the largest strip.

#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CImageCatalog.h"

namespace Wicker::Graphics {

class CMultiFilmStripDrawer : public C2DGraphicsBase {
public:
  /// The strips, by image index; UpdateSize after filling it.
  CDynamicImageCatalog& GetImages() { return mImages; }
  const CDynamicImageCatalog& GetImages() const { return mImages; }

  /// Frames per strip; a count below 1 is stored as 1, since the size, the
  /// drawing and the hit test divide the strip by it.
  void SetFramesCount(int count);
  int GetFramesCount() const { return mFramesCount; }
  /// Frames stacked along y (the default), else along x.
  void SetVertical(bool vertical) { mVertical = vertical; }
  bool IsVertical() const { return mVertical; }

  /// A different index is stored and the drawer invalidated, unless both
  /// indices hold the same bitmap. Outside the catalog nothing draws.
  void SetImageIndex(int index);
  int GetImageIndex() const { return mImageIndex; }
  /// A different frame is stored and the drawer invalidated.
  void SetFrameIndex(int frame);
  int GetFrameIndex() const { return mFrameIndex; }

  /// One frame of the largest width and height over all strips (0 x 0 when
  /// empty): the strip length divided by the frames count.
  void UpdateSize();

  void Draw(IDrawSurface& surface) override;
  /// Inside the size, then the current strip's own hit test at the frame's
  /// point (a mask level above 0.2 where the strip has a mask).
  bool HitTest(const Core::C2DPoint& point) override;
  /// Stored and applied to every draw; always accepted.
  bool SetOpacity(double opacity) override;
  double GetOpacity() const { return mOpacity; }
  /// A strip with its own alpha is transparent, a plain one is not, a missing
  /// one counts as transparent.
  bool IsTransparent() override { return mImages.IsTransparent(mImageIndex); }

private:
  /// The length along the strip of the current image.
  int StripLength() const;

  CDynamicImageCatalog mImages;
  int mFramesCount = 1;
  bool mVertical = true;
  int mImageIndex = 0;
  int mFrameIndex = 0;
  double mOpacity = 1.0;
};

} // namespace Wicker::Graphics
