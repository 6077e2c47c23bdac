/*
 * Draws parsed SVG pictures stretched to the object's size, and builds such pictures from source
 * text. A change of source, scale, margins or size marks the document dirty; the next draw, hit
 * test, opacity or transparency call rebuilds and parses it and hands the picture to an inner
 * object that draws it. Drawing goes straight to the surface, while hit tests and transparency
 * read a bitmap cache that is redrawn after the picture or the size changes. For the natural size,
 * the document is built without a size, measured, scaled and widened by the margins.
 */
#include "Wicker/Graphics/CSVGGraphics.h"

#include "Wicker/Graphics/IDrawSurface.h"
#include "Wicker/Serialization/XmlTextEncoding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Wicker::Graphics {

namespace {

int RoundHalfAway(double v) {
  // Sizes come from skins' pictures: held inside the int range, NaN as 0.
  if (std::isnan(v))
    return 0;
  v = std::clamp(v, -1.0e9, 1.0e9);
  // The cast cuts towards zero, so the half is added with the value's own sign: 2.5 becomes 3 and
  // -2.5 becomes -3.
  return int(v >= 0 ? v + 0.5 : v - 0.5);
}

std::string Fixed(double v) {
  return FormatDouble("%f", v);
}

void ScaleToImage(IDrawSurface& surface, const IConstSVGImage& image, const Core::C2DSize& size) {
  // A picture side of zero leaves the transform alone instead of dividing by it. A picture 100
  // wide shown 200 wide gets a factor of 2.
  if (image.GetWidth() > 0 && image.GetHeight() > 0)
    surface.GetTransform()->Scale(size.GetWidth() / image.GetWidth(), size.GetHeight() / image.GetHeight());
}

} // namespace

std::string FormatDouble(const char* format, double value) {
  // Measured first: a fixed buffer would cut a long number short.
  const int length = std::snprintf(nullptr, 0, format, value);
  if (length <= 0)
    return std::string();
  // The measured length leaves out the terminating zero that the second call writes, so one more
  // byte is held here and cut off again below.
  std::string text(std::size_t(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, value);
  text.resize(std::size_t(length));
  return text;
}

// --- CSVGGraphics ----------------------------------------------------------------------

void CSVGGraphics::SetImage(IConstSVGImage* image) {
  mImage.reset(image);
  mCacheDirty = true;
  Invalidate();
}

void CSVGGraphics::Draw(IDrawSurface& surface) {
  if (mImage == nullptr)
    return;
  // The scale stays on the surface's transform when this returns.
  ScaleToImage(surface, *mImage, GetSize());
  mImage->Draw(surface);
}

void CSVGGraphics::UpdateCache() {
  const Core::C2DSize size = GetSize();
  if (!mCacheDirty && mCache.GetSize() == size)
    return;
  if (mCache.GetSize() != size)
    mCache.Resize(size);
  mCache.Clear();
  std::unique_ptr<IDrawSurface> surface(mCache.CreateDrawSurface(nullptr));
  if (surface == nullptr)
    return;
  if (mImage != nullptr) {
    ScaleToImage(*surface, *mImage, size);
    mImage->Draw(*surface);
  }
  mCacheDirty = false;
  // Releasing the surface ends the drawing before the pixels are read below.
  surface.reset();
  mTransparent = true;
  const std::uint8_t* pixels = mCache.GetData();
  if (pixels == nullptr)
    return;
  mTransparent = false;
  const int width = mCache.GetSize().GetWidth();
  const int height = mCache.GetSize().GetHeight();
  // Pixels take four bytes with alpha last; the first alpha other than 255 settles the answer and
  // ends both loops.
  for (int x = 0; x < width && !mTransparent; ++x)
    for (int y = 0; y < height; ++y)
      if (pixels[(std::size_t(y) * width + x) * 4 + 3] != 255) {
        mTransparent = true;
        break;
      }
}

bool CSVGGraphics::HitTest(const Core::C2DPoint& point) {
  UpdateCache();
  const Core::C2DSize size = mCache.GetSize();
  if (point.GetX() < 0 || point.GetY() < 0 || point.GetX() >= size.GetWidth() || point.GetY() >= size.GetHeight())
    return false;
  const std::uint8_t* p = mCache.GetData() + (std::size_t(point.GetY()) * size.GetWidth() + point.GetX()) * 4;
  // The bytes lie blue, green, red. Full red gives 255 / 4 = 63, or 0.247, and hits; a red of 200
  // gives 50, or 0.196, and misses, as black does.
  const int brightness = (p[2] + 2 * p[1] + p[0]) / 4;
  return float(brightness) * 0.003921569f > 0.2f;
}

bool CSVGGraphics::IsTransparent() {
  UpdateCache();
  return mTransparent;
}

// The limit test is a negated "within", so a NaN side fails it too. The picture is dropped before
// the size is set, which then becomes (0, 0).
void CSVGGraphics::UpdateSizeFromImage() {
  // A picture beyond the limit would need a cache of gigabytes.
  if (mImage != nullptr && !(mImage->GetWidth() <= kMaxSVGSide && mImage->GetHeight() <= kMaxSVGSide))
    SetImage(nullptr);
  if (mImage == nullptr)
    SetSize(Core::C2DSize(0, 0));
  else
    SetSize(Core::C2DSize(RoundHalfAway(mImage->GetWidth()), RoundHalfAway(mImage->GetHeight())));
}

// --- CSVGSourceGraphics ----------------------------------------------------------------------

void CSVGSourceGraphics::SetSource(const char* text, const Containers::IConstNamedAttributes& attributes) {
  mSource = text != nullptr ? text : "";
  mAttributes = attributes;
  mDirty = true;
  Invalidate();
}

void CSVGSourceGraphics::SetScale(double scale) {
  // A skin zoom of 0 or below (or not a number) would divide by zero below.
  if (!(scale > 0) || !std::isfinite(scale))
    scale = 1.0;
  if (scale == mScale)
    return;
  mScale = scale;
  mDirty = true;
  Invalidate();
}

void CSVGSourceGraphics::SetMarginX(double margin) {
  if (margin == mMarginX)
    return;
  mMarginX = margin;
  mDirty = true;
  Invalidate();
}

void CSVGSourceGraphics::SetMarginY(double margin) {
  if (margin == mMarginY)
    return;
  mMarginY = margin;
  mDirty = true;
  Invalidate();
}

// With withSize false the document carries only the attributes given, so the parsed picture
// reports its own size; with true it is fitted to the present size. Either way the dirty mark is
// cleared, and a second call does nothing until something changes.
void CSVGSourceGraphics::Rebuild(bool withSize) {
  if (!mDirty)
    return;
  std::string document = "<svg";
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(mAttributes.CreateNameIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(mAttributes.CreateValueIterator());
  if (names != nullptr && values != nullptr) {
    // Names and values are walked in step, and the shorter list ends the loop.
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
      std::unique_ptr<char[]> escaped(Serialization::EscapeXmlAttribute(values->GetValue()));
      document += std::string(" ") + names->GetValue() + "=\"" + (escaped != nullptr ? escaped.get() : "") + "\"";
    }
  }
  if (withSize) {
    const Core::C2DSize size = GetSize();
    // Back from pixels to picture units: size 220 x 120, scale 2 and margins of 10 give a base of
    // 110 x 60, less 2 * 10 / 2 = 10 each way, so the document is 100 x 50.
    const double inverse = 1.0 / mScale;
    const int baseWidth = RoundHalfAway(size.GetWidth() * inverse);
    const int baseHeight = RoundHalfAway(size.GetHeight() * inverse);
    const double dw = baseWidth - mMarginX * 2 * inverse;
    const double dh = baseHeight - mMarginY * 2 * inverse;
    document += " width=\"" + Fixed(dw) + "\" height=\"" + Fixed(dh) + "\"";
    const char* viewBox = mAttributes.GetValue("viewBox");
    if (viewBox == nullptr || *viewBox == '\0')
      document += " viewBox=\"0 0 " + Fixed(dw) + " " + Fixed(dh) + "\"";
  }
  document += ">\n" + mSource + "</svg>\n";
  mDocument = document;
  mInner.SetImage(ParseSVG(mDocument.c_str()));
  mDirty = false;
}

// A 100 x 50 picture at scale 2 with margins of 10 gives 200 + 20 by 100 + 20, so 220 x 120. If
// that differs from the present size, SetSize marks the document dirty again and the next use
// builds it with its size.
void CSVGSourceGraphics::UpdateNaturalSize() {
  Rebuild(false);
  // The limit holds at the scale the picture is drawn at.
  if (const IConstSVGImage* image = mInner.GetImage();
      image != nullptr && !(image->GetWidth() * mScale <= kMaxSVGSide && image->GetHeight() * mScale <= kMaxSVGSide))
    mInner.SetImage(nullptr);
  mInner.UpdateSizeFromImage();
  const Core::C2DSize inner = mInner.GetSize();
  const int w = RoundHalfAway(inner.GetWidth() * mScale);
  const int h = RoundHalfAway(inner.GetHeight() * mScale);
  SetSize(Core::C2DSize(int(w + 2 * mMarginX), int(h + 2 * mMarginY)));
}

// The document holds width and height, so a new size makes it stale. The inner object gets what
// the margins leave, held at 0 when they take more than the whole side.
void CSVGSourceGraphics::SetSize(Core::C2DSize size) {
  const bool changed = size != GetSize();
  if (changed) {
    mDirty = true;
    mInner.SetSize(Core::C2DSize(std::max(0, int(size.GetWidth() - 2 * mMarginX)),
                                 std::max(0, int(size.GetHeight() - 2 * mMarginY))));
  }
  C2DGraphicsBase::SetSize(size);
  if (changed)
    Invalidate();
}

void CSVGSourceGraphics::Draw(IDrawSurface& surface) {
  Rebuild(true);
  surface.GetTransform()->Translate(mMarginX, mMarginY);
  mInner.Draw(surface);
}

// The point moves into the inner object's coordinates; one in the left or top margin turns
// negative there and misses.
bool CSVGSourceGraphics::HitTest(const Core::C2DPoint& point) {
  Rebuild(true);
  return mInner.HitTest(Core::C2DPoint(point.GetX() - int(mMarginX), point.GetY() - int(mMarginY)));
}

// The inner object refuses opacity, so this returns false.
bool CSVGSourceGraphics::SetOpacity(double opacity) {
  Rebuild(true);
  return mInner.SetOpacity(opacity);
}

bool CSVGSourceGraphics::IsTransparent() {
  Rebuild(true);
  return mInner.IsTransparent();
}

} // namespace Wicker::Graphics
