#include "XErrors.h"

#include <dlfcn.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::gui::x11 {
namespace {

struct Entry {
  Display* display;
  ErrorSink onError;
  LostSink onLost;
};

// Process-wide in Xlib, so per module here: -Bsymbolic keeps these statics
// apart when two of our modules share a host.
std::mutex gMutex;
std::vector<Entry> gEntries;
XErrorHandler gPrevious = nullptr;
XIOErrorHandler gPreviousIo = nullptr;
bool gInstalled = false;
bool gIoInstalled = false;
bool gPinned = false;

int onXError(Display* display, XErrorEvent* event) {
  ErrorSink sink;
  bool ours = false;
  XErrorHandler previous;
  {
    std::lock_guard lock(gMutex);
    for (const Entry& e : gEntries) {
      if (e.display == display) {
        ours = true;
        sink = e.onError;
        break;
      }
    }
    previous = gPrevious;
  }
  if (ours) {
    // Our windows vanish under us when a host destroys its parent first;
    // that is expected and never the host's business.
    if (sink)
      sink(*event);
    return 0;
  }
  return previous ? previous(display, event) : 0;
}

void onIoExit(Display* display, void*) {
  LostSink sink;
  {
    std::lock_guard lock(gMutex);
    for (const Entry& e : gEntries) {
      if (e.display == display)
        sink = e.onLost;
    }
  }
  // Returning instead of exiting keeps the host alive; the owner marks its
  // UI thread dead and never touches the connection again.
  if (sink)
    sink();
}

bool isOurs(Display* display) {
  std::lock_guard lock(gMutex);
  return std::any_of(gEntries.begin(), gEntries.end(), [&](const Entry& e) { return e.display == display; });
}

// Xlib's default I/O error handler exits the process before any exit handler
// runs, so ours stands in front of it for our connections (chained like the
// error handler); the per-display exit handler then marks the thread dead.
int onIoError(Display* display) {
  if (isOurs(display))
    return 0;
  XIOErrorHandler previous;
  {
    std::lock_guard lock(gMutex);
    previous = gPreviousIo;
  }
  return previous ? previous(display) : 0;
}

void pinSelf() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&onXError), &info) == 0 || info.dli_fname == nullptr)
    return;
  // The main program has no file of its own to pin (dli_fname is its path, and
  // NOLOAD finds it; nothing unloads it anyway).
  if (dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr)
    gPinned = true;
}

} // namespace

void adoptDisplay(Display* display, ErrorSink onError, LostSink onLost) {
  std::lock_guard lock(gMutex);
  if (!gPinned)
    pinSelf();
  gEntries.push_back({display, std::move(onError), std::move(onLost)});
  // Re-checked at each open: a host (or another library) may have installed
  // its own handler since; chain behind that one then.
  XErrorHandler current = XSetErrorHandler(onXError);
  if (!gInstalled || current != onXError) {
    gPrevious = current == onXError ? gPrevious : current;
    gInstalled = true;
  }
  XIOErrorHandler currentIo = XSetIOErrorHandler(onIoError);
  if (!gIoInstalled || currentIo != onIoError) {
    gPreviousIo = currentIo == onIoError ? gPreviousIo : currentIo;
    gIoInstalled = true;
  }
  XSetIOErrorExitHandler(display, onIoExit, nullptr);
}

void releaseDisplay(Display* display) {
  std::lock_guard lock(gMutex);
  gEntries.erase(std::remove_if(gEntries.begin(), gEntries.end(), [&](const Entry& e) { return e.display == display; }),
                 gEntries.end());
}

bool modulePinned() {
  std::lock_guard lock(gMutex);
  return gPinned;
}

} // namespace platform::gui::x11
