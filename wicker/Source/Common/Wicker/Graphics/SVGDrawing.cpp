/*
 * Turns parsed SVG pictures into drawing calls, either on a surface the caller supplies or on a
 * new 32-bit bitmap. DrawSVGImage walks the shape list and rebuilds the surface's one path for
 * each visible shape, then fills and strokes that same path. Before each of the two,
 * SelectSVGPaint sets a plain colour or a gradient pattern as the source, so paint selection must
 * come first. RasterizeSVGFile parses a file, scales a bitmap's surface to whole pixels and runs
 * the same drawing through it.
 */
#include "Wicker/Graphics/SVGDrawing.h"

#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CairoBridge.h"

#include <cmath>
#include <memory>
#include <string>

namespace Wicker::Graphics {

namespace {

// 1/255, so a channel byte of 255 becomes 1.0 and 51 becomes 0.2.
constexpr double kByte = 0.00392156862745098;

struct Colour {
  double r, g, b, a;
};

/// Red in the low byte, then green, blue and alpha.
Colour ColourOf(unsigned int abgr) {
  return {(abgr & 0xFF) * kByte, ((abgr >> 8) & 0xFF) * kByte, ((abgr >> 16) & 0xFF) * kByte,
          ((abgr >> 24) & 0xFF) * kByte};
}

// The cast truncates toward zero, hence the half is added with the value's own sign: 2.5 gives 3
// and -2.5 gives -3.
int RoundHalfAway(double v) {
  return int(v >= 0 ? v + 0.5 : v - 0.5);
}

/// The inverse of a 2 x 3 affine matrix (identity when it is singular).
void Inverse(const float* t, double* inv) {
  // The matrix maps x' = t0 x + t2 y + t4 and y' = t1 x + t3 y + t5. The products are taken in
  // double to keep precision that float would lose.
  const double det = double(t[0]) * t[3] - double(t[2]) * t[1];
  if (std::fabs(det) < 1e-30) {
    inv[0] = 1, inv[1] = 0, inv[2] = 0, inv[3] = 1, inv[4] = 0, inv[5] = 0;
    return;
  }
  const double invdet = 1.0 / det;
  inv[0] = t[3] * invdet;
  inv[2] = -t[2] * invdet;
  inv[4] = (double(t[2]) * t[5] - double(t[3]) * t[4]) * invdet;
  inv[1] = -t[1] * invdet;
  inv[3] = t[0] * invdet;
  inv[5] = (double(t[1]) * t[4] - double(t[0]) * t[5]) * invdet;
}

int ExtendOf(char spread) {
  switch (spread) {
  case NSVG_SPREAD_REFLECT:
    return 2;
  case NSVG_SPREAD_REPEAT:
    return 1;
  default:
    return 3; // pad
  }
}

} // namespace

CNanoSVGImage::~CNanoSVGImage() {
  if (mImage != nullptr)
    nsvgDelete(mImage);
}

void CNanoSVGImage::Draw(IDrawSurface& surface) const {
  if (mImage != nullptr)
    DrawSVGImage(mImage, surface);
}

IConstSVGImage* ParseSVG(const char* text) {
  if (text == nullptr)
    return nullptr;
  std::string copy(text); // the parser writes into its input
  NSVGimage* image = nsvgParse(copy.data(), "px", 96);
  return image != nullptr ? new CNanoSVGImage(image) : nullptr;
}

IDrawPattern* SelectSVGPaint(IDrawSurface& surface, const NSVGpaint& paint, double opacity) {
  if (paint.type == NSVG_PAINT_COLOR) {
    const Colour c = ColourOf(paint.color);
    surface.GetSource()->SetRGBA(c.r, c.g, c.b, c.a * opacity);
    return nullptr;
  }
  if ((paint.type != NSVG_PAINT_LINEAR_GRADIENT && paint.type != NSVG_PAINT_RADIAL_GRADIENT) ||
      paint.gradient == nullptr)
    return nullptr;
  const NSVGgradient& g = *paint.gradient;
  double t[6];
  // g.xform leads from user space to gradient space; the inverse t brings the gradient's own
  // points back to user space, where the pattern is defined.
  Inverse(g.xform, t);
  IGradientDrawPattern* pattern = nullptr;
  if (paint.type == NSVG_PAINT_LINEAR_GRADIENT) {
    // In gradient space the axis runs from (0, 0) to (0, 1). Through t these become (t4, t5) and
    // (t2 + t4, t3 + t5).
    pattern = surface.GetPatterns()->NewLinearGradient(t[4], t[5], t[2] + t[4], t[3] + t[5]);
  } else {
    // The radius is the length of the unit y vector after t: t2 = 3 and t3 = 4 give 5.
    const double r = std::sqrt(t[2] * t[2] + t[3] * t[3]);
    const double cx = t[4];
    const double cy = t[5];
    double fx = t[0] * g.fx + t[2] * g.fy;
    double fy = t[1] * g.fx + t[3] * g.fy;
    const double dx = fx - cx;
    const double dy = fy - cy;
    const double d2 = dx * dx + dy * dy;
    if (r > 0 && d2 > r * r) {
      // A focal point outside the circle: just inside it, on the same ray.
      const double k = std::sqrt(0.999 * r * r / d2);
      fx = cx + dx * k;
      fy = cy + dy * k;
    }
    pattern = surface.GetPatterns()->NewRadialGradient(fx, fy, 0, cx, cy, r);
  }
  if (pattern == nullptr)
    return nullptr;
  for (int i = 0; i < g.nstops; ++i) {
    const Colour c = ColourOf(g.stops[i].color);
    // The shape's opacity is multiplied into each stop's alpha, as it is for a plain colour.
    pattern->AddColorStopRGBA(g.stops[i].offset, c.r, c.g, c.b, c.a * opacity);
  }
  pattern->SetExtend(ExtendOf(g.spread));
  pattern->SelectAsSource();
  return pattern;
}

void DrawSVGImage(const NSVGimage* image, IDrawSurface& surface) {
  if (image == nullptr)
    return;
  IDrawPath* path = surface.GetPath();
  for (const NSVGshape* shape = image->shapes; shape != nullptr; shape = shape->next) {
    const bool hasFill = shape->fill.type != NSVG_PAINT_NONE;
    const bool hasStroke = shape->stroke.type != NSVG_PAINT_NONE;
    if ((shape->flags & NSVG_FLAGS_VISIBLE) == 0 || (!hasFill && !hasStroke))
      continue;
    surface.GetSettings()->SetFillRule(shape->fillRule == NSVG_FILLRULE_EVENODD ? 1 : 0);
    path->Clear();
    for (const NSVGpath* p = shape->paths; p != nullptr; p = p->next) {
      path->NewSubPath();
      // A path holds one start point and then three points per cubic, two floats each; a segment's
      // end is the next one's start. With npts = 7, i takes 0 and 3, giving two curves, and only
      // the first needs a MoveTo.
      for (int i = 0; i < p->npts - 1; i += 3) {
        const float* pt = p->pts + i * 2;
        if (i == 0)
          path->MoveTo(pt[0], pt[1]);
        path->CurveTo(pt[2], pt[3], pt[4], pt[5], pt[6], pt[7]);
      }
      if (p->closed)
        path->Close();
    }
    if (hasFill) {
      // The pattern lives until the fill is done and goes at the end of the block, before the
      // stroke selects its own.
      std::unique_ptr<IDrawPattern> pattern(SelectSVGPaint(surface, shape->fill, shape->opacity));
      surface.FillPath();
    }
    if (hasStroke) {
      surface.GetSettings()->SetLineWidth(shape->strokeWidth);
      std::unique_ptr<IDrawPattern> pattern(SelectSVGPaint(surface, shape->stroke, shape->opacity));
      // Strokes the path built above without rebuilding it, so FillPath has to leave the path in
      // place.
      surface.StrokePath();
    }
    path->Clear();
  }
}

HBITMAP RasterizeSVGFile(const char* path, double scale, bool* hasAlpha) {
  if (hasAlpha != nullptr)
    *hasAlpha = true;
  if (path == nullptr)
    return nullptr;
  // Skins never mean a picture of no size: a scale of 0 or below (or NaN) is 1.
  if (!(scale > 0) || !std::isfinite(scale))
    scale = 1;
  NSVGimage* image = nsvgParseFromFile(path, "px", 96);
  if (image == nullptr)
    return nullptr;
  HBITMAP result = nullptr;
  const double w = std::round(double(image->width) * scale);
  const double h = std::round(double(image->height) * scale);
  // The range is tested on the double, before the conversion to int, which is undefined for values
  // that do not fit. A side outside 1 to 16384 becomes 0 and no bitmap is made.
  const int width = w >= 1 && w <= 16384 ? RoundHalfAway(double(image->width) * scale) : 0;
  const int height = h >= 1 && h <= 16384 ? RoundHalfAway(double(image->height) * scale) : 0;
  if (width >= 1 && height >= 1) {
    CBitmapAdapter bitmap(CreateDIBSectionBitmap(Core::C2DSize(width, height), 32));
    std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    if (surface != nullptr) {
      // Each axis is scaled by the rounded size, not by scale itself, so the picture exactly fills
      // the bitmap: a width of 100.4 at 1.5 gives 151 pixels and a factor of 151 / 100.4.
      surface->GetTransform()->Scale(width / double(image->width), height / double(image->height));
      DrawSVGImage(image, *surface);
      // The surface goes first, so nothing still draws on the bitmap when its handle leaves the
      // adapter for the caller.
      surface.reset();
      result = bitmap.Detach();
    }
  }
  nsvgDelete(image);
  return result;
}

} // namespace Wicker::Graphics
