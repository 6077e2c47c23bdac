#pragma once

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValue.h"
#include "Wicker/GUI/ICursor.h"
#include "Wicker/GUI/IDragDrop.h"
#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/GUI/IWidgetBase.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CBitmap.h"

namespace Wicker::GUI {

class CLightWidget;

/// What a tree of light widgets asks of its host's input manager.
class ILightInputManager {
public:
  virtual void SetFocusedWidget(CLightWidget* widget) = 0;
  virtual CLightWidget* GetFocusedWidget() = 0;
  /// Drops the widget as focused, captured and hovered widget.
  virtual void Forget(CLightWidget* widget) = 0;
  /// A widget of the tree got its first drag source (true) or lost its last.
  virtual void EnableDragSources(bool on) { (void)on; }
  /// A drop target of the tree accepts the format (add) or no longer does;
  /// a format stays accepted while any registration of it remains.
  virtual void DropFormat(const char* format, bool add) {
    (void)format;
    (void)add;
  }
  /// A widget let go of this source or target: nothing may still use it.
  virtual void DragSourceRemoved(IDragDropSource* source) { (void)source; }
  virtual void DropTargetRemoved(IDragDropTarget* target) { (void)target; }
  virtual ~ILightInputManager() = default;
};

/// A windowless widget: a node of a tree that lives inside one native host.
/// Children are in z-order (first drawn first, last on top), optionally
/// owned. Invalidations climb to the host, trimmed by opaque siblings above;
/// drawing clips each child to its box and composes translucent or blended
/// subtrees in a group. A concrete widget supplies its content graphics,
/// whose size is the widget's size.
///
/// Trees come from skins: a widget is never added under itself or one of its
/// descendants, and a destroyed widget leaves its parent and its input
/// manager, so no pointer to it survives.
class CLightWidget : public ILightWidget {
public:
  enum EWidgetState : int { kDisabled = 0, kNormal = 1, kFocused = 2, kMouseOver = 3 };

  CLightWidget();
  CLightWidget(const CLightWidget&) = delete;
  CLightWidget& operator=(const CLightWidget&) = delete;
  ~CLightWidget() override;

  /// The content graphics; the concrete widget owns it.
  virtual Graphics::C2DGraphicsBase* GetGraphics() = 0;

  IWidget* GetHostWidget() override;
  Core::C2DPoint GetOriginInHost() override { return GetPositionInWindow(); }
  ILightInputManager* GetInputManager();
  /// Makes this widget a root of the host's tree.
  void AttachToHost(IWidget* host, ILightInputManager* inputManager);
  CLightWidget* GetParent() const { return mParent; }
  /// True for this widget and its descendants.
  bool IsWithin(const CLightWidget* ancestor) const { return ancestor != nullptr && IsAncestorOrSelf(ancestor); }
  /// The child goes directly above `sibling`, or on top without one; a child
  /// already there only takes the new owned flag. False when refused (null,
  /// this widget or one of its ancestors).
  bool AddChild(CLightWidget* child, bool owned, CLightWidget* sibling = nullptr);
  void SetParent(CLightWidget* parent, bool owned, CLightWidget* sibling = nullptr);
  /// The owned flag the child had (false when it is not a child); the child
  /// survives and the caller owns it when the flag was set.
  bool RemoveChild(CLightWidget* child);
  /// Deletes the owned children; the others are detached.
  void RemoveAllChildren();
  std::size_t GetChildCount() const { return mChildren.size(); }
  CLightWidget* GetChild(std::size_t index) const;
  /// Calls visit with each child, bottom first.
  template <class F> void ForEachChild(F visit) const {
    for (const CChild& c : mChildren)
      visit(c.widget);
  }
  void BringToFront();

  void SetVisible(bool visible);
  bool GetVisible() const { return mShown; }
  bool IsVisible();
  Core::IEventProvider* GetVisibleChangedEvent() { return &mVisibleChanged; }
  void SetPosition(Core::C2DPoint position);
  void MoveBy(Core::C2DVector delta);
  Core::C2DPoint GetPosition() const { return mPosition; }
  /// The content graphics' size.
  Core::C2DSize GetSize();
  void SetSize(Core::C2DSize size);
  Core::IEventProvider* GetSizeChangedEvent() { return &mSizeChanged; }
  /// Position plus every ancestor's.
  Core::C2DPoint GetPositionInWindow() const;
  /// Opaque only for an opaque content at full opacity with source over.
  bool IsTransparent();
  void SetOpacity(float opacity);
  float GetOpacity() const { return static_cast<float>(mOpacity); }
  Core::IEventProvider* GetOpacityChangedEvent() { return &mOpacityChanged; }
  /// Cairo operator numbers; 2 is source over.
  void SetBlendMode(int mode);
  int GetBlendMode() const { return mBlendMode; }

  void SetEnabled(bool enabled);
  bool IsEnabled() const { return mEnabled; }
  Core::IEventProvider* GetEnableChangedEvent() { return &mEnableChanged; }
  /// The cursor shown while the pointer is over the widget (a copy is kept;
  /// null: none, the host's window decides).
  void SetCursor(const ICursor* cursor) { mCursor.reset(cursor != nullptr ? cursor->Clone() : nullptr); }
  const ICursor* GetCursor() const { return mCursor.get(); }
  void SetMouseSensitive(bool sensitive) { mMouseSensitive = sensitive; }
  bool IsMouseSensitive() const { return mMouseSensitive; }
  /// Inside (0, 0, size) (right and bottom edges excluded), then the content.
  bool HitTest(Core::C2DPoint point);
  void SetMouseOver(bool over);
  bool IsMouseOver() const { return mMouseOver; }
  void SetFocus(bool focus);
  bool HasFocus();
  /// With auto focus on, the pointer moving over the widget gives it the
  /// keyboard focus, as it does a native widget.
  void SetAutoFocus(bool autoFocus) { mAutoFocus = autoFocus; }
  bool GetAutoFocus() const { return mAutoFocus; }
  Core::TValue<int>& GetState() { return mState; }
  /// 0 disabled, else 3 hovered, else 2 focused, else 1.
  void UpdateState();

  void InvalidateRect(Core::C2DRectangle rect) { InvalidateArea(rect, true); }
  void InvalidateAll();
  Core::TIArgEventProvider<Core::C2DRectangle>* GetInvalidatedRectEvent() { return &mInvalidatedRect; }
  Core::IEventProvider* GetTreeVisibilityChangedEvent() { return &mTreeVisibilityChanged; }

  /// The front-most shown, enabled, mouse-sensitive widget at the point (in
  /// this widget's coordinates) that accepts it, searching the children first
  /// (children of a disabled widget too); null when none. A child's box
  /// includes its left and top edges, not its right and bottom ones.
  CLightWidget* FindMouseWidgetAt(Core::C2DPoint point);

  /// The widget's mouse target as the input manager sees it: it keeps the
  /// hover flag and the state value current, takes the focus on a button
  /// press and hands every event to the events target.
  IMouseTarget* GetMouseTarget() { return &mLightMouse; }
  /// Where the widget's mouse events go (null: nowhere); not owned.
  void SetMouseEventsTarget(IMouseTarget* target) { mMouseEvents = target; }
  virtual IMouseTarget* GetMouseEventsTarget() { return mMouseEvents; }
  Core::IEventProvider* GetMouseOverChangedEvent() { return &mMouseOverChanged; }
  /// The keyboard twin: keeps the state value current on focus changes and
  /// hands every event to the keyboard events target.
  IKeyboardTarget* GetKeyboardTarget() { return &mLightKeyboard; }
  void SetKeyboardEventsTarget(IKeyboardTarget* target) { mKeyboardEvents = target; }
  virtual IKeyboardTarget* GetKeyboardEventsTarget() { return mKeyboardEvents; }
  Core::IEventProvider* GetFocusChangedEvent() { return &mFocusChanged; }

  /// Drag sources and drop targets, not owned. The tree's input manager
  /// counts them (sources per widget, drop formats per target), so the host
  /// stands in for all of them; a widget moved to another tree takes its
  /// registrations along, a destroyed one withdraws them.
  void AddDragSource(IDragDropSource* source);
  void RemoveDragSource(IDragDropSource* source);
  /// The target's formats are read once, here.
  void AddDropTarget(IDragDropTarget* target);
  void RemoveDropTarget(IDragDropTarget* target);
  /// The first source (or target) accepting the point, in this widget's
  /// coordinates; null when none.
  IDragDropSource* FindDragSource(Core::C2DPoint point);
  IDragDropTarget* FindDropTarget(Core::C2DPoint point);
  /// Searched like FindMouseWidgetAt, but asking each enabled widget for a
  /// source (or target) at the point, whatever its mouse sensitivity: the
  /// widget found and its source, or nulls.
  std::pair<CLightWidget*, IDragDropSource*> FindDragSourceAt(Core::C2DPoint point);
  std::pair<CLightWidget*, IDragDropTarget*> FindDropTargetAt(Core::C2DPoint point);

  /// The widget as the toolkit's widget interface sees it, so what every
  /// widget shares (visibility, enable, focus, opacity, mouse over, drag and
  /// drop) is read and published the same way for native and light ones.
  /// It lives as long as the widget; its hover, native-message and widget
  /// events never fire (a light widget gets no native messages).
  IWidgetBase& GetWidgetBase() { return mBase; }

  /// Draws the widget and its visible children, clipped to its size.
  void DrawRecursive(Graphics::IDrawSurface& surface);
  /// The offscreen cache: a translucent or blended widget keeps its composed
  /// subtree in a bitmap (at the surface's device scale) and recomposes it
  /// only after an invalidation of the widget or of a descendant that shows,
  /// or a size change; other draws paint the bitmap. Off, such a subtree is
  /// composed on every draw. Switching it off frees the bitmap.
  void SetHelperObjectEnabled(bool enabled);
  bool IsHelperObjectEnabled() const { return mCached; }
  /// How often the cached subtree was composed (for tests and benchmarks).
  int GetCacheBuildCount() const { return mCacheBuilds; }

protected:
  /// Concrete constructors call it once the content graphics exists.
  void ConnectGraphics();
  /// Concrete destructors call it first.
  void DisconnectGraphics();
  void InvalidateArea(Core::C2DRectangle rect, bool notify);

private:
  struct CChild {
    CLightWidget* widget;
    bool owned;
  };
  using CChildren = std::list<CChild>;

  CChildren::iterator Find(CLightWidget* child);
  void CutCovered(Core::C2DRectangle& r, CLightWidget* sibling, Core::C2DRectangle clip);
  void DrawContent(Graphics::IDrawSurface& surface);
  void OnGraphicsInvalidated(const Core::C2DRectangle& area);
  void OnGraphicsSizeChanged();
  void BroadcastTreeVisibility();
  bool IsAncestorOrSelf(const CLightWidget* widget) const;
  /// Moves the drag-and-drop registrations of the subtree to the manager
  /// each widget now belongs to.
  void SyncRegistrations();
  void Register(ILightInputManager* manager, bool add);
  template <class T> std::pair<CLightWidget*, T*> FindAt(Core::C2DPoint point, T* (CLightWidget::*ask)(Core::C2DPoint));
  Core::C2DRectangle Bounds() { return {mPosition, GetSize()}; }

  class CLightMouseTarget : public IMouseTarget {
  public:
    explicit CLightMouseTarget(CLightWidget* owner) : mOwner(owner) {}
    void OnLeftButtonDown(IMouseEvent& e) override;
    void OnLeftButtonUp(IMouseEvent& e) override { Forward(&IMouseTarget::OnLeftButtonUp, e); }
    void OnLeftClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnLeftClick, e); }
    void OnLeftButtonDoubleClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnLeftButtonDoubleClick, e); }
    void OnRightButtonDown(IMouseEvent& e) override;
    void OnRightButtonUp(IMouseEvent& e) override { Forward(&IMouseTarget::OnRightButtonUp, e); }
    void OnRightClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnRightClick, e); }
    void OnRightButtonDoubleClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnRightButtonDoubleClick, e); }
    void OnMouseEnter(IMouseEvent& e) override;
    void OnMouseMove(IMouseEvent& e) override;
    void OnMouseHover(IMouseEvent& e) override;
    void OnMouseLeave(IMouseEvent& e) override;
    bool OnMouseDrag(IMouseEvent& e) override;
    void OnMouseWheel(IMouseWheelEvent& e) override;

  private:
    void Forward(void (IMouseTarget::*operation)(IMouseEvent&), IMouseEvent& e);
    CLightWidget* mOwner;
  };

  class CLightKeyboardTarget : public IKeyboardTarget {
  public:
    explicit CLightKeyboardTarget(CLightWidget* owner) : mOwner(owner) {}
    void OnKeyDown(IKeyEvent& e) override;
    void OnKeyUp(IKeyEvent& e) override;
    void OnHotKey(IHotKeyEvent& e) override;
    bool AcceptsKey(IKeyEvent& e) override;
    void OnSetFocus(IEvent& e) override;
    void OnKillFocus(IEvent& e) override;

  private:
    CLightWidget* mOwner;
  };

  void DrawCached(Graphics::IDrawSurface& surface, Core::C2DSize size);

  class CWidgetBaseView : public IWidgetBase {
  public:
    explicit CWidgetBaseView(CLightWidget* owner) : mOwner(owner) {}
    void SetEnabled(bool enabled) override { mOwner->SetEnabled(enabled); }
    bool IsEnabled() const override { return mOwner->IsEnabled(); }
    Core::IEventProvider* GetEnabledChangedEvent() override { return mOwner->GetEnableChangedEvent(); }
    Core::C2DSize GetSize() override { return mOwner->GetSize(); }
    Core::IEventProvider* GetSizeChangedEvent() override { return mOwner->GetSizeChangedEvent(); }
    void SetSize(Core::C2DSize size) override { mOwner->SetSize(size); }
    IWindow* GetOwnerWindow() override;
    void SetVisible(bool visible) override { mOwner->SetVisible(visible); }
    bool GetVisible() const override { return mOwner->GetVisible(); }
    bool IsVisible() override { return mOwner->IsVisible(); }
    Core::IEventProvider* GetVisibleChangedEvent() override { return mOwner->GetVisibleChangedEvent(); }
    void SetPosition(Core::C2DPoint position) override { mOwner->SetPosition(position); }
    void MoveBy(Core::C2DVector delta) override { mOwner->MoveBy(delta); }
    Core::C2DPoint GetPosition() override { return mOwner->GetPosition(); }
    void BringToFront() override { mOwner->BringToFront(); }
    bool IsTransparent() const override { return mOwner->IsTransparent(); }
    void SetFocus(bool focus) override { mOwner->SetFocus(focus); }
    bool HasFocus() override { return mOwner->HasFocus(); }
    Core::IEventProvider* GetFocusChangedEvent() override { return mOwner->GetFocusChangedEvent(); }
    void SetOpacity(float opacity) override { mOwner->SetOpacity(opacity); }
    float GetOpacity() const override { return mOwner->GetOpacity(); }
    Core::IEventProvider* GetOpacityChangedEvent() override { return mOwner->GetOpacityChangedEvent(); }
    Core::TIArgEventProvider<IEvent&>* GetEventProvider() override { return &mNativeEvent; }
    void SetAutoFocus(bool autoFocus) override { mOwner->SetAutoFocus(autoFocus); }
    bool GetAutoFocus() const override { return mOwner->GetAutoFocus(); }
    bool IsMouseOver() const override { return mOwner->IsMouseOver(); }
    bool HitTest(Core::C2DPoint point) override { return mOwner->HitTest(point); }
    Core::TIArgEventProvider<const Core::C2DPoint&>* GetMouseHoverEvent() override { return &mHoverEvent; }
    Core::IEventProvider* GetMouseOverChangedEvent() override { return mOwner->GetMouseOverChangedEvent(); }
    void SetMouseSensitive(bool sensitive) override { mOwner->SetMouseSensitive(sensitive); }
    bool IsMouseSensitive() const override { return mOwner->IsMouseSensitive(); }
    void AddDragSource(IDragDropSource* source) override { mOwner->AddDragSource(source); }
    void RemoveDragSource(IDragDropSource* source) override { mOwner->RemoveDragSource(source); }
    void AddDropTarget(IDragDropTarget* target) override { mOwner->AddDropTarget(target); }
    void RemoveDropTarget(IDragDropTarget* target) override { mOwner->RemoveDropTarget(target); }
    void InvalidateRect(Core::C2DRectangle rect) override { mOwner->InvalidateRect(rect); }
    void InvalidateAll() override { mOwner->InvalidateAll(); }
    void SetCursor(const ICursor* cursor) override { mOwner->SetCursor(cursor); }
    const ICursor* GetCursor() const override { return mOwner->GetCursor(); }
    Core::C2DPoint GetPositionInWindow() override { return mOwner->GetPositionInWindow(); }
    Core::IEventProvider* GetWidgetEventProvider() override { return &mWidgetEvent; }

  private:
    CLightWidget* mOwner;
    Core::TArgEventProvider<IEvent&> mNativeEvent;
    Core::TArgEventProvider<const Core::C2DPoint&> mHoverEvent;
    Core::CEventProvider mWidgetEvent;
  };

  CChildren mChildren;
  std::unique_ptr<ICursor> mCursor;
  bool mCached = false;
  bool mCacheDirty = true;
  int mCacheBuilds = 0;
  std::unique_ptr<Graphics::CDIBBitmap> mCacheBitmap;
  std::vector<IDragDropSource*> mDragSources;
  std::vector<std::pair<IDragDropTarget*, std::vector<std::string>>> mDropTargets;
  /// The manager that counts this widget's registrations.
  ILightInputManager* mRegisteredWith = nullptr;
  CLightMouseTarget mLightMouse{this};
  CLightKeyboardTarget mLightKeyboard{this};
  IKeyboardTarget* mKeyboardEvents = nullptr;
  Core::CEventProvider mFocusChanged;
  IMouseTarget* mMouseEvents = nullptr;
  Core::CEventProvider mMouseOverChanged;
  bool mShown = true;
  bool mEnabled = true;
  bool mMouseSensitive = true;
  bool mMouseOver = false;
  bool mAutoFocus = false;
  Core::C2DPoint mPosition;
  double mOpacity = 1.0;
  int mBlendMode = 2;
  Core::TValue<int> mState{kNormal};
  CLightWidget* mParent = nullptr;
  IWidget* mHost = nullptr;
  ILightInputManager* mInputManager = nullptr;
  Core::CEventProvider mVisibleChanged;
  Core::CEventProvider mPositionChanged;
  Core::CEventProvider mOpacityChanged;
  Core::CEventProvider mEnableChanged;
  Core::CEventProvider mSizeChanged;
  Core::CEventProvider mTreeVisibilityChanged;
  Core::TArgEventProvider<Core::C2DRectangle> mInvalidatedRect;
  Core::TArgCommand<CLightWidget, const Core::C2DRectangle&> mInvalidateCommand;
  Core::TCommand<CLightWidget> mSizeCommand;
  Core::C2DSize mLastSize;
  CWidgetBaseView mBase{this};
};

} // namespace Wicker::GUI
