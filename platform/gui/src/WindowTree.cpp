#include "platform/gui/Keys.h"
#include "platform/gui/UiThread.h"
#include "platform/gui/Window.h"

#include <algorithm>
#include <cstdlib>

namespace platform::gui {

namespace {

bool isInside(const Window& w, const Window& ancestor) {
  for (const Window* p = &w; p; p = p->parent())
    if (p == &ancestor)
      return true;
  return false;
}

Rect rootRect(const Window& w) {
  return Rect::ofSize(w.rootX(), w.rootY(), w.bounds().width(), w.bounds().height());
}

std::uint32_t buttonBit(std::uint32_t button) {
  switch (button) {
  case 1:
    return mods::kLButton;
  case 2:
    return mods::kMButton;
  case 3:
    return mods::kRButton;
  case 4:
    return mods::kXButton1;
  case 5:
    return mods::kXButton2;
  default:
    return 0;
  }
}

// The message of a button event: down, up, double click.
std::uint32_t buttonMessage(std::uint32_t button, int which) {
  static constexpr std::uint32_t kTable[5][3] = {
      {msg::kLButtonDown, msg::kLButtonUp, msg::kLButtonDblClk},
      {msg::kMButtonDown, msg::kMButtonUp, msg::kMButtonDblClk},
      {msg::kRButtonDown, msg::kRButtonUp, msg::kRButtonDblClk},
      {msg::kXButtonDown, msg::kXButtonUp, msg::kXButtonDblClk},
      {msg::kXButtonDown, msg::kXButtonUp, msg::kXButtonDblClk},
  };
  return kTable[button - 1][which];
}

// Event timestamps wrap after 49 days; differences stay right across the wrap.
std::uint32_t elapsed(std::uint32_t from, std::uint32_t to) {
  return to - from;
}

} // namespace

WindowTree::WindowTree(UiThread& thread) : mThread(thread) {
  mHoverTarget = thread.queue().addHandler([this](const platform::os::Message& m) -> std::int64_t {
    if (m.message == platform::os::kTimerMessage) {
      checkTracking(now());
    }
    return 0;
  });
}

WindowTree::~WindowTree() {
  destroyAll();
  mThread.queue().removeHandler(mHoverTarget);
  mGraveyard.clear();
}

std::uint32_t WindowTree::now() const {
  return mThread.backend().now();
}

Window* WindowTree::find(WindowHandle handle) const {
  auto it = mWindows.find(handle);
  return it == mWindows.end() || it->second->mDestroyed ? nullptr : it->second.get();
}

std::vector<Window*> WindowTree::roots() const {
  return mRootOrder;
}

Window* WindowTree::add(std::unique_ptr<Window> window) {
  Window* w = window.get();
  mWindows.emplace(w->mHandle, std::move(window));
  if (w->mParent) {
    w->mParent->mChildren.push_back(w); // new windows go on top of their siblings
  } else {
    mRootOrder.push_back(w);
  }
  return w;
}

void WindowTree::destroyTree(Window& w) {
  const bool wasShown = w.isShown() && !w.isRoot();
  const Region area(rootRect(w));
  Window& root = w.root();
  // Mark the whole subtree first: handlers of Destroy may try to destroy again.
  std::vector<Window*> stack{&w};
  while (!stack.empty()) {
    Window* x = stack.back();
    stack.pop_back();
    x->mDestroying = true;
    if (mCapture == x) {
      releaseCapture();
    }
    if (mFocus == x) {
      mFocus = nullptr;
    }
    for (Window* c : x->mChildren)
      stack.push_back(c);
  }
  sendDestroy(w);
  sendNcDestroy(w);
  if (wasShown && !root.mDestroying) {
    invalidateBelow(root, area);
  }
}

void WindowTree::sendDestroy(Window& w) {
  w.dispatch({msg::kDestroy, 0, 0, now()});
  const std::vector<Window*> children = w.mChildren;
  for (Window* c : children) {
    sendDestroy(*c);
  }
}

void WindowTree::sendNcDestroy(Window& w) {
  const std::vector<Window*> children = w.mChildren;
  for (Window* c : children) {
    sendNcDestroy(*c);
  }
  w.dispatch({msg::kNcDestroy, 0, 0, now()});
  forget(w);
}

void WindowTree::forget(Window& w) {
  // After this nothing of the window's handler runs again (queue guarantee).
  mThread.queue().removeHandler(w.mTarget);
  w.mTimers.clear();
  w.mDestroyed = true;
  ++mForgotten;
  w.mPaint = nullptr;
  if (w.isRoot()) {
    mThread.backend().destroyRoot(w.mHandle);
    std::erase(mRootOrder, &w);
  } else {
    std::erase(w.mParent->mChildren, &w);
  }
  if (mCapture == &w)
    mCapture = nullptr;
  if (mFocus == &w)
    mFocus = nullptr;
  if (mActiveRoot == &w)
    mActiveRoot = nullptr;
  if (mTrack.window == w.mHandle)
    mTrack = {};
  if (mLastClick.window == w.mHandle)
    mLastClick = {};
  if (mPointerWindow == w.mHandle)
    mPointerWindow = 0;
  auto it = mWindows.find(w.mHandle);
  if (it != mWindows.end()) {
    mGraveyard.push_back(std::move(it->second));
    mWindows.erase(it);
  }
}

void WindowTree::collect() {
  if (mActiveDispatches != 0) {
    return; // a handler on the stack may still hold a pointer into the graveyard
  }
  std::erase_if(mGraveyard, [](const std::unique_ptr<Window>& w) { return w->mDispatchDepth == 0; });
}

void WindowTree::destroyAll() {
  while (!mRootOrder.empty()) {
    Window* root = mRootOrder.back();
    if (root->mDestroying) {
      forget(*root); // destroyed under way elsewhere: drop what is left
      continue;
    }
    root->destroy();
  }
}

// ---- Paint ----

Region WindowTree::visibleRegion(const Window& w) const {
  Rect box = rootRect(w);
  for (const Window* a = w.mParent; a; a = a->mParent) {
    box = box.intersect(rootRect(*a));
  }
  Region r(box);
  // Only what reaches the box can cut it: the others are told by a
  // rectangle test, without a region operation.
  // Children of one parent: their root rectangles are their bounds moved by
  // the parent's root origin, found once.
  auto cutChildren = [&](const Window& parent, auto first, auto last) {
    const std::int32_t px = parent.rootX(), py = parent.rootY();
    for (auto c = first; c != last; ++c) {
      if (!(*c)->isVisible())
        continue;
      const Rect o = (*c)->mBounds.offsetBy(px, py);
      if (!o.intersect(box).isEmpty())
        r.subtract(o);
    }
  };
  // WS_CLIPSIBLINGS of the window and of each ancestor: siblings above cut it.
  for (const Window* x = &w; x->mParent; x = x->mParent) {
    if (!(x->mStyle & ws::kClipSiblings))
      continue;
    // Children are kept bottom to top: those after x are above it.
    const std::vector<Window*>& siblings = x->mParent->mChildren;
    auto at = std::find(siblings.begin(), siblings.end(), x);
    cutChildren(*x->mParent, at == siblings.end() ? at : std::next(at), siblings.end());
  }
  if (w.mStyle & ws::kClipChildren)
    cutChildren(w, w.mChildren.begin(), w.mChildren.end());
  return r;
}

void WindowTree::invalidateBelow(Window& w, const Region& rootArea) {
  if (w.mDestroying)
    return;
  // A window the area's box misses takes nothing, nor do its children (they
  // lie inside it): told without a region operation.
  const std::int32_t x = w.rootX(), y = w.rootY();
  const Rect client = w.clientRect();
  if (rootArea.bounds().intersect(client.offsetBy(x, y)).isEmpty())
    return;
  Region local(rootArea);
  local.offset(-x, -y);
  local.intersect(client);
  if (local.isEmpty())
    return;
  w.mUpdate.unite(local);
  w.mErase = true;
  // No handler runs while invalidating: the tree stays as it is.
  for (Window* c : w.mChildren) {
    invalidateBelow(*c, rootArea);
  }
}

void WindowTree::paintWindow(Window& w) {
  Region clip = visibleRegion(w);
  Region update(w.mUpdate);
  const std::int32_t ox = w.rootX(), oy = w.rootY();
  update.offset(ox, oy);
  clip.intersect(update);
  // Validated before the handler runs: what it invalidates while painting repaints next pass.
  w.mUpdate.clear();
  w.mErase = false;
  Window& root = w.root();
  if (clip.isEmpty() || root.mBackBuffer.isEmpty())
    return;
  PaintContext pc(root.mBackBuffer, ox, oy, clip);
  w.mPaint = &pc;
  w.dispatch({msg::kEraseBkgnd, reinterpret_cast<std::uintptr_t>(&pc), 0, now()});
  if (!w.mDestroying)
    w.dispatch({msg::kPaint, 0, 0, now()});
  w.mPaint = nullptr;
  root.mDamage.unite(clip);
}

bool WindowTree::needsPaint() const {
  for (const auto& [h, w] : mWindows) {
    if (!w->mUpdate.isEmpty() && w->isShown())
      return true;
  }
  return false;
}

bool WindowTree::paintAll() {
  bool painted = false;
  ++mPaintPass;
  // The outermost pass reuses its lists; one inside a handler's nested loop
  // (the outer pass still walks its own) makes new ones.
  std::vector<Window*> ownStack;
  std::vector<PaintEntry> ownOrder;
  const bool outermost = mPaintDepth == 0;
  std::vector<Window*>& stack = outermost ? mPaintStack : ownStack;
  std::vector<PaintEntry>& order = outermost ? mPaintOrder : ownOrder;
  stack.clear();
  order.clear();
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(mPaintDepth);
  // Parents before children, bottom to top, listed before any handler runs
  // (handlers may change the tree).
  for (auto it = mRootOrder.rbegin(); it != mRootOrder.rend(); ++it)
    stack.push_back(*it);
  while (!stack.empty()) {
    Window* w = stack.back();
    stack.pop_back();
    if (w->mDestroying || !w->isVisible())
      continue;
    order.push_back({w, w->mHandle});
    for (auto c = w->mChildren.rbegin(); c != w->mChildren.rend(); ++c)
      stack.push_back(*c);
  }
  const std::uint64_t forgotten = mForgotten;
  for (const PaintEntry& entry : order) {
    // While no window went, every listed one is still there.
    Window* w = mForgotten == forgotten ? entry.window : find(entry.handle);
    if (w && !w->mDestroying && w->isShown() && !w->mUpdate.isEmpty()) {
      paintWindow(*w);
      painted = true;
    }
  }
  for (Window* root : mRootOrder) {
    if (!root->mDamage.isEmpty()) {
      if (root->mEdgeOnHost)
        showEdgeOnHost(*root);
      mThread.backend().present(root->mHandle, root->mBackBuffer, root->mDamage);
      root->mDamage.clear();
    }
  }
  return painted;
}

void WindowTree::showEdgeOnHost(Window& root) {
  // Only a paint of the whole last row tells its colours.
  const std::int32_t width = std::min(root.mBounds.width(), root.mBackBuffer.width());
  const std::int32_t height = std::min(root.mBounds.height(), root.mBackBuffer.height());
  if (width < 1 || height < 1 || root.mNativeParent == 0)
    return;
  Region row(Rect{0, height - 1, width, height});
  row.subtract(root.mDamage);
  if (row.isEmpty())
    root.mHostEdge.follow(root.mBackBuffer, 0, height - 1, width, root.mNativeParent);
}

// ---- Input ----

void WindowTree::replayHeld() {
  while (!mHeld.empty() && !mThread.nestedLoopEnding()) {
    const HeldInput held = mHeld.front();
    mHeld.pop_front();
    dispatchInput(held.root, held.event);
  }
}

void WindowTree::dispatchInput(WindowHandle rootHandle, const InputEvent& e) {
  // A handler ended the nested loop: nothing more runs inside it. The rest of
  // the back end's batch waits for the loop below, in order.
  // A held key counts as taken: the back end passes on no key that a window
  // of ours may still take (the replay's verdict reaches it no more).
  if (!mHeld.empty() && !mThread.nestedLoopEnding())
    replayHeld(); // events held earlier go first
  if (mThread.nestedLoopEnding()) {
    mHeld.push_back({rootHandle, e});
    mKeyTaken = true;
    return;
  }
  if (e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp)
    mKeyTaken = false; // until a window takes it
  Window* root = find(rootHandle);
  if (!root || !root->isRoot() || root->mDestroying)
    return;
  if (!fitsCoordinate(e.x) || !fitsCoordinate(e.y) || !fitsCoordinate(e.width) || !fitsCoordinate(e.height))
    return;
  if (e.hasScreen && (!fitsCoordinate(e.screenX) || !fitsCoordinate(e.screenY)))
    return;
  switch (e.kind) {
  case InputKind::PointerMove:
  case InputKind::ButtonDown:
  case InputKind::ButtonUp:
  case InputKind::Wheel:
  case InputKind::HWheel:
  case InputKind::PointerLeave:
    pointerEvent(*root, e);
    break;
  case InputKind::KeyDown:
  case InputKind::KeyUp:
    keyEvent(*root, e);
    break;
  case InputKind::FocusIn:
  case InputKind::FocusOut:
    focusEvent(*root, e.kind == InputKind::FocusIn);
    break;
  case InputKind::Expose:
    if (e.width > 0 && e.height > 0)
      invalidateBelow(*root, Region(Rect::ofSize(e.x, e.y, e.width, e.height)));
    break;
  case InputKind::Configure:
    if (e.width > 0 && e.height > 0) {
      const Rect b = root->bounds();
      root->setBounds(Rect::ofSize(b.left, b.top, e.width, e.height));
    }
    break;
  case InputKind::CloseRequest:
    root->dispatch({msg::kClose, 0, 0, e.time});
    break;
  case InputKind::Destroyed:
    break; // the back end makes no more requests on it; the owner's close destroys our side
  case InputKind::Moved:
    root->movedFromOutside(e.x, e.y);
    break;
  }
}

Window* WindowTree::hitTest(Window& w, std::int32_t x, std::int32_t y, std::uint32_t time) {
  if (!w.isVisible() || !w.isEnabled() || !rootRect(w).contains(x, y))
    return nullptr;
  const std::vector<Window*> children = w.mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Window* hit = hitTest(**it, x, y, time))
      return hit;
  }
  std::int32_t left = 0, top = 0;
  eventOrigin(w.root(), left, top);
  const std::int64_t code = w.dispatch({msg::kNcHitTest, 0, makeLParam(x + left, y + top), time});
  if (code == ht::kTransparent || w.mDestroying)
    return nullptr;
  mHitCode = code;
  return &w;
}

void WindowTree::eventOrigin(const Window& root, std::int32_t& left, std::int32_t& top) const {
  if (mEventOrigin.root != 0 && mEventOrigin.root == root.mHandle) {
    left = mEventOrigin.left;
    top = mEventOrigin.top;
    return;
  }
  left = root.mBounds.left;
  top = root.mBounds.top;
}

bool WindowTree::eventScreenOrigin(const Window& root, std::int32_t& left, std::int32_t& top) const {
  if (mEventOrigin.root == 0 || mEventOrigin.root != root.mHandle || !mEventOrigin.onScreen)
    return false;
  left = mEventOrigin.screenLeft;
  top = mEventOrigin.screenTop;
  return true;
}

std::pair<std::int32_t, std::int32_t> WindowTree::pointerOnScreen() const {
  std::int32_t x = 0, y = 0;
  if (mThread.backend().pointerOnScreen(x, y))
    return {x, y};
  const Window* root = find(mPointerRoot);
  if (root == nullptr)
    return {mPointerX, mPointerY};
  return {root->mBounds.left + mPointerX, root->mBounds.top + mPointerY};
}

bool WindowTree::screenOffset(const Window& root, std::int32_t& dx, std::int32_t& dy) const {
  if (mScreenOffset.root == 0 || mScreenOffset.root != root.mHandle)
    return false;
  dx = mScreenOffset.dx;
  dy = mScreenOffset.dy;
  return true;
}

void WindowTree::pointerEvent(Window& root, const InputEvent& e) {
  // A handler may dispatch a pointer event of its own; the outer event's
  // origin is back once it returns.
  const EventOrigin outer = mEventOrigin;
  const Rect rb = root.bounds();
  // An embedded root's bounds are in its host parent's coordinates, not the
  // screen's: its place comes from the bounds (a drag never moves it).
  const bool screen = e.hasScreen && root.rootKind() != RootKind::Embedded;
  mEventOrigin = {root.mHandle,
                  screen ? e.screenX - e.x : rb.left,
                  screen ? e.screenY - e.y : rb.top,
                  e.hasScreen,
                  e.screenX - e.x,
                  e.screenY - e.y};
  if (e.hasScreen)
    mScreenOffset = {root.mHandle, e.screenX - e.x - mEventOrigin.left, e.screenY - e.y - mEventOrigin.top};
  pointerEventAt(root, e);
  mEventOrigin = outer;
}

void WindowTree::pointerEventAt(Window& root, const InputEvent& e) {
  std::uint32_t modifiers = e.modifiers;
  const std::uint32_t bit = buttonBit(e.button);
  if (e.kind == InputKind::ButtonDown)
    modifiers |= bit;
  if (e.kind == InputKind::ButtonUp)
    modifiers &= ~bit;
  mModifiers = modifiers;
  mPointerRoot = root.mHandle;
  mPointerX = e.x;
  mPointerY = e.y;
  Window* hit = e.kind == InputKind::PointerLeave ? nullptr : hitTest(root, e.x, e.y, e.time);
  mPointerWindow = hit ? hit->mHandle : 0;
  checkTracking(e.time);
  if (e.kind == InputKind::PointerLeave)
    return;
  if (!mCapture && hit && (e.kind == InputKind::PointerMove || e.kind == InputKind::ButtonDown)) {
    // The window under the pointer picks the cursor first (its handler may
    // destroy it: the event then goes nowhere).
    const WindowHandle h = hit->mHandle;
    const std::uint32_t mouse = e.kind == InputKind::PointerMove ? msg::kMouseMove
                                : e.button >= 1 && e.button <= 5 ? buttonMessage(e.button, 0)
                                                                 : 0;
    hit->dispatch({msg::kSetCursor, h,
                   makeLParam(static_cast<std::int32_t>(mHitCode), static_cast<std::int32_t>(mouse)), e.time});
    hit = find(h);
    if (!hit || hit->mDestroying)
      return;
  }
  Window* target = mCapture ? mCapture : hit;
  if (!target || target->mDestroying || !target->takesInput())
    return;
  // Coordinates of the target's client area (a captor in another root: through both roots' origins).
  std::int32_t x = e.x - target->rootX();
  std::int32_t y = e.y - target->rootY();
  Window& targetRoot = target->root();
  if (&targetRoot != &root) {
    x += mEventOrigin.left - targetRoot.bounds().left;
    y += mEventOrigin.top - targetRoot.bounds().top;
  }
  const std::uint64_t keys = mkFlags(modifiers);
  switch (e.kind) {
  case InputKind::PointerMove:
    target->dispatch({msg::kMouseMove, keys, makeLParam(x, y), e.time});
    break;
  case InputKind::ButtonDown:
  case InputKind::ButtonUp: {
    if (e.button < 1 || e.button > 5)
      return;
    const std::uint64_t xButton = e.button >= 4 ? std::uint64_t(e.button - 3) << 16 : 0;
    int which = e.kind == InputKind::ButtonDown ? 0 : 1;
    if (which == 0) {
      const Click& last = mLastClick;
      const bool isDouble = (target->mClass.style & cs::kDblClks) && last.armed && last.window == target->mHandle &&
                            last.button == e.button && elapsed(last.time, e.time) <= kDoubleClickMs &&
                            std::abs(e.x - last.x) <= kDoubleClickSize / 2 &&
                            std::abs(e.y - last.y) <= kDoubleClickSize / 2;
      if (isDouble) {
        which = 2;
        mLastClick = {}; // a third click starts over
      } else {
        mLastClick = {target->mHandle, e.button, e.time, e.x, e.y, true};
      }
    }
    target->dispatch({buttonMessage(e.button, which), keys | xButton, makeLParam(x, y), e.time});
    break;
  }
  case InputKind::Wheel:
  case InputKind::HWheel: {
    // Wheel positions are screen coordinates, as on Windows.
    target->dispatch({e.kind == InputKind::Wheel ? msg::kMouseWheel : msg::kMouseHWheel, makeWheelWParam(keys, e.delta),
                      makeLParam(e.x + mEventOrigin.left, e.y + mEventOrigin.top), e.time});
    break;
  }
  default:
    break;
  }
}

void WindowTree::keyEvent(Window& root, const InputEvent& e) {
  Window* target = mFocus ? mFocus : &root;
  // A disabled window (an editor under its modal box) takes no keys: they
  // are nobody's, and the back end hands them on.
  if (!target->takesInput()) {
    mKeyTaken = false;
    return;
  }
  const bool alt = (e.modifiers & mods::kAlt) != 0 || e.vk == vk::kMenu;
  // A key is taken when any of its messages stays out of defaultProc; a key
  // dispatched from inside a handler keeps its own verdict.
  bool taken = false;
  const auto send = [&](Window& w, const Msg& m) {
    const bool outer = mKeyDefaulted;
    mKeyDefaulted = false;
    w.dispatch(m);
    taken = taken || !mKeyDefaulted;
    mKeyDefaulted = outer;
  };
  // A key sent from inside a handler has its own character; the outer one
  // is back once it returns.
  const char32_t outerCharacter = mKeyCharacter;
  mKeyCharacter = e.kind == InputKind::KeyDown && e.character <= 0x10FFFF ? e.character : 0;
  // lParam: repeat count 1, context bit 29 with Alt, previous state 30, transition 31.
  std::int64_t lParam = 1 | (alt ? (1ll << 29) : 0);
  if (e.kind == InputKind::KeyDown) {
    if (e.repeat)
      lParam |= 1ll << 30;
    const WindowHandle h = target->mHandle;
    send(*target, {alt ? msg::kSysKeyDown : msg::kKeyDown, e.vk, lParam, e.time});
    // The translated character comes after KeyDown, to the window that had it.
    target = find(h);
    if (target && e.character != 0 && e.character <= 0x10FFFF) {
      const std::uint32_t charMsg = alt ? msg::kSysChar : msg::kChar;
      if (e.character >= 0x10000) {
        const std::uint32_t v = static_cast<std::uint32_t>(e.character) - 0x10000;
        send(*target, {charMsg, 0xD800u + (v >> 10), lParam, e.time});
        if ((target = find(h)))
          send(*target, {charMsg, 0xDC00u + (v & 0x3FF), lParam, e.time});
      } else {
        send(*target, {charMsg, static_cast<std::uint64_t>(e.character), lParam, e.time});
      }
    }
  } else {
    lParam |= (1ll << 30) | (1ll << 31);
    send(*target, {alt ? msg::kSysKeyUp : msg::kKeyUp, e.vk, lParam, e.time});
  }
  mKeyCharacter = outerCharacter;
  mKeyTaken = taken;
}

void WindowTree::focusEvent(Window& root, bool in) {
  const std::uint32_t t = now();
  if (in) {
    Window* prev = mActiveRoot;
    if (prev == &root)
      return;
    mActiveRoot = &root;
    if (prev) {
      prev->dispatch({msg::kActivate, wa::kInactive, root.mHandle, t});
    } else {
      root.dispatch({msg::kActivateApp, 1, 0, t});
    }
    if (!root.mDestroying)
      root.dispatch({msg::kActivate, wa::kActive, prev ? prev->mHandle : 0, t});
  } else if (mActiveRoot == &root) {
    mActiveRoot = nullptr;
    root.dispatch({msg::kActivate, wa::kInactive, 0, t});
    if (!root.mDestroying)
      root.dispatch({msg::kActivateApp, 0, 0, t});
    if (mFocus && &mFocus->root() == &root)
      setFocusTo(nullptr);
  }
}

void WindowTree::setCaptureTo(Window* w) {
  if (mCapture == w)
    return;
  Window* old = mCapture;
  mCapture = w;
  if (old && !old->mDestroyed) {
    old->dispatch({msg::kCaptureChanged, 0, w ? std::int64_t(w->mHandle) : 0, now()});
  }
}

void WindowTree::withdrawInput(const Window& window) {
  // The focus stays where it is (a control keeps its caret and text): keys
  // for a window that takes no input are dropped where they arrive.
  if (mCapture && isInside(*mCapture, window))
    releaseCapture();
}

void WindowTree::releaseCapture() {
  setCaptureTo(nullptr);
}

void WindowTree::setFocusTo(Window* w) {
  if (mFocus == w)
    return;
  Window* old = mFocus;
  mFocus = w;
  if (old && !old->mDestroying) {
    old->dispatch({msg::kKillFocus, w ? w->mHandle : 0u, 0, now()});
  }
  if (w && mFocus == w && !w->mDestroying) {
    w->dispatch({msg::kSetFocus, old ? old->mHandle : 0u, 0, now()});
  }
}

void WindowTree::trackMouse(Window& w, std::uint32_t flags, std::uint32_t hoverMs) {
  if (flags & tme::kCancel) {
    if (mTrack.window == w.mHandle) {
      if (flags & tme::kLeave)
        mTrack.leave = false;
      if (flags & tme::kHover)
        mTrack.hover = false;
      if (!mTrack.leave && !mTrack.hover)
        mTrack = {};
    }
    return;
  }
  if (mTrack.window != w.mHandle)
    mTrack = {};
  mTrack.window = w.mHandle;
  if (flags & tme::kHover) {
    mTrack.hover = true;
    mTrack.hoverMs = hoverMs;
    mTrack.hoverStart = now();
    mTrack.anchorX = mPointerX;
    mTrack.anchorY = mPointerY;
    startHoverTimer();
  }
  if (flags & tme::kLeave) {
    mTrack.leave = true;
    if (mPointerWindow != w.mHandle) {
      // Not under the pointer now: the leave comes at once (posted, as on
      // Windows). A handler that tracks on every mouse move would queue one
      // leave (and wake the queue) per move: one waiting leave is enough.
      mTrack.leave = false;
      if (mLeaveQueued != w.mHandle && w.post(msg::kMouseLeave))
        mLeaveQueued = w.mHandle;
    }
  }
  if (!mTrack.leave && !mTrack.hover)
    mTrack = {};
}

void WindowTree::startHoverTimer() {
  if (mHoverTimer == 0) {
    // Polls the back end's clock while a hover is tracked; events check it too.
    mHoverTimer = mThread.queue().startTimer(mHoverTarget, std::chrono::milliseconds(50));
  }
}

void WindowTree::checkTracking(std::uint32_t time) {
  if (mTrack.window != 0) {
    Window* w = find(mTrack.window);
    if (!w || w->mDestroying) {
      mTrack = {};
    } else if (mTrack.leave && mPointerWindow != mTrack.window) {
      mTrack = {}; // a leave ends hover tracking too
      w->dispatch({msg::kMouseLeave, 0, 0, time});
    } else if (mTrack.hover) {
      if (std::abs(mPointerX - mTrack.anchorX) > kHoverSize / 2 ||
          std::abs(mPointerY - mTrack.anchorY) > kHoverSize / 2) {
        mTrack.anchorX = mPointerX;
        mTrack.anchorY = mPointerY;
        mTrack.hoverStart = time;
      } else if (elapsed(mTrack.hoverStart, time) >= mTrack.hoverMs && elapsed(mTrack.hoverStart, time) < 0x80000000u) {
        mTrack.hover = false;
        const bool keep = mTrack.leave;
        if (!keep)
          mTrack = {};
        w->dispatch(
            {msg::kMouseHover, mkFlags(mModifiers), makeLParam(mPointerX - w->rootX(), mPointerY - w->rootY()), time});
      }
    }
  }
  if (mHoverTimer != 0 && !mTrack.hover) {
    mThread.queue().stopTimer(mHoverTimer);
    mHoverTimer = 0;
  }
}

} // namespace platform::gui
