#include "platform/gui/PaintContext.h"

#include <cstring>
#include <utility>

namespace platform::gui {

PaintContext::PaintContext(SharedImage target, std::int32_t originX, std::int32_t originY, Region clip)
    : mTarget(std::move(target)), mOriginX(originX), mOriginY(originY), mClip(std::move(clip)) {
  // Nothing may be drawn outside the buffer, whatever the caller's clip said.
  mClip.intersect(Rect{0, 0, mTarget.width(), mTarget.height()});
}

Region PaintContext::localClip() const {
  Region r(mClip);
  r.offset(-mOriginX, -mOriginY);
  return r;
}

void PaintContext::save() {
  // A paint nests a few saves (a widget over its parent and siblings): room
  // for them at once instead of growing step by step.
  if (mStack.capacity() == 0)
    mStack.reserve(4);
  mStack.push_back({mOriginX, mOriginY, mClip});
}

bool PaintContext::restore() {
  if (mStack.empty()) {
    return false;
  }
  mOriginX = mStack.back().originX;
  mOriginY = mStack.back().originY;
  mClip = std::move(mStack.back().clip);
  mStack.pop_back();
  return true;
}

void PaintContext::clipTo(const Rect& local) {
  mClip.intersect(local.offsetBy(mOriginX, mOriginY));
}

void PaintContext::excludeClip(const Rect& local) {
  mClip.subtract(local.offsetBy(mOriginX, mOriginY));
}

void PaintContext::translate(std::int32_t dx, std::int32_t dy) {
  mOriginX += dx;
  mOriginY += dy;
}

void PaintContext::fillRect(const Rect& local, std::uint32_t argb) {
  const Rect target = local.offsetBy(mOriginX, mOriginY);
  if (target.isEmpty()) {
    return;
  }
  mClip.forEachRect([&](const Rect& c) {
    const Rect r = c.intersect(target);
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
      std::uint32_t* row = mTarget.row(y);
      for (std::int32_t x = r.left; x < r.right; ++x) {
        row[x] = argb;
      }
    }
  });
}

void PaintContext::copyFrom(const SharedImage& src, const Rect& srcRect, std::int32_t x, std::int32_t y) {
  const Rect from = srcRect.intersect(Rect{0, 0, src.width(), src.height()});
  if (from.isEmpty()) {
    return;
  }
  // Where the source's visible part lands in the target.
  const std::int32_t dx = x + mOriginX + (from.left - srcRect.left);
  const std::int32_t dy = y + mOriginY + (from.top - srcRect.top);
  const Rect target = Rect::ofSize(dx, dy, from.width(), from.height());
  mClip.forEachRect([&](const Rect& c) {
    const Rect r = c.intersect(target);
    for (std::int32_t row = r.top; row < r.bottom; ++row) {
      const std::uint32_t* s = src.row(from.top + (row - dy)) + from.left + (r.left - dx);
      std::memcpy(mTarget.row(row) + r.left, s, std::size_t(r.width()) * 4u);
    }
  });
}

} // namespace platform::gui
