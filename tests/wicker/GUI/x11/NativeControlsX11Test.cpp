// A settings-like window of the native controls under a private X server:
// tabs, labels, a parameter edit box and a parameter drop-down list on
// wrenfold's own gain and shape parameters (their formats, unit and names),
// a check box, an action button and the Ok and Cancel buttons, written to
// <build>/screenshots/wicker-settings-controls.png for review.
#include "X11TestSupport.h"

#include "CViriro.h"

#include "Wicker/DataModel/GUIWidgets/CGUISysActionButton.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/Widgets/CButton.h"
#include "Wicker/GUI/Widgets/CPanelWidget.h"
#include "Wicker/GUI/Widgets/CTabWidget.h"
#include "Wicker/GUI/Widgets/CTextWidget.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using namespace platform::gui;
using namespace platform::gui::test;
using namespace Wicker;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

// Builds one settings window with tabs, labelled controls and two buttons on the UI thread, checks
// that the shape list shows a name, and saves a picture of the window. The scene struct owns both
// the data objects and the widgets pointing at them, so its member order decides what is destroyed
// first. An editor window embedded in a host window serves as the owner. The test thread keeps
// only the native window id, with which it captures pixels until the edit box is painted, and then
// sends the scene back to the UI thread to be destroyed.
std::unique_ptr<DataModel::Objects::CCaptureParam> Param(double min, double max, double value, int type,
                                                         const char* name) {
  auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
  param->GetEditableInfo().SetName(name);
  param->GetEditableInfo().SetType(type);
  param->GetEditableInfo().SetMax(max);
  param->GetEditableInfo().SetMin(min);
  param->SetValue(value);
  return param;
}

/// One of wrenfold's parameters, its description as the plug-in gives it.
std::unique_ptr<DataModel::Objects::CCaptureParam> WrenfoldParam(int index, double value) {
  auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
  // Copies the whole description first, so the name used for the label and the item texts of the
  // list come from the plug-in and not from this test.
  param->GetEditableInfo().CopyFrom(&PluginsFilters::GetViriroParamInfos().GetItem(index));
  param->SetValue(value);
  return param;
}

std::unique_ptr<DataModel::Objects::CAction> NamedAction(const char* name) {
  auto action = std::make_unique<DataModel::Objects::CAction>(nullptr, false);
  action->GetWritableInfo().SetName(name);
  return action;
}

/// The window and everything in it, made and destroyed on the UI thread.
struct CSettingsScene {
  // The parameters and the action stand before the controls because the controls are initialised
  // with their raw pointers. Members are destroyed in reverse, so each control goes before the
  // data it points to.
  std::unique_ptr<DataModel::Objects::CCaptureParam> gain = WrenfoldParam(0, 3.5);
  std::unique_ptr<DataModel::Objects::CCaptureParam> bypass = Param(0, 1, 1, 0, "Bypass");
  std::unique_ptr<DataModel::Objects::CCaptureParam> shape = WrenfoldParam(7, 1);
  std::unique_ptr<DataModel::Objects::CAction> apply = NamedAction("Apply");
  GUI::Widgets::CPanelWidget content;
  GUI::Widgets::CTabWidget tabs;
  GUI::Widgets::CPanelWidget general, input, output;
  GUI::Widgets::CTextWidget gainLabel, bypassLabel, shapeLabel;
  DataModel::GUIWidgets::CGUISysParamTextEditBox gainBox{gain.get()};
  DataModel::GUIWidgets::CGUISysParamCheckBox bypassBox{bypass.get()};
  DataModel::GUIWidgets::CGUISysParamDropDownList shapeList{shape.get()};
  DataModel::GUIWidgets::CGUISysActionButton applyButton{apply.get()};
  GUI::Widgets::CButton ok, cancel;
  // Last, so it goes first and its content outlives it.
  GUI::CGenericWindow window;

  static void Place(GUI::CWidget& w, int x, int y, int width, int height) {
    w.SetPosition(Core::C2DPoint(x, y));
    w.SetSize(Core::C2DSize(width, height));
  }

  // Works from the outside in, as each native window needs its parent's: the generic window, the
  // panel, the tabs, then the controls. It stops at the first failure and leaves what was made to
  // the destructor.
  bool Build(GUI::HWND owner) {
    window.SetFlags(0xB7);
    window.SetTitle("Settings");
    if (!window.Create(owner))
      return false;
    Place(content, 0, 0, 360, 260);
    if (!content.CreateChildWindow(GUI::FindWindow(window.GetHandle()), true, false))
      return false;
    window.SetContentWidget(&content, false);
    Place(tabs, 10, 10, 340, 200);
    if (!tabs.CreateNativeWindow(&content))
      return false;
    // Pages are inset by 4 pixels below the tab row, so 332 is the tabs' 340 less 8. Only the
    // General page gets controls; the other two stay empty.
    for (GUI::Widgets::CPanelWidget* page : {&general, &input, &output})
      Place(*page, 4, controls::TabBar::kRowHeight + 4, 332, 200 - controls::TabBar::kRowHeight - 8);
    tabs.AddTab(&general, "General", 0);
    tabs.AddTab(&input, "Control Input", 0);
    tabs.AddTab(&output, "Control Output", 0);
    gainLabel.SetText(gain->GetInfo()->GetName());
    bypassLabel.SetText("Bypass");
    shapeLabel.SetText(shape->GetInfo()->GetName());
    // Labels of height 16 start 4 pixels below the top of the 23 pixel boxes, which puts their
    // middles within half a pixel of each other: 14 + 8 = 22 against 10 + 11.5 = 21.5.
    Place(gainLabel, 10, 14, 60, 16);
    Place(gainBox, 80, 10, 100, 23);
    Place(bypassLabel, 10, 48, 60, 16);
    Place(bypassBox, 80, 49, 13, 13);
    Place(shapeLabel, 10, 82, 60, 16);
    Place(shapeList, 80, 78, 100, 23);
    Place(applyButton, 80, 120, 75, 23);
    // The list's type is spelled out because the pointers have different types, and a plain braced
    // list could not be deduced to their common base.
    for (GUI::CWidget* w : std::initializer_list<GUI::CWidget*>{&gainLabel, &gainBox, &bypassLabel, &bypassBox,
                                                                &shapeLabel, &shapeList, &applyButton})
      if (!w->CreateNativeWindow(&general))
        return false;
    ok.SetText("Ok");
    cancel.SetText("Cancel");
    Place(ok, 190, 225, 75, 23);
    // Ends at 275 + 75 = 350, flush with the right edge of the tabs at 10 + 340; Ok ends at 265,
    // 10 pixels before it.
    Place(cancel, 275, 225, 75, 23);
    ok.SetDefault(true);
    return ok.CreateNativeWindow(&content) && cancel.CreateNativeWindow(&content);
  }
};

TEST(NativeControlsX11, ASettingsWindowOfNativeControls) {
  ASSERT_TRUE(privateServer());
  std::string error;
  auto host = EditorHostWindow::create(200, 100, "wicker host", error);
  ASSERT_TRUE(host) << error;
  X11Ui x;
  std::unique_ptr<CSettingsScene> scene;
  std::uint64_t native = 0;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"WickerX11ControlsEditor", 0, 0xFF404040u});
    CreateParams p;
    p.className = "WickerX11ControlsEditor";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 200, 100);
    p.rootKind = RootKind::Embedded;
    p.nativeParent = host->windowId();
    platform::gui::Window* editor = platform::gui::Window::create(*x.ui(), p);
    ASSERT_NE(editor, nullptr);
    scene = std::make_unique<CSettingsScene>();
    ASSERT_TRUE(scene->Build(editor->handle()));
    // The shape list shows the shape's name, never its number.
    EXPECT_EQ(scene->shapeList.GetDropList()->itemText(scene->shapeList.GetSelection()), "Triangle");
    // The id is fetched on the UI thread and is all the test thread needs for its captures. It
    // stays 0 if a check above left the lambda early, which the next ASSERT catches.
    native = x.backend().nativeWindow(scene->window.GetHandle());
  }));
  ASSERT_NE(native, 0u);
  Capture c;
  // Until the edit box (white) and the tab bar have been painted.
  ASSERT_TRUE(waitUntil([&] {
    // The sampled x is 144: the tabs' left 10, the page's 4, the box's 80 and half its width of
    // 100. The y of 49 lies 3 pixels inside the box when the page starts 26 below the tabs' top.
    // The mask drops the alpha byte, and the width test keeps the point inside the capture.
    return host->capture(native, c) && c.width >= 360 &&
           (c.at(10 + 4 + 80 + 50, 10 + 26 + 10 + 3) & 0xFFFFFFu) == 0xFFFFFFu;
  }));
  SharedImage shot = SharedImage::allocate(c.width, c.height);
  // Uses the capture that passed the wait, with the alpha byte forced to opaque.
  for (int y = 0; y < c.height; ++y)
    for (int xx = 0; xx < c.width; ++xx)
      shot.row(y)[xx] = c.at(xx, y) | 0xFF000000u;
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(writePngFile(PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/wicker-settings-controls.png"));
  // The widgets must be destroyed on the thread that made them, so this comes before that thread
  // is stopped.
  ASSERT_TRUE(x.run([&] { scene.reset(); }));
  x.stop();
}

} // namespace
