/*
 * Supplies both sides of a pixel comparison: a UI thread drawing through X11, and the same probe
 * scene rendered in memory on the calling thread. memoryRender() yields the expected image, and
 * waitForPixels() captures the host's window until firstDifferences() has nothing to report. A
 * server or UI thread that fails to start is recorded as a test failure, not thrown, so run() then
 * simply answers false.
 */
#include "X11TestSupport.h"

#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace platform::gui::test {

ScreensServer::ScreensServer(std::vector<std::string> screens) {
  std::vector<std::string> args;
  // Each entry becomes three arguments: {"640x480x24", "320x240x16"} gives -screen 0 640x480x24
  // -screen 1 320x240x16.
  for (std::size_t i = 0; i < screens.size(); ++i) {
    args.push_back("-screen");
    args.push_back(std::to_string(i));
    args.push_back(screens[i]);
  }
  std::string error;
  if (!lmx::peers::startXvfb(args, mServer, error))
    ADD_FAILURE() << "Xvfb with " << screens.size() << " screens: " << error;
}

ScreensServer::~ScreensServer() {
  lmx::peers::stopXvfb(mServer);
}

X11Ui::X11Ui(X11Options options) {
  X11Backend** out = &mBackend;
  // The factory gives the back end away to the UiThread, so its address is written through out
  // first; backend() relies on that pointer.
  mUi = UiThread::start("x11test", [options, out]() -> std::unique_ptr<Backend> {
    std::string error;
    auto backend = X11Backend::open(options, error);
    if (!backend)
      ADD_FAILURE() << error;
    *out = backend.get();
    return backend;
  });
  if (!mUi)
    ADD_FAILURE() << "the X11 UI thread did not start";
}

X11Ui::~X11Ui() {
  stop();
}

bool X11Ui::run(const std::function<void()>& body) {
  return mUi && mUi->callFromHost(body, std::chrono::milliseconds(10000));
}

void X11Ui::stop() {
  if (mUi) {
    mUi->stop();
    mUi.reset();
  }
}

SharedImage memoryRender(int pixelFactor, const std::function<void(probe::Scene&)>& edit) {
  auto owned = std::make_unique<MemoryBackend>();
  // The adopted thread takes ownership, so this raw pointer is kept for readback(), which runs
  // while ui still exists and before it is stopped.
  MemoryBackend* backend = owned.get();
  auto ui = UiThread::adoptCurrent(std::move(owned));
  if (!ui)
    return {};
  probe::Scene scene = probe::buildScene(*ui, RootKind::Embedded, 1, pixelFactor);
  if (!scene.root)
    return {};
  ui->pumpUntilIdle();
  if (edit) {
    edit(scene);
    ui->pumpUntilIdle();
  }
  SharedImage out = backend->readback(scene.root->handle());
  ui->stop();
  return out;
}

namespace {

std::string firstDifferences(const platform::vst2::host::Capture& c, const SharedImage& e) {
  if (c.width != e.width() || c.height != e.height())
    return "size " + std::to_string(c.width) + "x" + std::to_string(c.height) + ", expected " +
           std::to_string(e.width()) + "x" + std::to_string(e.height());
  std::string out;
  int count = 0;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (c.at(x, y) == e.pixel(x, y))
        continue;
      // Only the first four differences are spelled out, but the count goes on: ten wrong pixels
      // give four entries and "10 pixels differ". An empty result means equal.
      if (++count <= 4) {
        char line[96];
        std::snprintf(line, sizeof line, "(%d,%d) %08X expected %08X; ", x, y, c.at(x, y), e.pixel(x, y));
        out += line;
      }
    }
  }
  return count ? out + std::to_string(count) + " pixels differ" : std::string();
}

} // namespace

bool waitForPixels(platform::vst2::host::EditorHostWindow& host, unsigned long window, const SharedImage& expected,
                   std::string& difference, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    platform::vst2::host::Capture c;
    difference = host.capture(window, c) ? firstDifferences(c, expected) : "no capture";
    if (difference.empty())
      return true;
    // Checked after the comparison, so even a zero limit gets one capture, and on a timeout
    // difference still describes the last one.
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit) {
  return lmx::test::waitFor(pred, limit, std::chrono::milliseconds(5));
}

} // namespace platform::gui::test
