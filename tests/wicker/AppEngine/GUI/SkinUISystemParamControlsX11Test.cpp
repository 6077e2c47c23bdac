// A skin's native check box and drop-down list under a private X server:
// shown in their skin window over their cells, each showing its parameter
// through the element's attributes (a reversed check box, a list of three
// positions); kept as <build>/screenshots/skin-param-controls.png.
#include "SkinX11SkinSession.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"

namespace Wicker::AppEngine::Testing {
namespace {

TEST(SkinUISystemParamControlsX11, TheControlsShowTheirParametersInTheSkinWindow) {
  SX11SkinSession s;
  ASSERT_TRUE(s.Start("skin-param-controls")) << s.error;
  bool checked = true;
  int count = 0;
  int selection = -1;
  // The switch is on, shown reversed: unchecked. The level 4 of 0..10 in
  // three positions (a continuous range keeps the skin's count) is the
  // middle one.
  ASSERT_TRUE(s.Load("<SKIN><MODEL><PARAM id='on' max='1' default='1'/>"
                     "<PARAM id='mode' max='10' default='4'/></MODEL>"
                     "<WINDOW id='w' title='Skin controls' width='240' height='80' h_position='20' v_position='30' "
                     "visible='true'><ROW margin='20' spacing='20'>"
                     "<SYSTEM_PARAM_CHECKBOX id='c' param_id='on' reverse='true' width='20' height='20'/>"
                     "<SYSTEM_PARAM_DROPDOWN_LIST id='d' param_id='mode' positions_count='3' width='100' height='24'/>"
                     "</ROW></WINDOW></SKIN>",
                     {}, [&] {
                       if (auto* box = dynamic_cast<DataModel::GUIWidgets::CGUISysParamCheckBox*>(s.f->ui.widgets["c"]))
                         checked = box->IsChecked();
                       if (auto* list =
                               dynamic_cast<DataModel::GUIWidgets::CGUISysParamDropDownList*>(s.f->ui.widgets["d"])) {
                         count = list->GetCount();
                         selection = list->GetSelection();
                       }
                     }));
  EXPECT_TRUE(s.loaded);
  const unsigned long native = s.WindowOf("w");
  ASSERT_NE(native, 0u);
  EXPECT_FALSE(checked);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selection, 1);

  ASSERT_TRUE(WaitMapped(s.peer, native));
  // Until the window and its controls have painted (black before).
  const platform::gui::SharedImage shot =
      GrabWindow(s.peer, native, 240, 80, [](const platform::gui::SharedImage& i) { return RgbAt(i, 5, 5) != 0; });
  ASSERT_FALSE(shot.isEmpty());
  EXPECT_EQ(RgbAt(shot, 5, 5), 0xF0F0F0u) << "the window's background";
  // Each control draws something other than the background over its cell.
  const auto drawsIn = [&](int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x)
        if (RgbAt(shot, x, y) != 0xF0F0F0u)
          return true;
    return false;
  };
  EXPECT_TRUE(drawsIn(0, 0, 120, 80)) << "the check box";
  EXPECT_TRUE(drawsIn(120, 0, 120, 80)) << "the drop-down list";
  EXPECT_TRUE(SaveScreenshot(shot, "skin-param-controls.png"));
}

} // namespace
} // namespace Wicker::AppEngine::Testing
