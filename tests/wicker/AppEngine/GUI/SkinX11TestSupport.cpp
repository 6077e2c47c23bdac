/*
 * Runs toolkit windows on a UI thread while the calling thread watches them through a second X
 * connection. Start opens that connection first and passes its display name to the back end, so
 * both talk to one server. Window work then goes through On, while the waiting and grabbing
 * functions use only the peer connection and so see what the server holds. Teardown goes in the
 * opposite order: the scene's windows, the UI thread, the connection.
 */
#include "SkinX11TestSupport.h"

#include <filesystem>
#include <thread>

#include <platform/gui/PngWriter.h>

#include "Wicker/GUI/CWidgetAdapter.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine::Testing {

bool SX11Connection::Connect(const char* displayName) {
  peer = displayName != nullptr ? XOpenDisplay(displayName) : platform::gui::test::openTestDisplay();
  return peer != nullptr;
}

SX11Connection::~SX11Connection() {
  if (peer != nullptr)
    XCloseDisplay(peer);
}

bool SX11Session::Start(const char* threadName) {
  if (!Connect())
    return false;
  const std::string display = DisplayString(peer);
  ui = platform::gui::UiThread::start(threadName, [&]() -> std::unique_ptr<platform::gui::Backend> {
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, error);
    // Ownership leaves with the return; backend is a borrowed pointer and stays null when the open
    // failed.
    backend = made.get();
    return made;
  });
  return ui != nullptr && backend != nullptr;
}

unsigned long SX11Session::NativeOf(GUI::IWindow* window) {
  unsigned long native = 0;
  // When the call does not run, native stays 0, the same answer as for a window without a handle.
  On([&] {
    if (window != nullptr && window->HasHandle())
      native = static_cast<unsigned long>(backend->nativeWindow(window->GetHandle()));
  });
  return native;
}

SX11Session::~SX11Session() {
  if (ui != nullptr)
    ui->stop();
}

bool SX11Scene::MakeHost(int width, int height, const char* title, const std::function<void()>& beforeShow) {
  bool ok = false;
  On([&] {
    host = std::make_unique<GUI::CGenericWindow>();
    host->SetFlags(GUI::CGenericWindow::kFlagTitleBar | GUI::CGenericWindow::kFlagClose);
    host->SetTitle(title);
    host->SetSize(Core::C2DSize(width, height));
    widget = std::make_unique<CGUISkinWidget>();
    widget->SetShowLog(false);
    // The widget needs the host's window as its parent, so it is created only after Create
    // succeeded.
    ok = host->Create(0) && widget->CreateInNativeParent(host.get());
    if (beforeShow)
      beforeShow();
    host->SetVisible(true);
    backend->sync();
  });
  return ok;
}

void SX11Scene::Close() {
  if (ui == nullptr || (host == nullptr && widget == nullptr))
    return;
  On([&] {
    if (host != nullptr)
      host->DestroyWindow();
    widget.reset();
    host.reset();
    GUI::CWidgetAdapter::CollectGone();
  });
}

SX11Scene::~SX11Scene() {
  // Left to themselves, the members would be destroyed on the calling thread instead of the UI
  // thread.
  Close();
}

bool WaitFor(const std::function<bool()>& ready) {
  for (int i = 0; i < 500; ++i) {
    if (ready())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The 500 sleeps of 20 ms make up the 10 s; this last check catches a condition that came true
  // during the final sleep.
  return ready();
}

bool WaitMapped(_XDisplay* peer, unsigned long window, int width, int height) {
  return WaitFor([&] {
    XWindowAttributes attributes{};
    // IsViewable also requires every ancestor to be mapped.
    return XGetWindowAttributes(peer, window, &attributes) != 0 && attributes.map_state == IsViewable &&
           (width <= 0 || attributes.width == width) && (height <= 0 || attributes.height == height);
  });
}

platform::gui::SharedImage GrabArea(_XDisplay* peer, unsigned long window, int left, int top, int width, int height) {
  XImage* image = XGetImage(peer, window, left, top, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (image == nullptr)
    return {};
  platform::gui::SharedImage grabbed = platform::gui::SharedImage::allocate(width, height);
  // The alpha byte is forced on, so a pixel read as 0x00336699 is stored as 0xFF336699.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      grabbed.row(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) | 0xFF000000u;
  XDestroyImage(image);
  return grabbed;
}

platform::gui::SharedImage GrabWindow(_XDisplay* peer, unsigned long window, int width, int height,
                                      const std::function<bool(const platform::gui::SharedImage&)>& painted) {
  platform::gui::SharedImage shot;
  WaitFor([&] {
    platform::gui::SharedImage grabbed = GrabArea(peer, window, 0, 0, width, height);
    if (grabbed.isEmpty())
      return false;
    // Stored before painted is asked, so the last readable grab is returned even when painted
    // never holds.
    shot = std::move(grabbed);
    return painted(shot);
  });
  return shot;
}

bool SaveScreenshot(const platform::gui::SharedImage& image, const std::string& name) {
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  return platform::gui::writePngFile(platform::gui::PixelView::of(image), std::string(LMX_SCREENSHOT_DIR) + "/" + name);
}

} // namespace Wicker::AppEngine::Testing
