#pragma once
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Graphics/NativeHandles.h"
#include "Wicker/Runtime/IDynamicObject.h"

#include <cstdint>

namespace Wicker::Graphics {

class IDrawSurface;
class ISharedImage;

/// A colour as pixel access passes it.
struct RGBColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(RGBColor a, RGBColor b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }
};

/// Per-pixel reader and writer. Coordinates are not checked: the caller keeps
/// them inside the bitmap. Must not outlive the bitmap's pixels.
class IRGBPixelAccess {
public:
  virtual RGBColor GetPixel(const Core::C2DPoint& point) const = 0;
  virtual void SetPixel(const Core::C2DPoint& point, RGBColor colour) = 0;
  virtual ~IRGBPixelAccess() = default;
};

/// The toolkit's pixel buffers. Formats by depth: 32 premultiplied BGRA words
/// top down; 24 BGR bytes, rows padded to 4 bytes, top down; 16 x1R5G5B5
/// words, bottom row first; 8 grey bytes top down; 1 masks, MSB first.
class IBitmap {
public:
  virtual HBITMAP GetHandle() const = 0;
  virtual Core::C2DSize GetSize() const = 0;
  /// 0 when it cannot be read.
  virtual int GetBitsPerPixel() const = 0;
  virtual const std::uint8_t* GetData() const = 0;
  virtual std::uint8_t* GetData() = 0;
  /// A new surface over the pixels, owned by the caller, or null; reference is not consulted.
  virtual IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) const = 0;
  virtual IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) = 0;
  /// Every pixel byte to 0.
  virtual void Clear() = 0;
  /// An image view sharing the native bitmap, owned by the caller; null without one.
  virtual ISharedImage* CreateSharedImage() = 0;
  virtual IRGBPixelAccess* CreatePixelAccess() const = 0;
  virtual IRGBPixelAccess* CreatePixelAccess() = 0;
  virtual ~IBitmap() = default;
};

/// A bitmap whose native handle several objects share.
class ISharedBitmap : public virtual IBitmap {
public:
  /// A new sharer of the same handle record, owned by the caller.
  virtual ISharedBitmap* Share() = 0;
  virtual ISharedBitmap* Share() const = 0;
  virtual int GetShareCount() const = 0;
};

} // namespace Wicker::Graphics
