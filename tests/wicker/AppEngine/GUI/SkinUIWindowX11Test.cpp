// A skin's window under a private X server: declared with a position and
// a content size, it appears when the skin is shown, as an X window of that
// size at that place, its widget's panel over the widget's cell; kept as
// <build>/screenshots/skin-window.png.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/GUI/IWindow.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine::Testing {
namespace {

TEST(SkinUIWindowX11, AShownSkinWindowIsAnXWindowOfItsContentsSize) {
  Display* peer = platform::gui::test::openTestDisplay();
  ASSERT_NE(peer, nullptr);
  const std::string display = DisplayString(peer);
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("skin-window", [&]() -> std::unique_ptr<platform::gui::Backend> {
    std::string error;
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, error);
    EXPECT_TRUE(made) << error;
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui);
  // The skin lives on its UI thread: built, shown and cleared there.
  std::unique_ptr<SSkinFixture> f;
  CWidgetOpenList outer;
  unsigned long native = 0;
  bool loaded = false;
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        f = std::make_unique<SSkinFixture>();
        outer.SetOpened(false);
        CSkinUIElementsHandler::CHandlerState state;
        state.openList = &outer;
        f->Handler().SetRootContext(state);
        loaded = f->factory->ParseSkinString("<SKIN><WINDOW id='w' title='Skin window' width='240' height='120' "
                                             "h_position='20' v_position='30' visible='true'>"
                                             "<ROW margin='20'><WIDGET id='a' width='50' height='50'/></ROW></WINDOW>"
                                             "<IMAGE_PARAM_KNOB param_id='a.focus'/></SKIN>",
                                             nullptr);
        outer.SetOpened(true);
        outer.Execute();
        GUI::IWindow* window = f->ui.windows["w"];
        if (window != nullptr && window->HasHandle())
          native = static_cast<unsigned long>(backend->nativeWindow(window->GetHandle()));
        backend->sync();
      },
      std::chrono::milliseconds(10000)));
  EXPECT_TRUE(loaded);
  ASSERT_NE(native, 0u);

  // What another client sees: a mapped window of the content's size.
  XWindowAttributes attributes{};
  bool mapped = false;
  for (int i = 0; i < 200 && !mapped; ++i) {
    mapped = XGetWindowAttributes(peer, native, &attributes) != 0 && attributes.map_state == IsViewable;
    if (!mapped)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(mapped);
  EXPECT_EQ(attributes.width, 240);
  EXPECT_EQ(attributes.height, 120);
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(peer, native, DefaultRootWindow(peer), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);

  // Until the window has painted its background (black before).
  XImage* image = nullptr;
  for (int i = 0; i < 250; ++i) {
    if (image != nullptr)
      XDestroyImage(image);
    image = XGetImage(peer, native, 0, 0, 240, 120, AllPlanes, ZPixmap);
    if (image != nullptr && (XGetPixel(image, 5, 5) & 0xFFFFFFu) != 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 5, 5) & 0xFFFFFFu, 0xF0F0F0u) << "the window's background";
  // The widget's native host (its empty graphics paint nothing) covers its cell:
  // the row of 50 + 2 x 20 centred in 240 x 120, the widget inside the
  // margin.
  EXPECT_NE(XGetPixel(image, 120, 45) & 0xFFFFFFu, 0xF0F0F0u) << "inside the widget";
  EXPECT_EQ(XGetPixel(image, 92, 45) & 0xFFFFFFu, 0xF0F0F0u) << "left of the widget";
  EXPECT_EQ(XGetPixel(image, 120, 72) & 0xFFFFFFu, 0xF0F0F0u) << "below the widget";
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(240, 120);
  for (int row = 0; row < 120; ++row)
    for (int column = 0; column < 240; ++column)
      shot.row(row)[column] = static_cast<std::uint32_t>(XGetPixel(image, column, row)) | 0xFF000000u;
  XDestroyImage(image);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                          std::string(LMX_SCREENSHOT_DIR) + "/skin-window.png"));

  ui->callFromHost([&] { f.reset(); }, std::chrono::milliseconds(10000));
  ui->stop();
  XCloseDisplay(peer);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
