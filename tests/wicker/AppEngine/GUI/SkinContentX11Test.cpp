// A skin's content under a private X server: a text in the skin's own font
// (the test font, whose letters are solid blocks), a PNG, an SVG and a
// canvas drawn by its render script, read back exactly at a few pixels at
// zoom 1 and 2 (kept as <build>/screenshots/skin-content-<zoom>.png).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xD02020, kGreen = 0x20A040, kBlue = 0x2040D0,
                        kYellow = 0xE0C020;

/// The skin: one row, top-aligned, of a text (60 x 20), the PNG (16 x 8),
/// the SVG (20 x 10) and the canvas (12 x 8), on white.
const char* const kSkin = R"(<SKIN background_color="#FFFFFF" text_color="#000000">
  <LOAD_FONT file="fonts/blocks.ttf"/>
  <ROW spacing="0" margin="0" scaling="%SCALING%">
    <TEXT v_align="top" width="60" height="20" value="HH" font_face="Lanternmix Test Blocks" font_size="16"
          text_h_align="left" text_v_align="top"/>
    <IMAGE v_align="top" image="two.png"/>
    <svg v_align="top" width="20" height="10"><rect width="20" height="10" fill="#2040d0"/></svg>
    <CANVAS v_align="top" width="12" height="8" render_script="Wk::Graphics::Context@ c = Wk::Graphics::GetCurrentContext(); c.source.SetRGB(0.878431, 0.752941, 0.125490); c.path.Rectangle(1, 1, 3, 2); c.FillPath();"/>
  </ROW>
</SKIN>
)";

struct SX11Scene {
  Display* peer = nullptr;
  platform::gui::X11Backend* backend = nullptr;
  std::unique_ptr<platform::gui::UiThread> ui;
  std::unique_ptr<GUI::CGenericWindow> host;
  std::unique_ptr<CGUISkinWidget> widget;

  bool Start() {
    peer = platform::gui::test::openTestDisplay();
    if (peer == nullptr)
      return false;
    const std::string display = DisplayString(peer);
    ui = platform::gui::UiThread::start("skin-content-x11", [&]() -> std::unique_ptr<platform::gui::Backend> {
      std::string error;
      platform::gui::X11Options options;
      options.displayName = display;
      auto made = platform::gui::X11Backend::open(options, error);
      backend = made.get();
      return made;
    });
    return ui != nullptr && backend != nullptr;
  }
  template <class F> bool On(F f) { return ui->callFromHost(f, std::chrono::milliseconds(60000)); }
  ~SX11Scene() {
    if (ui != nullptr) {
      On([&] {
        if (host != nullptr)
          host->DestroyWindow();
        widget.reset();
        host.reset();
        GUI::CWidgetAdapter::CollectGone();
      });
      ui->stop();
    }
    if (peer != nullptr)
      XCloseDisplay(peer);
  }
};

/// The skin's folder: the skin, the test font and a PNG of 16 x 8 pixels,
/// red on the left half, green on the right.
fs::path WriteSkinFolder(int scaling) {
  const fs::path folder = fs::temp_directory_path() / "lmx_skin_content_x11";
  fs::remove_all(folder);
  fs::create_directories(folder / "fonts");
  fs::copy_file(LMX_SKIN_TEST_FONT, folder / "fonts/blocks.ttf");
  platform::gui::SharedImage png = platform::gui::SharedImage::allocate(16, 8);
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 16; ++column)
      png.row(row)[column] = 0xFF000000u | (column < 8 ? kRed : kGreen);
  EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(png), (folder / "two.png").string()));
  std::string skin = kSkin;
  skin.replace(skin.find("%SCALING%"), 9, std::to_string(scaling));
  std::ofstream(folder / "skin.xml") << skin;
  return folder;
}

class SkinContentX11 : public ::testing::TestWithParam<int> {};

TEST_P(SkinContentX11, TextPngSvgAndCanvasDrawAtTheZoom) {
  const int zoom = GetParam();
  const fs::path folder = WriteSkinFolder(zoom);
  SX11Scene s;
  ASSERT_TRUE(s.Start());
  const int width = 108 * zoom;
  const int height = 20 * zoom;
  bool created = false;
  bool loaded = false;
  ASSERT_TRUE(s.On([&] {
    s.host = std::make_unique<GUI::CGenericWindow>();
    s.host->SetFlags(GUI::CGenericWindow::kFlagTitleBar | GUI::CGenericWindow::kFlagClose);
    s.host->SetTitle("Skin content");
    s.host->SetSize(Core::C2DSize(width, height));
    s.widget = std::make_unique<CGUISkinWidget>();
    s.widget->SetShowLog(false);
    created = s.host->Create(0) && s.widget->CreateInNativeParent(s.host.get());
    s.host->SetVisible(true);
    s.backend->sync();
  }));
  ASSERT_TRUE(created);
  // Loaded once the host is width, as a plug-in editor loads its skin.
  ASSERT_TRUE(s.On([&] {
    loaded = s.widget->LoadSkin((folder / "skin.xml").c_str(), 1.0);
    s.backend->sync();
  }));
  EXPECT_TRUE(loaded);
  unsigned long native = 0;
  s.On([&] { native = static_cast<unsigned long>(s.backend->nativeWindow(s.host->GetHandle())); });
  ASSERT_NE(native, 0u);
  // The host takes the skin's size: the content's, scaled by the zoom.
  XWindowAttributes attributes{};
  bool sized = false;
  for (int i = 0; i < 250 && !sized; ++i) {
    sized = XGetWindowAttributes(s.peer, native, &attributes) != 0 && attributes.map_state == IsViewable &&
            attributes.width == width && attributes.height == height;
    if (!sized)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(sized) << attributes.width << " x " << attributes.height;
  // The canvas draws last: once its colour shows, the rest has been drawn.
  const int canvasX = (60 + 16 + 20) * zoom;
  XImage* image = nullptr;
  for (int i = 0; i < 250; ++i) {
    if (image != nullptr)
      XDestroyImage(image);
    image = XGetImage(s.peer, native, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image != nullptr && (XGetPixel(image, canvasX + 2 * zoom, 2 * zoom) & 0xFFFFFFu) == kYellow)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(image, nullptr);
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      shot.row(y)[x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) | 0xFF000000u;
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(
      platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                  std::string(LMX_SCREENSHOT_DIR) + "/skin-content-" + std::to_string(zoom) + ".png"));
  auto at = [&](int x, int y) { return std::uint32_t(XGetPixel(image, x * zoom, y * zoom) & 0xFFFFFFu); };
  // In skin units, each scaled by the zoom.
  const struct {
    int x;
    int y;
    std::uint32_t rgb;
    const char* what;
  } pixels[] = {
      {64, 4, kRed, "the PNG's left half"},
      {72, 4, kGreen, "the PNG's right half"},
      {68, 12, kWhite, "below the PNG"},
      {86, 5, kBlue, "the SVG"},
      {86, 14, kWhite, "below the SVG"},
      {98, 2, kYellow, "the canvas's rectangle"},
      {96, 0, kWhite, "the canvas outside its rectangle"},
      {59, 19, kWhite, "the text's empty corner"},
  };
  for (const auto& p : pixels)
    EXPECT_EQ(at(p.x, p.y), p.rgb) << p.what << " at zoom " << zoom;
  // The text: two solid blocks (the skin's own font), so a row through
  // their middle crosses exactly two runs of black; the default font's "H"
  // would cross four stems.
  int blackRow = -1;
  for (int y = 0; y < height && blackRow < 0; ++y)
    for (int x = 0; x < 60 * zoom && blackRow < 0; ++x)
      if ((XGetPixel(image, x, y) & 0xFFFFFFu) == kBlack)
        blackRow = y;
  ASSERT_GE(blackRow, 0) << "no text drawn";
  const int row = blackRow + 3 * zoom;
  int runs = 0;
  bool inside = false;
  for (int x = 0; x < 60 * zoom; ++x) {
    const bool black = (XGetPixel(image, x, row) & 0xFFFFFFu) == kBlack;
    runs += black && !inside ? 1 : 0;
    inside = black;
  }
  EXPECT_EQ(runs, 2) << "row " << row << " at zoom " << zoom;
  XDestroyImage(image);
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Zooms, SkinContentX11, ::testing::Values(1, 2));

} // namespace
} // namespace Wicker::AppEngine
