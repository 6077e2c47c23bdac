// Passive adapters over windows of another X client under a private X
// server: the "host" is a second connection that makes, moves and destroys
// its window; the adapter reads the window's geometry, hears of its
// destruction and deletes itself, and at module unload lets go of a window
// that lives on, leaving the host's event selection as it was.
#include "Wicker/Core/ICommand.h"
#include "Wicker/GUI/CWidgetAdapter.h"

#include <gtest/gtest.h>

#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "WidgetTestScene.h"
#include "X11DataTestSupport.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;

namespace {

struct CCount : Core::ICommand {
  void Execute() override { ++count; }
  std::atomic<int> count{0};
};

bool WaitUntil(const std::function<bool()>& pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class ForeignWindowAdapterX11 : public ::testing::Test {
protected:
  void SetUp() override {
    host = platform::gui::test::openTestDisplay();
    ASSERT_NE(host, nullptr);
    const std::string name = DisplayString(host);
    ui = platform::gui::UiThread::start("wicker-foreign", [&]() -> std::unique_ptr<platform::gui::Backend> {
      std::string error;
      platform::gui::X11Options options;
      options.displayName = name;
      auto made = platform::gui::X11Backend::open(options, error);
      EXPECT_TRUE(made) << error;
      backend = made.get();
      return made;
    });
    ASSERT_TRUE(ui);
  }
  void TearDown() override {
    if (ui) {
      Run([] { CWidgetAdapter::DetachAll(); });
      ui->stop();
    }
    if (host != nullptr)
      XCloseDisplay(host);
  }

  /// A mapped window of the host's, selecting only Expose for itself.
  unsigned long HostWindow(int x, int y, unsigned w, unsigned h) {
    const Window window = XCreateSimpleWindow(host, DefaultRootWindow(host), x, y, w, h, 0, 0, 0);
    XSelectInput(host, window, ExposureMask);
    XMapWindow(host, window);
    XSync(host, False);
    return window;
  }
  void Run(const std::function<void()>& work) { ASSERT_TRUE(ui->callFromHost(work, std::chrono::seconds(10))); }

  Display* host = nullptr;
  std::unique_ptr<platform::gui::UiThread> ui;
  platform::gui::X11Backend* backend = nullptr;
};

TEST_F(ForeignWindowAdapterX11, ReadsTheGeometryAndDeletesItselfWhenTheHostDestroysTheWindow) {
  const unsigned long window = HostWindow(30, 40, 320, 200);
  IWidget* adapter = nullptr;
  CCount destroyed;
  Run([&] {
    adapter = CWidgetAdapter::FindOrCreateForeign(window);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(CWidgetAdapter::FindOrCreateForeign(window), adapter); // one adapter a window
    EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 1u);
    EXPECT_EQ(backend->foreignWindowCount(), 1u);
    EXPECT_EQ(adapter->GetSize(), Core::C2DSize(320, 200));
    EXPECT_EQ(adapter->GetClientSize(), Core::C2DSize(320, 200));
    EXPECT_EQ(adapter->GetPosition(), Core::C2DPoint(30, 40));
    EXPECT_EQ(adapter->GetScreenPosition(), Core::C2DPoint(30, 40)); // no window manager here
    EXPECT_FALSE(adapter->HasHandle());                              // not a window of the tree
    adapter->GetDestroyedEvent()->AddListener(&destroyed);
  });
  // The host's own selection is untouched; ours is added beside it.
  XWindowAttributes attrs{};
  ASSERT_TRUE(XGetWindowAttributes(host, window, &attrs));
  EXPECT_EQ(attrs.your_event_mask, ExposureMask);
  EXPECT_NE(attrs.all_event_masks & StructureNotifyMask, 0);

  // Moved and resized by its owner: read as it is now.
  XMoveResizeWindow(host, window, 50, 60, 200, 100);
  XSync(host, False);
  Run([&] {
    EXPECT_EQ(adapter->GetSize(), Core::C2DSize(200, 100));
    EXPECT_EQ(adapter->GetPosition(), Core::C2DPoint(50, 60));
  });

  XDestroyWindow(host, window);
  XSync(host, False);
  EXPECT_TRUE(WaitUntil([] { return CWidgetAdapter::GetAdapterCount() == 0; }));
  EXPECT_EQ(destroyed.count.load(), 1);
  Run([&] {
    EXPECT_EQ(backend->foreignWindowCount(), 0u);
    EXPECT_EQ(CWidgetAdapter::FindOrCreateForeign(window), nullptr); // gone
  });
}

TEST_F(ForeignWindowAdapterX11, RefusesWhatItCannotWatch) {
  Run([&] {
    EXPECT_EQ(CWidgetAdapter::FindOrCreateForeign(0), nullptr);
    EXPECT_EQ(CWidgetAdapter::FindOrCreateForeign(0x1F00001), nullptr); // no such window
    // One of our own roots is no foreign window.
    Testing::CRecordingWidget editor;
    platform::gui::ClassRegistry::add({Testing::CWidgetScene::kClass, 0, 0xFF808080u});
    platform::gui::CreateParams p;
    p.className = Testing::CWidgetScene::kClass;
    p.bounds = Rect::ofSize(0, 0, 50, 50);
    p.rootKind = platform::gui::RootKind::HiddenTopLevel;
    p.proc = &CWidgetBase::WidgetProc;
    p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&editor));
    platform::gui::Window* ours = platform::gui::Window::create(*ui, p);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(CWidgetAdapter::FindOrCreateForeign(backend->nativeWindow(ours->handle())), nullptr);
    EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 0u);
    editor.DestroyWindow();
  });
  EXPECT_EQ(CWidgetAdapter::FindOrCreateForeign(1), nullptr); // off the UI thread
}

TEST_F(ForeignWindowAdapterX11, AtUnloadLetsGoOfTheHostsWindowWithoutTouchingIt) {
  const unsigned long window = HostWindow(10, 10, 120, 90);
  CCount destroyed;
  Run([&] {
    IWidget* adapter = CWidgetAdapter::FindOrCreateForeign(window);
    ASSERT_NE(adapter, nullptr);
    adapter->GetDestroyedEvent()->AddListener(&destroyed);
    CWidgetAdapter::DetachAll(); // the module unloads
    EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 0u);
    EXPECT_EQ(backend->foreignWindowCount(), 0u);
    backend->sync();
  });
  XWindowAttributes attrs{};
  ASSERT_TRUE(XGetWindowAttributes(host, window, &attrs)); // still there
  EXPECT_EQ(attrs.map_state, IsViewable);
  EXPECT_EQ(attrs.x, 10);
  EXPECT_EQ(attrs.width, 120);
  EXPECT_EQ(attrs.your_event_mask, ExposureMask);
  EXPECT_EQ(attrs.all_event_masks & StructureNotifyMask, 0); // our selection is gone with the adapter
  // Destroyed later by its owner: nobody hears of it any more.
  XDestroyWindow(host, window);
  XSync(host, False);
  Run([&] { backend->sync(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Run([] {});
  EXPECT_EQ(destroyed.count.load(), 0);
}

TEST_F(ForeignWindowAdapterX11, LetsGoWhenItsUiThreadEndsFirst) {
  const unsigned long window = HostWindow(5, 5, 60, 60);
  CCount destroyed;
  Run([&] {
    IWidget* adapter = CWidgetAdapter::FindOrCreateForeign(window);
    ASSERT_NE(adapter, nullptr);
    adapter->GetDestroyedEvent()->AddListener(&destroyed);
  });
  ui->stop(); // the back end closes with the adapter still there
  ui.reset();
  EXPECT_EQ(CWidgetAdapter::GetAdapterCount(), 0u);
  EXPECT_EQ(destroyed.count.load(), 0); // the window was not destroyed
  XWindowAttributes attrs{};
  ASSERT_TRUE(XGetWindowAttributes(host, window, &attrs));
  EXPECT_EQ(attrs.your_event_mask, ExposureMask);
  EXPECT_EQ(attrs.all_event_masks & StructureNotifyMask, 0);
}

} // namespace
