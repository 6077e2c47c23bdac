// Rectangles and regions: the geometry of the window tree, its update and
// visible regions and the clip of a PaintContext.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

namespace platform::gui {

/// A rectangle as Win32 gives one: right and bottom exclusive.
struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  static constexpr Rect ofSize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return {x, y, x + width, y + height};
  }
  constexpr std::int32_t width() const { return right - left; }
  constexpr std::int32_t height() const { return bottom - top; }
  /// Empty also when inverted (negative width or height).
  constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  constexpr bool contains(std::int32_t x, std::int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr Rect offsetBy(std::int32_t dx, std::int32_t dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr Rect intersect(const Rect& o) const {
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
           bottom < o.bottom ? bottom : o.bottom};
    return r.isEmpty() ? Rect{} : r;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

/// How combine() joins two regions (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY).
enum class RegionOp { And, Or, Xor, Diff, Copy };

/// A set of pixels as y-x banded rectangles (pixman_region32). Empty and
/// inverted rectangles add nothing. Value type; not shared between threads.
class Region {
public:
  Region();
  explicit Region(const Rect& rect);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region();

  bool isEmpty() const;
  /// The smallest rectangle holding the region; empty when the region is.
  Rect bounds() const;
  /// The rectangles, top to bottom, left to right within a band.
  std::vector<Rect> rects() const;
  /// Calls visit(rect) for each rectangle in rects()' order, without a list.
  template <class TVisit> void forEachRect(TVisit visit) const {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&mRegion), &n);
    for (int i = 0; i < n; ++i)
      visit(Rect{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  }
  std::size_t rectCount() const;
  bool contains(std::int32_t x, std::int32_t y) const;
  /// True when the region and the rectangle share a pixel.
  bool intersects(const Rect& rect) const;

  void clear();
  void setRect(const Rect& rect);
  void unite(const Rect& rect);
  void unite(const Region& other);
  void intersect(const Rect& rect);
  void intersect(const Region& other);
  void subtract(const Rect& rect);
  void subtract(const Region& other);
  /// this = a op b (Copy: this = a). a or b may be this.
  void combine(const Region& a, const Region& b, RegionOp op);
  void offset(std::int32_t dx, std::int32_t dy);

  friend bool operator==(const Region& a, const Region& b);

  const pixman_region32_t* native() const { return &mRegion; }

private:
  pixman_region32_t mRegion;
};

} // namespace platform::gui
