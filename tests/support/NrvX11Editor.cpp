/*
 * Brings up a host window and a UI thread in a fixed order and takes them down in reverse. The
 * test's thread pumps the host window while it waits, and work for the editor is passed to the UI
 * thread. A start that fails midway returns null, and the destructor cleans up whatever parts were
 * already made.
 */
#include "NrvX11Editor.h"

#include <gtest/gtest.h>

#include <thread>

namespace nrvtest {

std::unique_ptr<X11EditorHost> X11EditorHost::start(const X11EditorStart& how, std::string& error) {
  std::unique_ptr<X11EditorHost> made(new X11EditorHost);
  made->mServer = lmx::test::privateServer();
  if (!made->mServer) {
    error = "no private X server";
    return nullptr;
  }
  made->mHost = platform::vst2::host::EditorHostWindow::create(how.width, how.height, how.title, error);
  if (!made->mHost)
    return nullptr;
  if (how.needsXTest && !made->mHost->hasXTest()) {
    error = "the private server has no XTEST";
    return nullptr;
  }
  made->mHost->pump();
  if (how.beforeUi) {
    if (!how.beforeUi(*made->mHost)) {
      error = "the host window's set-up failed";
      return nullptr;
    }
    made->mHost->pump();
  }
  // The thread's callback keeps a plain pointer, which stays valid when the unique_ptr is moved
  // out to the caller.
  X11EditorHost* self = made.get();
  made->mUi = platform::gui::UiThread::start(how.threadName, [self]() -> std::unique_ptr<platform::gui::Backend> {
    std::string why;
    auto backend = platform::gui::X11Backend::open({}, why);
    if (!backend)
      ADD_FAILURE() << why;
    self->mBackend = backend.get();
    return backend;
  });
  if (!made->mUi) {
    error = "no UI thread";
    return nullptr;
  }
  return made;
}

X11EditorHost::~X11EditorHost() {
  stop();
}

bool X11EditorHost::stop() {
  if (!mUi)
    return true;
  // The thread must end before mHost is destroyed, as the editor's window is a child of the
  // host's.
  const bool stopped = mUi->stop();
  if (stopped)
    mUi.reset();
  else
    (void)mUi.release(); // still running: the thread keeps the object (UiThread::stop)
  return stopped;
}

bool X11EditorHost::onUi(const std::function<void()>& body, std::chrono::milliseconds limit) const {
  return mUi && mUi->callFromHost(body, limit);
}

bool X11EditorHost::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    mHost->pump();
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last pump and check after the deadline, so a limit of zero still tests done once.
  mHost->pump();
  return done();
}

unsigned long X11EditorHost::editorWindow(std::chrono::milliseconds limit) const {
  unsigned long child = 0;
  waitUntil(
      [&] {
        const std::vector<unsigned long> children = mHost->children();
        // Two or more children count as none, since the editor's window could not be told apart;
        // each poll overwrites the earlier answer.
        child = children.size() == 1 ? children[0] : 0;
        return child != 0;
      },
      limit);
  return child;
}

} // namespace nrvtest
