// The native check box and drop-down list of a skin on the memory back end:
// bound to their parameter when the model links, opened in their window when
// the skin shows, and shaped by the element's parameter control attributes
// (reverse, zoom and offset, positions count, fine ratio); the native push
// button bound to an action, its window's default button and its size.

#include <memory>
#include <string>
#include <vector>

#include "../../GUI/WidgetTestScene.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysActionButton.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringEditBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/Layout/CBaseGroupLayoutCell.h"

namespace Wicker::AppEngine::Testing {
namespace {

using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;

/// A host window for the skin's windows and the skin's outermost open list,
/// opened by Show as a shown skin opens it.
struct SControlsSkin {
  // Members are destroyed in reverse order: the fixture first, then the open list and the host its
  // handler was given, and the scene last.
  Wicker::Testing::CWidgetScene scene;
  GUI::CGenericWindow host;
  CWidgetOpenList outer;
  SSkinFixture f;

  // The host window exists before a skin is loaded, because the root context hands it to the
  // elements as their parent. The open list starts closed and only Show opens it, so a test can
  // look at the bound controls between Load and Show.
  SControlsSkin() {
    host.SetSize({400, 300});
    EXPECT_TRUE(host.Create(GUI::kNoWindow));
    host.SetVisible(true);
    outer.SetOpened(false);
    CSkinUIElementsHandler::CHandlerState state;
    state.parent.window = static_cast<GUI::IWindow*>(&host);
    state.openList = &outer;
    f.Handler().SetRootContext(state);
  }
  ~SControlsSkin() {
    // The skin's widgets and windows go with its model, before the host.
    f.ui.model.Clear();
    host.DestroyWindow();
  }
  // Puts the body into a single window 'w' and returns the parser's answer. Events are pumped
  // after a failed load too, so a test can still examine the widgets that were built.
  bool Load(const std::string& model, const std::string& body) {
    const std::string skin = "<SKIN><MODEL>" + model + "</MODEL><WINDOW id='w'>" + body + "</WINDOW></SKIN>";
    const bool loaded = f.factory->ParseSkinString(skin.c_str(), nullptr);
    scene.Pump();
    return loaded;
  }
  // The list is marked open before its commands run, and the pump lets the windows settle. The
  // tests look at handles, list items and final sizes only after this call.
  void Show() {
    outer.SetOpened(true);
    outer.Execute();
    scene.Pump();
  }
  // Looks among the model's objects, so it finds values published by an element, such as
  // 'c.value', as well as declared parameters.
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(id));
  }
  // Null stands both for an id that no element registered and for a widget of another type, so one
  // check in the test covers both. The pointer is borrowed and ends with the skin's model.
  template <class T> T* Widget(const char* id) {
    auto it = f.ui.widgets.find(id);
    return it == f.ui.widgets.end() ? nullptr : dynamic_cast<T*>(it->second);
  }
};

TEST(SkinUISystemParamControls, TheCheckBoxFollowsItsParameterThroughTheAttributes) {
  struct Case {
    const char* attributes;
    double value;      // of the parameter over 0..1
    bool checked;      // shown
    double afterClick; // the value a click writes
  };
  const Case cases[] = {
      {"", 1, true, 0},
      {"", 0.4, false, 1},
      {"reverse='true'", 1, false, 0}, // at position 0; checked, position 1 is the minimum
      {"reverse='true'", 0, true, 1},
      {"zoom='2'", 0.3, true, 0},                // 0.3 of the range shows at 0.6
      {"zoom='2' offset='1'", 0.6, false, 1},    // the upper half: 0.6 shows at 0.2
      {"response_curve='square'", 0.3, true, 0}, // 0.3 of the range shows at 0.55
  };
  // Each row gets a skin of its own, since the attributes are read from the skin's text.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attributes) + " at " + std::to_string(c.value));
    SControlsSkin s;
    ASSERT_TRUE(s.Load("<PARAM id='p' max='1'/>",
                       std::string("<SYSTEM_PARAM_CHECKBOX id='c' param_id='p' ") + c.attributes + "/>"));
    auto* box = s.Widget<CGUISysParamCheckBox>("c");
    ASSERT_NE(box, nullptr);
    DataModel::ICaptureParam* param = s.Param("p");
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(box->GetControl().GetTargetParam(), param);
    s.Show();
    ASSERT_TRUE(box->HasHandle());
    // The value is set on the parameter, not on the box, so the check after the pump shows that
    // the box follows its model.
    param->SetValue(c.value);
    s.scene.Pump();
    // The box shows a position as checked or not: 0.4 and 0.2 are unchecked, 0.55 and 0.6 checked.
    // With zoom 2 and offset 1 the position is (0.6 - 0.5) * 2 = 0.2.
    EXPECT_EQ(box->IsChecked(), c.checked);
    // Clicks the native button, so the write takes the user's way through the control. A checked
    // box goes to position 0 and an unchecked one to position 1, which the attributes then turn
    // into a value: reversed, position 1 writes 0.
    box->GetButton()->click();
    s.scene.Pump();
    EXPECT_NEAR(param->GetValue(), c.afterClick, 1e-9);
  }
}

TEST(SkinUISystemParamControls, TheDropDownListCountsItsItemsThroughTheAttributes) {
  struct Case {
    const char* attributes;
    int count;
    double first; // the value of the first item
    int selected; // at the parameter's value 4
  };
  const Case cases[] = {
      {"", 11, 0, 4},
      // The parameter, connected after the element read its count, brings
      // its own: an integer range counts its steps.
      {"positions_count='3'", 11, 0, 4},
      {"reverse='true'", 11, 10, 6},
      {"positions_count='30'", 11, 0, 4},
  };
  // The integers 0 to 10 make 11 positions. Reversed, the first item stands for 10 and the value 4
  // sits at index 10 - 4 = 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SControlsSkin s;
    ASSERT_TRUE(s.Load("<PARAM id='m' type='integer' max='10' default='4'/>",
                       std::string("<SYSTEM_PARAM_DROPDOWN_LIST id='d' param_id='m' ") + c.attributes + "/>"));
    auto* list = s.Widget<CGUISysParamDropDownList>("d");
    ASSERT_NE(list, nullptr);
    s.Show();
    ASSERT_TRUE(list->HasHandle());
    // Stops the row on a wrong count, because the lines below read the first and the last item by
    // index.
    ASSERT_EQ(list->GetCount(), c.count);
    // The items read as the parameter's own texts, in position order.
    EXPECT_EQ(list->GetDropList()->itemText(0), list->GetControl().ValueToText(c.first));
    // Guards the comparison above, which would also hold if all the texts were empty or alike.
    EXPECT_NE(list->GetDropList()->itemText(0), list->GetDropList()->itemText(c.count - 1));
    EXPECT_EQ(list->GetSelection(), c.selected);
  }
}

TEST(SkinUISystemParamControls, TheDropDownListTextsComeFromItsFormatAndItsFontFromTheScope) {
  struct Case {
    const char* attributes;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"value_format='.2'", {"0.00", "0.50", "1.00"}},
      {"value_format='.1'", {"0.0", "0.5", "1.0"}},
  };
  // Three positions over 0 to 1 fall on 0, 0.5 and 1, and the format gives the number of decimals.
  // The parameter is not an integer one, so the element's count of 3 stays in force.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SControlsSkin s;
    ASSERT_TRUE(s.Load("<PARAM id='p' max='1'/>",
                       std::string("<SYSTEM_PARAM_DROPDOWN_LIST id='d' param_id='p' positions_count='3' "
                                   "font_face='Serif' ") +
                           c.attributes + "/>"));
    auto* list = s.Widget<CGUISysParamDropDownList>("d");
    ASSERT_NE(list, nullptr);
    // The viewer that makes the item texts must be bound to the same parameter as the list, and
    // this already holds before the list is shown.
    EXPECT_EQ(list->GetTextViewer().GetParam(), s.Param("p"));
    s.Show();
    ASSERT_TRUE(list->HasHandle());
    std::vector<std::string> items;
    for (int i = 0; i < list->GetCount(); ++i)
      items.push_back(list->GetDropList()->itemText(i));
    EXPECT_EQ(items, c.items);
    ASSERT_NE(list->GetFont(), nullptr);
    EXPECT_STREQ(list->GetFont()->GetDescription()->GetFaceName(), "Serif");
  }
}

TEST(SkinUISystemParamControls, FineRatioAndPublishedValueReachTheControl) {
  SControlsSkin s;
  // The knob asks for the published value.
  ASSERT_TRUE(s.Load("<PARAM id='p' max='1'/>",
                     "<SYSTEM_PARAM_CHECKBOX id='c' param_id='p' fine_ratio='4' positions_count='3'/>"
                     "<IMAGE_PARAM_KNOB param_id='c.value'/>"));
  auto* box = s.Widget<CGUISysParamCheckBox>("c");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetControl().GetFineFactor(), 4);
  box->GetControl().SetFineMode(true);
  EXPECT_EQ(box->GetControl().GetPositionsCount(), 9); // (3 - 1) * 4 + 1
  // Back to the normal grid, so that the write below does not depend on fine mode.
  box->GetControl().SetFineMode(false);
  // The published value is named by the element's id and ".value", and is an object apart from
  // 'p'.
  DataModel::ICaptureParam* published = s.Param("c.value");
  ASSERT_NE(published, nullptr);
  // Written to the published value and read from 'p', so the control has to pass it on.
  published->SetValue(1.0);
  EXPECT_DOUBLE_EQ(s.Param("p")->GetValue(), 1.0);
}

TEST(SkinUISystemParamControls, AnUnknownParameterLeavesTheControlUnbound) {
  SControlsSkin s;
  // The answer of Load is left unchecked, since this test is about the controls, which must be
  // built either way. One names a parameter that does not exist and the other names none.
  s.Load("", "<SYSTEM_PARAM_CHECKBOX id='c' param_id='nothing'/><SYSTEM_PARAM_DROPDOWN_LIST id='d'/>");
  auto* box = s.Widget<CGUISysParamCheckBox>("c");
  auto* list = s.Widget<CGUISysParamDropDownList>("d");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(box->GetControl().GetTargetParam(), nullptr);
  EXPECT_EQ(list->GetControl().GetTargetParam(), nullptr);
  s.Show();
  // A control without a parameter still gets its native window; the list merely has no items.
  EXPECT_TRUE(box->HasHandle());
  EXPECT_EQ(list->GetCount(), 0);
  box->GetButton()->click(); // writes nowhere
  s.scene.Pump();
  // With no parameter to take the value, the click leaves the position at 0.
  EXPECT_EQ(box->GetControl().GetPosition(), 0.0);
}

using DataModel::GUIWidgets::CGUISysActionButton;

/// Two actions, never run here: they would open a browser.
const char* const kActions = "<FUNCTION_INVOKE_ACTION id='a' function='OpenUrl' arg_url=\"'x'\"/>"
                             "<FUNCTION_INVOKE_ACTION id='b' function='OpenUrl' arg_url=\"'y'\"/>";

TEST(SkinUISystemActionButton, TheLastDefaultButtonOfAWindowIsItsDefaultOne) {
  struct Case {
    const char* first;
    const char* second;
    bool firstDefault;
    bool secondDefault;
  };
  const Case cases[] = {
      {"default_button='true'", "default_button='true'", false, true},
      {"default_button='true'", "", true, false},
      {"default_button='yes'", "default_button='TRUE'", false, false}, // only the exact "true"
  };
  // In the first row both buttons ask to be the default, and the second takes the role from the
  // first. In the third neither word is accepted, so the window has no default button.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    SControlsSkin s;
    // One button names its action by 'action' and the other by 'action_id', so both spellings are
    // loaded.
    ASSERT_TRUE(s.Load(kActions, std::string("<SYSTEM_ACTION_BUTTON id='x' action='a' ") + c.first +
                                     "/><SYSTEM_ACTION_BUTTON id='y' action_id='b' " + c.second + "/>"))
        << s.f.log.Lines(0);
    auto* first = s.Widget<CGUISysActionButton>("x");
    auto* second = s.Widget<CGUISysActionButton>("y");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Read before Show: the role is settled while the skin loads and needs no native button.
    EXPECT_EQ(first->IsDefault(), c.firstDefault);
    EXPECT_EQ(second->IsDefault(), c.secondDefault);
    s.Show();
    EXPECT_TRUE(first->HasHandle());
    EXPECT_TRUE(second->HasHandle());
  }
}

TEST(SkinUISystemActionButton, ItIsBoundToTheActionNamedByActionAndEnabledByIt) {
  SControlsSkin s;
  // Both attributes are given with different actions, so the result shows that 'action' wins over
  // 'action_id'.
  ASSERT_TRUE(s.Load(kActions, "<SYSTEM_ACTION_BUTTON id='x' action='b' action_id='a'/>"));
  auto* button = s.Widget<CGUISysActionButton>("x");
  ASSERT_NE(button, nullptr);
  auto* b = Runtime::GetInterface<DataModel::Objects::IConstAction>(s.f.ui.model.GetObjects().FindObject("b"));
  EXPECT_EQ(button->GetActionControl().GetAction(), b);
  // Also rules out that both pointers compared above were null, since a button without an action
  // stays disabled, as the test with 'gone' shows.
  EXPECT_TRUE(button->IsEnabled());
}

TEST(SkinUISystemActionButton, ItTakesTheFontOfItsOwnStyleScope) {
  SControlsSkin s;
  ASSERT_TRUE(s.Load(kActions, "<SYSTEM_ACTION_BUTTON id='x' action='a' font_face='Serif'/>"));
  auto* button = s.Widget<CGUISysActionButton>("x");
  ASSERT_NE(button, nullptr);
  // The font is there as soon as the skin is loaded, without Show.
  ASSERT_NE(button->GetFont(), nullptr);
  EXPECT_STREQ(button->GetFont()->GetDescription()->GetFaceName(), "Serif");
}

TEST(SkinUISystemActionButton, WithoutItsActionItStaysDisabledAndTheLinkReportsTheId) {
  SControlsSkin none;
  // The load fails over the missing action, yet the button has been built and registered, so it
  // can be examined.
  EXPECT_FALSE(none.Load("", "<SYSTEM_ACTION_BUTTON id='x' action='gone'/>"));
  auto* lone = none.Widget<CGUISysActionButton>("x");
  ASSERT_NE(lone, nullptr);
  EXPECT_FALSE(lone->IsEnabled());
  // The message must contain the id itself, so that a skin's writer can find the wrong reference.
  EXPECT_NE(none.f.log.Lines(0).find("gone"), std::string::npos) << none.f.log.Lines(0);
}

TEST(SkinUISystemActionButton, AnUnsizedButtonTakesItsInitialPixelsAsUnits) {
  struct Case {
    const char* attributes;
    int width;
    int height;
  };
  // The push button starts 75 x 23 pixels.
  const Case cases[] = {{"", 75, 23}, {"width='40'", 40, 23}, {"width='40' height='12'", 40, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SControlsSkin s;
    // Set before Load, so that the elements are built at this scale.
    s.f.ui.pixelScale = 2.0;
    ASSERT_TRUE(s.Load(kActions, std::string("<SYSTEM_ACTION_BUTTON id='x' action='a' ") + c.attributes + "/>"));
    auto* cell = dynamic_cast<Layout::CBaseGroupLayoutCell*>(s.f.ui.Cell("x"));
    ASSERT_NE(cell, nullptr);
    // The preset is unchanged by the scale here: 75 x 23 stays 75 x 23 units, which a shown button
    // turns into 150 x 46 pixels. A side that is given replaces only itself, so width 40 alone
    // gives 40 x 23.
    EXPECT_EQ(cell->GetPresetSize(), Core::C2DSize(c.width, c.height)) << "units, so twice the pixels at scale 2";
  }
}

TEST(SkinUISystemControls, AtPixelScaleTwoAnUnsizedCheckBoxKeepsItsPixelsAndAButtonDoubles) {
  struct Case {
    double scale;
    const char* element;
    int width; // pixels, once shown
    int height;
  };
  // The check box starts 13 x 13 pixels, the push button 75 x 23.
  const Case cases[] = {
      {1, "<SYSTEM_PARAM_CHECKBOX id='x' param_id='p'/>", 13, 13},
      {2, "<SYSTEM_PARAM_CHECKBOX id='x' param_id='p'/>", 13, 13},
      {2, "<SYSTEM_PARAM_CHECKBOX id='x' param_id='p' width='20'/>", 40, 13},
      {1, "<SYSTEM_ACTION_BUTTON id='x' action='a'/>", 75, 23},
      {2, "<SYSTEM_ACTION_BUTTON id='x' action='a'/>", 150, 46},
      {2, "<SYSTEM_ACTION_BUTTON id='x' action='a' width='40' height='12'/>", 80, 24},
      {2, "<SYSTEM_PARAM_DROPDOWN_LIST id='x' param_id='p' width='50' height='10'/>", 100, 20},
  };
  // A given side is in units and is multiplied by the scale, so the check box's width 20 becomes
  // 40 pixels while its missing height stays 13. The button's missing sides count as units too: 23
  // becomes 46.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " at " + std::to_string(c.scale));
    SControlsSkin s;
    s.f.ui.pixelScale = c.scale;
    // Every row's model holds both the actions and 'p', so one body of the test serves buttons,
    // check boxes and lists.
    ASSERT_TRUE(s.Load(std::string(kActions) + "<PARAM id='p' max='1'/>", c.element)) << s.f.log.Lines(0);
    auto* widget = s.Widget<GUI::CWidget>("x");
    ASSERT_NE(widget, nullptr);
    s.Show();
    ASSERT_TRUE(widget->HasHandle());
    // Measured on the shown widget, in pixels, unlike the cell's preset, which is in units.
    EXPECT_EQ(widget->GetSize(), Core::C2DSize(c.width, c.height));
  }
}

TEST(SkinUITextEditBox, ItEditsItsStringAtItsDefaultSizeWithOneBackground) {
  struct Case {
    const char* attributes;
    int width;
    int height;
    std::uint32_t background;
    std::uint32_t editing;
  };
  const Case cases[] = {
      {"background_color='#102030'", 100, 20, 0x102030, 0x102030}, // one colour fills and backs the text
      {"width='60' height='14' background_color='#102030' background_edit_color='#405060'", 60, 14, 0x102030, 0x405060},
  };
  // The first row gives neither size nor editing colour: the box takes 100 x 20, and 0x102030
  // serves for both backgrounds. In the second the editing colour replaces only the one behind the
  // text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SControlsSkin s;
    ASSERT_TRUE(s.Load("<STRING id='s' default='abc'/>",
                       std::string("<TEXT_EDIT_BOX id='e' string_id='s' ") + c.attributes + "/>"))
        << s.f.log.Lines(0);
    auto* box = s.Widget<DataModel::GUIWidgets::CGUISysStringEditBox>("e");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetBackgroundColor(), c.background);
    EXPECT_EQ(box->GetEditBackgroundColor(), c.editing);
    auto* string = Runtime::GetInterface<DataModel::ICaptureString>(s.f.ui.model.GetObjects().FindObject("s"));
    ASSERT_NE(string, nullptr);
    // The box must edit the model's own string object, not a copy, so the targets are compared by
    // address.
    EXPECT_EQ(box->GetStringControl().GetTarget(), string);
    // The text comes from the string's default in the model and is there before the box has a
    // native window.
    EXPECT_STREQ(box->GetStringControl().GetValue(), "abc");
    s.Show();
    EXPECT_TRUE(box->HasHandle());
    EXPECT_EQ(box->GetSize(), Core::C2DSize(c.width, c.height)) << "units at scale 1";
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
