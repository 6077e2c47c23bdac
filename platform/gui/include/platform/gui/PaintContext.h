// The only "DC" there is: where a window paints, in its own coordinates.
#pragma once

#include "platform/gui/Region.h"
#include "platform/gui/SharedImage.h"

#include <vector>

namespace platform::gui {

/// A target buffer, the origin of the painting window in it, a clip region
/// (in target coordinates) and a save stack of origin and clip. Drawing
/// through it never leaves the clip. UI thread; lives for one paint.
class PaintContext {
public:
  PaintContext(SharedImage target, std::int32_t originX, std::int32_t originY, Region clip);

  const SharedImage& target() const { return mTarget; }
  std::int32_t originX() const { return mOriginX; }
  std::int32_t originY() const { return mOriginY; }
  /// In target coordinates.
  const Region& clip() const { return mClip; }
  /// The clip in the painting window's coordinates.
  Region localClip() const;

  void save();
  /// Back to the last save(); false (nothing changed) when none is left.
  bool restore();
  /// Narrows the clip to a rectangle given in window coordinates.
  void clipTo(const Rect& local);
  void excludeClip(const Rect& local);
  /// Moves the origin (SetViewportOrgEx-like shift of later drawing).
  void translate(std::int32_t dx, std::int32_t dy);

  /// Fills a window-coordinate rectangle with one ARGB value (a copy, no blending).
  void fillRect(const Rect& local, std::uint32_t argb);
  /// Copies src's rectangle srcRect to (x, y) in window coordinates, clipped.
  void copyFrom(const SharedImage& src, const Rect& srcRect, std::int32_t x, std::int32_t y);

private:
  struct Saved {
    std::int32_t originX;
    std::int32_t originY;
    Region clip;
  };

  SharedImage mTarget;
  std::int32_t mOriginX;
  std::int32_t mOriginY;
  Region mClip;
  std::vector<Saved> mStack;
};

} // namespace platform::gui
