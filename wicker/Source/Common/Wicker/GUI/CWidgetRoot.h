#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/ICursor.h"
#include "Wicker/GUI/IWidget.h"

#include <atomic>
#include <memory>
#include <thread>

namespace Wicker::GUI {

class ILightWidget;
class CWidget;
class CWidgetBase;

/// The root of every widget that owns a native window: the window handle, the
/// state kept before the window exists, the change events, and what the
/// widget interfaces do on the window. Setters before creation only store.
/// The window's thread, except where the native widget base says otherwise.
class CWidgetRoot : public virtual IWidget, public virtual IWindowProc {
public:
  CWidgetRoot() = default;
  ~CWidgetRoot() override = default;
  CWidgetRoot(const CWidgetRoot&) = delete;
  CWidgetRoot& operator=(const CWidgetRoot&) = delete;

  virtual Core::IEventProvider* GetAuxiliaryEvent() { return &mAuxiliaryEvent; }
  /// This widget as the native widget base or the native widget, or null:
  /// what a dynamic_cast answers, without its cost on the paint and message
  /// paths that ask it for every window.
  virtual CWidgetBase* AsWidgetBase() { return nullptr; }
  virtual CWidget* AsWidget() { return nullptr; }

  // IConstEnable / IEnable
  bool IsEnabled() const override { return mEnabled.load(); }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChangedEvent; }
  void SetEnabled(bool enabled) override;
  // IConst2DSize / I2DSize
  Core::C2DSize GetSize() override;
  Core::IEventProvider* GetSizeChangedEvent() override { return &mSizeChangedEvent; }
  void SetSize(Core::C2DSize size) override;
  // IObject
  /// The toolkit's window that holds this one: the first ancestor that is no
  /// child window, when it is one of ours (null in an editor's root).
  IWindow* GetOwnerWindow() override;
  void SetVisible(bool visible) override;
  bool GetVisible() const override { return mShown.load(); }
  bool IsVisible() override;
  Core::IEventProvider* GetVisibleChangedEvent() override { return &mVisibleChangedEvent; }
  void SetPosition(Core::C2DPoint position) override;
  void MoveBy(Core::C2DVector delta) override;
  Core::C2DPoint GetPosition() override;
  void BringToFront() override;
  bool IsTransparent() const override { return false; }
  void SetFocus(bool focus) override;
  bool HasFocus() override;
  Core::IEventProvider* GetFocusChangedEvent() override { return &mFocusChangedEvent; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return mOpacity; }
  Core::IEventProvider* GetOpacityChangedEvent() override { return &mOpacityChangedEvent; }
  Core::TIArgEventProvider<IEvent&>* GetEventProvider() override { return &mNativeEvent; }
  // IWidgetBase
  void SetAutoFocus(bool autoFocus) override { mAutoFocus = autoFocus; }
  bool GetAutoFocus() const override { return mAutoFocus; }
  bool IsMouseOver() const override { return mMouseOver; }
  bool HitTest(Core::C2DPoint point) override;
  Core::TIArgEventProvider<const Core::C2DPoint&>* GetMouseHoverEvent() override { return &mMouseHoverEvent; }
  Core::IEventProvider* GetMouseOverChangedEvent() override { return &mMouseOverChangedEvent; }
  void SetMouseSensitive(bool sensitive) override { mMouseSensitive = sensitive; }
  bool IsMouseSensitive() const override { return mMouseSensitive; }
  void InvalidateAll() override;
  void SetCursor(const ICursor* cursor) override;
  const ICursor* GetCursor() const override { return mCursor.get(); }
  Core::C2DPoint GetPositionInWindow() override;
  Core::IEventProvider* GetWidgetEventProvider() override { return &mWidgetEvent; }
  // ISystemObject
  void DestroyWindow() override;
  Core::IEventProvider* GetCreatedEvent() override { return &mCreatedEvent; }
  Core::IEventProvider* GetDestroyedEvent() override { return &mDestroyedEvent; }
  bool HasHandle() const override { return mWindow.load() != kNoWindow; }
  Core::C2DSize GetClientSize() override;
  Core::C2DRectangle GetClientAreaRect() override;
  void SendNativeMessage(INativeEvent& event) override;
  // IWidget
  HWND GetHandle() const override { return mWindow.load(); }
  IWidget* GetParentWidget() override;
  void SetParentWidget(IWidget* parent) override;
  Containers::IIterator<IWidget>* CreateChildIterator(bool includeForeign) override;
  void PlaceAbove(IWidget* sibling) override;
  void SendToBack() override;
  void PlaceBelow(IWidget* sibling) override;
  Core::C2DPoint GetScreenPosition() override;
  Core::IEventProvider* GetOwnerWindowChangedEvent() override { return &mOwnerWindowChangedEvent; }

  /// The widget a light widget placed this one in (not owned); positions are
  /// relative to it.
  void SetPlacementOrigin(IWidgetBase* origin) {
    mPlacementOrigin = origin;
    mLightOrigin = nullptr;
  }
  /// A light widget of the host's tree as the origin instead.
  void SetPlacementOrigin(ILightWidget* origin) {
    mPlacementOrigin = nullptr;
    mLightOrigin = origin;
  }
  IWidgetBase* GetPlacementOrigin() const { return mPlacementOrigin; }

protected:
  /// The live window on the calling thread; nullptr without one or on
  /// another thread. The object is kept from binding to unbinding (the tree
  /// frees it only after NcDestroy, where the binding ends), which spares a
  /// lookup per call on the message path.
  platform::gui::Window* LiveWindow() const {
    platform::gui::Window* window = mWindowObject.load(std::memory_order_relaxed);
    if (window == nullptr || mWindowThread.load(std::memory_order_relaxed) != std::this_thread::get_id())
      return nullptr;
    return window->isAlive() ? window : nullptr;
  }
  /// Binds the handle and object together (nullptr unbinds); the window's thread.
  void SetWindowObject(platform::gui::Window* window) {
    mWindowObject.store(window, std::memory_order_relaxed);
    mWindowThread.store(window != nullptr ? std::this_thread::get_id() : std::thread::id(), std::memory_order_relaxed);
    mWindow.store(window != nullptr ? window->handle() : kNoWindow);
  }
  /// The first ancestor without ws::kChild (the window itself for a root).
  HWND GetOwnerWindowHandle() const;
  Core::C2DPoint OriginOffset();

  std::atomic<HWND> mWindow{kNoWindow};
  std::atomic<platform::gui::Window*> mWindowObject{nullptr};
  std::atomic<std::thread::id> mWindowThread{};
  std::unique_ptr<ICursor> mCursor;
  Core::CEventProvider mMouseOverChangedEvent;
  bool mMouseOver = false;
  Core::CEventProvider mCreatedEvent;
  Core::CEventProvider mDestroyedEvent;
  Core::CEventProvider mAuxiliaryEvent;
  Core::CEventProvider mSizeChangedEvent;
  Core::CEventProvider mFocusChangedEvent;
  Core::TArgEventProvider<const Core::C2DPoint&> mMouseHoverEvent;
  Core::TArgEventProvider<IEvent&> mNativeEvent;
  Core::CEventProvider mOpacityChangedEvent;
  Core::CEventProvider mEnableChangedEvent;
  Core::CEventProvider mVisibleChangedEvent;
  Core::CEventProvider mWidgetEvent;
  Core::CEventProvider mOwnerWindowChangedEvent;
  // Setters may run on any thread, so the flags they store are atomic.
  std::atomic<bool> mEnabled{true};
  /// The window's thread is passing mEnabled on to the window: the enable
  /// message that comes back is its own, not the window's state to take.
  bool mApplyingEnabled = false;
  Core::C2DSize mSize;
  std::atomic<bool> mShown{true};
  Core::C2DPoint mPosition;
  float mOpacity = 1.0f;
  bool mMouseSensitive = true;
  bool mAutoFocus = false;
  IWidgetBase* mPlacementOrigin = nullptr;
  ILightWidget* mLightOrigin = nullptr;
};

} // namespace Wicker::GUI
