#pragma once
// SVG pictures as live graphics objects: CSVGGraphics draws one parsed
// picture stretched to its size (a 32-bit cache of it answers hit tests and
// transparency); CSVGSourceGraphics wraps skin SVG source text into a whole
// document with its size, view box, scale and margins, parsed lazily.
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/SVGDrawing.h"

#include <memory>
#include <string>

namespace Wicker::Graphics {

/// value through the printf format (one double conversion), exactly as
/// long as the formatted text however long that is: "%f" of 0.5 gives
/// "0.500000", of 1e300 all its 301 digits and six decimals.
std::string FormatDouble(const char* format, double value);

/// The largest picture side the SVG graphics draw (in pixels at their
/// scale); a larger picture is refused and draws nothing.
inline constexpr double kMaxSVGSide = 16384.0;

class CSVGGraphics : public C2DGraphicsBase {
public:
  CSVGGraphics() = default;

  /// Takes image (null allowed); the cache is redrawn on next use.
  void SetImage(IConstSVGImage* image);
  const IConstSVGImage* GetImage() const { return mImage.get(); }

  void Draw(IDrawSurface& surface) override;
  /// Brightness (R + 2G + B) / 4 of the cache pixel above 0.2 of full.
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double) override { return false; }
  bool IsTransparent() override;

  /// The size of the picture, rounded; (0, 0) without one. A picture wider
  /// or taller than kMaxSVGSide is dropped (the graphics then hold none).
  void UpdateSizeFromImage();
  void UpdateCache();

private:
  std::unique_ptr<IConstSVGImage> mImage;
  CDIBBitmap mCache{Core::C2DSize(0, 0), 32};
  bool mCacheDirty = false;
  bool mTransparent = true;
};

class CSVGSourceGraphics : public C2DGraphicsBase {
public:
  CSVGSourceGraphics() = default;

  void SetSource(const char* text, const Containers::IConstNamedAttributes& attributes);
  void SetScale(double scale);
  void SetMarginX(double margin);
  void SetMarginY(double margin);

  /// The size of the picture at the scale, margins added.
  void UpdateNaturalSize();
  /// Builds and parses the document when something changed.
  void Rebuild(bool withSize);
  /// The document last built (for inspection).
  const std::string& GetDocument() const { return mDocument; }
  const CSVGGraphics& GetInner() const { return mInner; }

  void SetSize(Core::C2DSize size) override;
  void Draw(IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double opacity) override;
  bool IsTransparent() override;

private:
  Containers::CNamedAttributes mAttributes;
  std::string mSource;
  CSVGGraphics mInner;
  double mScale = 1.0;
  double mMarginX = 0.0;
  double mMarginY = 0.0;
  bool mDirty = false;
  std::string mDocument;
};

} // namespace Wicker::Graphics
