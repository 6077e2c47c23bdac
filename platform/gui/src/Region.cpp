/*
 * Wraps a pixman region as a value type for sets of pixels made of rectangles. Each constructor
 * starts from an initialised empty region and the destructor releases it, so every operation may
 * rely on a valid mRegion. The set operations work in place, while combine builds its result aside
 * and moves it in. Rectangles are half-open: the right and bottom edges lie outside.
 */
#include "platform/gui/Region.h"

#include <utility>

namespace platform::gui {

namespace {

// pixman refuses inverted boxes; empty ones are simply left out.
bool toBox(const Rect& r, pixman_box32_t& box) {
  if (r.isEmpty()) {
    return false;
  }
  box = {r.left, r.top, r.right, r.bottom};
  return true;
}

} // namespace

Region::Region() {
  pixman_region32_init(&mRegion);
}

Region::Region(const Rect& rect) : Region() {
  setRect(rect);
}

// Delegating first matters: pixman_region32_copy needs an initialised destination.
Region::Region(const Region& other) : Region() {
  pixman_region32_copy(&mRegion, &other.mRegion);
}

// The source ends up with the fresh empty region and stays usable.
Region::Region(Region&& other) noexcept : Region() {
  std::swap(mRegion, other.mRegion);
}

Region& Region::operator=(const Region& other) {
  if (this != &other) {
    pixman_region32_copy(&mRegion, &other.mRegion);
  }
  return *this;
}

// pixman keeps an empty region's data on a shared static; a region with its
// own data points at its own heap block, so swapping the structs is safe.
Region& Region::operator=(Region&& other) noexcept {
  // The source receives this region's former contents, so it is not necessarily empty afterwards;
  // its destructor frees them.
  std::swap(mRegion, other.mRegion);
  return *this;
}

Region::~Region() {
  pixman_region32_fini(&mRegion);
}

bool Region::isEmpty() const {
  return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&mRegion));
}

Rect Region::bounds() const {
  if (isEmpty()) {
    return {};
  }
  const pixman_box32_t* b = pixman_region32_extents(const_cast<pixman_region32_t*>(&mRegion));
  return {b->x1, b->y1, b->x2, b->y2};
}

// The boxes do not overlap and come in pixman's order, top to bottom, then left to right. An empty
// region gives an empty vector.
std::vector<Rect> Region::rects() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(&mRegion), &n);
  std::vector<Rect> out;
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    out.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  }
  return out;
}

std::size_t Region::rectCount() const {
  return static_cast<std::size_t>(pixman_region32_n_rects(const_cast<pixman_region32_t*>(&mRegion)));
}

// For a region of {0, 0, 10, 10}, (9, 9) is inside and (10, 10) is not.
bool Region::contains(std::int32_t x, std::int32_t y) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&mRegion), x, y, nullptr);
}

bool Region::intersects(const Rect& rect) const {
  pixman_box32_t box;
  if (!toBox(rect, box)) {
    return false;
  }
  // Any overlap counts, partial or full; only PIXMAN_REGION_OUT means none.
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(&mRegion), &box) != PIXMAN_REGION_OUT;
}

void Region::clear() {
  pixman_region32_clear(&mRegion);
}

void Region::setRect(const Rect& rect) {
  pixman_region32_clear(&mRegion);
  unite(rect);
}

void Region::unite(const Rect& rect) {
  // This test also keeps an inverted rectangle out, whose negative width would become a huge
  // unsigned one.
  if (!rect.isEmpty()) {
    pixman_region32_union_rect(&mRegion, &mRegion, rect.left, rect.top, static_cast<unsigned>(rect.width()),
                               static_cast<unsigned>(rect.height()));
  }
}

void Region::unite(const Region& other) {
  pixman_region32_union(&mRegion, &mRegion, &other.mRegion);
}

void Region::intersect(const Rect& rect) {
  // Unlike unite and subtract, where an empty rectangle changes nothing, intersecting with one
  // must leave nothing.
  if (rect.isEmpty()) {
    clear();
    return;
  }
  pixman_region32_intersect_rect(&mRegion, &mRegion, rect.left, rect.top, static_cast<unsigned>(rect.width()),
                                 static_cast<unsigned>(rect.height()));
}

void Region::intersect(const Region& other) {
  pixman_region32_intersect(&mRegion, &mRegion, &other.mRegion);
}

void Region::subtract(const Rect& rect) {
  if (!rect.isEmpty()) {
    // The rectangle becomes a temporary region so that the region overload can do the work.
    subtract(Region(rect));
  }
}

void Region::subtract(const Region& other) {
  pixman_region32_subtract(&mRegion, &mRegion, &other.mRegion);
}

void Region::combine(const Region& a, const Region& b, RegionOp op) {
  // Work on copies so that a or b may be this region.
  Region left(a);
  switch (op) {
  case RegionOp::And:
    left.intersect(b);
    break;
  case RegionOp::Or:
    left.unite(b);
    break;
  case RegionOp::Diff:
    left.subtract(b);
    break;
  case RegionOp::Xor: {
    // pixman has no xor: (a - b) | (b - a).
    Region right(b);
    // Both differences use the untouched a and b. For spans a = 0..10 and b = 5..15, right becomes
    // 10..15 and left 0..5, and their union leaves out the shared 5..10.
    right.subtract(a);
    left.subtract(b);
    left.unite(right);
    break;
  }
  case RegionOp::Copy:
    break;
  }
  *this = std::move(left);
}

void Region::offset(std::int32_t dx, std::int32_t dy) {
  pixman_region32_translate(&mRegion, dx, dy);
}

// Compares the covered area: pixman keeps its boxes in a canonical form, so the order in which
// rectangles were added does not matter.
bool operator==(const Region& a, const Region& b) {
  return pixman_region32_equal(const_cast<pixman_region32_t*>(&a.mRegion), const_cast<pixman_region32_t*>(&b.mRegion));
}

} // namespace platform::gui
