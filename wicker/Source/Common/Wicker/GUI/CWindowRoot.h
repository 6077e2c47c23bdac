#pragma once
// The state every top-level window of the toolkit holds before and after its
// native window exists: title, flags, requested geometry, opacity, the
// content widget, the default-button manager and the change events.
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/GUI/CDefaultButtonManager.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/IWindow.h"

#include <atomic>
#include <string>

namespace Wicker::GUI {

/// Setters before creation only store. The window's thread, except SetVisible
/// and SetEnabled (CWindowBase posts their window work).
class CWindowRoot : public virtual IWindow, public virtual IWindowProc {
public:
  CWindowRoot();
  CWindowRoot(const CWindowRoot&) = delete;
  CWindowRoot& operator=(const CWindowRoot&) = delete;
  /// Unregisters the default buttons and raises the auxiliary event.
  ~CWindowRoot() override;

  virtual void SetHideOnClose(bool hide) { mHideOnClose = hide; }
  virtual Core::IEventProvider* GetAuxiliaryEvent() { return &mAuxiliaryEvent; }

  // IWindow
  HWND GetHandle() const override { return mWindow.load(); }
  void MakeTopMost() override;
  Core::IEventProvider* GetWindowEvents() override { return &mWindowEvents; }
  Core::IEventProvider* GetPositionChangedEvent() override { return &mPositionChangedEvent; }
  void SetTitle(const char* title) override;
  std::string GetTitle() override;
  CDefaultButtonManager* GetDefaultButtonManager() override { return &mDefaultButtons; }
  void SetCloseOnEscape(bool close) override { mCloseOnEscape = close; }

  // IObject and the rest, as windows answer them
  bool IsEnabled() const override { return mEnabled.load(); }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChangedEvent; }
  Core::C2DSize GetSize() override;
  Core::IEventProvider* GetSizeChangedEvent() override { return &mSizeChangedEvent; }
  void SetSize(Core::C2DSize size) override;
  IWindow* GetOwnerWindow() override;
  bool GetVisible() const override { return mShown.load(); }
  bool IsVisible() override;
  Core::IEventProvider* GetVisibleChangedEvent() override { return &mVisibleChangedEvent; }
  void SetPosition(Core::C2DPoint position) override;
  void MoveBy(Core::C2DVector delta) override;
  Core::C2DPoint GetPosition() override;
  void BringToFront() override;
  bool IsTransparent() const override { return mAlpha < 255; }
  void SetFocus(bool focus) override;
  bool HasFocus() override;
  Core::IEventProvider* GetFocusChangedEvent() override { return &mFocusChangedEvent; }
  void SetOpacity(float opacity) override;
  float GetOpacity() const override { return mOpacity; }
  Core::IEventProvider* GetOpacityChangedEvent() override { return &mOpacityChangedEvent; }
  Core::TIArgEventProvider<IEvent&>* GetEventProvider() override { return &mNativeEvent; }
  Core::IEventProvider* GetCreatedEvent() override { return &mCreatedEvent; }
  Core::IEventProvider* GetDestroyedEvent() override { return &mDestroyedEvent; }
  bool HasHandle() const override { return mWindow.load() != kNoWindow; }
  Core::C2DSize GetClientSize() override;
  Core::C2DRectangle GetClientAreaRect() override;
  void SendNativeMessage(INativeEvent& event) override;
  void DestroyWindow() override;

  /// The alpha the window shows: opacity x 255, truncated (255 opaque).
  std::uint8_t GetAlpha() const { return mAlpha; }
  /// The owner window (a tree handle), or none.
  HWND GetOwnerHandle() const { return mOwner; }

protected:
  /// The live window on the calling thread, or nullptr.
  platform::gui::Window* LiveWindow() const;
  void FitToContent();

  std::atomic<HWND> mWindow{kNoWindow};
  Core::CEventProvider mCreatedEvent;
  Core::CEventProvider mDestroyedEvent;
  Core::CEventProvider mAuxiliaryEvent;
  Core::CEventProvider mSizeChangedEvent;
  Core::CEventProvider mFocusChangedEvent;
  Core::CEventProvider mOpacityChangedEvent;
  Core::CEventProvider mEnableChangedEvent;
  Core::CEventProvider mVisibleChangedEvent;
  Core::CEventProvider mWindowEvents;
  Core::CEventProvider mPositionChangedEvent;
  Core::TArgEventProvider<IEvent&> mNativeEvent;
  std::string mTitle;
  std::atomic<bool> mEnabled{true};
  /// The window's thread is passing mEnabled on to the window: the enable
  /// message that comes back is its own, not the window's state to take.
  bool mApplyingEnabled = false;
  Core::C2DSize mSize;
  std::atomic<bool> mShown{true};
  Core::C2DPoint mPosition;
  float mOpacity = 1.0f;
  std::uint8_t mAlpha = 255;
  Core::TOwnership<IWidget> mContent;
  Core::TCommand<CWindowRoot> mFitCommand;
  CDefaultButtonManager mDefaultButtons;
  bool mCloseOnEscape = false;
  bool mUserClose = false;
  bool mHideOnClose = false;
  HWND mOwner = kNoWindow;
};

} // namespace Wicker::GUI
