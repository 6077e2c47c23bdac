// The headless back end: roots are memory images, input is injected, and
// readback gives the pixels an X server would have been sent.
#pragma once

#include "platform/gui/Backend.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::gui {

/// Back-end calls on the UI thread; inject(), readback() and the queries from any thread.
class MemoryBackend final : public Backend {
public:
  MemoryBackend();
  ~MemoryBackend() override;

  // ---- Test side (any thread) ----

  /// Queues an event for a root with its timestamp and wakes the UI thread.
  /// False for a root that does not exist (or no longer).
  bool inject(WindowHandle root, InputEvent event, std::uint32_t time);
  /// The presented pixels of a root (a copy); empty for an unknown root.
  SharedImage readback(WindowHandle root) const;
  /// How many presents reached the root, and the last damage sent.
  std::size_t presentCount(WindowHandle root) const;
  std::optional<RootSpec> rootSpec(WindowHandle root) const;
  bool isShown(WindowHandle root) const;
  /// The opacity last given to a root (255 when none was; 0 for an unknown root).
  std::uint8_t rootOpacity(WindowHandle root) const;
  /// The title and frame last given to a root (empty and nullopt when none
  /// was, or for an unknown root).
  std::string rootTitle(WindowHandle root) const;
  std::optional<RootFrame> rootFrame(WindowHandle root) const;
  /// The cursor last shown over a root: a kind, kImageCursor for an image,
  /// nullopt when none was given (or for an unknown root).
  static constexpr int kImageCursor = -100;
  std::optional<int> rootCursor(WindowHandle root) const;
  std::vector<WindowHandle> rootHandles() const;
  /// The pointer warps asked for, oldest first: the root and its point.
  /// Each also queues the move it causes, a PointerMove to that root.
  struct Warp {
    WindowHandle root = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Warp&) const = default;
  };
  std::vector<Warp> warps() const;
  /// The next drainEvents() reports a fatal failure (a lost connection).
  void failConnection();

  // ---- Backend ----
  int eventFd() const override { return mWakeFd; }
  bool drainEvents(WindowTree& tree) override;
  bool createRoot(WindowHandle root, const RootSpec& spec) override;
  void destroyRoot(WindowHandle root) override;
  void setRootBounds(WindowHandle root, const Rect& bounds) override;
  void showRoot(WindowHandle root, bool show) override;
  void setRootOpacity(WindowHandle root, std::uint8_t alpha) override;
  void setRootTitle(WindowHandle root, const std::string& title) override;
  void setRootFrame(WindowHandle root, const RootFrame& frame) override;
  void setRootCursor(WindowHandle root, int kind) override;
  bool warpPointer(WindowHandle root, std::int32_t x, std::int32_t y) override;
  bool setRootCursorImage(WindowHandle root, const CursorImage& image) override;
  SharedImage makeBackBuffer(WindowHandle root, std::int32_t width, std::int32_t height) override;
  void present(WindowHandle root, const SharedImage& back, const Region& damage) override;
  void flush() override {}
  void sync() override {}
  std::uint32_t now() const override { return mNow.load(std::memory_order_relaxed); }
  void close() override;

private:
  struct RootState {
    RootSpec spec;
    bool shown = false;
    SharedImage front;
    std::size_t presents = 0;
    std::uint8_t opacity = 255;
    std::optional<int> cursor;
    std::string title;
    std::optional<RootFrame> frame;
  };
  struct Pending {
    WindowHandle root;
    InputEvent event;
  };

  mutable std::mutex mMutex;
  std::map<WindowHandle, RootState> mRoots;
  std::deque<Pending> mPending;
  std::vector<Warp> mWarps;
  bool mFailed = false;
  bool mClosed = false;
  int mWakeFd = -1;
  std::atomic<std::uint32_t> mNow{0};
};

} // namespace platform::gui
