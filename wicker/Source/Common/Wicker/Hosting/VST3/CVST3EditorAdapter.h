#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Wicker/Hosting/IPluginEditor.h"
#include "Wicker/System/CMTEventProvider.h"
#include "platform/os/MessageQueue.h"
#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3View.h"

namespace platform::gui {
class UiThread;
}

namespace Wicker::Audio::VST3Host {

/// The platform type our editors are opened with: the parent is an X11
/// window id passed as the pointer.
inline constexpr const char* kVST3PlatformType = platform::vst3::kPlatformTypeX11EmbedWindowID;

/// A hosted VST3 plug-in's view as the framework's editor, and the view's
/// frame towards the plug-in: the IPlugFrame through which it asks for a
/// new size, and the Linux IRunLoop through which it asks for descriptor
/// and timer callbacks.
///
/// Threads: Open and Close run on the UI thread of the window that shows the
/// editor (a platform::gui::UiThread, found with UiThread::current() in
/// Open). While open, everything that touches the view's window runs on that
/// thread: a resizeView from any other thread is posted there (the adapter
/// stays alive until it ran), the run loop's descriptors are watched by the
/// thread's loop and its timers tick on the thread's queue. While closed, or
/// opened outside a UI thread, resizeView applies on the calling thread.
/// Reference counted (1 at creation); the view may hold one through its frame.
class CVST3EditorAdapter final
    : public platform::vst3::Object<platform::vst3::IPlugFrame, platform::vst3::linux_ui::IRunLoop>,
      public virtual Audio::Plugin::IPluginEditor {
public:
  /// addRef on the view, then the view's setFrame with this frame.
  explicit CVST3EditorAdapter(platform::vst3::IPlugView* view);

  // ---- IPluginEditor (the UI thread) ----
  /// False without a view or when it does not support kVST3PlatformType;
  /// otherwise remembers the parent, takes the view's size, attaches it and
  /// takes its size again (a view may choose its size while attaching). True
  /// when attached succeeded.
  bool Open(void* parent) override;
  /// removed when open; the run loop's registrations the view left are
  /// ended; the size becomes 0 by 0 (notifying when it was not). From
  /// another thread while open, this runs on the UI thread (waiting for it).
  void Close() override;
  bool SetScaleFactor(double) override { return false; }
  /// The plug-in drives its own view.
  void Idle() override {}
  Core::C2DSize GetSize() override;
  Core::IEventProvider* GetSizeChangedEvent() override { return &mSizeChanged; }

  /// Close, clear the view's frame and release the view. Before the plug-in
  /// is terminated.
  void Detach();
  bool IsOpen() const { return mParent != nullptr; }
  /// The view, null once detached (no reference for the caller).
  platform::vst3::IPlugView* GetView() const { return CurrentView().get(); }
  /// Descriptors and timers the view has registered now.
  int GetEventHandlerCount() const;
  int GetTimerCount() const;

  // ---- IPlugFrame (any thread) ----
  /// kInvalidArgument for another view or no rectangle. Otherwise, on the
  /// window's thread (posted when called elsewhere while open): the size
  /// from the rectangle (notifying when it changed), then the view's onSize.
  platform::vst3::tresult resizeView(platform::vst3::IPlugView* view, platform::vst3::ViewRect* newSize) override;

  // ---- IRunLoop (while open) ----
  /// onFDIsSet(fd) on the UI thread whenever fd is readable. kResultFalse
  /// while closed or without a UI thread.
  platform::vst3::tresult registerEventHandler(platform::vst3::linux_ui::IEventHandler* handler,
                                               platform::vst3::FileDescriptor fd) override;
  /// Ends every descriptor of handler; kInvalidArgument when it has none.
  platform::vst3::tresult unregisterEventHandler(platform::vst3::linux_ui::IEventHandler* handler) override;
  /// onTimer on the UI thread every interval (at least 1 ms).
  platform::vst3::tresult registerTimer(platform::vst3::linux_ui::ITimerHandler* handler,
                                        platform::vst3::TimerInterval milliseconds) override;
  platform::vst3::tresult unregisterTimer(platform::vst3::linux_ui::ITimerHandler* handler) override;

private:
  ~CVST3EditorAdapter() override;
  void CloseHere();
  void SetSize(const platform::vst3::ViewRect& rect);
  void ApplyResize(platform::vst3::IPlugView* view, platform::vst3::ViewRect rect);
  platform::vst3::Ptr<platform::vst3::IPlugView> CurrentView() const;
  void EndRunLoopRegistrations();

  struct FdWatch {
    platform::vst3::Ptr<platform::vst3::linux_ui::IEventHandler> handler;
    int fd;
  };
  struct TimerWatch {
    platform::vst3::linux_ui::ITimerHandler* handler;
    platform::os::MessageTarget target;
    std::uint32_t timer;
  };

  mutable std::mutex mViewMutex;
  platform::vst3::Ptr<platform::vst3::IPlugView> mView;
  System::CMTEventProvider mSizeChanged;
  std::atomic<std::int32_t> mWidth{0};
  std::atomic<std::int32_t> mHeight{0};
  void* mParent = nullptr;
  std::atomic<platform::gui::UiThread*> mUi{nullptr};
  mutable std::mutex mLoopMutex;
  std::vector<FdWatch> mFds;
  std::vector<TimerWatch> mTimers;
};

} // namespace Wicker::Audio::VST3Host
