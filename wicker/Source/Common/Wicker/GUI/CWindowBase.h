#pragma once
// Binds a window object to its native top-level window: every message runs
// through a fixed pre-processing, the class handler and a post-processing
// that raises the change events; owns the invoker and the timers and runs
// the modal loop.
#include "Wicker/GUI/CWin32WindowThreadInvoker.h"
#include "Wicker/GUI/CWindowRoot.h"
#include "Wicker/GUI/TGUIWin32TimerProvider.h"

namespace platform::gui {
struct Msg;
}

namespace Wicker::GUI {

class CWindowBase : public CWindowRoot {
public:
  /// The close command of WM_SYSCOMMAND.
  static constexpr std::uint64_t kCloseCommand = 0xF060;

  CWindowBase();
  /// Ends a modal loop, re-enables a disabled owner, unbinds and destroys the
  /// window (its last messages no longer reach this object), deletes an
  /// owned content.
  ~CWindowBase() override;

  /// The window object bound to a window of the calling thread, or nullptr.
  static CWindowBase* WindowOf(HWND window);
  /// The procedure of bound windows: dispatches to the bound object, default
  /// handling without one.
  static std::int64_t WindowProc(platform::gui::Window& window, const platform::gui::Msg& msg);

  void Attach(platform::gui::Window& window);
  void Detach();
  virtual void HandleNativeMessage(INativeEvent& event);
  virtual void DispatchNativeMessage(INativeEvent& event);
  void HandleWindowMessage(INativeEvent& event) override;

  IWidget* GetContentWidget() override { return mContent.Get(); }
  void SetContentWidget(IWidget* widget, bool owned) override;
  void SetOwner(HWND owner) override { mOwner = owner; }
  IWindow* GetOwnerWindow() override;
  void RunModal(bool disableOwner) override;
  void EndModal() override { mModalRunning = false; }
  bool IsModalRunning() const { return mModalRunning; }
  void SetOwnerDisabled(bool disabled) override;
  void SetVisible(bool visible) override;
  void SetEnabled(bool enabled) override;
  System::ITimerProvider* GetTimerProvider() override { return &mTimerProvider; }
  System::IThreadInvoker* GetThreadInvoker() override { return &mInvoker; }

private:
  class CStateCommand;

  bool PreProcess(INativeEvent& event, Core::CEventProvider*& named);
  void PostProcess(INativeEvent& event, Core::CEventProvider* named);
  void DisconnectContent();
  void ApplyVisible();
  void ApplyEnabled();

  TGUIWin32TimerProvider<IWindow> mTimerProvider;
  CWin32WindowThreadInvoker mInvoker;
  bool mContentConnected = false;
  bool mModalRunning = false;
  bool mOwnerDisabled = false;
};

} // namespace Wicker::GUI
