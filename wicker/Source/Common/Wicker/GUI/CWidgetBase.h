#pragma once

#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CWidgetRoot.h"
#include "Wicker/GUI/CWin32DragDropHelper.h"
#include "Wicker/GUI/CWin32NativeEvent.h"
#include "Wicker/GUI/CWin32WindowThreadInvoker.h"
#include "Wicker/GUI/TGUIWin32TimerProvider.h"
#include "Wicker/Graphics/NativeHandles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wicker::Graphics {
class IDrawSurface;
}

namespace Wicker::GUI {

class CWidgetDrawer;
class CRecursiveWidgetDrawer;

/// The header of a WM_NOTIFY block (NMHDR): lParam points at it.
struct CNotifyHeader {
  HWND hwndFrom = kNoWindow;
  std::uint64_t idFrom = 0;
  std::uint32_t code = 0;
};

/// Binds a widget object to one window: every message the window receives
/// becomes a CWin32NativeEvent and runs pre-processing, the class handler
/// (HandleNativeMessage) and post-processing, which raises the change events.
/// Owns the window's invoker and timers.
///
/// Threads: message handling and the window calls run on the window's thread.
/// SetVisible and SetEnabled may be called from any thread: on a foreign
/// thread they store the flag and post the window work, and the change event
/// is raised on the window's thread by that work (raised nowhere when the
/// window refuses it, i.e. during teardown).
class CWidgetBase : public CWidgetRoot {
public:
  CWidgetBase* AsWidgetBase() override { return this; }
  /// Win32's reflection: the control receives kReflectBase + the message.
  static constexpr std::uint32_t kReflectBase = 0xBC00;
  static constexpr std::uint32_t kHoverDefault = 0xFFFFFFFFu;
  static constexpr std::uint32_t kTabStopStyle = 0x00010000u;

  CWidgetBase();
  /// With a window still alive: unbinds first (so the destruction's messages
  /// never reach this object), then destroys the window.
  ~CWidgetBase() override;

  /// The procedure windows of widgets are made with: on NcCreate it binds the
  /// widget whose address is the createParam, then it dispatches every
  /// message to the bound widget (default handling without one).
  static std::int64_t WidgetProc(platform::gui::Window& window, const platform::gui::Msg& msg);

  /// Binds to the window (on its thread); the previous handling is the tree's default.
  void Attach(platform::gui::Window& window);
  /// Binds to a window whose handler is another's (a drawn control): the
  /// widget's procedure goes in front, and the handler found is the previous
  /// handling (HandleWindowMessage) for as long as the binding lasts.
  void AttachSubclass(platform::gui::Window& window);
  /// Unbinds without destroying the window.
  void Detach();

  CWidgetDrawer& GetWidgetDrawer() { return *mWidgetDrawer; }
  /// Print flags of PrintTo: check visible, non-client, client, erase.
  static constexpr std::uint32_t kPrintFlags = 0x0F;
  /// With a window and a context: the window prints itself into dc (its
  /// erase and client paint, no children).
  virtual void PrintTo(Graphics::HDC dc);
  /// Draws the widget through the surface's paint context (its origin and
  /// clip carried across); nothing for a surface without one.
  virtual void DrawInto(Graphics::IDrawSurface& surface);
  virtual bool DrawsOwnOpacity() const { return false; }
  virtual void DispatchNativeMessage(INativeEvent& event);
  /// The class handler; here the previous (default) handling.
  virtual void HandleNativeMessage(INativeEvent& event) { HandleWindowMessage(event); }

  // IWindowProc: the default handling of the window.
  void HandleWindowMessage(INativeEvent& event) override;

  void SetEnabled(bool enabled) override;
  void SetVisible(bool visible) override;
  void SetOpacity(float opacity) override;
  Core::C2DSize GetSize() override;
  Core::C2DSize GetClientSize() override;
  void AddDragSource(IDragDropSource* source) override;
  void RemoveDragSource(IDragDropSource* source) override;
  void AddDropTarget(IDragDropTarget* target) override;
  void RemoveDropTarget(IDragDropTarget* target) override;
  void InvalidateRect(Core::C2DRectangle rect) override;
  void InvalidateRect(Core::C2DRectangle rect, bool children) override;
  /// WS_TABSTOP in the window style.
  bool IsTabStop() const override;
  void SetTabStop(bool tabStop) override;
  void SetAutoUpdate(bool autoUpdate) override { mAutoUpdate = autoUpdate; }
  void SetBoolOption(bool option) override { (void)option; }
  void SetDoubleBuffered(EDoubleBuffer mode) override { (void)mode; }
  Graphics::I2DDrawer* GetDrawer() override;
  System::ITimerProvider* GetTimerProvider() override { return &mTimerProvider; }
  System::IThreadInvoker* GetThreadInvoker() override { return &mInvoker; }

  CWin32WindowThreadInvoker& GetInvoker() { return mInvoker; }
  /// The alpha a root window shows (255 opaque), given to its window
  /// (Window::setOpacity) on the window's thread; children compose their opacity.
  std::uint8_t GetWindowAlpha() const { return mWindowAlpha.load(); }
  bool IsUpdatePending() const { return mUpdatePending.load(); }
  CWin32DragDropHelper& GetDragDropHelper() { return mDragDrop; }
  /// The bound window on the calling thread, or nullptr.
  platform::gui::Window* GetLiveWindow() const { return LiveWindow(); }

private:
  class CStateCommand;

  /// Returns go-on; may name one change event for post-processing.
  bool PreProcess(INativeEvent& event, Core::CEventProvider*& named);
  void PostProcess(INativeEvent& event, Core::CEventProvider* named);
  void Unbind();
  void Update();
  void ApplyEnabled(bool raise);
  void ApplyVisible(bool raise);
  void ApplyOpacity(bool);
  void InvalidateTransparentAbove(Core::C2DRectangle rect);

  /// The subclassed window's own handler; shared with the procedure put in
  /// front of it, so it lives as long as the window does.
  std::shared_ptr<platform::gui::WindowProc> mPreviousProc;
  std::unique_ptr<CWidgetDrawer> mWidgetDrawer;
  std::unique_ptr<CRecursiveWidgetDrawer> mRecursiveDrawer;
  CWin32DragDropHelper mDragDrop;
  TGUIWin32TimerProvider<IWidget> mTimerProvider;
  CWin32WindowThreadInvoker mInvoker;
  std::uint32_t mHoverTime = kHoverDefault;
  std::atomic<bool> mUpdatePending{false};
  bool mAutoUpdate = false;
  Core::TCommand<CWidgetBase> mUpdateCommand;
  HWND mOwnerWindow = kNoWindow;
  HWND mParentWindow = kNoWindow;
  std::atomic<std::uint8_t> mWindowAlpha{255};
  std::atomic<std::uint8_t> mRequestedAlpha{255}; // SetOpacity's, for the window's thread
};

} // namespace Wicker::GUI
