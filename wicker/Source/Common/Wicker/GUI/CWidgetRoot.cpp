/*
 * Gives widgets their default behaviour on top of a platform window. Methods look up the live
 * window first; without one, sizes and positions come from cached members and most other requests
 * do nothing. The size and position getters refresh those members from the window, so the last
 * known values outlast it. Positions are relative to the origin from OriginOffset, which is added
 * on the way to the window and subtracted on the way back. Setters with a change event store the
 * new state before they notify, and ignore a value already set.
 */
#include "Wicker/GUI/CWidgetRoot.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWidgetIterator.h"
#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/GUI/CWindowBase.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <vector>

namespace Wicker::GUI {

using platform::gui::Rect;
using platform::gui::Window;

void CWidgetRoot::SetEnabled(bool enabled) {
  if (mEnabled.load() == enabled)
    return;
  // Stored before the window and the listeners hear of it, so both find the new value, and a
  // nested call with the same value returns at once.
  mEnabled.store(enabled);
  if (Window* window = LiveWindow())
    window->enable(enabled);
  mEnableChangedEvent.Notify();
}

Core::C2DSize CWidgetRoot::GetSize() {
  if (Window* window = LiveWindow()) {
    // Children have no frame here: window and client rectangle agree.
    const Rect bounds = window->bounds();
    mSize = Core::C2DSize(bounds.width(), bounds.height());
  }
  return mSize;
}

void CWidgetRoot::SetSize(Core::C2DSize size) {
  // Stored even without a window, where it is the size that GetSize and GetClientSize report.
  mSize = size;
  Window* window = LiveWindow();
  if (window == nullptr)
    return;
  const Rect bounds = window->bounds();
  // An unchanged size does not touch the window; otherwise the top-left corner stays where it is.
  if (bounds.width() != size.GetWidth() || bounds.height() != size.GetHeight())
    window->setBounds(Rect::ofSize(bounds.left, bounds.top, size.GetWidth(), size.GetHeight()));
}

void CWidgetRoot::SetVisible(bool visible) {
  if (mShown.load() == visible)
    return;
  mShown.store(visible);
  if (Window* window = LiveWindow())
    window->show(visible);
  mVisibleChangedEvent.Notify();
}

bool CWidgetRoot::IsVisible() {
  Window* window = LiveWindow();
  // Asks the window and not mShown, so the answer is false without a window even after
  // SetVisible(true).
  return window != nullptr && window->isShown();
}

Core::C2DPoint CWidgetRoot::OriginOffset() {
  // The light origin takes precedence over the placement origin; with neither set the offset is
  // zero.
  if (mLightOrigin != nullptr)
    return mLightOrigin->GetOriginInHost();
  return mPlacementOrigin != nullptr ? mPlacementOrigin->GetPositionInWindow() : Core::C2DPoint();
}

void CWidgetRoot::SetPosition(Core::C2DPoint position) {
  if (GetPosition() == position)
    return;
  Window* window = LiveWindow();
  if (window == nullptr) {
    // Without a window the position is only remembered, with no origin applied.
    mPosition = position;
    return;
  }
  // Only child windows are moved; for a root window the call has no effect.
  if (!IsChildWindow(window))
    return;
  const Core::C2DPoint origin = OriginOffset();
  const Rect bounds = window->bounds();
  // With origin (10, 20), position (5, 5) puts the window at (15, 25), and GetPosition subtracts
  // the origin to return (5, 5) again. The cached position needs no update here because
  // GetPosition rereads the bounds.
  window->setBounds(
      Rect::ofSize(position.GetX() + origin.GetX(), position.GetY() + origin.GetY(), bounds.width(), bounds.height()));
}

void CWidgetRoot::MoveBy(Core::C2DVector delta) {
  Window* window = LiveWindow();
  if (window == nullptr) {
    mPosition = Core::C2DPoint(mPosition.GetX() + delta.GetX(), mPosition.GetY() + delta.GetY());
    return;
  }
  if (delta == Core::C2DVector() || !IsChildWindow(window))
    return;
  const Rect bounds = window->bounds();
  // A relative move needs no origin, since the offset is already contained in the bounds.
  window->setBounds(
      Rect::ofSize(bounds.left + delta.GetX(), bounds.top + delta.GetY(), bounds.width(), bounds.height()));
}

Core::C2DPoint CWidgetRoot::GetPosition() {
  if (Window* window = LiveWindow()) {
    const Core::C2DPoint origin = OriginOffset();
    const Rect bounds = window->bounds();
    mPosition = Core::C2DPoint(bounds.left - origin.GetX(), bounds.top - origin.GetY());
  }
  return mPosition;
}

void CWidgetRoot::BringToFront() {
  if (Window* window = LiveWindow())
    window->raise();
}

namespace {

// The tree only raises; every other order is built from raises that keep the
// relative order of the windows raised.
void RaiseAll(const std::vector<Window*>& windows) {
  // The list must run bottom to top: the window raised last ends up topmost.
  for (Window* window : windows)
    window->raise();
}

// Children are listed bottom to top, so whatever follows the window lies above it. The result is a
// copy, which raises cannot reorder, and exclude leaves out the window that is about to be moved
// itself.
std::vector<Window*> SiblingsAbove(Window& window, const Window* exclude) {
  std::vector<Window*> above;
  if (window.parent() == nullptr)
    return above;
  const auto& siblings = window.parent()->children();
  auto it = std::find(siblings.begin(), siblings.end(), &window);
  if (it == siblings.end())
    return above;
  for (++it; it != siblings.end(); ++it) {
    if (*it != exclude)
      above.push_back(*it);
  }
  return above;
}

Window* SiblingWindow(Window& window, IWidget* sibling) {
  Window* other = sibling != nullptr ? FindWindow(sibling->GetHandle()) : nullptr;
  // Only a different window under the same parent qualifies. Roots have no parent and therefore no
  // siblings here, so placing them relative to each other does nothing.
  return other != nullptr && other != &window && other->parent() == window.parent() && window.parent() != nullptr
             ? other
             : nullptr;
}

} // namespace

void CWidgetRoot::SendToBack() {
  Window* window = LiveWindow();
  if (window == nullptr || window->parent() == nullptr)
    return;
  // Collected first, because raising reorders the list being walked. With A B C D from bottom to
  // top, sending C back raises A, B and D, which leaves C A B D.
  std::vector<Window*> others;
  for (Window* sibling : window->parent()->children()) {
    if (sibling != window)
      others.push_back(sibling);
  }
  RaiseAll(others);
}

void CWidgetRoot::PlaceAbove(IWidget* sibling) {
  Window* window = LiveWindow();
  Window* other = window != nullptr ? SiblingWindow(*window, sibling) : nullptr;
  if (other == nullptr)
    return;
  // Read before the first raise changes the order. Placing A above C in A B C D: raising A gives B
  // C D A, then raising D gives B C A D.
  const std::vector<Window*> above = SiblingsAbove(*other, window);
  window->raise();
  RaiseAll(above);
}

void CWidgetRoot::PlaceBelow(IWidget* sibling) {
  Window* window = LiveWindow();
  Window* other = window != nullptr ? SiblingWindow(*window, sibling) : nullptr;
  if (other == nullptr)
    return;
  // The sibling itself leads the list, so it is raised over the window again. Placing D below B in
  // A B C D raises D, B and C in turn and ends as A D B C.
  std::vector<Window*> rest{other};
  for (Window* above : SiblingsAbove(*other, window))
    rest.push_back(above);
  window->raise();
  RaiseAll(rest);
}

void CWidgetRoot::SetFocus(bool focus) {
  Window* window = LiveWindow();
  if (window == nullptr)
    return;
  if (focus) {
    window->setFocus();
    return;
  }
  // Giving the focus away only matters when we hold it; the tree has no
  // "nobody", so it goes back to the root, as Win32 leaves it with the frame.
  if (HasFocus() && window->parent() != nullptr)
    window->root().setFocus();
}

bool CWidgetRoot::HasFocus() {
  Window* window = LiveWindow();
  // True only for this very window; focus in one of its children does not count.
  return window != nullptr && window->thread().tree().focus() == window;
}

void CWidgetRoot::SetOpacity(float opacity) {
  // Clamped before the comparison, so asking for 1.5 at opacity 1 neither repaints nor notifies.
  const float clamped = std::clamp(opacity, 0.0f, 1.0f);
  if (clamped == mOpacity)
    return;
  mOpacity = clamped;
  InvalidateAll();
  mOpacityChangedEvent.Notify();
}

bool CWidgetRoot::HitTest(Core::C2DPoint point) {
  Window* window = LiveWindow();
  if (window == nullptr)
    return false;
  const std::int64_t answer =
      window->send(platform::gui::msg::kNcHitTest, 0, platform::gui::makeLParam(point.GetX(), point.GetY()));
  return answer != platform::gui::ht::kTransparent;
}

void CWidgetRoot::InvalidateAll() {
  if (LiveWindow() == nullptr)
    return;
  const Core::C2DSize client = GetClientSize();
  InvalidateRect(Core::C2DRectangle(0, 0, client.GetWidth(), client.GetHeight()));
}

void CWidgetRoot::SetCursor(const ICursor* cursor) {
  // The widget keeps its own clone, so the caller's cursor need not stay alive; null removes the
  // cursor.
  mCursor.reset(cursor != nullptr ? cursor->Clone() : nullptr);
}

Core::C2DPoint CWidgetRoot::GetPositionInWindow() {
  Core::C2DPoint position = GetPosition();
  // Undoes the subtraction in GetPosition, which gives the place in the parent window's
  // coordinates.
  position += OriginOffset();
  return position;
}

void CWidgetRoot::DestroyWindow() {
  if (Window* window = LiveWindow())
    window->destroy();
  // Cleared after the destruction, so the widget is still bound while its window goes down, and
  // cleared as well when no live window was found.
  SetWindowObject(nullptr);
}

Core::C2DSize CWidgetRoot::GetClientSize() {
  if (Window* window = LiveWindow()) {
    const Rect client = window->clientRect();
    return Core::C2DSize(client.width(), client.height());
  }
  return mSize;
}

Core::C2DRectangle CWidgetRoot::GetClientAreaRect() {
  // No non-client area in the tree: the client starts at the window's corner.
  return Core::C2DRectangle(Core::C2DPoint(), GetClientSize());
}

void CWidgetRoot::SendNativeMessage(INativeEvent& event) {
  // Without a window the event's result stays as the caller left it.
  if (Window* window = LiveWindow())
    event.SetResult(window->send(event.GetMessageId(), event.GetWParam(), event.GetLParam()));
}

HWND CWidgetRoot::GetOwnerWindowHandle() const {
  Window* window = LiveWindow();
  // Climbs until it meets a window that is not a child, which may be this widget's own.
  while (window != nullptr && IsChildWindow(window) && window->parent() != nullptr)
    window = window->parent();
  return window != nullptr ? window->handle() : kNoWindow;
}

IWindow* CWidgetRoot::GetOwnerWindow() {
  // An editor's root and the host's windows above it are no window of the
  // toolkit; neither is this widget's own window when it is a root.
  return CWindowBase::WindowOf(GetOwnerWindowHandle());
}

IWidget* CWidgetRoot::GetParentWidget() {
  Window* window = LiveWindow();
  // A root window has no parent widget, even where other windows exist.
  if (!IsChildWindow(window) || window->parent() == nullptr)
    return nullptr;
  return CWidgetAdapter::FindOrCreate(window->parent()->handle());
}

void CWidgetRoot::SetParentWidget(IWidget* parent) {
  // SetParent: a child window moves under the parent's window (of this
  // thread, at the same coordinates). A root stays one (the tree makes no
  // child of a root), and a parent without a window changes nothing.
  Window* window = LiveWindow();
  Window* target = parent != nullptr ? FindWindow(parent->GetHandle()) : nullptr;
  if (window != nullptr && target != nullptr && IsChildWindow(window))
    window->setParent(*target);
}

Containers::IIterator<IWidget>* CWidgetRoot::CreateChildIterator(bool includeForeign) {
  // Nothing here keeps the iterator, so the caller has to delete it.
  return new CWidgetIterator(this, includeForeign);
}

Core::C2DPoint CWidgetRoot::GetScreenPosition() {
  Window* window = LiveWindow();
  // Without a window the result is (0, 0), which cannot be told from a window at the screen's
  // origin.
  return window != nullptr ? Win32::GetScreenPosition(window->handle()) : Core::C2DPoint();
}

} // namespace Wicker::GUI
