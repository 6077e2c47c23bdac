// A skin's window under a private X server: declared with a position and
// a content size, it appears when the skin is shown, as an X window of that
// size at that place, its widget's panel over the widget's cell; kept as
// <build>/screenshots/skin-window.png.
#include "SkinX11SkinSession.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine::Testing {
namespace {

TEST(SkinUIWindowX11, AShownSkinWindowIsAnXWindowOfItsContentsSize) {
  SX11SkinSession s;
  ASSERT_TRUE(s.Start("skin-window"));
  ASSERT_TRUE(s.Load("<SKIN><WINDOW id='w' title='Skin window' width='240' height='120' "
                     "h_position='20' v_position='30' visible='true'>"
                     "<ROW margin='20'><WIDGET id='a' width='50' height='50'/></ROW></WINDOW>"
                     "<IMAGE_PARAM_KNOB param_id='a.focus'/></SKIN>"));
  EXPECT_TRUE(s.loaded);
  const unsigned long native = s.WindowOf("w");
  ASSERT_NE(native, 0u);

  // What another client sees: a mapped window of the content's size.
  ASSERT_TRUE(WaitMapped(s.peer, native, 240, 120));
  int x = 0, y = 0;
  ::Window child = 0;
  XTranslateCoordinates(s.peer, native, DefaultRootWindow(s.peer), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 30);

  // Until the window has painted its background (black before).
  const platform::gui::SharedImage shot =
      GrabWindow(s.peer, native, 240, 120, [](const platform::gui::SharedImage& i) { return RgbAt(i, 5, 5) != 0; });
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_EQ(RgbAt(shot, 5, 5), 0xF0F0F0u) << "the window's background";
  // The window's content (empty graphics) lets the background show; the
  // native panel of the widget whose focus the skin refers to covers its
  // cell: the row of 50 + 2 x 20 centred in the content's 240 x 120, the
  // widget inside the margin, at 95, 35.
  EXPECT_NE(RgbAt(shot, 120, 60), 0xF0F0F0u) << "inside the widget";
  EXPECT_EQ(RgbAt(shot, 92, 60), 0xF0F0F0u) << "left of the widget";
  EXPECT_EQ(RgbAt(shot, 120, 88), 0xF0F0F0u) << "below the widget";
  EXPECT_EQ(RgbAt(shot, 120, 32), 0xF0F0F0u) << "above the widget";
  EXPECT_TRUE(SaveScreenshot(shot, "skin-window.png"));
}

} // namespace
} // namespace Wicker::AppEngine::Testing
