/*
 * Stands in for a window server in memory: it keeps a record and a front image for each root
 * window, and queues input that callers inject. inject(), warpPointer() and failConnection()
 * change state under the mutex and then write to an eventfd, which wakes whoever polls it to call
 * drainEvents(). That call hands the queued events to the window tree. Drawing goes from
 * makeBackBuffer() through present() into the front image, which readback() copies out. Setters
 * ignore unknown roots, and getters answer them with an empty or zero value.
 */
#include "platform/gui/memory/MemoryBackend.h"

#include "platform/gui/Cursor.h"
#include "platform/gui/Window.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>

namespace platform::gui {

// Non-blocking, so drainEvents() can read it when nothing was written. A failed eventfd gives -1,
// which the destructor checks before closing.
MemoryBackend::MemoryBackend() : mWakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MemoryBackend::~MemoryBackend() {
  if (mWakeFd >= 0) {
    ::close(mWakeFd);
  }
}

// Queues one event, with time replacing whatever the event carried. Returns false and queues
// nothing once closed or when the root is unknown.
bool MemoryBackend::inject(WindowHandle root, InputEvent event, std::uint32_t time) {
  {
    std::lock_guard lock(mMutex);
    if (mClosed || mRoots.find(root) == mRoots.end()) {
      return false;
    }
    event.time = time;
    mPending.push_back({root, event});
  }
  // Written after the lock is released, so the woken thread does not run straight into it.
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(mWakeFd, &one, sizeof one);
  return true;
}

// Makes drainEvents() return false from now on, as nothing here clears the flag. The write wakes a
// waiting loop so it notices.
void MemoryBackend::failConnection() {
  {
    std::lock_guard lock(mMutex);
    mFailed = true;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(mWakeFd, &one, sizeof one);
}

bool MemoryBackend::drainEvents(WindowTree& tree) {
  std::uint64_t count;
  // One read resets the counter, however many writes came before. It must precede the swap: an
  // event injected in between then leaves the descriptor readable, at worst for an empty drain,
  // while the other order could swallow its wake-up.
  [[maybe_unused]] ssize_t n = ::read(mWakeFd, &count, sizeof count);
  std::deque<Pending> batch;
  {
    std::lock_guard lock(mMutex);
    if (mFailed) {
      return false;
    }
    // Takes the whole queue and drops the lock before dispatching, so handlers can call methods
    // here that lock it, such as warpPointer(). Events they add wait for the next drain.
    batch.swap(mPending);
  }
  for (const Pending& p : batch) {
    // The clock of the tree is the time of the event being handled.
    mNow.store(p.event.time, std::memory_order_relaxed);
    tree.dispatchInput(p.root, p.event);
  }
  return true;
}

bool MemoryBackend::createRoot(WindowHandle root, const RootSpec& spec) {
  std::lock_guard lock(mMutex);
  if (mClosed) {
    return false;
  }
  RootState state;
  state.spec = spec;
  // A handle already present gets a fresh state: its title, front image and present count start
  // over.
  mRoots[root] = std::move(state);
  return true;
}

void MemoryBackend::destroyRoot(WindowHandle root) {
  std::lock_guard lock(mMutex);
  mRoots.erase(root);
}

void MemoryBackend::setRootBounds(WindowHandle root, const Rect& bounds) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it != mRoots.end()) {
    it->second.spec.bounds = bounds;
  }
}

void MemoryBackend::showRoot(WindowHandle root, bool show) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it != mRoots.end()) {
    it->second.shown = show;
  }
}

void MemoryBackend::setRootOpacity(WindowHandle root, std::uint8_t alpha) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it != mRoots.end()) {
    it->second.opacity = alpha;
  }
}

bool MemoryBackend::warpPointer(WindowHandle root, std::int32_t x, std::int32_t y) {
  {
    std::lock_guard lock(mMutex);
    if (mClosed || mRoots.find(root) == mRoots.end()) {
      return false;
    }
    // Recorded for warps(), apart from the move queued below, which drainEvents() consumes.
    mWarps.push_back({root, x, y});
    // The move a server reports after a warp into a window.
    InputEvent move;
    move.kind = InputKind::PointerMove;
    move.x = x;
    move.y = y;
    // The time of the event being dispatched: a warp made while handling an event of time 500
    // yields a move of time 500.
    move.time = mNow.load(std::memory_order_relaxed);
    mPending.push_back({root, move});
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(mWakeFd, &one, sizeof one);
  return true;
}

std::vector<MemoryBackend::Warp> MemoryBackend::warps() const {
  std::lock_guard lock(mMutex);
  return mWarps;
}

void MemoryBackend::setRootCursor(WindowHandle root, int kind) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it != mRoots.end()) {
    it->second.cursor = kind;
  }
}

// Notes only that an image cursor is set, as kImageCursor; the image itself is not kept. An empty
// image is refused and leaves the cursor as it was.
bool MemoryBackend::setRootCursorImage(WindowHandle root, const CursorImage& image) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it == mRoots.end() || image.isEmpty()) {
    return false;
  }
  it->second.cursor = kImageCursor;
  return true;
}

std::optional<int> MemoryBackend::rootCursor(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  return it == mRoots.end() ? std::nullopt : it->second.cursor;
}

// An unknown root gives 0, the same as a fully transparent one.
std::uint8_t MemoryBackend::rootOpacity(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  return it == mRoots.end() ? 0 : it->second.opacity;
}

void MemoryBackend::setRootTitle(WindowHandle root, const std::string& title) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it != mRoots.end()) {
    it->second.title = title;
  }
}

void MemoryBackend::setRootFrame(WindowHandle root, const RootFrame& frame) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it != mRoots.end()) {
    it->second.frame = frame;
  }
}

std::string MemoryBackend::rootTitle(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  return it == mRoots.end() ? std::string() : it->second.title;
}

std::optional<RootFrame> MemoryBackend::rootFrame(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  return it == mRoots.end() ? std::nullopt : it->second.frame;
}

// The caller draws into the returned buffer while the backend keeps its own front image of the
// same size. An unknown root still gets a buffer, but no front image.
SharedImage MemoryBackend::makeBackBuffer(WindowHandle root, std::int32_t width, std::int32_t height) {
  SharedImage back = SharedImage::allocate(width, height);
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it != mRoots.end()) {
    // A new size is a new window content on the server too: nothing presented yet.
    it->second.front = SharedImage::allocate(width, height);
  }
  return back;
}

void MemoryBackend::present(WindowHandle root, const SharedImage& back, const Region& damage) {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it == mRoots.end() || back.isEmpty()) {
    return;
  }
  SharedImage& front = it->second.front;
  // A buffer of another size than the current front image is dropped and not counted.
  if (front.width() != back.width() || front.height() != back.height()) {
    return;
  }
  const Rect all{0, 0, back.width(), back.height()};
  damage.forEachRect([&](const Rect& d) {
    // Damage may reach past the buffer. With a width of 100, a rectangle from x = -5 to 20 is cut
    // to 0 to 20, so 80 bytes are copied per row.
    const Rect r = d.intersect(all);
    if (r.isEmpty())
      return;
    const std::size_t bytes = std::size_t(r.width()) * 4u;
    // Equal strides are required because this copy includes the padding at the row ends.
    if (r.left == 0 && r.right == all.right && front.strideBytes() == back.strideBytes()) {
      // Whole rows: one copy for the band.
      std::memcpy(front.row(r.top), back.row(r.top), std::size_t(back.strideBytes()) * std::size_t(r.height()));
      return;
    }
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
      std::memcpy(front.row(y) + r.left, back.row(y) + r.left, bytes);
    }
  });
  // Counts calls that got this far, even if the damage covered no pixel.
  ++it->second.presents;
}

// A deep copy made under the lock, so later presents do not change what the caller holds. Empty
// until makeBackBuffer() has made a front image.
SharedImage MemoryBackend::readback(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it == mRoots.end() || it->second.front.isEmpty()) {
    return {};
  }
  const SharedImage& front = it->second.front;
  SharedImage copy = SharedImage::allocate(front.width(), front.height());
  for (std::int32_t y = 0; y < front.height(); ++y) {
    // Row by row and pixels only, so the two strides need not match.
    std::memcpy(copy.row(y), front.row(y), std::size_t(front.width()) * 4u);
  }
  return copy;
}

std::size_t MemoryBackend::presentCount(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  return it == mRoots.end() ? 0 : it->second.presents;
}

// The spec given to createRoot(), with its bounds updated by setRootBounds().
std::optional<RootSpec> MemoryBackend::rootSpec(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  if (it == mRoots.end())
    return std::nullopt;
  return it->second.spec;
}

bool MemoryBackend::isShown(WindowHandle root) const {
  std::lock_guard lock(mMutex);
  auto it = mRoots.find(root);
  return it != mRoots.end() && it->second.shown;
}

std::vector<WindowHandle> MemoryBackend::rootHandles() const {
  std::lock_guard lock(mMutex);
  std::vector<WindowHandle> out;
  for (const auto& [h, r] : mRoots)
    out.push_back(h);
  return out;
}

// Final: createRoot(), inject() and warpPointer() fail afterwards, and the setters find no root to
// change. Recorded warps stay readable, and the eventfd stays open until destruction.
void MemoryBackend::close() {
  std::lock_guard lock(mMutex);
  mClosed = true;
  mRoots.clear();
  mPending.clear();
}

} // namespace platform::gui
