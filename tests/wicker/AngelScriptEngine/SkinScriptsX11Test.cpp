// A skin under a private X server whose check box runs a script: an XTest
// click on the box changes its parameter, whose value-change script moves
// another parameter, read back from the model.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/GUI/IWindow.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace Wicker::AppEngine::Testing {
namespace {

const std::string kFixtures = LMX_SCRIPT_FIXTURES;

// Returns the whole file unchanged, as it is opened in binary mode. A file that can't be opened
// gives an empty string and no error here.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The test holds two connections to one X server: peer, which looks at the window and sends the
// click, and the backend's own, used on the UI thread. The skin's objects are built, read and
// destroyed inside callFromHost, so they are touched on that thread only.
TEST(SkinScriptsX11, AClickOnTheCheckBoxRunsTheScriptThatMovesTheGain) {
  Display* peer = platform::gui::test::openTestDisplay();
  ASSERT_NE(peer, nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  ASSERT_TRUE(XTestQueryExtension(peer, &event, &error, &major, &minor));
  // The backend opens its display by this name, which puts its windows on the server that peer
  // watches.
  const std::string display = DisplayString(peer);
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("skin-scripts-x11", [&]() -> std::unique_ptr<platform::gui::Backend> {
    std::string failure;
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, failure);
    EXPECT_TRUE(made) << failure;
    // Ownership leaves with the returned pointer. The raw copy is kept because nativeWindow and
    // sync are called on the backend later.
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui);
  std::unique_ptr<SSkinFixture> f;
  CWidgetOpenList outer;
  unsigned long native = 0;
  bool loaded = false;
  const std::string skin = ReadFile(kFixtures + "/button.xml");
  const auto value = [&](const char* id) {
    // The result stays -1 when the id names no parameter, a value none of the expectations accept.
    double value = -1.0;
    ui->callFromHost(
        [&] {
          if (auto* param =
                  Runtime::GetInterface<DataModel::IConstCaptureParam>(f->ui.model.GetObjects().FindObject(id)))
            value = param->GetValue();
        },
        std::chrono::milliseconds(10000));
    return value;
  };
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        f = std::make_unique<SSkinFixture>();
        // The list is handed to the handler before parsing and is opened and executed only
        // afterwards. The window "w" is looked up after that, and native stays 0 if it has no
        // handle yet.
        outer.SetOpened(false);
        CSkinUIElementsHandler::CHandlerState state;
        state.openList = &outer;
        f->Handler().SetRootContext(state);
        loaded = f->factory->ParseSkinString(skin.c_str(), nullptr);
        outer.SetOpened(true);
        outer.Execute();
        GUI::IWindow* window = f->ui.windows["w"];
        if (window != nullptr && window->HasHandle())
          native = static_cast<unsigned long>(backend->nativeWindow(window->GetHandle()));
        // X keeps requests in order only within one connection, so the backend's are synchronised
        // before peer uses the window's id.
        backend->sync();
      },
      std::chrono::milliseconds(10000)));
  EXPECT_TRUE(loaded) << f->log.Lines(0);
  EXPECT_TRUE(f->log.Has("Compiling Scripts...", 2));
  ASSERT_NE(native, 0u);
  EXPECT_DOUBLE_EQ(value("gain"), 2.0);

  XWindowAttributes attributes{};
  bool mapped = false;
  // Waits at most 200 times 20 ms, about 4 seconds. The window must be viewable before XGetImage,
  // which otherwise fails with a BadMatch error.
  for (int i = 0; i < 200 && !mapped; ++i) {
    mapped = XGetWindowAttributes(peer, native, &attributes) != 0 && attributes.map_state == IsViewable;
    if (!mapped)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(mapped);
  // The box is where the painted window differs from its background
  // (black until it has painted).
  int left = 1000, top = 1000, right = -1, bottom = -1;
  // right stays at -1 until a differing pixel is found, so the loop also goes on when the
  // background is painted but the box is not.
  for (int i = 0; i < 250 && right < 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XImage* image = XGetImage(peer, native, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr)
      continue;
    // Pixel (2, 2) stands for the background, and the mask drops the bits above the 24 colour
    // bits. Without this test an unpainted black window would count as one large box.
    if ((XGetPixel(image, 2, 2) & 0xFFFFFFu) == 0xF0F0F0u) {
      for (int row = 0; row < attributes.height; ++row)
        for (int column = 0; column < attributes.width; ++column)
          if ((XGetPixel(image, column, row) & 0xFFFFFFu) != 0xF0F0F0u) {
            left = std::min(left, column);
            top = std::min(top, row);
            right = std::max(right, column);
            bottom = std::max(bottom, row);
          }
    }
    XDestroyImage(image);
  }
  ASSERT_GE(right, 0) << "the box never painted";
  int x = 0, y = 0;
  Window child = 0;
  // The click goes to the middle of the found area: columns 10 to 29 would give 19. XTest moves
  // the pointer in root window coordinates, hence the translation.
  ASSERT_TRUE(XTranslateCoordinates(peer, native, DefaultRootWindow(peer), (left + right) / 2, (top + bottom) / 2, &x,
                                    &y, &child));
  XTestFakeMotionEvent(peer, -1, x, y, 0);
  XTestFakeButtonEvent(peer, 1, True, 0);
  XTestFakeButtonEvent(peer, 1, False, 20);
  // Xlib buffers requests, and the loop below makes no call on peer that would send them.
  XFlush(peer);
  // The click reaches the box through the UI thread's event loop.
  double moved = value("gain");
  // Comparing with != is sound here because 3.5 has an exact binary form. The loop ends early on
  // success and after about 5 seconds otherwise.
  for (int i = 0; i < 250 && moved != 3.5; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    moved = value("gain");
  }
  EXPECT_DOUBLE_EQ(value("on"), 1.0) << "the box's parameter";
  EXPECT_DOUBLE_EQ(moved, 3.5);
  EXPECT_EQ(f->log.Count(0), 0) << f->log.Lines(0);

  // The model and the fixture go while the UI thread still runs, because their teardown belongs on
  // it. Only then is the thread stopped and the test's own connection closed.
  ui->callFromHost(
      [&] {
        f->ui.model.Clear();
        f.reset();
      },
      std::chrono::milliseconds(10000));
  ui->stop();
  XCloseDisplay(peer);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
