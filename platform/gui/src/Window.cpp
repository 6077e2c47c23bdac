#include "platform/gui/UiThread.h"
#include "platform/gui/Window.h"

#include <algorithm>

#include <atomic>

namespace platform::gui {

namespace {

// Handles are never reused within the process, so a stale one finds nothing.
std::atomic<WindowHandle> gNextHandle{1};

Rect normalized(const Rect& r) {
  Rect out = r;
  if (out.right < out.left)
    out.right = out.left;
  if (out.bottom < out.top)
    out.bottom = out.top;
  return out;
}

} // namespace

Window::Window(UiThread& thread, WindowHandle handle, WindowClass cls, const CreateParams& params)
    : mThread(thread), mHandle(handle), mClass(std::move(cls)), mStyle(params.style & ~ws::kVisible),
      mExStyle(params.exStyle), mBounds(normalized(params.bounds)), mParent(params.parent), mRootKind(params.rootKind),
      mNativeParent(params.nativeParent), mProc(params.proc) {}

Window* Window::create(UiThread& thread, const CreateParams& params) {
  if (!thread.isCurrent() || thread.isDead()) {
    return nullptr;
  }
  std::optional<WindowClass> cls = ClassRegistry::find(params.className);
  if (!cls || (params.parent && (params.parent->mDestroying || &params.parent->mThread != &thread))) {
    return nullptr;
  }
  WindowTree& tree = thread.tree();
  const WindowHandle handle = gNextHandle.fetch_add(1, std::memory_order_relaxed);
  Window* w = tree.add(std::unique_ptr<Window>(new Window(thread, handle, std::move(*cls), params)));
  w->mTarget = thread.queue().addHandler([&tree, handle](const platform::os::Message& m) -> std::int64_t {
    Window* target = tree.find(handle);
    if (!target) {
      return 0;
    }
    Msg msg{m.message, m.wParam, m.lParam, tree.now()};
    if (m.message == msg::kMouseLeave && tree.mLeaveQueued == handle)
      tree.mLeaveQueued = 0; // a new tracking may queue the next one
    if (m.message == platform::os::kTimerMessage) {
      // The queue numbers its timers; the window's handler sees the caller's id.
      bool found = false;
      for (const auto& [id, queueId] : target->mTimers) {
        if (queueId == m.wParam) {
          msg.wParam = id;
          found = true;
          break;
        }
      }
      if (!found) {
        return 0;
      }
    }
    return target->dispatch(msg);
  });
  if (w->isRoot()) {
    const RootSpec spec{params.rootKind, params.nativeParent, w->mBounds, params.takesFocus};
    if (!thread.backend().createRoot(handle, spec)) {
      w->mDestroying = true;
      tree.forget(*w);
      return nullptr;
    }
    w->mBackBuffer = thread.backend().makeBackBuffer(handle, w->mBounds.width(), w->mBounds.height());
  }
  if (w->dispatch({msg::kNcCreate, 0, params.createParam, tree.now()}) == 0) {
    // A refused NcCreate: only NcDestroy follows.
    w->mDestroying = true;
    tree.sendNcDestroy(*w);
    return nullptr;
  }
  if (w->dispatch({msg::kCreate, 0, params.createParam, tree.now()}) == -1) {
    w->destroy();
    return nullptr;
  }
  if (w->mDestroying) {
    return nullptr; // the handler destroyed its own window during creation
  }
  w->dispatch({msg::kSize, kSizeRestored, makeLParam(w->mBounds.width(), w->mBounds.height()), tree.now()});
  w->dispatch({msg::kMove, 0, makeLParam(w->mBounds.left, w->mBounds.top), tree.now()});
  if ((params.style & ws::kVisible) && !w->mDestroying) {
    w->show(true);
  }
  return w->mDestroying ? nullptr : w;
}

Window& Window::root() {
  Window* w = this;
  while (w->mParent) {
    w = w->mParent;
  }
  return *w;
}

std::int32_t Window::rootX() const {
  std::int32_t x = 0;
  for (const Window* w = this; w->mParent; w = w->mParent) {
    x += w->mBounds.left;
  }
  return x;
}

std::int32_t Window::rootY() const {
  std::int32_t y = 0;
  for (const Window* w = this; w->mParent; w = w->mParent) {
    y += w->mBounds.top;
  }
  return y;
}

bool Window::isShown() const {
  for (const Window* w = this; w; w = w->mParent) {
    if (!w->isVisible()) {
      return false;
    }
  }
  return true;
}

void Window::setBounds(const Rect& requested) {
  if (mDestroying) {
    return;
  }
  const Rect next = normalized(requested);
  const Rect old = mBounds;
  if (next == old) {
    return;
  }
  WindowTree& tree = mThread.tree();
  const bool moved = next.left != old.left || next.top != old.top;
  const bool resized = next.width() != old.width() || next.height() != old.height();
  if (isShown() && !isRoot()) {
    // What it covered shows through now.
    tree.invalidateBelow(root(), Region(Rect::ofSize(rootX(), rootY(), old.width(), old.height())));
  }
  mBounds = next;
  if (isRoot()) {
    mThread.backend().setRootBounds(mHandle, mBounds);
    if (resized) {
      mBackBuffer = mThread.backend().makeBackBuffer(mHandle, mBounds.width(), mBounds.height());
    }
  }
  if (moved) {
    dispatch({msg::kMove, 0, makeLParam(next.left, next.top), tree.now()});
  }
  if (resized && !mDestroying) {
    dispatch({msg::kSize, kSizeRestored, makeLParam(next.width(), next.height()), tree.now()});
  }
  if (!mDestroying && isShown() && (resized || !isRoot())) {
    tree.invalidateBelow(root(), Region(Rect::ofSize(rootX(), rootY(), mBounds.width(), mBounds.height())));
  }
}

void Window::movedFromOutside(std::int32_t x, std::int32_t y) {
  if (!isRoot() || mDestroying || (x == mBounds.left && y == mBounds.top))
    return;
  mBounds = Rect::ofSize(x, y, mBounds.width(), mBounds.height());
  dispatch({msg::kMove, 0, makeLParam(x, y), mThread.tree().now()});
}

bool Window::reparent(std::uint64_t nativeParent, std::int32_t x, std::int32_t y) {
  if (!isRoot() || mDestroying || mRootKind != RootKind::HiddenTopLevel) {
    return false;
  }
  if (!mThread.backend().reparentRoot(mHandle, nativeParent, x, y)) {
    return false;
  }
  mRootKind = RootKind::Embedded;
  mNativeParent = nativeParent;
  const Rect old = mBounds;
  mBounds = Rect::ofSize(x, y, old.width(), old.height());
  if (mBounds.left != old.left || mBounds.top != old.top) {
    dispatch({msg::kMove, 0, makeLParam(x, y), mThread.tree().now()});
  }
  if (!mDestroying && isShown()) {
    invalidate(); // nothing of it is on the new parent yet
  }
  return true;
}

bool Window::setOpacity(std::uint8_t alpha) {
  if (mDestroying || !isRoot())
    return false;
  mThread.backend().setRootOpacity(mHandle, alpha);
  return true;
}

bool Window::setTitle(const std::string& title) {
  if (mDestroying)
    return false;
  mTitle = title;
  if (isRoot())
    mThread.backend().setRootTitle(mHandle, mTitle);
  return true;
}

bool Window::setFrame(const RootFrame& frame) {
  if (mDestroying || !isRoot())
    return false;
  mThread.backend().setRootFrame(mHandle, frame);
  return true;
}

bool Window::setEdgeOnHost(bool on) {
  if (mDestroying || !isRoot() || mRootKind != RootKind::Embedded)
    return false;
  mEdgeOnHost = on;
  return true;
}

void Window::show(bool visible) {
  if (mDestroying || visible == isVisible()) {
    return;
  }
  WindowTree& tree = mThread.tree();
  const Region area(Rect::ofSize(rootX(), rootY(), mBounds.width(), mBounds.height()));
  dispatch({msg::kShowWindow, visible ? 1u : 0u, 0, tree.now()});
  if (mDestroying) {
    return;
  }
  mStyle = visible ? (mStyle | ws::kVisible) : (mStyle & ~ws::kVisible);
  if (isRoot()) {
    mThread.backend().showRoot(mHandle, visible);
  }
  tree.invalidateBelow(root(), area);
}

void Window::enable(bool enabled) {
  if (mDestroying || enabled == isEnabled()) {
    return;
  }
  mStyle = enabled ? (mStyle & ~ws::kDisabled) : (mStyle | ws::kDisabled);
  // As on every desktop, a disabled window gives up the capture: a press
  // held when a modal box came up would otherwise go on reaching it.
  if (!enabled)
    mThread.tree().withdrawInput(*this);
  dispatch({msg::kEnable, enabled ? 1u : 0u, 0, mThread.tree().now()});
}

void Window::raise() {
  if (!mParent || mDestroying) {
    return;
  }
  auto& siblings = mParent->mChildren;
  std::erase(siblings, this);
  siblings.push_back(this);
  if (isShown()) {
    invalidate();
  }
}

bool Window::setParent(Window& parent) {
  if (!mParent || mDestroying || parent.mDestroying || &parent.mThread != &mThread)
    return false;
  for (const Window* w = &parent; w; w = w->mParent)
    if (w == this)
      return false; // a window cannot move inside itself
  if (&parent == mParent)
    return true;
  WindowTree& tree = mThread.tree();
  const bool shown = isShown();
  if (shown)
    tree.invalidateBelow(root(), Region(Rect::ofSize(rootX(), rootY(), mBounds.width(), mBounds.height())));
  std::erase(mParent->mChildren, this);
  mParent = &parent;
  parent.mChildren.push_back(this);
  if (isShown())
    tree.invalidateBelow(root(), Region(Rect::ofSize(rootX(), rootY(), mBounds.width(), mBounds.height())));
  return true;
}

void Window::destroy() {
  if (!mDestroying) {
    mThread.tree().destroyTree(*this);
  }
}

void Window::invalidate(const Rect* rect) {
  invalidate(Region(rect ? rect->intersect(clientRect()) : clientRect()));
}

void Window::invalidate(const Region& region) {
  if (mDestroying) {
    return;
  }
  Region r(region);
  r.intersect(clientRect());
  if (r.isEmpty()) {
    return;
  }
  mUpdate.unite(r);
  mErase = true;
  if (!(mStyle & ws::kClipChildren) && !mChildren.empty()) {
    // Without WS_CLIPCHILDREN this window paints over everything inside it:
    // all its descendants there repaint after it.
    r.offset(rootX(), rootY());
    // No handler runs while invalidating: the tree stays as it is.
    for (Window* child : mChildren) {
      mThread.tree().invalidateBelow(*child, r);
    }
  }
}

void Window::validate() {
  mUpdate.clear();
}

void Window::update() {
  if (!mUpdate.isEmpty() && isShown()) {
    mThread.tree().paintWindow(*this);
  }
}

std::int64_t Window::send(std::uint32_t id, std::uint64_t wParam, std::int64_t lParam) {
  return dispatch({id, wParam, lParam, mThread.tree().now()});
}

bool Window::post(std::uint32_t id, std::uint64_t wParam, std::int64_t lParam) {
  return !mDestroying && mTarget.post(id, wParam, lParam);
}

std::int64_t Window::dispatch(const Msg& msg) {
  WindowTree& tree = mThread.tree();
  ++mDispatchDepth;
  ++tree.mActiveDispatches;
  const std::int64_t result = mProc ? mProc(*this, msg) : defaultProc(msg);
  --tree.mActiveDispatches;
  --mDispatchDepth;
  return result;
}

std::int64_t Window::defaultProc(const Msg& msg) {
  switch (msg.id) {
  case msg::kNcCreate:
    return 1;
  case msg::kNcHitTest:
    return ht::kClient;
  case msg::kEraseBkgnd:
    if (mClass.background && mPaint) {
      mPaint->fillRect(clientRect(), *mClass.background);
      return 1;
    }
    return 0;
  case msg::kClose:
    destroy();
    return 0;
  case msg::kActivate:
    // As DefWindowProc: an activated root takes the focus unless one of its
    // windows has it, or a popup does (a menu, a value box): its grab takes
    // the keys while it is open, and an activation arriving late (the focus
    // the click that opened it asked for) leaves them there.
    if ((msg.wParam & 0xFFFF) != wa::kInactive) {
      Window* focus = mThread.tree().focus();
      const bool popupHasIt = focus && focus->root().rootKind() == RootKind::Popup && &focus->root() != this;
      if ((!focus || &focus->root() != this) && !popupHasIt) {
        setFocus();
      }
    }
    return 0;
  case msg::kKeyDown:
  case msg::kKeyUp:
  case msg::kSysKeyDown:
  case msg::kSysKeyUp:
  case msg::kChar:
  case msg::kSysChar:
    // A key left to the default is one this window does not want; the back
    // end may pass it on to the host.
    mThread.tree().mKeyDefaulted = true;
    return 0;
  case msg::kMouseWheel:
  case msg::kMouseHWheel:
    // Unhandled wheels go up to the parent.
    return mParent ? mParent->dispatch(msg) : 0;
  case msg::kPrint:
    print(reinterpret_cast<PaintContext*>(static_cast<std::uintptr_t>(msg.wParam)),
          static_cast<std::uint32_t>(msg.lParam));
    return 0;
  case msg::kSetCursor:
    // The parent may choose the cursor of a child that does not.
    return mParent ? mParent->dispatch(msg) : 0;
  default:
    return 0;
  }
}

void Window::print(PaintContext* context, std::uint32_t flags) {
  if (context == nullptr || mDestroying || ((flags & prf::kCheckVisible) != 0 && !isVisible()))
    return;
  // The paint context of the print stands in for the paint's own while the
  // erase and client messages run, so default erasing fills it.
  PaintContext* const outer = mPaint;
  mPaint = context;
  const std::uint64_t dc = reinterpret_cast<std::uintptr_t>(context);
  if ((flags & prf::kEraseBkgnd) != 0)
    dispatch({msg::kEraseBkgnd, dc, 0, mThread.tree().now()});
  if ((flags & prf::kClient) != 0 && !mDestroying)
    dispatch({msg::kPrintClient, dc, static_cast<std::int64_t>(flags), mThread.tree().now()});
  mPaint = outer;
  if ((flags & prf::kChildren) == 0)
    return;
  const std::vector<Window*> children = mChildren;
  for (Window* child : children) {
    if (!child->isAlive() || !child->isVisible())
      continue;
    context->save();
    context->translate(child->mBounds.left, child->mBounds.top);
    context->clipTo(child->clientRect());
    if (!context->clip().isEmpty())
      child->send(msg::kPrint, dc, static_cast<std::int64_t>(flags));
    context->restore();
  }
}

bool Window::setTimer(std::uint64_t id, std::chrono::milliseconds interval) {
  if (mDestroying) {
    return false;
  }
  killTimer(id);
  if (interval < std::chrono::milliseconds(1)) {
    interval = std::chrono::milliseconds(1);
  }
  const std::uint32_t queueId = mThread.queue().startTimer(mTarget, interval);
  if (queueId == 0) {
    return false;
  }
  mTimers[id] = queueId;
  return true;
}

bool Window::killTimer(std::uint64_t id) {
  auto it = mTimers.find(id);
  if (it == mTimers.end()) {
    return false;
  }
  mThread.queue().stopTimer(it->second);
  mTimers.erase(it);
  return true;
}

bool Window::takesInput() const {
  for (const Window* w = this; w; w = w->mParent)
    if (!w->isEnabled())
      return false;
  return true;
}

void Window::setCapture() {
  // A disabled window (an editor under its modal box) takes neither.
  if (!mDestroying && takesInput()) {
    mThread.tree().setCaptureTo(this);
  }
}

void Window::setFocus() {
  if (!mDestroying && takesInput()) {
    mThread.tree().setFocusTo(this);
  }
}

bool Window::warpPointer(std::int32_t x, std::int32_t y) {
  if (mDestroying) {
    return false;
  }
  Window& r = root();
  return mThread.backend().warpPointer(r.mHandle, x + rootX(), y + rootY());
}

std::pair<std::int32_t, std::int32_t> Window::toScreen(std::int32_t x, std::int32_t y) {
  Window& r = root();
  std::int32_t left = r.mBounds.left, top = r.mBounds.top;
  // An embedded root's bounds are its host's coordinates; a top-level's are
  // the screen's as asked, which a window manager may have changed.
  // Inside a pointer event the server's answer came with it.
  if (!mDestroyed && !mThread.tree().eventScreenOrigin(r, left, top))
    mThread.backend().rootScreenOrigin(r.mHandle, left, top);
  return {left + rootX() + x, top + rootY() + y};
}

void Window::trackMouse(std::uint32_t flags, std::uint32_t hoverMs) {
  if (!mDestroying) {
    mThread.tree().trackMouse(*this, flags, hoverMs == 0 ? kHoverDefaultMs : hoverMs);
  }
}

void Window::setSlot(const void* key, void* value) {
  auto it = std::find_if(mSlots.begin(), mSlots.end(), [&](const auto& slot) { return slot.first == key; });
  if (value) {
    if (it != mSlots.end())
      it->second = value;
    else
      mSlots.emplace_back(key, value);
  } else if (it != mSlots.end()) {
    mSlots.erase(it);
  }
}

void* Window::slot(const void* key) const {
  for (const auto& [k, value] : mSlots)
    if (k == key)
      return value;
  return nullptr;
}

} // namespace platform::gui
