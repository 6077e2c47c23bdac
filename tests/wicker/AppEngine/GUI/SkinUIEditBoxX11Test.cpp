// A skin's text edit box under a private X server: its "background_color"
// fills the control around the characters, which keep its
// "background_edit_color"; kept as <build>/screenshots/skin-edit-box.png (the
// skin window with the box).
#include <algorithm>
#include <cstdint>

#include "SkinX11SkinSession.h"

namespace Wicker::AppEngine::Testing {
namespace {

/// The pixels of one colour and the box around them.
struct SColourArea {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

SColourArea AreaOf(const platform::gui::SharedImage& image, int width, int height, std::uint32_t rgb) {
  SColourArea area;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (RgbAt(image, x, y) == rgb) {
        ++area.count;
        area.left = std::min(area.left, x), area.right = std::max(area.right, x);
        area.top = std::min(area.top, y), area.bottom = std::max(area.bottom, y);
      }
  return area;
}

TEST(SkinUIEditBoxX11, TheBackgroundFillsTheBoxAroundTheTextsEditColour) {
  SX11SkinSession s;
  ASSERT_TRUE(s.Start("skin-edit-box")) << s.error;
  ASSERT_TRUE(s.Load("<SKIN><MODEL><STRING id='name' default='Cutoff 1200'/></MODEL>"
                     "<WINDOW id='w' title='Skin edit box' width='220' height='60' h_position='40' v_position='50' "
                     "visible='true' background_color='#304050' margin='10'>"
                     "<TEXT_EDIT_BOX string_id='name' width='180' height='28' background_color='#C03020' "
                     "background_edit_color='#F0E0A0' text_color='#101010'/></WINDOW></SKIN>"));
  EXPECT_TRUE(s.loaded) << s.f->log.Lines(0);
  const unsigned long native = s.WindowOf("w");
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(WaitMapped(s.peer, native));
  const int width = 220, height = 60;
  const std::uint32_t kFill = 0xC03020u, kEdit = 0xF0E0A0u;
  const platform::gui::SharedImage shot = GrabWindow(
      s.peer, native, width, height, [&](const auto& image) { return AreaOf(image, width, height, kEdit).count > 0; });
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_TRUE(SaveScreenshot(shot, "skin-edit-box.png"));
  EXPECT_EQ(RgbAt(shot, 2, 2), 0x304050u) << "the window's content";
  const SColourArea fill = AreaOf(shot, width, height, kFill);
  const SColourArea edit = AreaOf(shot, width, height, kEdit);
  // The box is filled all round; the edit colour is a band behind the
  // characters, inside the fill and much smaller than the box.
  EXPECT_GT(fill.count, 180 * 28 / 2) << "the box's background colour around the text";
  EXPECT_GT(edit.count, 0) << "the edit colour behind the characters";
  EXPECT_LT(edit.count, fill.count);
  EXPECT_TRUE(edit.left > fill.left && edit.right < fill.right && edit.top > fill.top && edit.bottom < fill.bottom)
      << "edit colour x " << edit.left << ".." << edit.right << " y " << edit.top << ".." << edit.bottom << ", fill x "
      << fill.left << ".." << fill.right << " y " << fill.top << ".." << fill.bottom;
}

} // namespace
} // namespace Wicker::AppEngine::Testing
