#pragma once
// The joints between the platform's painting and cairo: contexts over paint
// contexts (origin and clip carried across and back), surfaces over bitmaps
// (32-bit top-down pixels in place, every other layout through a 32-bit
// shadow copied back on flush and when the surface dies), bitmap handles and
// bitmap files, and the font height rule. Painting thread only; every
// creation function gives null on failure.
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Graphics/NativeHandles.h"

#include <cairo.h>

#include <cstdint>
#include <optional>

namespace platform::gui {
class Region;
}

namespace Wicker::Graphics {

class IBitmap;

// --- contexts and surfaces --------------------------------------------------

/// A context over the paint context's target. The paint context's origin
/// becomes (0, 0) and lives on as the context's translation, so cairo and the
/// paint context's own drawing land on the same pixels; the context is
/// clipped to the paint context's clip (an empty clip draws nothing). The
/// surface remembers dc (GetCairoSurfaceDC) and keeps the target pixels alive.
cairo_t* CreateCairoContextForDC(HDC dc);

/// A surface over the bitmap's pixels (the caller owns a reference), or null
/// without pixels. 32-bit top-down pixels are drawn in place; 24-, 16-, 8-
/// and 1-bit (MSB first, never cairo's A1) ones through a 32-bit shadow.
cairo_surface_t* CreateCairoSurfaceForBitmap(IBitmap& bitmap);
/// A surface for a bitmap handle, as above.
cairo_surface_t* CreateCairoSurfaceForHandle(HBITMAP bitmap);
/// Copies a shadow surface back into the bitmap it stands for (nothing for
/// other surfaces). Flushing a draw surface does this.
void FlushCairoShadow(cairo_surface_t* surface);
/// Whether drawing on the surface reaches its bitmap only through a shadow.
bool IsCairoShadow(cairo_surface_t* surface);

/// An IBitmap view of a context's target (owned by the caller), or null.
IBitmap* CreateBitmapForCairoContext(cairo_t* context);
/// For image surfaces a CCairoBitmap, for other types null.
IBitmap* CreateBitmapForCairoSurface(cairo_surface_t* surface);

HDC GetCairoContextDC(cairo_t* context);
HDC GetCairoSurfaceDC(cairo_surface_t* surface);
/// Remembers dc on the surface; nothing is released with it.
void AttachDC(cairo_surface_t* surface, HDC dc);

// --- clip and origin ----------------------------------------------------------

/// Narrows the context's clip to the region (in device coordinates); an
/// empty region clips everything away.
void ClipCairoToRegion(const platform::gui::Region& region, cairo_t* context);
/// The context's clip as a region of device pixels: its rectangles rounded
/// half away from zero, or its extents when cairo has no rectangle list (a
/// rotated clip gives its bounding box). Empty optional for a zero-sized
/// extents fallback.
std::optional<platform::gui::Region> RegionFromCairoClip(cairo_t* context);
/// Narrows the paint context's clip to the context's clip (a paint context
/// can only narrow; the cairo clip started from it). Nothing when there is
/// no rectangle.
void ApplyCairoClipToDC(cairo_t* context, HDC dc);
/// Moves the paint context's origin by the context's rounded translation.
void ApplyCairoOriginToDC(cairo_t* context, HDC dc);

// --- bitmap handles -----------------------------------------------------------

/// Zeroed pixels (1, 8, 16, 24, 32 bits; 16-bit rows bottom up, all others
/// top down), or null for a non-positive or too large size or another depth.
HBITMAP CreateDIBSectionBitmap(const Core::C2DSize& size, int bitsPerPixel);
/// A bitmap file as 32-bit premultiplied pixels; hasAlpha (when given) tells a
/// 32-bit file whose alpha is in use. Null for a null or empty path or a file
/// that does not decode.
HBITMAP LoadBitmapFile(const char* path, bool* hasAlpha);
std::uint8_t* GetBitmapBits(HBITMAP bitmap);
/// (0, 0) for null.
Core::C2DSize GetBitmapSize(HBITMAP bitmap);
/// 0 for null.
int GetBitmapBitsPerPixel(HBITMAP bitmap);
/// True when cairo wrote the PNG.
bool WriteBitmapToPNG(IBitmap& bitmap, const char* path);

// --- fonts ---------------------------------------------------------------------

/// The character height of a font made with a LOGFONT height: -height for
/// height <= 0, else height minus the font's internal leading.
double FontEmHeightFromLogFont(std::int32_t lfHeight, double internalLeading);
/// The same for a resolved font (0 for null). The device context is not
/// consulted: fonts measure the same on every target here.
double GetFontEmHeight(HFONT font, HDC reference);

} // namespace Wicker::Graphics
