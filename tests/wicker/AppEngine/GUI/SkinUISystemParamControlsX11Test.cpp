// A skin's native check box and drop-down list under a private X server:
// shown in their skin window over their cells, each showing its parameter
// through the element's attributes (a reversed check box, a list of three
// positions); kept as <build>/screenshots/skin-param-controls.png.
#include <memory>

#include "SkinUITestSupport.h"
#include "SkinX11TestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/GUI/IWindow.h"

namespace Wicker::AppEngine::Testing {
namespace {

TEST(SkinUISystemParamControlsX11, TheControlsShowTheirParametersInTheSkinWindow) {
  SX11Session s;
  ASSERT_TRUE(s.Start("skin-param-controls")) << s.error;
  std::unique_ptr<SSkinFixture> f;
  CWidgetOpenList outer;
  bool loaded = false;
  bool checked = true;
  int count = 0;
  int selection = -1;
  ASSERT_TRUE(s.On([&] {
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
    if (auto* box = dynamic_cast<DataModel::GUIWidgets::CGUISysParamCheckBox*>(f->ui.widgets["c"]))
      checked = box->IsChecked();
    if (auto* list = dynamic_cast<DataModel::GUIWidgets::CGUISysParamDropDownList*>(f->ui.widgets["d"])) {
      count = list->GetCount();
      selection = list->GetSelection();
    }
    s.backend->sync();
  }));
  // Cleared on the UI thread, before the session stops.
  struct SClear {
    SX11Session& s;
    std::unique_ptr<SSkinFixture>& f;
    ~SClear() {
      s.On([&] { f.reset(); });
    }
  } clear{s, f};
  EXPECT_TRUE(loaded);
  const unsigned long native = s.NativeOf(f->ui.windows["w"]);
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
