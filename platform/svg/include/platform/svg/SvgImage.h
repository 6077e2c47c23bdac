// SVG documents as nanosvg-shaped structures: shapes with fill and stroke
// paints, their outlines as runs of cubic Bézier points in image pixels
// (transforms and the view box applied), and gradients with the inverse of
// their gradient-to-pixel transform. What the toolkit's SVG graphics draw
// from; there is no rasterizer here.
//
// Bad input (unbalanced tags, entity declarations, NaN or huge numbers,
// unknown elements and units, `href` cycles) gives null or leaves the part
// out. Documents above 16 MiB, nesting deeper than 256 elements and more
// than 10^6 path points in all are refused (null). Entities other than the
// five predefined ones and character references are never expanded, and no
// DTD or other file is read.
#pragma once

enum NSVGpaintType {
  NSVG_PAINT_NONE = 0,
  NSVG_PAINT_COLOR = 1,
  NSVG_PAINT_LINEAR_GRADIENT = 2,
  NSVG_PAINT_RADIAL_GRADIENT = 3,
};

enum NSVGspreadType { NSVG_SPREAD_PAD = 0, NSVG_SPREAD_REFLECT = 1, NSVG_SPREAD_REPEAT = 2 };

enum NSVGfillRule { NSVG_FILLRULE_NONZERO = 0, NSVG_FILLRULE_EVENODD = 1 };

enum NSVGflags { NSVG_FLAGS_VISIBLE = 0x01 };

struct NSVGgradientStop {
  unsigned int color; ///< ABGR: red in the low byte, alpha in the high byte
  float offset;       ///< 0..1, never decreasing along the list
};

struct NSVGgradient {
  /// Pixel space to gradient space, a 2x3 affine (x' = t0 x + t2 y + t4,
  /// y' = t1 x + t3 y + t5). Its inverse takes the linear gradient's line
  /// from (0, 0) to (0, 1) and the radial gradient's unit circle around the
  /// origin onto the picture.
  float xform[6];
  char spread; ///< NSVGspreadType
  /// The radial focal point, stored so that the inverse's linear part alone
  /// (without its translation) takes it to the true focal point in pixels.
  float fx, fy;
  int nstops;
  NSVGgradientStop* stops;
};

struct NSVGpaint {
  signed char type;       ///< NSVGpaintType
  unsigned int color;     ///< ABGR, for NSVG_PAINT_COLOR
  NSVGgradient* gradient; ///< for the gradient types, else null
};

struct NSVGpath {
  float* pts; ///< x, y pairs: a start point, then three per cubic segment
  int npts;   ///< points (pairs), 1 + 3k
  char closed;
  float bounds[4]; ///< min x, min y, max x, max y of the curve
  NSVGpath* next;
};

struct NSVGshape {
  char id[64];
  NSVGpaint fill;
  NSVGpaint stroke;
  float opacity;       ///< 0..1
  float strokeWidth;   ///< in pixels, the transform's scale applied
  char fillRule;       ///< NSVGfillRule
  unsigned char flags; ///< NSVG_FLAGS_VISIBLE
  float bounds[4];
  NSVGpath* paths;
  NSVGshape* next;
};

struct NSVGimage {
  /// From the document's width and height, else its view box, else the
  /// bounds of its shapes (which are then moved to start at 0, 0).
  float width;
  float height;
  NSVGshape* shapes;
};

/// Parses SVG text (zero-terminated; read only, although nanosvg's callers
/// pass a copy they own). `units` names the output unit ("px", "pt", "pc",
/// "mm", "cm", "in"; anything else is px), `dpi` the resolution for physical
/// units (96 when not positive or not finite). Null on refusal.
NSVGimage* nsvgParse(char* input, const char* units, float dpi);
/// The same for a file; null for a missing, unreadable or oversized file.
NSVGimage* nsvgParseFromFile(const char* filename, const char* units, float dpi);
/// Frees an image from either parse; null is allowed.
void nsvgDelete(NSVGimage* image);
