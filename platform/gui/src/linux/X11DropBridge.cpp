#include "X11DropBridge.h"

#include <platform/gui/Window.h>

namespace platform::gui {

namespace {

// Other programs' drops are copies: the XDND target offers nothing else.
constexpr std::uint32_t kAllowed = dropop::kCopy;

} // namespace

std::vector<std::string> X11DropBridge::Offer::formats() const {
  return {std::string(files ? dragformat::kDroppedFiles : dragformat::kText)};
}

bool X11DropBridge::Offer::data(std::string_view format, std::vector<std::uint8_t>& bytes) {
  // Before the drop the bytes are still the source's: XDND fetches them on drop only.
  if (payload == nullptr || payload->files != files)
    return false;
  if (files && format == dragformat::kDroppedFiles) {
    bytes = payload->droppedFiles;
    return true;
  }
  if (!files && format == dragformat::kText) {
    bytes.assign(payload->text.begin(), payload->text.end());
    return true;
  }
  return false;
}

Window* X11DropBridge::targetAt(std::uint64_t window, std::int32_t x, std::int32_t y, std::int32_t& cx,
                                std::int32_t& cy) const {
  const std::optional<WindowHandle> root = mTree ? mRootOf(window) : std::nullopt;
  Window* w = root ? mTree->find(*root) : nullptr;
  if (w == nullptr || !w->isAlive())
    return nullptr;
  // Down through the topmost visible child under the point (last child on top).
  for (bool deeper = true; deeper;) {
    deeper = false;
    const auto& children = w->children();
    for (auto c = children.rbegin(); c != children.rend(); ++c)
      if ((*c)->isAlive() && (*c)->isVisible() && (*c)->bounds().contains(x, y)) {
        x -= (*c)->bounds().left;
        y -= (*c)->bounds().top;
        w = *c;
        deeper = true;
        break;
      }
  }
  for (; w != nullptr; w = w->parent()) {
    if (dropTargetOf(*w) != nullptr) {
      cx = x;
      cy = y;
      return w;
    }
    x += w->bounds().left;
    y += w->bounds().top;
  }
  return nullptr;
}

Window* X11DropBridge::current() const {
  // By handle: the window may have gone since it was told enter.
  Window* w = mWindow != 0 && mTree ? mTree->find(mWindow) : nullptr;
  return w != nullptr && w->isAlive() && dropTargetOf(*w) != nullptr ? w : nullptr;
}

bool X11DropBridge::accepts(std::uint64_t window, std::int32_t x, std::int32_t y, bool files) {
  if (!mData || mOffer.files != files) {
    leave();
    mOffer.files = files;
    mOffer.payload = nullptr;
    mData.emplace(mOffer);
  }
  std::int32_t cx = 0, cy = 0;
  Window* under = targetAt(window, x, y, cx, cy);
  const DragState state{cx, cy, 0, kAllowed};
  if (under == nullptr || under->handle() != mWindow || current() == nullptr) {
    if (Window* old = current())
      dropTargetOf(*old)->dragLeave();
    mWindow = under ? under->handle() : 0;
    mOperation = under ? dropTargetOf(*under)->dragEnter(*mData, state) & kAllowed : dropop::kNone;
  } else {
    mOperation = dropTargetOf(*under)->dragOver(*mData, state) & kAllowed;
  }
  return mOperation != dropop::kNone;
}

void X11DropBridge::receive(std::uint64_t window, std::int32_t x, std::int32_t y, const XdndPayload& payload) {
  std::int32_t cx = 0, cy = 0;
  Window* under = targetAt(window, x, y, cx, cy);
  if (under == nullptr || under->handle() != mWindow || mOperation == dropop::kNone) {
    // The window that accepted went (or another lies there now): no one takes it.
    leave();
    return;
  }
  // A fresh view of the data: the one of enter and over never had the bytes.
  Offer dropped;
  dropped.files = payload.files;
  dropped.payload = &payload;
  DragData data(dropped);
  dropTargetOf(*under)->drop(data, {cx, cy, 0, kAllowed});
  mWindow = 0; // dropped: no leave follows
  leave();
}

void X11DropBridge::leave() {
  if (Window* w = current())
    dropTargetOf(*w)->dragLeave();
  mWindow = 0;
  mOperation = dropop::kNone;
  mData.reset();
}

} // namespace platform::gui
