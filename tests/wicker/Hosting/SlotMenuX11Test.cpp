// A slot under a private X server: its pop-up menu drawn by the platform and
// the audio I/O dialog, each kept as a screenshot while open
// (<build>/screenshots/slot-menu.png, slot-audio-io.png), and the slot
// copied and pasted with its map through the X11 CLIPBOARD between two X
// connections (the copying one serving from a thread of its own).
#include "SlotMenuFixtures.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/Hosting/Menu/CAudioPluginIOWindow.h"
#include "Wicker/System/CSystemClipboard.h"
#include "X11DataTestSupport.h"

#include <platform/gui/PngWriter.h>
#include <platform/gui/controls/PopupMenu.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/gui/x11/X11Clipboard.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <poll.h>
#include <thread>

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace lmx::hosting_test {
namespace {

// Asks every 20 ms for up to 500 rounds, about ten seconds, and once more at the end so that a
// condition met during the last sleep still counts. A timeout is only reported by the return
// value, so the caller has to check it.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

using platform::gui::test::mappedTopLevels;

/// The screen's top-left part as a PNG; the number of pixels unlike the
/// most common one (what is drawn there).
long Shoot(Display* display, int width, int height, const std::string& file) {
  // An image of the root window includes the visible windows on top of it, so no window has to be
  // looked up. The rectangle has to lie inside the screen, or the server answers with an error.
  XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr)
    return -1;
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(width, height);
  // The bottom-right pixel is taken as the background, so the count is meaningful only while that
  // corner stays uncovered by windows.
  const unsigned long background = XGetPixel(image, width - 1, height - 1) & 0xFFFFFFu;
  long drawn = 0;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row) & 0xFFFFFFu;
      drawn += pixel != background ? 1 : 0;
      // The masked pixel has no alpha, so it is made opaque: 0x336699 is stored as 0xFF336699.
      shot.row(row)[column] = static_cast<std::uint32_t>(pixel) | 0xFF000000u;
    }
  // Frees the pixel data together with the image, so it has to follow the last XGetPixel.
  XDestroyImage(image);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  // A failed write gives -1 like a failed grab, so one check of the count in the tests covers
  // both.
  return platform::gui::writePngFile(platform::gui::PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/" + file)
             ? drawn
             : -1;
}

void PressEscape(Display* display) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), True, 0);
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Escape), False, 20);
  // The key events only sit in Xlib's output buffer until it is flushed, and no later request here
  // would push them out.
  XFlush(display);
}

/// The slot with its widget inside a host window on an X11 UI thread.
class SlotMenuX11 : public SlotMenuTest {
protected:
  void SetUp() override {
    peer = platform::gui::test::openTestDisplay();
    ASSERT_NE(peer, nullptr);
    const std::string display = DisplayString(peer);
    // The backend is owned by the pointer handed back from this function; only a raw pointer is
    // kept here. It is read as soon as start returns, so the function has to have run by then,
    // which also keeps the captured locals alive for it.
    ui = platform::gui::UiThread::start("slot-menu-x11", [&]() -> std::unique_ptr<platform::gui::Backend> {
      std::string failure;
      platform::gui::X11Options options;
      options.displayName = display;
      auto made = platform::gui::X11Backend::open(options, failure);
      backend = made.get();
      return made;
    });
    ASSERT_TRUE(ui != nullptr && backend != nullptr);
    // The platform's drawn menu instead of the scripted one.
    Wicker::GUI::CPopupMenu::SetTracker(
        [](platform::gui::UiThread& thread, std::vector<MenuItem> items, std::int32_t x, std::int32_t y) {
          return platform::gui::controls::PopupMenu::track(thread, std::move(items), x, y);
        });
  }
  // Also runs when SetUp stopped at a failed assertion, hence the null checks. The windows go away
  // on the UI thread, so this has to happen before the thread is stopped, and the host goes before
  // the panel that it was given as a raw pointer.
  void TearDown() override {
    if (ui) {
      on([&] {
        if (host != nullptr)
          host->DestroyWindow();
        host.reset();
        panel.reset();
        Wicker::GUI::CWidgetAdapter::CollectGone();
      });
      ui->stop();
    }
    if (peer != nullptr)
      XCloseDisplay(peer);
  }
  // Runs the body on the UI thread with a limit of 60 seconds. That is well above the ten seconds
  // of WaitFor, so a modal menu or dialog has time to be photographed and dismissed within one
  // call.
  bool on(const std::function<void()>& body) { return ui->callFromHost(body, std::chrono::milliseconds(60000)); }
  void makeHost() {
    bool created = false;
    ASSERT_TRUE(on([&] {
      host = std::make_unique<Wicker::GUI::CGenericWindow>();
      host->SetFlags(Wicker::GUI::CGenericWindow::kFlagTitleBar | Wicker::GUI::CGenericWindow::kFlagClose);
      host->SetTitle("Slot host");
      panel = std::make_unique<Wicker::GUI::Widgets::CPanelWidget>();
      panel->SetSize(Core::C2DSize(160, 60));
      created = host->Create(0) && panel->CreateChildWindow(Wicker::GUI::FindWindow(host->GetHandle()), true, false);
      host->SetContentWidget(panel.get(), false);
      host->SetPosition(Core::C2DPoint(20, 20));
      host->SetVisible(true);
      // The tests count the mapped top-level windows right after makeHost, so the host has to be
      // on the screen by then and not be taken for the menu or the dialog.
      backend->sync();
    }));
    ASSERT_TRUE(created);
  }

  // The test's own connection, apart from the backend's: it counts windows, reads the screen and
  // sends keys while the UI thread is busy.
  Display* peer = nullptr;
  platform::gui::X11Backend* backend = nullptr;
  std::unique_ptr<platform::gui::UiThread> ui;
  std::unique_ptr<Wicker::GUI::CGenericWindow> host;
  std::unique_ptr<Wicker::GUI::Widgets::CPanelWidget> panel;
};

TEST_F(SlotMenuX11, TheMenuOfALoadedSlotIsDrawnAndKeptAsAScreenshot) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  makeHost();
  const int before = mappedTopLevels(peer);
  long drawn = -1;
  // Show keeps the test thread waiting until the menu closes, so the picture and the Escape key
  // have to come from another thread, started first. If no window appears it returns without a key
  // press and drawn stays -1.
  std::thread shooter([&] {
    if (!WaitFor([&] { return mappedTopLevels(peer) > before; }))
      return;
    // A mapped window need not be painted yet, so the picture waits a little longer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    drawn = Shoot(peer, 480, 520, "slot-menu.png");
    PressEscape(peer);
  });
  // Starts at 0 so that the -1 expected below can only come from Show.
  int chosen = 0;
  ASSERT_TRUE(on([&] { chosen = CSlotMenu(*action, panel.get()).Show(40, 60); }));
  // The join makes it safe to read drawn, which the other thread writes.
  shooter.join();
  EXPECT_EQ(chosen, -1); // dismissed
  EXPECT_GT(drawn, 2000) << "the menu did not show";
}

TEST_F(SlotMenuX11, TheAudioIODialogIsDrawnAndKeptAsAScreenshot) {
  recorder.setChannels(4, 2);
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  makeHost();
  Audio::DSP::CProcessorIOMap map;
  map.SetInputsCount(4);
  map.SetOutputsCount(2);
  map.SetOutputMapping(1, 0);
  const int before = mappedTopLevels(peer);
  long drawn = -1;
  std::thread shooter([&] {
    if (!WaitFor([&] { return mappedTopLevels(peer) > before; }))
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    drawn = Shoot(peer, 640, 520, "slot-audio-io.png");
    PressEscape(peer);
  });
  // Starts as true, so the false expected below has to come from RunModal.
  bool confirmed = true;
  std::unique_ptr<Audio::PluginHost::CAudioPluginIOWindow> window;
  ASSERT_TRUE(on([&] {
    window = std::make_unique<Audio::PluginHost::CAudioPluginIOWindow>(map, hostedProcessor(), 4, 4);
    window->SetTitle("Recording Plug-In Audio I/O");
  }));
  // A fallback against a hanging test: if Escape has not closed the dialog 300 ms after the
  // shooter ended, the window is destroyed from outside so that RunModal can return. This thread
  // joins the shooter itself, so the test only joins the closer.
  std::thread closer([&] {
    shooter.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    on([&] {
      if (window && window->HasHandle())
        window->DestroyWindow();
    });
  });
  ASSERT_TRUE(on([&] { confirmed = window->RunModal(panel.get()); }));
  closer.join();
  EXPECT_FALSE(confirmed);
  EXPECT_GT(drawn, 2000) << "the dialog did not show";
  // The window was made on the UI thread and is destroyed there too, before TearDown stops that
  // thread.
  on([&] { window.reset(); });
}

/// Serves a clipboard's X connection from a thread of its own.
class CServer {
public:
  CServer(platform::gui::X11Clipboard& clipboard, Display* display)
      : mClipboard(clipboard), mDisplay(display), mThread([this] { Run(); }) {}
  // The flag has to be set before the join, or Run would never end; the 5 ms limit of its poll
  // keeps the wait short.
  ~CServer() {
    mStop = true;
    mThread.join();
  }

private:
  void Run() {
    while (!mStop) {
      // Comes before the poll because Xlib may already have read events into its own queue, where
      // the socket no longer shows them. The short timeout makes the loop look again in any case.
      mClipboard.processPending();
      pollfd fd{ConnectionNumber(mDisplay), POLLIN, 0};
      poll(&fd, 1, 5);
    }
  }
  platform::gui::X11Clipboard& mClipboard;
  Display* mDisplay;
  std::atomic<bool> mStop{false};
  // Declared last, so that the other members are initialised before Run starts to use them.
  std::thread mThread;
};

TEST_F(SlotMenuTest, CopyAndPasteWithMapGoThroughTheX11Clipboard) {
  Display* copying = platform::gui::test::openTestDisplay();
  Display* pasting = platform::gui::test::openTestDisplay();
  ASSERT_TRUE(copying != nullptr && pasting != nullptr);
  auto copyX11 = std::make_unique<platform::gui::X11Clipboard>(copying);
  auto pasteX11 = std::make_unique<platform::gui::X11Clipboard>(pasting);
  Wicker::System::CSystemClipboard copySide(*copyX11);
  Wicker::System::CSystemClipboard pasteSide(*pasteX11);

  connect();
  action->SetPluginValue(*placedValue());
  thread.drain();
  strings["custom"]->SetValue("Lead");
  // Mapped in descending order, so the {3, 1} expected below shows that the order survives and not
  // just the set of indexes.
  ASSERT_TRUE(action->MapParameter(3));
  ASSERT_TRUE(action->MapParameter(1));
  Wicker::System::CClipboard::SetInstance(&copySide);
  open({"Copy"});
  open({"No Plug-in"});
  ASSERT_FALSE(action->IsPluginLoaded());
  {
    // The data stays with the copying client until it is asked for, so that side has to answer
    // while this thread waits in the paste. Until the block ends, the copying connection belongs
    // to the server's thread.
    CServer serving(*copyX11, copying);
    Wicker::System::CClipboard::SetInstance(&pasteSide);
    EXPECT_EQ(open()[2], "Paste");
    EXPECT_EQ(open()[3], "Paste with Map");
    open({"Paste with Map"});
  }
  // The fixture's clipboard comes back before the X11 ones go, since the instance was a pointer to
  // a local.
  Wicker::System::CClipboard::SetInstance(&clipboard);
  thread.drain();
  EXPECT_TRUE(action->IsPluginLoaded());
  EXPECT_EQ(text("custom"), "Lead");
  EXPECT_EQ(action->CopyParamsMap(), (std::vector<std::int32_t>{3, 1}));
  // Each clipboard works on its connection and is therefore released before the connection is
  // closed.
  copyX11.reset();
  pasteX11.reset();
  XCloseDisplay(copying);
  XCloseDisplay(pasting);
}

} // namespace
} // namespace lmx::hosting_test
