/*
 * Keeps a tree of light widgets inside one native host and paints, searches and invalidates them.
 * Host and input manager count only on the root; other widgets find them by walking mParent, so
 * changes to the tree or host end in SyncRegistrations. Painting runs down from DrawRecursive
 * through DrawContent to the children, while invalidation runs up from InvalidateArea towards the
 * host. Children are listed bottom to top: drawing goes forwards, searches for a point go
 * backwards. Input reaches the nested mouse and keyboard targets, which update the widget's state
 * and forward the event to its own target.
 */
#include "Wicker/GUI/CLightWidget.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Wicker/GUI/IWidget.h"
#include "Wicker/Graphics/DrawUtilities.h"

namespace Wicker::GUI {

namespace {

// Removes from r only what leaves a rectangle: a full-width band at the top
// or bottom, else a full-height band at the left or right.
void Subtract(Core::C2DRectangle& r, const Core::C2DRectangle& s) {
  // Right and bottom edges are exclusive, so rectangles that merely touch do not overlap.
  const int rl = r.GetX(), rt = r.GetY(), rr = r.GetX() + r.GetWidth(), rb = r.GetY() + r.GetHeight();
  const int sl = s.GetX(), st = s.GetY(), sr = s.GetX() + s.GetWidth(), sb = s.GetY() + s.GetHeight();
  if (sl <= rl && sr >= rr) {
    // With r at 0,0 sized 100x50 and s at 0,0 sized 100x20, r becomes 0,20 sized 100x30. If s
    // reaches past the bottom, top stops at rb and the height becomes 0. An s strictly inside r
    // matches no case and leaves r whole, which repaints too much but never too little.
    if (st <= rt && sb > rt) {
      int top = std::min(sb, rb);
      r = Core::C2DRectangle(rl, top, r.GetWidth(), std::max(0, rb - top));
      return;
    }
    if (sb >= rb && st < rb) {
      int bottom = std::max(st, rt);
      r = Core::C2DRectangle(rl, rt, r.GetWidth(), std::max(0, bottom - rt));
      return;
    }
  }
  if (st <= rt && sb >= rb) {
    if (sl <= rl && sr > rl) {
      int left = std::min(sr, rr);
      r = Core::C2DRectangle(left, rt, std::max(0, rr - left), r.GetHeight());
      return;
    }
    if (sr >= rr && sl < rr) {
      int right = std::max(sl, rl);
      r = Core::C2DRectangle(rl, rt, std::max(0, right - rl), r.GetHeight());
    }
  }
}

Core::C2DRectangle Moved(const Core::C2DRectangle& r, int dx, int dy) {
  return {r.GetX() + dx, r.GetY() + dy, r.GetWidth(), r.GetHeight()};
}

} // namespace

CLightWidget::CLightWidget()
    : mInvalidateCommand(this, &CLightWidget::OnGraphicsInvalidated),
      mSizeCommand(this, &CLightWidget::OnGraphicsSizeChanged) {}

CLightWidget::~CLightWidget() {
  // Nothing keeps a pointer to a destroyed widget. The content graphics is
  // gone by now, so the area freed is the last size seen.
  if (ILightInputManager* manager = GetInputManager())
    manager->Forget(this);
  // Withdraws this widget's drag and drop registrations through the remembered manager, so it does
  // not depend on the parent links that are cut next.
  Register(mRegisteredWith, false);
  mRegisteredWith = nullptr;
  if (mParent != nullptr) {
    // Unlinks from the parent before invalidating, so that the parent no longer finds the dying
    // widget among its children when it works out what to repaint.
    CLightWidget* parent = mParent;
    auto it = parent->Find(this);
    if (it != parent->mChildren.end())
      parent->mChildren.erase(it);
    mParent = nullptr;
    parent->InvalidateRect({mPosition, mLastSize});
  }
  RemoveAllChildren();
}

void CLightWidget::ConnectGraphics() {
  if (Graphics::C2DGraphicsBase* g = GetGraphics()) {
    g->GetEventProvider()->AddListener(&mInvalidateCommand);
    g->GetSizeChangedEvent()->AddListener(&mSizeCommand);
    // Records the starting size, so that the first resize knows which old area to invalidate.
    mLastSize = g->GetSize();
  }
}

void CLightWidget::DisconnectGraphics() {
  // Has to run while GetGraphics still returns the object that was connected; otherwise the two
  // listeners stay registered on it.
  if (Graphics::C2DGraphicsBase* g = GetGraphics()) {
    g->GetEventProvider()->RemoveListener(&mInvalidateCommand);
    g->GetSizeChangedEvent()->RemoveListener(&mSizeCommand);
  }
}

IWidget* CLightWidget::GetHostWidget() {
  const CLightWidget* root = this;
  while (root->mParent != nullptr)
    root = root->mParent;
  return root->mHost;
}

ILightInputManager* CLightWidget::GetInputManager() {
  const CLightWidget* root = this;
  while (root->mParent != nullptr)
    root = root->mParent;
  return root->mInputManager;
}

void CLightWidget::AttachToHost(IWidget* host, ILightInputManager* inputManager) {
  // The old manager is reached through the current root, so it must be told before the parent or
  // host changes.
  if (ILightInputManager* manager = GetInputManager())
    manager->Forget(this);
  if (mParent != nullptr) {
    CLightWidget* parent = mParent;
    // The result of RemoveChild is dropped: once attached to a host, the widget is no longer
    // deleted by its former parent, even if that parent owned it.
    mParent = nullptr;
    parent->RemoveChild(this);
  }
  mHost = host;
  mInputManager = inputManager;
  SyncRegistrations();
}

// Lets AddChild refuse a widget that is this one or one of its ancestors. Such a link would close
// a loop, and the walks along mParent would not end.
bool CLightWidget::IsAncestorOrSelf(const CLightWidget* widget) const {
  for (const CLightWidget* walk = this; walk != nullptr; walk = walk->mParent)
    if (walk == widget)
      return true;
  return false;
}

CLightWidget::CChildren::iterator CLightWidget::Find(CLightWidget* child) {
  for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
    if (it->widget == child)
      return it;
  return mChildren.end();
}

bool CLightWidget::AddChild(CLightWidget* child, bool owned, CLightWidget* sibling) {
  if (child == nullptr || IsAncestorOrSelf(child))
    return false;
  auto it = Find(child);
  // For an existing child only the ownership flag changes; its place in the order stays and
  // sibling is ignored.
  if (it != mChildren.end()) {
    it->owned = owned;
    return true;
  }
  if (child->mParent != this)
    child->SetParent(nullptr, false);
  if (ILightInputManager* manager = child->GetInputManager())
    manager->Forget(child);
  auto where = mChildren.end();
  // The child goes directly above sibling: with A, B, C and sibling A the order becomes A, child,
  // B, C. A null or unknown sibling puts it at the end, in front of the others.
  if (sibling != nullptr && sibling != child) {
    auto s = Find(sibling);
    if (s != mChildren.end())
      where = std::next(s);
  }
  mChildren.insert(where, CChild{child, owned});
  child->mParent = this;
  // A child must not keep a host or manager of its own, since the lookups read them from the root.
  // SyncRegistrations then moves its whole subtree to this tree's manager.
  child->mHost = nullptr;
  child->mInputManager = nullptr;
  child->SyncRegistrations();
  child->InvalidateAll();
  return true;
}

void CLightWidget::SetParent(CLightWidget* parent, bool owned, CLightWidget* sibling) {
  if (parent != nullptr) {
    parent->AddChild(this, owned, sibling);
    return;
  }
  // A null parent detaches the widget completely, from a host as well as from a parent. The
  // manager is told first, while it can still be found.
  if (ILightInputManager* manager = GetInputManager())
    manager->Forget(this);
  if (mParent != nullptr)
    mParent->RemoveChild(this);
  mHost = nullptr;
  mInputManager = nullptr;
  SyncRegistrations();
}

// Returns the ownership flag and deletes nothing, so on true the caller becomes responsible for
// the child. False means either an unowned child or no child at all.
bool CLightWidget::RemoveChild(CLightWidget* child) {
  auto it = Find(child);
  if (it == mChildren.end())
    return false;
  bool owned = it->owned;
  mChildren.erase(it);
  Core::C2DRectangle area = child->Bounds();
  if (ILightInputManager* manager = GetInputManager())
    manager->Forget(child);
  child->mParent = nullptr;
  child->SyncRegistrations();
  // Invalidated after the unlinking, so the removed child no longer counts as covering what lies
  // beneath it.
  InvalidateRect(area);
  return owned;
}

void CLightWidget::RemoveAllChildren() {
  // The list is emptied up front, so code that runs during the loop finds no children here instead
  // of changing the list being walked.
  CChildren children;
  children.swap(mChildren);
  ILightInputManager* manager = GetInputManager();
  for (CChild& c : children) {
    InvalidateRect(c.widget->Bounds());
    if (manager != nullptr)
      manager->Forget(c.widget);
    // Survivors keep no link to this widget (it may be destroyed next).
    c.widget->mParent = nullptr;
    // A deleted child withdraws its registrations in its destructor, and its cleared mParent keeps
    // it from searching this widget's list. A surviving child becomes a root without a manager, so
    // its subtree is unregistered here.
    if (c.owned)
      delete c.widget;
    else
      c.widget->SyncRegistrations();
  }
}

void CLightWidget::SyncRegistrations() {
  // Iterative: trees from skins may be very deep.
  std::vector<CLightWidget*> pending{this};
  while (!pending.empty()) {
    CLightWidget* w = pending.back();
    pending.pop_back();
    ILightInputManager* now = w->GetInputManager();
    // Widgets already with the right manager are left alone, so repeated calls do not register
    // twice. The others leave the old manager before they join the new one; either may be null.
    if (now != w->mRegisteredWith) {
      w->Register(w->mRegisteredWith, false);
      w->mRegisteredWith = now;
      w->Register(now, true);
    }
    for (CChild& c : w->mChildren)
      pending.push_back(c.widget);
  }
}

void CLightWidget::Register(ILightInputManager* manager, bool add) {
  if (manager == nullptr)
    return;
  // Drag sources are announced once per widget, however many it has, while drop formats are
  // announced once per target and format. The add and remove methods below follow the same scheme,
  // so that each announcement is withdrawn exactly once.
  if (!mDragSources.empty())
    manager->EnableDragSources(add);
  for (auto& [target, formats] : mDropTargets)
    for (const std::string& format : formats)
      manager->DropFormat(format.c_str(), add);
}

void CLightWidget::AddDragSource(IDragDropSource* source) {
  if (source == nullptr || std::find(mDragSources.begin(), mDragSources.end(), source) != mDragSources.end())
    return;
  mDragSources.push_back(source);
  // Only the step from none to one source is announced, matching the single call in Register.
  if (mDragSources.size() == 1 && mRegisteredWith != nullptr)
    mRegisteredWith->EnableDragSources(true);
}

void CLightWidget::RemoveDragSource(IDragDropSource* source) {
  auto it = std::find(mDragSources.begin(), mDragSources.end(), source);
  if (it == mDragSources.end())
    return;
  mDragSources.erase(it);
  if (mRegisteredWith == nullptr)
    return;
  mRegisteredWith->DragSourceRemoved(source);
  if (mDragSources.empty())
    mRegisteredWith->EnableDragSources(false);
}

void CLightWidget::AddDropTarget(IDragDropTarget* target) {
  if (target == nullptr)
    return;
  for (auto& entry : mDropTargets)
    if (entry.first == target)
      return;
  // Keeps the names as they are now. Register and RemoveDropTarget work from this copy, so what is
  // withdrawn equals what was announced even if the target's supported types change later.
  std::vector<std::string> formats;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(target->BuildSupportedTypesIterator());
  if (names)
    for (names->First(); !names->IsEnd(); names->Next())
      if (const char* name = names->GetValue())
        formats.emplace_back(name);
  mDropTargets.emplace_back(target, std::move(formats));
  if (mRegisteredWith != nullptr)
    for (const std::string& format : mDropTargets.back().second)
      mRegisteredWith->DropFormat(format.c_str(), true);
}

void CLightWidget::RemoveDropTarget(IDragDropTarget* target) {
  for (auto it = mDropTargets.begin(); it != mDropTargets.end(); ++it)
    if (it->first == target) {
      // Moved out because erase destroys the entry, while the names are still needed to withdraw
      // them below.
      std::vector<std::string> formats = std::move(it->second);
      mDropTargets.erase(it);
      if (mRegisteredWith != nullptr)
        mRegisteredWith->DropTargetRemoved(target);
      if (mRegisteredWith != nullptr)
        for (const std::string& format : formats)
          mRegisteredWith->DropFormat(format.c_str(), false);
      return;
    }
}

// The most recently added one wins, and only inside the widget.
IDragDropSource* CLightWidget::FindDragSource(Core::C2DPoint point) {
  if (!HitTest(point))
    return nullptr;
  for (auto it = mDragSources.rbegin(); it != mDragSources.rend(); ++it)
    if ((*it)->HitTest(point))
      return *it;
  return nullptr;
}

IDragDropTarget* CLightWidget::FindDropTarget(Core::C2DPoint point) {
  if (!HitTest(point))
    return nullptr;
  // The point is in this widget's coordinates. Later targets are asked first, and a target that
  // declines leaves the point to earlier ones.
  for (auto it = mDropTargets.rbegin(); it != mDropTargets.rend(); ++it)
    if (it->first->HitTest(point))
      return it->first;
  return nullptr;
}

CLightWidget* CLightWidget::GetChild(std::size_t index) const {
  // Counts index down along the list, so the cost grows with the index; an index past the end
  // gives null.
  for (const CChild& c : mChildren)
    if (index-- == 0)
      return c.widget;
  return nullptr;
}

void CLightWidget::BringToFront() {
  if (mParent == nullptr)
    return;
  // The parent is held in a local because RemoveChild clears mParent. The removal is needed, since
  // AddChild would not move a widget that is already a child; the ownership flag is carried
  // across.
  CLightWidget* parent = mParent;
  bool owned = parent->RemoveChild(this);
  parent->AddChild(this, owned, nullptr);
}

void CLightWidget::SetVisible(bool visible) {
  if (visible == mShown)
    return;
  // InvalidateArea passes nothing upwards for a hidden widget, so hiding must invalidate before
  // the flag changes and showing after it.
  if (mShown)
    InvalidateArea({0, 0, GetSize().GetWidth(), GetSize().GetHeight()}, false);
  mShown = visible;
  if (visible)
    InvalidateArea({0, 0, GetSize().GetWidth(), GetSize().GetHeight()}, false);
  mVisibleChanged.Notify();
  BroadcastTreeVisibility();
}

void CLightWidget::BroadcastTreeVisibility() {
  // Iterative: trees from skins may be very deep.
  std::list<CLightWidget*> pending{this};
  while (!pending.empty()) {
    CLightWidget* w = pending.front();
    pending.pop_front();
    // The whole subtree is told, including widgets whose own flag is off, so a listener should ask
    // IsVisible rather than assume that the answer changed.
    w->mTreeVisibilityChanged.Notify();
    for (CChild& c : w->mChildren)
      pending.push_back(c.widget);
  }
}

// True only if this widget and all its ancestors are shown and the root has a visible host; a tree
// without a host is not visible.
bool CLightWidget::IsVisible() {
  for (CLightWidget* walk = this; walk != nullptr; walk = walk->mParent) {
    if (!walk->mShown)
      return false;
    if (walk->mParent == nullptr)
      return walk->mHost != nullptr && walk->mHost->IsVisible();
  }
  return false;
}

void CLightWidget::SetPosition(Core::C2DPoint position) {
  if (position == mPosition)
    return;
  Core::C2DRectangle whole(0, 0, GetSize().GetWidth(), GetSize().GetHeight());
  // InvalidateArea reads mPosition, so the same local rectangle marks the old place before the
  // assignment and the new place after it.
  if (mShown)
    InvalidateArea(whole, false);
  mPosition = position;
  if (mShown)
    InvalidateArea(whole, false);
  mPositionChanged.Notify();
}

void CLightWidget::MoveBy(Core::C2DVector delta) {
  if (delta == Core::C2DVector(0, 0))
    return;
  Core::C2DPoint p = mPosition;
  p += delta;
  SetPosition(p);
}

Core::C2DSize CLightWidget::GetSize() {
  Graphics::C2DGraphicsBase* g = GetGraphics();
  // The size belongs to the content graphics. Without one the widget has the default size, and
  // SetSize does nothing.
  return g != nullptr ? g->GetSize() : Core::C2DSize();
}

void CLightWidget::SetSize(Core::C2DSize size) {
  if (Graphics::C2DGraphicsBase* g = GetGraphics())
    g->SetSize(size);
}

Core::C2DPoint CLightWidget::GetPositionInWindow() const {
  Core::C2DPoint p;
  // Adds up the positions from this widget to the root, the root's own included.
  for (const CLightWidget* walk = this; walk != nullptr; walk = walk->mParent)
    p += walk->mPosition;
  return p;
}

bool CLightWidget::IsTransparent() {
  Graphics::C2DGraphicsBase* g = GetGraphics();
  if (g != nullptr && g->IsTransparent())
    return true;
  // Opaque requires opaque graphics, full opacity and blend mode 2 together. CutCovered relies on
  // this answer to skip repaints, so a wrong "opaque" would leave stale pixels.
  return !(mOpacity >= 1.0 && mBlendMode == 2);
}

void CLightWidget::SetOpacity(float opacity) {
  // NaN would pass through clamp and differ from any stored value, so it has to be rejected first.
  // Other values are limited: 1.5 becomes 1.0 and -0.2 becomes 0.
  if (std::isnan(opacity))
    return;
  double value = std::clamp(static_cast<double>(opacity), 0.0, 1.0);
  if (value == mOpacity)
    return;
  mOpacity = value;
  InvalidateArea({0, 0, GetSize().GetWidth(), GetSize().GetHeight()}, false);
  mOpacityChanged.Notify();
}

void CLightWidget::SetBlendMode(int mode) {
  if (mode == mBlendMode)
    return;
  mBlendMode = mode;
  InvalidateAll();
}

void CLightWidget::SetEnabled(bool enabled) {
  if (enabled == mEnabled)
    return;
  mEnabled = enabled;
  // The state is updated before the event, so that listeners already see the new one.
  UpdateState();
  mEnableChanged.Notify();
}

bool CLightWidget::HitTest(Core::C2DPoint point) {
  Core::C2DSize size = GetSize();
  // The far edges are exclusive: a width of 10 accepts x from 0 to 9. Inside the bounds the
  // graphics decides, so its shape may have holes.
  if (point.GetX() < 0 || point.GetY() < 0 || point.GetX() >= size.GetWidth() || point.GetY() >= size.GetHeight())
    return false;
  Graphics::C2DGraphicsBase* g = GetGraphics();
  return g != nullptr && g->HitTest(point);
}

void CLightWidget::SetMouseOver(bool over) {
  mMouseOver = over;
  UpdateState();
}

void CLightWidget::SetFocus(bool focus) {
  ILightInputManager* manager = GetInputManager();
  if (manager == nullptr)
    return;
  // Giving up focus acts only if this widget holds it; otherwise it would take the focus from
  // another widget.
  if (focus)
    manager->SetFocusedWidget(this);
  else if (manager->GetFocusedWidget() == this)
    manager->SetFocusedWidget(nullptr);
}

IWindow* CLightWidget::CWidgetBaseView::GetOwnerWindow() {
  IWidget* host = mOwner->GetHostWidget();
  return host != nullptr ? host->GetOwnerWindow() : nullptr;
}

bool CLightWidget::HasFocus() {
  ILightInputManager* manager = GetInputManager();
  return manager != nullptr && manager->GetFocusedWidget() == this;
}

void CLightWidget::UpdateState() {
  // The first match wins: disabled, then mouse over, then focused. A focused widget under the
  // mouse is therefore kMouseOver, and a disabled one stays kDisabled whatever else holds.
  int state = !mEnabled ? kDisabled : mMouseOver ? kMouseOver : HasFocus() ? kFocused : kNormal;
  mState.SetValue(state);
}

void CLightWidget::InvalidateAll() {
  InvalidateRect({0, 0, GetSize().GetWidth(), GetSize().GetHeight()});
}

// Takes a rectangle in this widget's coordinates and asks the parent, or the host at the root, to
// repaint the part that can be seen. With notify false the mInvalidatedRect event is left out.
void CLightWidget::InvalidateArea(Core::C2DRectangle rect, bool notify) {
  if (rect.GetWidth() <= 0 || rect.GetHeight() <= 0)
    return;
  // Marked even while the widget is hidden, so that a cached image is rebuilt when it is next
  // drawn.
  mCacheDirty = true;
  if (mShown) {
    if (mParent == nullptr) {
      if (mHost != nullptr)
        mHost->InvalidateRect(rect);
    } else {
      Core::C2DSize ps = mParent->GetSize();
      Core::C2DRectangle parentBounds(0, 0, ps.GetWidth(), ps.GetHeight());
      // Converts to the parent's coordinates and clips there. A 20x20 area of a child at 90,0 in a
      // 100x100 parent becomes 90,0 sized 10x20.
      Core::C2DRectangle r =
          Core::C2DRectangle::Intersection(Moved(rect, mPosition.GetX(), mPosition.GetY()), parentBounds);
      bool above = false;
      // Only siblings listed after this widget are drawn over it, so cutting starts once the loop
      // has passed it. It ends early when nothing is left to repaint.
      for (CChild& c : mParent->mChildren) {
        if (r.IsEmpty())
          break;
        if (above)
          CutCovered(r, c.widget, parentBounds);
        else if (c.widget == this)
          above = true;
      }
      if (!r.IsEmpty())
        mParent->InvalidateRect(r);
    }
  }
  if (notify)
    mInvalidatedRect.Notify(rect);
}

// Removes from r what s hides. Both r and clip are in the coordinates of s's parent, and hidden
// widgets cover nothing.
void CLightWidget::CutCovered(Core::C2DRectangle& r, CLightWidget* s, Core::C2DRectangle clip) {
  if (!s->mShown)
    return;
  Core::C2DRectangle sr = Core::C2DRectangle::Intersection(s->Bounds(), clip);
  if (sr.IsEmpty())
    return;
  if (!s->IsTransparent()) {
    Subtract(r, sr);
    return;
  }
  if (Core::C2DRectangle::Intersection(r, sr).IsEmpty())
    return;
  // A transparent sibling hides only what its own opaque children cover.
  const int dx = s->mPosition.GetX(), dy = s->mPosition.GetY();
  // The children of s need its local coordinates: with s at 30,10, an r at 40,20 becomes 10,10.
  // The clip moves along, so a child reaching outside s is not counted as covering anything there.
  Core::C2DRectangle local = Moved(r, -dx, -dy);
  Core::C2DRectangle localClip = Moved(sr, -dx, -dy);
  for (CChild& c : s->mChildren) {
    if (local.IsEmpty())
      break;
    s->CutCovered(local, c.widget, localClip);
  }
  r = Moved(local, dx, dy);
}

void CLightWidget::OnGraphicsInvalidated(const Core::C2DRectangle& area) {
  InvalidateRect(area);
}

void CLightWidget::OnGraphicsSizeChanged() {
  // GetSize already returns the new size here, so the old area comes from mLastSize. When a widget
  // shrinks from 100 to 60 wide, this repaints the 40 it has left.
  InvalidateRect({0, 0, mLastSize.GetWidth(), mLastSize.GetHeight()});
  InvalidateAll();
  mLastSize = GetSize();
  mSizeChanged.Notify();
}

CLightWidget* CLightWidget::FindMouseWidgetAt(Core::C2DPoint point) {
  if (!mShown)
    return nullptr;
  // The topmost child is tried first, and a child is entered only where the point lies inside its
  // bounds, so parts hanging out of a parent receive no mouse.
  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
    CLightWidget* child = it->widget;
    if (!child->mShown)
      continue;
    Core::C2DPoint local(point.GetX() - child->mPosition.GetX(), point.GetY() - child->mPosition.GetY());
    Core::C2DSize size = child->GetSize();
    if (local.GetX() < 0 || local.GetY() < 0 || local.GetX() >= size.GetWidth() || local.GetY() >= size.GetHeight())
      continue;
    if (CLightWidget* found = child->FindMouseWidgetAt(local))
      return found;
  }
  // A disabled or insensitive widget does not take the point itself, but its children were still
  // searched, and null lets the caller go on to what lies beneath.
  return mEnabled && mMouseSensitive && HitTest(point) ? this : nullptr;
}

// Walks like FindMouseWidgetAt, but the member function ask decides at each widget, and
// mMouseSensitive plays no part. The pair is either both set or both null.
template <class T>
std::pair<CLightWidget*, T*> CLightWidget::FindAt(Core::C2DPoint point, T* (CLightWidget::*ask)(Core::C2DPoint)) {
  if (!mShown)
    return {nullptr, nullptr};
  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
    CLightWidget* child = it->widget;
    if (!child->mShown)
      continue;
    Core::C2DPoint local(point.GetX() - child->mPosition.GetX(), point.GetY() - child->mPosition.GetY());
    Core::C2DSize size = child->GetSize();
    if (local.GetX() < 0 || local.GetY() < 0 || local.GetX() >= size.GetWidth() || local.GetY() >= size.GetHeight())
      continue;
    // A child without an answer does not block the point: lower siblings are tried next, then this
    // widget itself.
    auto found = child->FindAt(local, ask);
    if (found.first != nullptr)
      return found;
  }
  if (!mEnabled)
    return {nullptr, nullptr};
  T* answer = (this->*ask)(point);
  return {answer != nullptr ? this : nullptr, answer};
}

std::pair<CLightWidget*, IDragDropSource*> CLightWidget::FindDragSourceAt(Core::C2DPoint point) {
  return FindAt(point, &CLightWidget::FindDragSource);
}

std::pair<CLightWidget*, IDragDropTarget*> CLightWidget::FindDropTargetAt(Core::C2DPoint point) {
  return FindAt(point, &CLightWidget::FindDropTarget);
}

void CLightWidget::DrawContent(Graphics::IDrawSurface& surface) {
  if (Graphics::C2DGraphicsBase* g = GetGraphics())
    g->Draw(surface);
  // Children outside the clip (the dirty area of a partial repaint) are
  // skipped before any state is saved, so a small repaint costs little.
  if (mChildren.empty())
    return;
  const Graphics::DrawRect clip = surface.GetClipping()->GetClipExtents();
  for (CChild& c : mChildren) {
    if (!c.widget->mShown)
      continue;
    const Core::C2DRectangle box = c.widget->Bounds();
    // Edges are exclusive, so a child that only touches the clip is skipped: with a clip from 0 to
    // 50, a child starting at 50 is not drawn.
    if (box.GetX() >= clip.x + clip.width || box.GetY() >= clip.y + clip.height ||
        box.GetX() + box.GetWidth() <= clip.x || box.GetY() + box.GetHeight() <= clip.y)
      continue;
    surface.SaveState();
    // The bounds are in this widget's coordinates, so the clip must be set before the translation
    // moves the origin to the child.
    Graphics::ClipToRect(surface, c.widget->Bounds());
    surface.GetTransform()->Translate(c.widget->mPosition.GetX(), c.widget->mPosition.GetY());
    c.widget->DrawRecursive(surface);
    surface.RestoreState();
  }
}

void CLightWidget::SetHelperObjectEnabled(bool enabled) {
  mCached = enabled;
  if (!enabled)
    mCacheBitmap.reset();
  // Forces a rebuild at the next cached drawing, whichever way the switch went.
  mCacheDirty = true;
}

void CLightWidget::DrawCached(Graphics::IDrawSurface& surface, Core::C2DSize size) {
  if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
    return;
  const Graphics::DrawPoint scale = surface.GetDeviceScale();
  const double sx = scale.x > 0 ? scale.x : 1.0, sy = scale.y > 0 ? scale.y : 1.0;
  // Bounded: a skin's huge size must not become a huge allocation.
  constexpr double kMaxSide = 16384;
  // The bitmap is sized in device pixels so it stays sharp on scaled displays: 100x40 at scale 1.5
  // gives 150x60. Fractions are cut off, and a side below one pixel draws nothing.
  const Core::C2DSize pixels(int(std::min(size.GetWidth() * sx, kMaxSide)),
                             int(std::min(size.GetHeight() * sy, kMaxSide)));
  if (pixels.GetWidth() <= 0 || pixels.GetHeight() <= 0)
    return;
  // A changed widget size or device scale shows up as a different pixel size and forces a new
  // bitmap.
  if (mCacheBitmap && mCacheBitmap->GetSize() != pixels)
    mCacheBitmap.reset();
  if (!mCacheBitmap) {
    mCacheBitmap = std::make_unique<Graphics::CDIBBitmap>(pixels, 32);
    mCacheDirty = true;
  }
  if (mCacheDirty) {
    mCacheBitmap->Clear();
    std::unique_ptr<Graphics::IDrawSurface> offscreen(mCacheBitmap->CreateDrawSurface(nullptr));
    if (offscreen) {
      // Lets DrawContent keep using logical units while filling the larger or smaller bitmap.
      offscreen->GetTransform()->Scale(sx, sy);
      DrawContent(*offscreen);
      offscreen->Flush();
    }
    mCacheDirty = false;
    ++mCacheBuilds;
  }
  // The opacity is applied here and not while the bitmap is filled; otherwise it would count
  // twice.
  Graphics::DrawBitmapRect(surface, mCacheBitmap.get(), {0, 0, pixels.GetWidth(), pixels.GetHeight()},
                           {0, 0, size.GetWidth(), size.GetHeight()}, 4 /* bilinear */, mOpacity);
}

void CLightWidget::DrawRecursive(Graphics::IDrawSurface& surface) {
  if (!mShown)
    return;
  Graphics::C2DGraphicsBase* g = GetGraphics();
  Core::C2DSize size = GetSize();
  surface.SaveState();
  Graphics::ClipToRect(surface, {0, 0, size.GetWidth(), size.GetHeight()});
  bool handled = false;
  // Only a widget without children may leave its opacity to the graphics. With children, the
  // graphics is set to 1.0, because the opacity is applied later to the composed whole.
  if (g != nullptr)
    handled = g->SetOpacity(mChildren.empty() ? mOpacity : 1.0) && mChildren.empty();
  surface.GetSettings()->SetCompositingOperator(mBlendMode);
  // The cache replaces only the costly case, a subtree that would need a group. At opacity 0.5
  // with children, a cached widget uses its bitmap and an uncached one a group; at 1.0 with mode 2
  // both draw directly. At 0 a widget with children draws nothing.
  if (mCached && mOpacity > 0.0 && !mChildren.empty() && (mOpacity < 1.0 || mBlendMode != 2)) {
    DrawCached(surface, size);
  } else if ((mOpacity >= 1.0 || handled) && (mBlendMode == 2 || mChildren.empty())) {
    DrawContent(surface);
  } else if (mOpacity > 0.0) {
    // A translucent or blended subtree is composed on its own first, then
    // painted at its opacity.
    surface.GetSettings()->SetCompositingOperator(2);
    surface.PushGroup();
    DrawContent(surface);
    Graphics::IDrawPattern* group = surface.PopGroup();
    // The content was composed inside the group with operator 2; the widget's own mode applies
    // only now, as the finished group meets the background.
    surface.GetSettings()->SetCompositingOperator(mBlendMode);
    // Without a group nothing is painted. Otherwise the pattern belongs to this method, which
    // deletes it after use.
    if (group != nullptr) {
      group->SelectAsSource();
      surface.PaintWithAlpha(mOpacity);
      delete group;
    }
  }
  surface.RestoreState();
}

} // namespace Wicker::GUI

namespace Wicker::GUI {

// Calls the given handler on the widget's own mouse target; without a target the event is dropped.
void CLightWidget::CLightMouseTarget::Forward(void (IMouseTarget::*operation)(IMouseEvent&), IMouseEvent& e) {
  if (IMouseTarget* target = mOwner->GetMouseEventsTarget())
    (target->*operation)(e);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(IMouseEvent& e) {
  // State and focus change before the event is forwarded, so the widget's target already sees
  // them.
  mOwner->SetMouseOver(true);
  mOwner->SetFocus(true);
  Forward(&IMouseTarget::OnLeftButtonDown, e);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(IMouseEvent& e) {
  mOwner->SetMouseOver(true);
  mOwner->SetFocus(true);
  Forward(&IMouseTarget::OnRightButtonDown, e);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(IMouseEvent& e) {
  mOwner->SetMouseOver(true);
  // Entering is announced before the target gets the event, whereas leaving is announced after it.
  mOwner->mMouseOverChanged.Notify();
  Forward(&IMouseTarget::OnMouseEnter, e);
}

void CLightWidget::CLightMouseTarget::OnMouseMove(IMouseEvent& e) {
  // Focus follows the mouse only with mAutoFocus set, and the HasFocus test keeps each further
  // move from requesting it again.
  if (mOwner->mAutoFocus && mOwner->IsEnabled() && !mOwner->HasFocus())
    mOwner->SetFocus(true);
  Forward(&IMouseTarget::OnMouseMove, e);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(IMouseEvent& e) {
  mOwner->SetMouseOver(true);
  Forward(&IMouseTarget::OnMouseHover, e);
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(IMouseEvent& e) {
  mOwner->SetMouseOver(false);
  Forward(&IMouseTarget::OnMouseLeave, e);
  mOwner->mMouseOverChanged.Notify();
}

bool CLightWidget::CLightMouseTarget::OnMouseDrag(IMouseEvent& e) {
  IMouseTarget* target = mOwner->GetMouseEventsTarget();
  // Without a target the drag counts as not handled.
  return target != nullptr && target->OnMouseDrag(e);
}

void CLightWidget::CLightMouseTarget::OnMouseWheel(IMouseWheelEvent& e) {
  if (IMouseTarget* target = mOwner->GetMouseEventsTarget())
    target->OnMouseWheel(e);
}

} // namespace Wicker::GUI

namespace Wicker::GUI {

void CLightWidget::CLightKeyboardTarget::OnKeyDown(IKeyEvent& e) {
  if (IKeyboardTarget* target = mOwner->GetKeyboardEventsTarget())
    target->OnKeyDown(e);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(IKeyEvent& e) {
  if (IKeyboardTarget* target = mOwner->GetKeyboardEventsTarget())
    target->OnKeyUp(e);
}

void CLightWidget::CLightKeyboardTarget::OnHotKey(IHotKeyEvent& e) {
  if (IKeyboardTarget* target = mOwner->GetKeyboardEventsTarget())
    target->OnHotKey(e);
}

bool CLightWidget::CLightKeyboardTarget::AcceptsKey(IKeyEvent& e) {
  IKeyboardTarget* target = mOwner->GetKeyboardEventsTarget();
  return target != nullptr && target->AcceptsKey(e);
}

void CLightWidget::CLightKeyboardTarget::OnSetFocus(IEvent& e) {
  // UpdateState asks the manager which widget has the focus, so the manager must already name this
  // one when it calls here.
  mOwner->UpdateState();
  if (IKeyboardTarget* target = mOwner->GetKeyboardEventsTarget())
    target->OnSetFocus(e);
  mOwner->mFocusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnKillFocus(IEvent& e) {
  // Likewise, the manager must have let go of this widget before the call, or the state could stay
  // kFocused.
  mOwner->UpdateState();
  if (IKeyboardTarget* target = mOwner->GetKeyboardEventsTarget())
    target->OnKillFocus(e);
  mOwner->mFocusChanged.Notify();
}

} // namespace Wicker::GUI
