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
#include "SkinX11TestSupport.h"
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

using Testing::SX11Scene;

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
  ASSERT_TRUE(s.Start("skin-content-x11"));
  const int width = 108 * zoom;
  const int height = 20 * zoom;
  bool loaded = false;
  ASSERT_TRUE(s.MakeHost(width, height, "Skin content"));
  // Loaded once the host is width, as a plug-in editor loads its skin.
  ASSERT_TRUE(s.On([&] {
    loaded = s.widget->LoadSkin((folder / "skin.xml").c_str(), 1.0);
    s.backend->sync();
  }));
  EXPECT_TRUE(loaded);
  const unsigned long native = s.Native();
  ASSERT_NE(native, 0u);
  // The host takes the skin's size: the content's, scaled by the zoom.
  ASSERT_TRUE(Testing::WaitMapped(s.peer, native, width, height)) << "the host takes the skin's zoomed size";
  // The canvas draws last: once its colour shows, the rest has been drawn.
  const int canvasX = (60 + 16 + 20) * zoom;
  const platform::gui::SharedImage shot =
      Testing::GrabWindow(s.peer, native, width, height, [&](const platform::gui::SharedImage& image) {
        return Testing::RgbAt(image, canvasX + 2 * zoom, 2 * zoom) == kYellow;
      });
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_TRUE(Testing::SaveScreenshot(shot, "skin-content-" + std::to_string(zoom) + ".png"));
  auto at = [&](int x, int y) { return Testing::RgbAt(shot, x * zoom, y * zoom); };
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
      if (Testing::RgbAt(shot, x, y) == kBlack)
        blackRow = y;
  ASSERT_GE(blackRow, 0) << "no text drawn";
  const int row = blackRow + 3 * zoom;
  int runs = 0;
  bool inside = false;
  for (int x = 0; x < 60 * zoom; ++x) {
    const bool black = Testing::RgbAt(shot, x, row) == kBlack;
    runs += black && !inside ? 1 : 0;
    inside = black;
  }
  EXPECT_EQ(runs, 2) << "row " << row << " at zoom " << zoom;
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Zooms, SkinContentX11, ::testing::Values(1, 2));

} // namespace
} // namespace Wicker::AppEngine
