// The parameter widget elements of a skin on the memory back end: each of
// the sixteen builds its widget at its default size from the fixture images
// or its attributes, binds it to its parameters when the model links, and
// publishes "<id>.loop", "<id>.pushed" and "<id>.x_pixel_range" only where
// the skin refers to them; the multi-axis elements warn when no axis is
// named, "reset_modifier_key" knows only "ctrl", and the value texts wrap
// only with a width; the action buttons bind "action" before "action_id";
// a text field shows and writes its string.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "SkinUITestSupport.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageActionButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamDropDownList.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamJoystick.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamLinearMeter.h"
#include "Wicker/GUI/SkinWidgets/CGUIInvisibleControls.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamMouseCoordinates.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextControl.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIStringEditableViewer.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageGroupBox.h"
#include "Wicker/GUI/SkinWidgets/CGUIXYZoomSelector.h"
#include "Wicker/GUI/SkinWidgets/CMultiFilmStripDrawer.h"
#include "Wicker/GUI/SkinWidgets/CParamScratchPad.h"
#include "Wicker/GUI/SkinWidgets/CSkinLinearParamSlider.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;
namespace GW = DataModel::GUIWidgets;

// LMX_SKIN_UI_FIXTURES has to come from the build as a path string; without the definition the
// tests do not compile.
const fs::path kImages = fs::path(LMX_SKIN_UI_FIXTURES) / "images";

struct CResources : Graphics::CGraphicResourcesManager {};

/// Made before the skin fixture and gone after it: the handler's image
/// lookups keep shares of the manager's answers.
struct SResourcesHolder {
  // Bases are built left to right and destroyed in reverse. Because this holder is the first base
  // of the fixture below, the manager is ready before the skin fixture is built and is still alive
  // while the factory and its cells are torn down.
  CResources resources;
};

/// A skin fixture reading the fixture images (8 x 8 pixels) from its folder.
struct SParamWidgetsFixture : SResourcesHolder, SSkinFixture {
  // Puts the images into the folder the skin file will be written to, then builds a factory that
  // knows the image manager. Both have to be done before the first Load, and the factory must be
  // in place before ids are marked through Handler().
  SParamWidgetsFixture() {
    // The walk is not recursive, so the fixture folder must be flat: copy_file cannot copy a
    // subfolder this way and throws, as it also does when the target name exists.
    for (const auto& entry : fs::directory_iterator(kImages))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    // The assignment drops the factory held so far, so anything set up on that one, such as marked
    // ids, would be lost. The cast selects the manager's interface explicitly.
    factory = std::make_unique<CSkinUIFactory>(&log, &parser, &ui,
                                               static_cast<Graphics::IGraphicResourcesManager*>(&resources), nullptr);
  }
  /// Loads the elements inside a skin with a model of two parameters: "p"
  /// (0 to 10, at 4) and "q" (0 to 1, at 0.3).
  bool Load(const std::string& body, const char* required = nullptr) {
    // Ids are marked before the parse because the elements decide while they are built whether to
    // publish an object. Several ids go in one string, separated by semicolons, as in
    // "b.loop;b.pushed".
    if (required != nullptr)
      Handler().GetModelFactory().AddRequiredIds(required);
    // The model comes first and the body is pasted in unchanged behind it. A test that needs other
    // model objects cannot use Load and has to write its own skin, as the action button and text
    // field tests do.
    const std::string skin = "<SKIN><MODEL><PARAM id='p' max='10' default='4'/><PARAM id='q' max='1' default='0.3'/>"
                             "</MODEL>" +
                             body + "</SKIN>";
    // Read from a file, whose folder the images are found in.
    return factory->ParseSkinFile(Write("skin.xml", skin).c_str(), nullptr);
  }
  // Gives null both for an id without a cell and for a cell of another kind, since dynamic_cast
  // passes null through. Callers therefore check the result before they use it.
  GUI::CLightWidgetLayoutCell* CellOf(const char* id) {
    return dynamic_cast<GUI::CLightWidgetLayoutCell*>(ui.Cell(id));
  }
  // Goes from the element's id through its cell to the widget and checks the widget's class on the
  // way. A null answer means no such cell, no widget, or a widget of another class, so one
  // ASSERT_NE covers the element's presence and its type. The pointer is borrowed: the widget
  // lives no longer than its cell.
  template <class T> T* Widget(const char* id) {
    GUI::CLightWidgetLayoutCell* cell = CellOf(id);
    return cell != nullptr ? dynamic_cast<T*>(cell->GetWidget()) : nullptr;
  }
  // Works for the declared parameters and for published ones such as "b.loop", because both are
  // objects of the same model. Null is a meaningful answer here: the tests use it to show that
  // nothing was published.
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(ui.model.GetObjects().FindObject(id));
  }
};

// One row per element and attribute set. The sizes are the preset size of the element's cell, in
// layout units rather than image pixels.
struct SDefaultSize {
  const char* element;
  const char* attributes;
  int width;
  int height;
};

// Frames are cut from the strip by dividing one side by the frame count. An 8 x 8 strip with the
// usual two frames gives 8 x 4, with images_count='4' it gives 8 x 2 and with '8' it gives 8 x 1;
// a horizontal strip divides the width instead and gives 4 x 8. The toggle switch and the menu
// button do not divide and keep 8 x 8.
TEST(SkinUIParamWidgets, EachElementBuildsItsWidgetAtItsDefaultSize) {
  // The 8 x 8 images: a two-frame strip has 8 x 4 frames (4 x 8 side by
  // side), the button images their own size; the sized elements take their
  // "width" and "height", or 0 where not given.
  const SDefaultSize cases[] = {
      {"IMAGE_PARAM_KNOB", "param_id='p' image='button.png'", 8, 4},
      {"IMAGE_PARAM_KNOB", "param_id='p' image='button.png' image_orientation='horizontal'", 4, 8},
      {"IMAGE_PARAM_KNOB", "param_id='p' image='button.png' images_count='4'", 8, 2},
      {"IMAGE_PARAM_BUTTON", "param_id='p' image='button.png'", 8, 4},
      {"IMAGE_PARAM_TOGGLE_SWITCH", "param_id='p' image='button.png'", 8, 8},
      {"IMAGE_PARAM_MENU_BUTTON", "param_id='p' image='button.png'", 8, 8},
      {"IMAGE_PARAM_METER", "param_id='p' image='plate.png' images_count='8'", 8, 1},
      {"IMAGE_PARAM_LINEAR_METER", "param_id='p' image='plate.png' width='30' height='12'", 30, 12},
      {"IMAGE_PARAM_SLIDER", "param_id='p' image='plate.png' thumb_image='button.png' width='40' height='9'", 40, 9},
      {"INVISIBLE_PARAM_BUTTON", "param_id='p' width='20' height='10'", 20, 10},
      {"INVISIBLE_PARAM_BUTTON", "param_id='p'", 0, 0},
      {"INVISIBLE_PARAM_MENU_BUTTON", "param_id='p' width='25'", 25, 0},
      {"INVISIBLE_PARAM_TOGGLE_SWITCH", "param_id='p' height='7'", 0, 7},
      {"XYZ_IMAGE_PARAM_JOYSTICK", "x_param_id='p' y_param_id='q' width='50' height='40'", 50, 40},
      {"XY_PARAM_PAD", "x_param_id='p' y_param_id='q' width='60' height='30'", 60, 30},
      {"XYZ_PARAM_SCRATCH_PAD", "x_param_id='p' width='15' height='16'", 15, 16},
      {"XY_ZOOM_SELECT_PAD", "x_param_id='p' width='70' height='35'", 70, 35},
      {"PARAM_TEXT", "param_id='p' width='44' height='13'", 44, 13},
      {"PARAM_TEXT_CONTROL", "param_id='p' width='46' height='14'", 46, 14},
  };
  // A new fixture for each row keeps the rows apart: the id 'w' and the model's parameters are
  // used again in the next one, and the error count starts from nothing.
  for (const SDefaultSize& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
    SParamWidgetsFixture f;
    ASSERT_TRUE(f.Load(std::string("<") + c.element + " id='w' " + c.attributes + "/>")) << f.log.Lines(0);
    GUI::CLightWidgetLayoutCell* cell = f.CellOf("w");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetPresetSize(), Core::C2DSize(c.width, c.height));
    // Level 0 of the log holds the errors, level 1 the warnings. A load that reports success must
    // also have left no error behind.
    EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  }
}

// A state without an image of its own shows the normal one: "button.png"
// has "_disabled", "_hover" and "_pushed" companions but no "_focus", and
// "plate.png" none. An empty state slot would draw nothing and take no
// mouse, so a focused knob vanished and ignored drags.
TEST(SkinUIParamWidgets, AStateWithoutAnImageOfItsOwnShowsTheNormalImage) {
  SParamWidgetsFixture f;
  ASSERT_TRUE(f.Load("<IMAGE_PARAM_KNOB id='b' param_id='p' image='button.png'/>"
                     "<IMAGE_PARAM_KNOB id='c' param_id='p' image='plate.png' images_count='8'/>"))
      << f.log.Lines(0);
  // Catalog slots: 0 disabled, 1 normal, 2 focus, 3 hover, 4 pushed.
  const struct {
    // The id of the knob in the skin above, also used as the trace text.
    const char* id;
    // Indexed by catalog slot. True means that the state has a companion file of its own, false
    // that it must show the normal picture; slot 1 is the normal picture itself.
    bool ownImage[5];
    // Whether the normal frame takes the mouse at its centre. It is true for "button.png" and
    // false for "plate.png", so the fallback is tried with both answers.
    bool normalHit;
  } cases[] = {{"b", {true, true, false, true, true}, true}, {"c", {false, true, false, false, false}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto* knob = f.Widget<GW::CGUIImageParamKnob>(c.id);
    ASSERT_NE(knob, nullptr);
    Graphics::CMultiFilmStripDrawer& drawer = knob->GetKnobGraphics().GetDrawer();
    const Graphics::CDynamicImageCatalog& images = drawer.GetImages();
    // An assertion that ends the test, because the loop below reads slots 0 to 4 without asking
    // again.
    ASSERT_GE(images.GetCount(), 5);
    // Where the normal image takes the mouse (plate.png's mask decides),
    // every state does.
    const Core::C2DSize frame = drawer.GetSize();
    // Integer division: the 8 x 4 frame of "b" is probed at (4, 2), the 8 x 1 frame of "c" at (4,
    // 0). Both points lie inside their frame.
    const Core::C2DPoint centre(frame.GetWidth() / 2, frame.GetHeight() / 2);
    // HitTest answers for the slot that is selected, so the normal one is selected before its
    // answer is kept as the measure for the other states.
    drawer.SetImageIndex(1);
    const bool normalHit = drawer.HitTest(centre);
    EXPECT_EQ(normalHit, c.normalHit);
    for (int state = 0; state < 5; ++state) {
      SCOPED_TRACE(state);
      // A slot without an image would report the default, empty size. Comparing against that
      // catches a state that fell back to nothing.
      EXPECT_NE(images.GetImageSize(state), Core::C2DSize()) << "every state draws";
      // Slot 1 is left out because it would be compared with itself: the bitmaps are the same by
      // nature, while its ownImage entry is true and would demand that they differ.
      if (state != 1) {
        // Sharing the normal bitmap is the sign of the fallback. For "b", slot 2 (focus) must
        // share it and slot 0 (disabled) must not; for "c", slots 0, 2, 3 and 4 must share it.
        EXPECT_EQ(images.HaveSameBitmap(1, state), !c.ownImage[state]);
      }
      // Selecting the slot first makes the next hit test speak for this state and not for the one
      // tried before.
      drawer.SetImageIndex(state);
      EXPECT_EQ(drawer.HitTest(centre), normalHit) << "every state takes the mouse where the normal one does";
    }
  }
}

// Two kinds of numbers meet here. What is drawn or dragged is counted in pixels and grows with
// "scaling", while the cell's preset size stays in units, so that the layout does not change when
// the scale does.
TEST(SkinUIParamWidgetsScale, ImagesLoadAtTheScaleAndTheDefaultSizeStaysInUnits) {
  SParamWidgetsFixture f;
  ASSERT_TRUE(f.Load("<IMAGE_PARAM_KNOB id='k' param_id='p' image='button.png' scaling='2' pixel_range='30'/>"
                     "<XY_PARAM_PAD id='x' x_param_id='p' scaling='2' width='50' height='40'/>"
                     "<IMAGE_PARAM_SLIDER id='s' param_id='p' image='plate.png' scaling='2' margin_before='3' "
                     "h_center='-1' v_center='2'/>"));
  auto* knob = f.Widget<GW::CGUIImageParamKnob>("k");
  ASSERT_NE(knob, nullptr);
  // The strip loads at 16 x 16 pixels: 16 x 8 frames, 8 x 4 units.
  EXPECT_EQ(knob->GetKnobGraphics().GetSize(), Core::C2DSize(16, 8));
  // The frame of 16 x 8 pixels divided by the scale of 2 gives 8 x 4 units, the same as without
  // scaling.
  EXPECT_EQ(f.CellOf("k")->GetPresetSize(), Core::C2DSize(8, 4));
  // The attribute is given in units as well: pixel_range 30 times scaling 2 makes a drag range of
  // 60 pixels.
  EXPECT_DOUBLE_EQ(knob->GetMouseControl().GetPixelRange(), 60.0);
  auto* pad = f.Widget<GW::CGUIParamMouseCoordinates>("x");
  ASSERT_NE(pad, nullptr);
  // "width" and "height" are units already, so they reach the cell without being multiplied by the
  // scale.
  EXPECT_EQ(f.CellOf("x")->GetPresetSize(), Core::C2DSize(50, 40));
  auto* slider = f.Widget<GW::CSkinLinearParamSlider>("s");
  ASSERT_NE(slider, nullptr);
  // The margin belongs to the drawn track and is scaled: 3 units times 2 makes 6 pixels.
  EXPECT_EQ(slider->GetSliderGraphics().GetTrack().GetMarginBefore(), 6);
}

// Reads each control after the load, when linking has joined it to its parameter, and then changes
// the parameters to see that the texts follow without another load.
TEST(SkinUIParamWidgets, TheWidgetsFollowTheirParametersOnceTheModelLinks) {
  SParamWidgetsFixture f;
  ASSERT_TRUE(f.Load("<IMAGE_PARAM_KNOB id='k' param_id='p' image='button.png' positions_count='11'/>"
                     "<IMAGE_PARAM_METER id='m' param_id='q' image='plate.png'/>"
                     "<XYZ_IMAGE_PARAM_JOYSTICK id='j' x_param_id='p' y_param_id='q'/>"
                     "<XY_ZOOM_SELECT_PAD id='z' y_zoom_param_id='q'/>"
                     "<PARAM_TEXT id='t' param_id='q'/>"
                     "<PARAM_TEXT_CONTROL id='c' param_id='p' value_format='.2'/>"));
  auto* knob = f.Widget<GW::CGUIImageParamKnob>("k");
  ASSERT_NE(knob, nullptr);
  // Compares pointers, so the knob must hold the very parameter of the model and not another one
  // with equal values.
  EXPECT_EQ(knob->GetControl().GetParam(), f.Param("p"));
  EXPECT_EQ(knob->GetControl().GetPositionsCount(), 11);
  auto* meter = f.Widget<GW::CGUIImageParamMeter>("m");
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(meter->GetViewer().GetParam(), f.Param("q"));
  auto* stick = f.Widget<GW::CGUIImageParamJoystick>("j");
  ASSERT_NE(stick, nullptr);
  // Each axis has a control of its own, so one element can follow two parameters. The test would
  // notice if x and y were swapped.
  EXPECT_EQ(stick->GetXControl().GetParam(), f.Param("p"));
  EXPECT_EQ(stick->GetYControl().GetParam(), f.Param("q"));
  auto* selector = f.Widget<GW::CGUIXYZoomSelector>("z");
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->GetYZoomControl().GetParam(), f.Param("q"));
  EXPECT_EQ(selector->GetXControl().GetParam(), nullptr) << "only a named controller is bound";
  auto* text = f.Widget<GW::CGUIParamTextWidget>("t");
  ASSERT_NE(text, nullptr);
  // The parameter's own text and its (empty) unit.
  EXPECT_STREQ(text->GetTextViewer().GetValue(), "0.3 ");
  // PARAM_TEXT only shows its value and takes no mouse, unlike PARAM_TEXT_CONTROL further down,
  // through which the value can be changed.
  EXPECT_FALSE(text->IsMouseSensitive());
  auto* control = f.Widget<GW::CGUIParamTextControl>("c");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetControl().GetParam(), f.Param("p"));
  // The format '.2' stands for two decimals, so 4 becomes "4.00". With a format of its own the
  // text has no trailing blank, while the text above ends with one before its empty unit.
  EXPECT_STREQ(control->GetTextViewer().GetValue(), "4.00");
  EXPECT_TRUE(control->IsMouseSensitive());
  // A value that reformats to the same text is no text change.
  f.Param("q")->SetValue(0.31);
  // At one decimal 0.31 still reads 0.3, so the viewer's text has to be the same as before the
  // change.
  EXPECT_STREQ(text->GetTextViewer().GetValue(), "0.3 ");
  f.Param("p")->SetValue(7.5);
  EXPECT_STREQ(control->GetTextViewer().GetValue(), "7.50");
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
}

// An object is published when two things hold: the element has an id, and the skin refers to
// "<id>.<name>". Each block switches one of them off for some names and looks for null.
TEST(SkinUIParamWidgets, LoopPushedAndPixelRangesArePublishedOnlyWhereReferred) {
  {
    SParamWidgetsFixture f;
    ASSERT_TRUE(f.Load("<IMAGE_PARAM_BUTTON id='b' param_id='p' image='button.png'/>"
                       "<INVISIBLE_PARAM_BUTTON id='i' param_id='p' loop='no'/>"
                       "<XYZ_PARAM_SCRATCH_PAD id='s' x_param_id='p' x_pixel_range='90'/>",
                       "b.loop;b.pushed;i.loop;s.x_pixel_range;s.z_pixel_range"));
    // This button has no "loop" attribute, so the value seen here is the default.
    DataModel::ICaptureParam* loop = f.Param("b.loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_DOUBLE_EQ(loop->GetValue(), 1.0) << "loops unless \"false\"";
    EXPECT_STREQ(loop->GetInfo()->GetName(), "Loop");
    EXPECT_EQ(loop->GetInfo()->GetType(), 0);
    ASSERT_NE(f.Param("b.pushed"), nullptr);
    ASSERT_NE(f.Param("i.loop"), nullptr);
    // The element says loop='no', which is not the exact word "false", and so it still loops.
    EXPECT_DOUBLE_EQ(f.Param("i.loop")->GetValue(), 1.0);
    EXPECT_EQ(f.Param("i.pushed"), nullptr) << "not referred";
    // The exposure writes through to the widget.
    auto* button = f.Widget<GW::CGUIImageParamButton>("b");
    ASSERT_NE(button, nullptr);
    loop->SetValue(0);
    // Asked of the widget itself, not of the parameter, since a parameter that merely kept its own
    // value would pass a check of GetValue.
    EXPECT_FALSE(button->GetLoop());
    DataModel::ICaptureParam* range = f.Param("s.x_pixel_range");
    ASSERT_NE(range, nullptr);
    EXPECT_DOUBLE_EQ(range->GetValue(), 90.0);
    EXPECT_EQ(range->GetInfo()->GetType(), 1);
    // The upper bound is the largest signed 32-bit integer, so in practice the range is not
    // limited from above.
    EXPECT_DOUBLE_EQ(range->GetInfo()->GetMax(), 2147483647.0);
    // A pixel range carries its full id as its name, unlike the loop switch, whose name is the
    // fixed word "Loop".
    EXPECT_STREQ(range->GetInfo()->GetName(), "s.x_pixel_range");
    auto* pad = f.Widget<GW::CParamScratchPad>("s");
    ASSERT_NE(pad, nullptr);
    range->SetValue(120);
    EXPECT_EQ(pad->GetXPixelRange(), 120);
    // Published because it was asked for, although the pad has neither a z parameter nor a
    // "z_pixel_range" attribute. The y range has no parameter either, but nobody refers to it and
    // it stays unpublished.
    ASSERT_NE(f.Param("s.z_pixel_range"), nullptr);
    EXPECT_EQ(f.Param("s.y_pixel_range"), nullptr);
  }
  {
    // Without an id nothing is published, whatever the skin asks for.
    SParamWidgetsFixture f;
    // The marked names are what an empty id joined with ".loop" and ".pushed" would give. So it is
    // the empty id that stops the publishing here, not a lack of references.
    ASSERT_TRUE(f.Load("<IMAGE_PARAM_BUTTON id='' param_id='p' image='button.png' loop='false'/>", ".loop;.pushed"));
    EXPECT_EQ(f.Param(".loop"), nullptr);
    EXPECT_EQ(f.Param(".pushed"), nullptr);
  }
}

TEST(SkinUIParamWidgets, MultiAxisElementsWarnWhenNoAxisIsNamed) {
  struct SCase {
    const char* element;
    // The text to look for among the warnings. The two-axis pad speaks of "x or y", the three-axis
    // elements of "x, y or z".
    const char* warning; // null: none
  };
  const SCase cases[] = {
      {"<XY_PARAM_PAD id='a'/>", "XY_PARAM_PAD, not connected to any parameter (x or y)"},
      {"<XYZ_PARAM_SCRATCH_PAD id='a'/>", "XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)"},
      {"<XYZ_IMAGE_PARAM_JOYSTICK id='a'/>", "XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)"},
      {"<XY_ZOOM_SELECT_PAD id='a'/>", nullptr},
      {"<XY_PARAM_PAD id='a' y_param_id='q'/>", nullptr},
      // An empty id still names the axis.
      {"<XYZ_IMAGE_PARAM_JOYSTICK id='a' x_param_id=''/>", nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.element);
    SParamWidgetsFixture f;
    // The result is not looked at: this test is about the cell and the warnings, and a row may
    // name a parameter that cannot be found.
    f.Load(c.element);
    EXPECT_NE(f.CellOf("a"), nullptr) << "built all the same";
    const std::string warnings = f.log.Lines(1);
    // A row with a text must find it word for word. A row without one looks for the part common to
    // the messages, so warnings about other things do not disturb it.
    if (c.warning != nullptr)
      EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    else
      EXPECT_EQ(warnings.find("not connected to any parameter"), std::string::npos) << warnings;
  }
}

// An axis can be off for two reasons. Here y and z are off because no parameter is named for them,
// and x, though bound to "p", because its attribute says so.
TEST(SkinUIParamWidgets, AJoystickWithOnlyXDisablesTheOtherAxesAndItsZ) {
  SParamWidgetsFixture f;
  ASSERT_TRUE(f.Load("<XYZ_IMAGE_PARAM_JOYSTICK id='j' x_param_id='p' x_enabled='false'/>", "j.x_enabled"));
  auto* stick = f.Widget<GW::CGUIImageParamJoystick>("j");
  ASSERT_NE(stick, nullptr);
  EXPECT_FALSE(stick->GetXControl().IsEnabled()) << "x_enabled='false'";
  EXPECT_FALSE(stick->GetYControl().IsEnabled());
  EXPECT_FALSE(stick->GetZControl().IsEnabled());
  DataModel::ICaptureParam* enabled = f.Param("j.x_enabled");
  ASSERT_NE(enabled, nullptr);
  // Writing the published switch turns on the axis at run time, which shows that the attribute
  // only set the starting value.
  enabled->SetValue(1);
  EXPECT_TRUE(stick->GetXControl().IsEnabled());
}

TEST(SkinUIParamWidgets, TheResetModifierIsCtrlOnlyForExactlyCtrl) {
  struct SCase {
    const char* attribute;
    // The code the mouse control reports for the modifier: 3 for the exact word "ctrl", and 0 for
    // the other rows, including the one without the attribute.
    int key;
  };
  const SCase cases[] = {{" reset_modifier_key='ctrl'", 3},
                         {" reset_modifier_key='Ctrl'", 0},
                         {" reset_modifier_key='shift'", 0},
                         {"", 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.attribute);
    SParamWidgetsFixture f;
    // The same attribute goes to a knob and to a text control, because each has a mouse control of
    // its own that must read it the same way.
    ASSERT_TRUE(f.Load(std::string("<IMAGE_PARAM_KNOB id='k' param_id='p'") + c.attribute +
                       "/><PARAM_TEXT_CONTROL id='c' param_id='p'" + c.attribute + "/>"));
    ASSERT_NE(f.Widget<GW::CGUIImageParamKnob>("k"), nullptr);
    EXPECT_EQ(f.Widget<GW::CGUIImageParamKnob>("k")->GetMouseControl().GetResetModifierKey(), c.key);
    ASSERT_NE(f.Widget<GW::CGUIParamTextControl>("c"), nullptr);
    EXPECT_EQ(f.Widget<GW::CGUIParamTextControl>("c")->GetMouseControl().GetResetModifierKey(), c.key);
  }
}

// The three elements differ in the side they fix: 'a' fixes none, 'b' the width, 'c' the height. A
// side that is not given is automatic, and the request to break words counts only where a width
// gives the text a line to break at.
TEST(SkinUIParamWidgets, AValueTextWrapsOnlyWithAWidthAndSizesItselfWithout) {
  SParamWidgetsFixture f;
  ASSERT_TRUE(f.Load("<PARAM_TEXT id='a' param_id='p' word_break='true' multiline='true'/>"
                     "<PARAM_TEXT id='b' param_id='p' word_break='true' multiline='true' width='100'/>"
                     "<PARAM_TEXT_CONTROL id='c' param_id='p' word_break='true' height='12'/>"));
  auto* free = f.Widget<GW::CGUIParamTextWidget>("a");
  auto* wide = f.Widget<GW::CGUIParamTextWidget>("b");
  auto* control = f.Widget<GW::CGUIParamTextControl>("c");
  ASSERT_NE(free, nullptr);
  ASSERT_NE(wide, nullptr);
  ASSERT_NE(control, nullptr);
  // Bit 2 of the option flags is the word break. It stays clear although the element asks for it,
  // since an automatic width has no edge to wrap at.
  EXPECT_EQ(free->GetTextDrawer().GetTextOptions().flags & 2, 0) << "no wrapping without a width";
  EXPECT_TRUE(free->GetTextDrawer().IsAutoWidth());
  EXPECT_TRUE(free->GetTextDrawer().IsAutoHeight());
  // With a width of 100 the bit is set. The height remains automatic, so a wrapped text can grow
  // downwards.
  EXPECT_EQ(wide->GetTextDrawer().GetTextOptions().flags & 2, 2);
  EXPECT_FALSE(wide->GetTextDrawer().IsAutoWidth());
  EXPECT_TRUE(wide->GetTextDrawer().IsAutoHeight());
  EXPECT_EQ(f.CellOf("b")->GetPresetSize().GetWidth(), 100);
  // The text control keeps its drawer inside its state graphics, one step further in than the
  // plain text widget.
  Graphics::CTextDrawer& drawer = control->GetTextGraphics().GetTextDrawer();
  EXPECT_EQ(drawer.GetTextOptions().flags & 2, 0);
  EXPECT_TRUE(drawer.IsAutoWidth());
  EXPECT_FALSE(drawer.IsAutoHeight());
  // The automatic width follows the text once the parameter shows.
  const int before = free->GetTextDrawer().GetSize().GetWidth();
  f.Param("p")->SetValue(10);
  EXPECT_STREQ(free->GetTextViewer().GetValue(), "10.0 ");
  EXPECT_GT(free->GetTextDrawer().GetSize().GetWidth(), before);
}

// A hover colour also serves the focused and the pushed state. A focus colour also serves the
// pushed state but not the hover one. The colours for disabled and pushed stay with their own
// state, and whatever is left over takes the normal colour.
TEST(SkinUIParamWidgets, TheTextControlsStateColoursFallBackInOrder) {
  struct SCase {
    const char* attributes;
    // disabled, normal, focused, hover, pushed: 0xRRGGBB
    unsigned colours[5];
  };
  const SCase cases[] = {
      {"text_color='#102030'", {0x102030, 0x102030, 0x102030, 0x102030, 0x102030}},
      {"text_color='#102030' text_color_hover='#FF0000'", {0x102030, 0x102030, 0xFF0000, 0xFF0000, 0xFF0000}},
      {"text_color='#102030' text_color_disabled='#010101' text_color_focus='#00FF00'",
       {0x010101, 0x102030, 0x00FF00, 0x102030, 0x00FF00}},
      {"text_color='#102030' text_color_pushed='#0000FF'", {0x102030, 0x102030, 0x102030, 0x102030, 0x0000FF}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    SParamWidgetsFixture f;
    ASSERT_TRUE(f.Load(std::string("<PARAM_TEXT_CONTROL id='c' param_id='p' ") + c.attributes + "/>"));
    auto* control = f.Widget<GW::CGUIParamTextControl>("c");
    ASSERT_NE(control, nullptr);
    for (int state = 0; state < 5; ++state) {
      const Graphics::CByteColor colour = control->GetTextGraphics().GetStateTextColor(state);
      // Packs the three bytes into the form of the table: red 0x10, green 0x20 and blue 0x30
      // become 0x102030. The casts make the shifts work on unsigned values.
      EXPECT_EQ((unsigned(colour.red) << 16) | (unsigned(colour.green) << 8) | colour.blue, c.colours[state])
          << "state " << state;
    }
  }
}

/// Two actions of the model, never run here: they would open a browser.
const char* const kActionModel = "<MODEL><FUNCTION_INVOKE_ACTION id='a' function='OpenUrl' arg_url=\"'x'\"/>"
                                 "<FUNCTION_INVOKE_ACTION id='b' function='OpenUrl' arg_url=\"'y'\"/></MODEL>";

// Width and height are the cell's preset size, so an invisible button has 0 for a side that its
// attributes do not give.
struct SActionCase {
  const char* element;
  const char* attributes;
  int width;
  int height;
  const char* action; // the model action the button ends bound to
  // True only in the rows whose attribute is the exact word "true"; 'yes' and 'TRUE' leave it
  // false.
  bool onMouseDown;
};

TEST(SkinUIActionButtons, EachButtonTakesItsSizeItsActionAndItsPressMode) {
  const SActionCase cases[] = {
      {"IMAGE_ACTION_BUTTON", "action='a' image='button.png'", 8, 8, "a", false},
      {"IMAGE_ACTION_BUTTON", "action_id='b' image='button.png' execute_on_mouse_down='true'", 8, 8, "b", true},
      // "action" wins over "action_id"; only the exact "true" runs on the press.
      {"IMAGE_ACTION_BUTTON", "action='a' action_id='b' image='button.png' execute_on_mouse_down='yes'", 8, 8, "a",
       false},
      {"INVISIBLE_ACTION_BUTTON", "action_id='a'", 0, 0, "a", false},
      {"INVISIBLE_ACTION_BUTTON", "action_id='b' action='a' width='20' execute_on_mouse_down='TRUE'", 20, 0, "a",
       false},
      {"INVISIBLE_ACTION_BUTTON", "action='b' width='12' height='9' execute_on_mouse_down='true'", 12, 9, "b", true},
  };
  // The rows with both "action" and "action_id" give them in either order, which shows that the
  // place of an attribute in the element does not matter.
  for (const SActionCase& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.attributes);
    SParamWidgetsFixture f;
    // Written here and not through Load, whose skin already carries a model of parameters without
    // actions.
    ASSERT_TRUE(f.factory->ParseSkinFile(f.Write("skin.xml", std::string("<SKIN>") + kActionModel + "<" + c.element +
                                                                 " id='w' " + c.attributes + "/></SKIN>")
                                             .c_str(),
                                         nullptr))
        << f.log.Lines(0);
    GUI::CLightWidgetLayoutCell* cell = f.CellOf("w");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetPresetSize(), Core::C2DSize(c.width, c.height));
    // Looks up the expected action by its id in the model. The button must hold this same object,
    // so the check would fail if it had taken the other of the two actions.
    auto* action =
        Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject(c.action));
    ASSERT_NE(action, nullptr);
    DataModel::Controls::CActionControl* control = nullptr;
    DataModel::GUIWidgets::CActionButtonUserControl* user = nullptr;
    // The image button and the invisible one are separate classes with the same accessors, so each
    // is tried in turn. Both pointers are set in the same branch, which is why one null check on
    // the control is enough for the two.
    if (auto* image = f.Widget<GW::CGUIImageActionButton>("w"); image != nullptr) {
      control = &image->GetActionControl();
      user = &image->GetUserControl();
    } else if (auto* hit = f.Widget<GW::CGUIInvisibleActionButton>("w"); hit != nullptr) {
      control = &hit->GetActionControl();
      user = &hit->GetUserControl();
    }
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAction(), action);
    EXPECT_EQ(user->GetExecuteOnMouseDown(), c.onMouseDown);
    // An enabled action enables its button.
    EXPECT_TRUE(cell->GetWidget()->IsEnabled());
    EXPECT_TRUE(cell->GetWidget()->IsMouseSensitive());
    EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  }
}

TEST(SkinUIActionButtons, AButtonWithoutItsActionStaysDisabledAndItsPushedStateIsPublished) {
  SParamWidgetsFixture f;
  // Only the invisible button's state is asked for, so the image button can show the opposite case
  // at the end of the test.
  f.Handler().GetModelFactory().AddRequiredIds("i.pushed");
  // The unknown action fails the link, with its id in the message.
  EXPECT_FALSE(f.factory->ParseSkinFile(
      f.Write("skin.xml", std::string("<SKIN>") + kActionModel +
                              "<IMAGE_ACTION_BUTTON id='m' action='missing' image='button.png'/>"
                              "<INVISIBLE_ACTION_BUTTON id='i' action='a'/></SKIN>")
          .c_str(),
      nullptr));
  // A failed load does not take back the cells it has made. The button is there to be examined,
  // with its control left unbound.
  auto* missing = f.Widget<GW::CGUIImageActionButton>("m");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->IsEnabled());
  EXPECT_EQ(missing->GetActionControl().GetAction(), nullptr);
  EXPECT_NE(f.log.Lines(0).find("missing"), std::string::npos) << f.log.Lines(0);
  DataModel::ICaptureParam* pushed = f.Param("i.pushed");
  ASSERT_NE(pushed, nullptr);
  // Nothing has pressed the button, so its state starts at 0.
  EXPECT_DOUBLE_EQ(pushed->GetValue(), 0.0);
  EXPECT_EQ(f.Param("m.pushed"), nullptr) << "not referred";
}

struct STextFieldCase {
  const char* attributes;
  int width;  // -1: the text's own
  int height; // -1: the text's own
};

// Each side of the field is either given or taken from the text, independently of the other, and
// the four rows go through the combinations. The model needs a string here, so the skin is written
// by hand.
TEST(SkinUITextField, ItShowsAndWritesItsStringAndWrapsOnlyWithAWidth) {
  const STextFieldCase cases[] = {
      {"", -1, -1},
      {"width='100' height='20'", 100, 20},
      {"width='100'", 100, -1},
      {"height='9'", -1, 9},
  };
  for (const STextFieldCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    SParamWidgetsFixture f;
    ASSERT_TRUE(f.factory->ParseSkinFile(
        f.Write("skin.xml", std::string("<SKIN><MODEL><STRING id='s' default='some words here'/></MODEL>"
                                        "<TEXT_FIELD id='t' string_id='s' ") +
                                c.attributes + "/></SKIN>")
            .c_str(),
        nullptr))
        << f.log.Lines(0);
    auto* field = f.Widget<GW::CGUIStringEditableViewer>("t");
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetStringControl().GetValue(), "some words here");
    EXPECT_TRUE(field->IsMouseSensitive());
    Graphics::CTextDrawer& drawer = field->GetTextDrawer();
    // A side is automatic exactly when the row has -1 for it, that is, when the attribute is
    // absent.
    EXPECT_EQ(drawer.IsAutoWidth(), c.width == -1);
    EXPECT_EQ(drawer.IsAutoHeight(), c.height == -1);
    if (c.width == -1) {
      EXPECT_EQ(drawer.GetTextOptions().flags & 2u, 0u) << "no word break without a width";
    }
    // Measured text depends on the font, so an automatic side is only required to be above 0,
    // while a given side must match to the unit.
    const Core::C2DSize preset = f.CellOf("t")->GetPresetSize();
    if (c.width != -1) {
      EXPECT_EQ(preset.GetWidth(), c.width);
    } else {
      EXPECT_GT(preset.GetWidth(), 0) << "the text's width";
    }
    if (c.height != -1) {
      EXPECT_EQ(preset.GetHeight(), c.height);
    } else {
      EXPECT_GT(preset.GetHeight(), 0) << "the text's height";
    }
    // The control writes the model's string.
    field->GetStringControl().SetValue("typed");
    // Reads the string back from the model and not from the control, so a value the control merely
    // kept for itself would not pass.
    auto* string = Runtime::GetInterface<DataModel::IConstCaptureString>(f.ui.model.GetObjects().FindObject("s"));
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->GetValue(), "typed");
    EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  }
}

// The height of the right piece is what the corners leave over. In the first row 20 minus the 8 of
// the bottom right corner gives 12, with width 0 because the piece has no image. In the second row
// "sprite.png" gives it a width of 8. In the third row there is no bottom right corner, and the
// full 20 remain.
TEST(SkinUIImageGroupBox, ItsPiecesComeFromItsFilesAndAttributesAndItIsSizedAsAWidget) {
  using Graphics::CImageGroupBoxGraphics;
  struct Case {
    const char* attributes;
    // The table writes -1 for a side that is not given, to tell it from a size that was asked for.
    Core::C2DSize cell;    // units, -1 automatic (a preset 0)
    Core::C2DSize topLeft; // the pieces' pixel sizes in the frame
    Core::C2DSize right;
    Core::C2DSize bottomRight;
    // 2 for the exact stretch='true', and 1 in the other rows, so 'True' does not count as
    // stretching.
    int fillMode;
  };
  // frame_top_left.png and frame_bottom_right.png sit beside the skin; no
  // frame.png, no other piece file.
  const Case cases[] = {
      {"image='frame.png' width='30' height='20'", {30, 20}, {8, 8}, {0, 12}, {8, 8}, 1},
      {"image='frame.png' image_right='sprite.png' width='30' height='20' stretch='true'",
       {30, 20},
       {8, 8},
       {8, 12},
       {8, 8},
       2},
      {"image_top_left='button.png' width='30' height='20' stretch='True'", {30, 20}, {8, 8}, {0, 20}, {0, 0}, 1},
      {"image='none.png' width='12'", {12, -1}, {0, 0}, {0, 0}, {0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    SParamWidgetsFixture f;
    // "frame.png" is only a name from which the piece files are derived, with "_top_left" or
    // "_bottom_right" before the extension. Copying two of them lets the other pieces stay empty
    // without failing the load.
    fs::copy_file(kImages / "button.png", f.folder / "frame_top_left.png");
    fs::copy_file(kImages / "plate.png", f.folder / "frame_bottom_right.png");
    ASSERT_TRUE(
        f.Load(std::string("<IMAGE_GROUP_BOX id='g' ") + c.attributes + "><WIDGET id='inner'/></IMAGE_GROUP_BOX>"))
        << f.log.Lines(0);
    auto* box = f.Widget<GW::CGUIImageGroupBox>("g");
    ASSERT_NE(box, nullptr);
    GUI::CLightWidgetLayoutCell* cell = f.CellOf("g");
    // Turns the table's -1 into the 0 the cell reports: {12, -1} is compared as 12 x 0.
    EXPECT_EQ(cell->GetPresetSize(), Core::C2DSize(std::max(c.cell.GetWidth(), 0), std::max(c.cell.GetHeight(), 0)));
    CImageGroupBoxGraphics& g = box->GetBoxGraphics();
    EXPECT_EQ(g.GetFillMode(), c.fillMode);
    EXPECT_EQ(g.GetPieceSize(CImageGroupBoxGraphics::kTopLeft), c.topLeft);
    EXPECT_EQ(g.GetPieceSize(CImageGroupBoxGraphics::kRight), c.right);
    EXPECT_EQ(g.GetPieceSize(CImageGroupBoxGraphics::kBottomRight), c.bottomRight);
    // A plain container: the widget inside is its child.
    auto* inner = dynamic_cast<GUI::CLightWidgetLayoutCell*>(f.ui.Cell("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetWidget()->GetParent(), box);
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
