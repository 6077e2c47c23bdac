#pragma once
// SVG pictures drawn through IDrawSurface: the parser's shapes become paths
// and paints of the surface (the parser has no rasterizer), and ".svg" files
// become 32-bit bitmaps at a scale.
#include "Wicker/Graphics/IDrawSurface.h"

#include "platform/svg/SvgImage.h"

namespace Wicker::Graphics {

/// A parsed picture; draws every shape in the surface's current user space.
class IConstSVGImage {
public:
  virtual double GetWidth() const = 0;
  virtual double GetHeight() const = 0;
  virtual void Draw(IDrawSurface& surface) const = 0;
  virtual ~IConstSVGImage() = default;
};

class CNanoSVGImage final : public IConstSVGImage {
public:
  /// Owns image (freed with nsvgDelete).
  explicit CNanoSVGImage(NSVGimage* image) : mImage(image) {}
  CNanoSVGImage(const CNanoSVGImage&) = delete;
  CNanoSVGImage& operator=(const CNanoSVGImage&) = delete;
  ~CNanoSVGImage() override;
  double GetWidth() const override { return mImage != nullptr ? double(mImage->width) : 0; }
  double GetHeight() const override { return mImage != nullptr ? double(mImage->height) : 0; }
  void Draw(IDrawSurface& surface) const override;

private:
  NSVGimage* mImage;
};

/// Null for null text or a document that does not parse (pixels at 96 dpi).
IConstSVGImage* ParseSVG(const char* text);
/// Every visible shape with a fill or a stroke, in order: fill rule, the
/// outline as cubic runs, the fill, then the stroke along the same outline.
void DrawSVGImage(const NSVGimage* image, IDrawSurface& surface);
/// Colours become the source; gradients a pattern selected as source and
/// returned (the caller deletes it). A radial focal point outside its circle
/// is moved just inside (0.999 r squared). Null for colours and other types.
IDrawPattern* SelectSVGPaint(IDrawSurface& surface, const NSVGpaint& paint, double opacity);
/// The file at scale (0, negative or not a number is taken as 1) as a 32-bit
/// premultiplied bitmap owned by the caller; null for a missing or
/// unparsable file or a picture under one pixel. hasAlpha (when given)
/// becomes true whatever the result.
HBITMAP RasterizeSVGFile(const char* path, double scale, bool* hasAlpha);

} // namespace Wicker::Graphics
