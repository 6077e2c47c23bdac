/*
 * Runs one drag over our own windows, from the first move to a drop, a cancel or a finish outside.
 * Input becomes screen points, and each point is resolved to the nearest window with a drop
 * target, which gets enter, over, leave or drop calls. The target's answer is cut down to one
 * operation the source allows, kept as the current operation and reported when it changes. While
 * no window of ours is under the pointer, the answer can come from outside instead. Once the
 * session is finished, further input changes nothing.
 */
#include <platform/gui/DragDrop.h>

#include <platform/gui/Keys.h>
#include <platform/gui/Window.h>

#include <algorithm>

namespace platform::gui {

namespace {

// Only its address matters: it identifies the slot that holds a window's drop target.
const int kDropTargetSlot = 0; // the slot key

// One bit of what the target answered, and only one the source allows.
std::uint32_t allowedAnswer(std::uint32_t answer, std::uint32_t allowed) {
  // If a target answers copy and move but the source allows move only, the result is move. When
  // several bits remain, copy goes before move and move before link.
  answer &= allowed;
  for (std::uint32_t bit : {dropop::kCopy, dropop::kMove, dropop::kLink})
    if (answer & bit)
      return bit;
  return dropop::kNone;
}

} // namespace

bool DragData::has(std::string_view format) const {
  const auto names = mProvider.formats();
  return std::find(names.begin(), names.end(), format) != names.end();
}

const std::vector<std::uint8_t>* DragData::get(std::string_view format) {
  if (auto it = mFetched.find(format); it != mFetched.end())
    return &it->second;
  if (mAsked.count(format) != 0 || !has(format))
    return nullptr;
  // Noted before the provider is asked, so a format whose data failed is not requested again
  // during this drag.
  mAsked.emplace(std::string(format), true);
  std::vector<std::uint8_t> bytes;
  if (!mProvider.data(format, bytes))
    return nullptr;
  return &mFetched.emplace(std::string(format), std::move(bytes)).first->second;
}

void setDropTarget(Window& window, DropTarget* target) {
  window.setSlot(&kDropTargetSlot, target);
}

DropTarget* dropTargetOf(const Window& window) {
  return static_cast<DropTarget*>(window.slot(&kDropTargetSlot));
}

DragSession::DragSession(WindowTree& tree, DragDataProvider& provider, std::uint32_t allowed)
    : mTree(tree), mData(provider), mAllowed(allowed) {}

// A session dropped midway still tells the current target that the drag has left.
DragSession::~DragSession() {
  if (!mFinished)
    leaveCurrent();
}

Window* DragSession::windowAt(std::int32_t sx, std::int32_t sy, std::int32_t& cx, std::int32_t& cy) const {
  // Later roots lie above earlier ones.
  const std::vector<Window*> roots = mTree.roots();
  // Only the topmost root under the point is searched. A root without a target hides the ones
  // below it, as it does on screen.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    Window* w = *it;
    if (!w->isAlive() || !w->isVisible() || !w->bounds().contains(sx, sy))
      continue;
    std::int32_t x = sx - w->bounds().left, y = sy - w->bounds().top;
    // Down through the topmost visible child under the point (last child on top).
    for (bool deeper = true; deeper;) {
      deeper = false;
      const auto& children = w->children();
      for (auto c = children.rbegin(); c != children.rend(); ++c)
        if ((*c)->isAlive() && (*c)->isVisible() && (*c)->bounds().contains(x, y)) {
          // Bounds are relative to the parent, so each step down subtracts them. For a root at
          // (100, 50) with a child at (10, 20), the point (130, 90) becomes (30, 40) and then (20,
          // 20).
          x -= (*c)->bounds().left;
          y -= (*c)->bounds().top;
          w = *c;
          deeper = true;
          break;
        }
    }
    // The nearest window with a target, in its own coordinates.
    for (; w != nullptr; w = w->parent()) {
      if (dropTargetOf(*w) != nullptr) {
        cx = x;
        cy = y;
        return w;
      }
      // Going up undoes the subtraction, so the parent receives the point in its own coordinates.
      x += w->bounds().left;
      y += w->bounds().top;
    }
    return nullptr; // the topmost root under the point takes no drops
  }
  return nullptr;
}

void DragSession::leaveCurrent() {
  // The window may have died, or lost its target, since it was entered; then there is nobody to
  // tell.
  if (mWindow != nullptr && mWindow->isAlive())
    if (DropTarget* t = dropTargetOf(*mWindow))
      t->dragLeave();
  mWindow = nullptr;
  // Cleared without calling mFeedback: the caller decides whether the change is reported.
  mOperation = dropop::kNone;
}

void DragSession::answered(std::uint32_t operation, std::uint32_t before) {
  const bool changed = operation != before;
  mOperation = operation;
  if (changed && mFeedback)
    mFeedback(operation);
}

void DragSession::track(std::int32_t sx, std::int32_t sy, std::uint32_t modifiers) {
  mScreenX = sx;
  mScreenY = sy;
  std::int32_t cx = 0, cy = 0;
  Window* under = windowAt(sx, sy, cx, cy);
  if (mWindow != nullptr && !mWindow->isAlive())
    mWindow = nullptr;
  // Read before leaveCurrent clears it. Going from one target that answers copy to another that
  // does so too thus reports no change.
  const std::uint32_t before = mOperation;
  if (under != mWindow) {
    leaveCurrent();
    // Set before dragEnter is called, so the window counts as entered while its target answers.
    mWindow = under;
    answered(mWindow != nullptr
                 ? allowedAnswer(dropTargetOf(*mWindow)->dragEnter(mData, {cx, cy, modifiers, mAllowed}), mAllowed)
                 : dropop::kNone,
             before);
    return;
  }
  // With no window before or now, the operation stays as it is, which keeps an answer from outside
  // alive between moves.
  if (mWindow != nullptr)
    answered(allowedAnswer(dropTargetOf(*mWindow)->dragOver(mData, {cx, cy, modifiers, mAllowed}), mAllowed), before);
}

void DragSession::pointerMoved(std::int32_t sx, std::int32_t sy, std::uint32_t modifiers) {
  if (!mFinished)
    track(sx, sy, modifiers);
}

void DragSession::modifiersChanged(std::uint32_t modifiers) {
  // Repeats the last point, so a target can change its answer when a key changes while the pointer
  // rests.
  if (!mFinished)
    track(mScreenX, mScreenY, modifiers);
}

void DragSession::keyDown(std::uint32_t vk) {
  if (mFinished || vk != vk::kEscape)
    return;
  leaveCurrent();
  mResult = dropop::kNone;
  mFinished = true;
}

void DragSession::released(std::int32_t sx, std::int32_t sy, std::uint32_t modifiers) {
  if (mFinished)
    return;
  // The target answers once more for the release point and keys. A window first reached here gets
  // dragEnter before its drop.
  track(sx, sy, modifiers);
  // Set before drop is called, so input that arrives while the target handles the drop is ignored.
  mFinished = true;
  if (mWindow == nullptr || mOperation == dropop::kNone) {
    // A refused drop: no target receives anything.
    leaveCurrent();
    mResult = dropop::kNone;
    return;
  }
  std::int32_t cx = 0, cy = 0;
  // Called again only for the client coordinates, which track does not keep.
  windowAt(sx, sy, cx, cy);
  mResult = allowedAnswer(dropTargetOf(*mWindow)->drop(mData, {cx, cy, modifiers, mAllowed}), mAllowed);
  // Cleared without dragLeave: for the target, drop itself ends the drag.
  mWindow = nullptr;
}

// True means that the drag has used the event and it should go no further. That covers all keys
// and buttons, even those without effect here.
bool DragSession::handleInput(const InputEvent& e, std::int32_t rootScreenX, std::int32_t rootScreenY) {
  if (mFinished)
    return false;
  const std::int32_t sx = rootScreenX + e.x, sy = rootScreenY + e.y;
  switch (e.kind) {
  case InputKind::PointerMove:
    pointerMoved(sx, sy, e.modifiers);
    return true;
  case InputKind::ButtonUp:
    if (e.button != 1)
      return true; // other buttons are swallowed while dragging
    // The left button has just gone up, so its bit is removed from the state passed on.
    released(sx, sy, e.modifiers & ~mods::kLButton);
    return true;
  case InputKind::ButtonDown:
    return true;
  case InputKind::KeyDown:
    if (e.vk == vk::kEscape) {
      keyDown(e.vk);
    } else if (e.vk == vk::kShift || e.vk == vk::kControl || e.vk == vk::kMenu) {
      // The state is the one before the key: add the key itself.
      const std::uint32_t bit = e.vk == vk::kShift ? mods::kShift : e.vk == vk::kControl ? mods::kControl : mods::kAlt;
      modifiersChanged(e.modifiers | bit);
    }
    return true;
  case InputKind::KeyUp:
    if (e.vk == vk::kShift || e.vk == vk::kControl || e.vk == vk::kMenu) {
      const std::uint32_t bit = e.vk == vk::kShift ? mods::kShift : e.vk == vk::kControl ? mods::kControl : mods::kAlt;
      // The opposite of key down: the state may still hold the released key, so its bit is taken
      // out.
      modifiersChanged(e.modifiers & ~bit);
    }
    return true;
  default:
    return false;
  }
}

void DragSession::answerFromOutside(std::uint32_t operation) {
  // A window of ours under the pointer takes precedence over any answer from outside.
  if (!mFinished && mWindow == nullptr)
    answered(allowedAnswer(operation, mAllowed), mOperation);
}

void DragSession::finishOutside(std::uint32_t operation) {
  if (mFinished)
    return;
  // A target of ours that is still entered is told the drag left before the outside result is
  // stored.
  leaveCurrent();
  mResult = allowedAnswer(operation, mAllowed);
  mFinished = true;
}

CursorKind DragSession::feedbackCursor() const {
  return mOperation == dropop::kNone ? CursorKind::No : CursorKind::Arrow;
}

} // namespace platform::gui
