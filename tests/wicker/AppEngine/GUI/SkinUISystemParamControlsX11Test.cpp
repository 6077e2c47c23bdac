// A skin's native check box and drop-down list under a private X server:
// shown in their skin window over their cells, each showing its parameter
// through the element's attributes (a reversed check box, a list of three
// positions); kept as <build>/screenshots/skin-param-controls.png.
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
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/GUI/IWindow.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine::Testing {
namespace {

TEST(SkinUISystemParamControlsX11, TheControlsShowTheirParametersInTheSkinWindow) {
  Display* peer = platform::gui::test::openTestDisplay();
  ASSERT_NE(peer, nullptr);
  const std::string display = DisplayString(peer);
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("skin-param-controls", [&]() -> std::unique_ptr<platform::gui::Backend> {
    std::string error;
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, error);
    EXPECT_TRUE(made) << error;
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui);
  std::unique_ptr<SSkinFixture> f;
  CWidgetOpenList outer;
  unsigned long native = 0;
  bool loaded = false;
  bool checked = true;
  int count = 0;
  int selection = -1;
  ASSERT_TRUE(ui->callFromHost(
      [&] {
        f = std::make_unique<SSkinFixture>();
        outer.SetOpened(false);
        CSkinUIElementsHandler::CHandlerState state;
        state.openList = &outer;
        f->Handler().SetRootContext(state);
        // The switch is on, shown reversed: unchecked. The mode 4 of 0..10
        // in three positions is the middle one.
        loaded = f->factory->ParseSkinString(
            "<SKIN><MODEL><PARAM id='on' max='1' default='1'/>"
            "<PARAM id='mode' type='integer' max='10' default='4'/></MODEL>"
            "<WINDOW id='w' title='Skin controls' width='240' height='80' h_position='20' v_position='30' "
            "visible='true'><ROW margin='20' spacing='20'>"
            "<SYSTEM_PARAM_CHECKBOX id='c' param_id='on' reverse='true' width='20' height='20'/>"
            "<SYSTEM_PARAM_DROPDOWN_LIST id='d' param_id='mode' positions_count='3' width='100' height='24'/>"
            "</ROW></WINDOW></SKIN>",
            nullptr);
        outer.SetOpened(true);
        outer.Execute();
        GUI::IWindow* window = f->ui.windows["w"];
        if (window != nullptr && window->HasHandle())
          native = static_cast<unsigned long>(backend->nativeWindow(window->GetHandle()));
        if (auto* box = dynamic_cast<DataModel::GUIWidgets::CGUISysParamCheckBox*>(f->ui.widgets["c"]))
          checked = box->IsChecked();
        if (auto* list = dynamic_cast<DataModel::GUIWidgets::CGUISysParamDropDownList*>(f->ui.widgets["d"])) {
          count = list->GetCount();
          selection = list->GetSelection();
        }
        backend->sync();
      },
      std::chrono::milliseconds(10000)));
  EXPECT_TRUE(loaded);
  ASSERT_NE(native, 0u);
  EXPECT_FALSE(checked);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selection, 1);

  XWindowAttributes attributes{};
  bool mapped = false;
  for (int i = 0; i < 200 && !mapped; ++i) {
    mapped = XGetWindowAttributes(peer, native, &attributes) != 0 && attributes.map_state == IsViewable;
    if (!mapped)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(mapped);
  // Until the window and its controls have painted (black before).
  XImage* image = nullptr;
  for (int i = 0; i < 250; ++i) {
    if (image != nullptr)
      XDestroyImage(image);
    image = XGetImage(peer, native, 0, 0, 240, 80, AllPlanes, ZPixmap);
    if (image != nullptr && (XGetPixel(image, 5, 5) & 0xFFFFFFu) != 0)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 5, 5) & 0xFFFFFFu, 0xF0F0F0u) << "the window's background";
  // Each control draws something other than the background over its cell.
  const auto drawsIn = [&](int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        if ((XGetPixel(image, x, y) & 0xFFFFFFu) != 0xF0F0F0u)
          return true;
    return false;
  };
  EXPECT_TRUE(drawsIn(0, 0, 120, 80)) << "the check box";
  EXPECT_TRUE(drawsIn(120, 0, 120, 80)) << "the drop-down list";
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(240, 80);
  for (int row = 0; row < 80; ++row)
    for (int column = 0; column < 240; ++column)
      shot.row(row)[column] = static_cast<std::uint32_t>(XGetPixel(image, column, row)) | 0xFF000000u;
  XDestroyImage(image);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                          std::string(LMX_SCREENSHOT_DIR) + "/skin-param-controls.png"));

  ui->callFromHost([&] { f.reset(); }, std::chrono::milliseconds(10000));
  ui->stop();
  XCloseDisplay(peer);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
