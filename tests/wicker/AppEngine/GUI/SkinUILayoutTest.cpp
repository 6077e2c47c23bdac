// Placement and layout after the post-open stage: cell positions and sizes
// of a fixture skin, the options and cell attributes the readers set.

#include <cmath>

#include "../../DataModel/Counter.h"
#include "SkinUITestSupport.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Layout/CGroupLayoutCell.h"

namespace Wicker::AppEngine::Testing {
namespace {

// What the layout must give one cell of the fixture. Positions leave out the parent's margin, so a
// first child is at 0, 0 even inside a margin of 4.
struct SCellCase {
  const char* id;
  Core::C2DPoint position; // in the parent's content area
  Core::C2DSize size;
};

TEST(SkinUILayout, FixtureCellsTakeTheirPlacesAfterOpening) {
  SSkinFixture f;
  const std::string path = std::string(LMX_SKIN_UI_FIXTURES) + "/layouts.xml";
  ASSERT_TRUE(f.factory->ParseSkinFile(path.c_str(), nullptr)) << f.log.Lines(0);
  // The log is checked apart from the result, so that an error which does not fail the parse is
  // noticed too.
  EXPECT_EQ(f.log.Count(0), 0);
  // Row "top": 50 + 3 + 30 wide, 20 high, "b" centred vertically. The
  // column: 4 around, 2 between, content 83 wide (the widest row).
  // "bottom": 5 + 20 + 5 by 1 + 8 + 1, on the left. "layers": its preset
  // 40 x 30 on the right (83 - 40), "e" at its fixed position, "f"
  // centred. The table: columns 15 and 20 with 2 between, rows 5 and 8.
  const SCellCase cases[] = {
      {"a", {0, 0}, {50, 20}},   {"b", {53, 5}, {30, 10}},       {"top", {0, 0}, {83, 20}},
      {"c", {0, 0}, {20, 8}},    {"bottom", {0, 22}, {30, 10}},  {"e", {7, 3}, {10, 10}},
      {"f", {10, 10}, {20, 10}}, {"layers", {43, 34}, {40, 30}}, {"t2", {17, 0}, {20, 5}},
      {"t3", {0, 0}, {15, 8}},   {"t", {0, 66}, {37, 15}},       {"main", {0, 0}, {91, 89}},
  };
  // Down the column: "bottom" at 20 + 2 = 22, "layers" at 22 + 10 + 2 = 34, "t" at 34 + 30 + 2 =
  // 66. "main" is 83 + 2 * 4 = 91 wide and 66 + 15 + 2 * 4 = 89 high. "b" is at x 50 + 3 and y (20
  // - 10) / 2. "t3" lies in the table's second row and still reads y 0, because its position
  // counts from its row; from the table it would be 5 + 2 = 7.
  for (const SCellCase& c : cases) {
    Layout::ILayoutCell* cell = f.ui.Cell(c.id);
    ASSERT_NE(cell, nullptr) << c.id;
    EXPECT_EQ(cell->GetPosition(), c.position) << c.id;
    EXPECT_EQ(cell->GetSize(), c.size) << c.id;
  }
  ASSERT_EQ(f.ui.topLevel.size(), 1u);
  EXPECT_EQ(f.ui.topLevel[0]->GetSize(), Core::C2DSize(91, 89));
}

TEST(SkinUILayout, TopLevelCellIsScaledByThePixelScale) {
  SSkinFixture f;
  f.ui.pixelScale = 2.0;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><WIDGET id=\"w\" width=\"10\" height=\"4\"/></SKIN>", nullptr));
  ASSERT_EQ(f.ui.topLevel.size(), 1u);
  EXPECT_DOUBLE_EQ(f.ui.topLevel[0]->GetScaling(), 2.0);
  // The widget's cell must see the factor exactly once: applied at the top level and again at the
  // widget it would come out as 4.
  EXPECT_DOUBLE_EQ(f.ui.Cell("w")->GetEffectiveScaling(), 2.0);
}

// A scaling attribute as written, the scale expected from it, and whether reading it succeeds. A
// text can succeed and still be refused as a scale, in which case the scale stays 1.
struct SScalingCase {
  const char* text;
  double scaling;
  bool valid;
};

TEST(SkinUILayout, CellScalingReadsFormulasAndRefusesTheRest) {
  // Only text that is no formula fails the parse. A negative number, zero and an empty attribute
  // are read without an error and leave the scaling at 1.
  const SScalingCase cases[] = {{"2*3", 6.0, true}, {"0.5", 0.5, true}, {"abc", 1.0, false},
                                {"-2", 1.0, true},  {"0", 1.0, true},   {"", 1.0, true}};
  for (const SScalingCase& c : cases) {
    SSkinFixture f;
    const std::string skin = std::string("<SKIN><ROW id=\"r\" scaling=\"") + c.text + "\"/></SKIN>";
    EXPECT_EQ(f.factory->ParseSkinString(skin.c_str(), nullptr), c.valid) << c.text;
    // The row has to exist after the failed parse as well: a bad scaling is reported, but the cell
    // is still built, with a scaling of 1.
    ASSERT_NE(f.ui.Cell("r"), nullptr) << c.text;
    EXPECT_DOUBLE_EQ(f.ui.Cell("r")->GetScaling(), c.scaling) << c.text;
    // Checks both ways: the message must be there for "abc" and absent for each text that is
    // accepted.
    EXPECT_EQ(f.log.Has("Line 1:'abc' is an invalid formula.", 0), !c.valid) << c.text << f.log.Lines(0);
  }
}

TEST(SkinUILayout, ElementScalingMustBeFiniteAndAboveZero) {
  // 1e400 is beyond the range of a double and overflows to infinity, which is why the scale has to
  // be tested for being finite as well as for its sign. None of these values makes the call fail.
  const SScalingCase cases[] = {{"2", 2.0, true}, {"-1", 1.0, true}, {"0", 1.0, true}, {"1e400", 1.0, true}};
  for (const SScalingCase& c : cases) {
    // A new fixture for each case, because the scope opened below is not closed here and its scale
    // would still be the current one for the next case.
    SSkinFixture f;
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("scaling", c.text);
    EXPECT_EQ(f.Handler().StartElementScope(attributes), c.valid) << c.text;
    EXPECT_DOUBLE_EQ(f.Handler().GetCurrentScale(), c.scaling) << c.text;
  }
}

// One attribute and all the options it could touch, so that a row also shows what the attribute
// leaves alone. A relative width of -1 means that none was given, and an alignment of 1 is what
// remains when no known word was read.
struct SOptionsCase {
  const char* name;
  const char* value;
  float relativeWidth;
  int hAlign;
  bool xSet;
};

TEST(SkinUILayout, LayoutOptionsTable) {
  // A width is relative only if a number comes before a percent sign: "50" is not, "%50" has no
  // number in front, and "5%%" is read up to its first sign as 0.05. Alignment words are
  // case-sensitive, so "Left" changes nothing. An empty h_position still counts as a position,
  // namely 0.
  const SOptionsCase cases[] = {
      {"width", "50%", 0.5f, 1, false},     {"width", "50", -1.0f, 1, false},      {"width", "%50", -1.0f, 1, false},
      {"width", "12.5%", 0.125f, 1, false}, {"width", "5%%", 0.05f, 1, false},     {"h_align", "Left", -1.0f, 1, false},
      {"h_align", "left", -1.0f, 0, false}, {"h_align", "right", -1.0f, 2, false}, {"h_position", "", -1.0f, 1, true},
  };
  for (const SOptionsCase& c : cases) {
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute(c.name, c.value);
    Layout::CLayoutOptions options;
    // Called directly on fresh options, without a skin, so the defaults seen are those of the
    // options object itself and not of some element.
    CSkinUIElementsHandler::ReadLayoutOptions(options, attributes);
    EXPECT_FLOAT_EQ(options.GetRelativeWidth(), c.relativeWidth) << c.name << "=" << c.value;
    EXPECT_EQ(options.GetHAlign(), c.hAlign) << c.name << "=" << c.value;
    EXPECT_EQ(options.HasXPosition(), c.xSet) << c.name << "=" << c.value;
    EXPECT_EQ(options.GetXPosition(), 0) << c.name << "=" << c.value;
  }
}

TEST(SkinUILayout, CellTypeMarginsAndSpacingComeFromTheElement) {
  // A margin for one direction wins over the general one: with margin 4 and h_margin 2 the cell
  // has 2 across and 4 down. A layout type that is not known gives a column and no error.
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><CELL id=\"r\" layout_type=\"row\" margin=\"4\" h_margin=\"2\" "
                                         "spacing=\"3\"/><CELL id=\"s\" layout_type=\"layer_stack\"/>"
                                         "<CELL id=\"o\" layout_type=\"other\"/></SKIN>",
                                         nullptr));
  auto* r = dynamic_cast<Layout::CGroupLayoutCell*>(f.ui.Cell("r"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetLayoutType(), Layout::kLayoutRow);
  EXPECT_EQ(r->GetHMargin(), 2);
  EXPECT_EQ(r->GetVMargin(), 4);
  EXPECT_EQ(r->GetSpacing(), 3);
  EXPECT_EQ(dynamic_cast<Layout::CGroupLayoutCell*>(f.ui.Cell("s"))->GetLayoutType(), Layout::kLayoutStack);
  EXPECT_EQ(dynamic_cast<Layout::CGroupLayoutCell*>(f.ui.Cell("o"))->GetLayoutType(), Layout::kLayoutColumn);
}

TEST(SkinUILayout, HiddenWidgetIsNotDisplayed) {
  // The attribute is compared exactly: only the lower-case "false" hides a widget, and "FALSE"
  // leaves it displayed.
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString(
      "<SKIN><WIDGET id=\"v\" visible=\"FALSE\"/><WIDGET id=\"h\" visible=\"false\"/></SKIN>", nullptr));
  EXPECT_TRUE(f.ui.Cell("v")->GetDisplay());
  EXPECT_FALSE(f.ui.Cell("h")->GetDisplay());
}

TEST(SkinUILayout, AWindowsContentIsAMouseSensitiveWidgetInTheWindowsOwnCell) {
  // The same window with and without a background colour. The colour may change only the graphics
  // of the content widget; the cells, the sizes and the mouse sensitivity have to be the same in
  // both cases.
  const struct {
    const char* attributes;
    bool filled; // a colour fill, else empty graphics the window shows through
  } cases[] = {
      {"", false},
      {" background_color=\"#102030\"", true},
  };
  for (const auto& c : cases) {
    SSkinFixture f;
    const std::string skin = std::string("<SKIN><ROW id=\"r\"><WINDOW id=\"w\" width=\"60\" height=\"40\"") +
                             c.attributes +
                             "><WIDGET id=\"x\" width=\"5\" height=\"5\"/></WINDOW>"
                             "<WIDGET id=\"y\" width=\"7\" height=\"3\"/></ROW></SKIN>";
    ASSERT_TRUE(f.factory->ParseSkinString(skin.c_str(), nullptr)) << f.log.Lines(0);
    // The content widget, named "<id>.content", fills the window's own cell,
    // which is outside every layout of the skin.
    Layout::ILayoutCell* content = f.ui.Cell("w.content");
    ASSERT_NE(content, nullptr) << c.attributes;
    // The parent checked here is the window's own cell. It has no parent itself, so a layout pass
    // over the skin's row does not reach the content, and the window's size must be set on this
    // cell.
    ASSERT_NE(content->GetParent(), nullptr) << c.attributes;
    EXPECT_FALSE(content->GetParent()->HasParent()) << c.attributes;
    EXPECT_EQ(content->GetSize(), Core::C2DSize(60, 40)) << c.attributes;
    EXPECT_EQ(content->GetParent()->GetSize(), Core::C2DSize(60, 40)) << c.attributes;
    EXPECT_EQ(f.ui.Cell("x")->GetParent(), dynamic_cast<Layout::IGroupLayoutCell*>(content)) << c.attributes;
    // The row holds only what is not in the window.
    EXPECT_EQ(f.ui.Cell("r")->GetSize(), Core::C2DSize(7, 3)) << c.attributes;
    auto* cell = dynamic_cast<GUI::CWidgetLayoutCell*>(content);
    ASSERT_NE(cell, nullptr) << c.attributes;
    // From the cell to what is drawn there are three steps: the cell holds a widget, that widget
    // is an adapter hosting a tree of light widgets, and the root of that tree carries the
    // graphics. Each cast is asserted before the next step uses its result.
    auto* host = dynamic_cast<GUI::CLightWidgetAdapter*>(cell->GetWidget());
    ASSERT_NE(host, nullptr) << c.attributes;
    auto* widget = dynamic_cast<GUI::LightWidgets::CGraphicsLightWidget*>(host->GetRootWidget());
    ASSERT_NE(widget, nullptr) << c.attributes;
    EXPECT_TRUE(widget->IsMouseSensitive()) << c.attributes;
    // Together the two casts say that exactly one kind of graphics is present, the fill with a
    // colour and the empty one without.
    EXPECT_EQ(dynamic_cast<Graphics::CColorDrawer*>(widget->GetGraphics()) != nullptr, c.filled) << c.attributes;
    EXPECT_EQ(dynamic_cast<Graphics::C2DEmptyGraphics*>(widget->GetGraphics()) != nullptr, !c.filled) << c.attributes;
    // The light widget inside lies in the content's tree.
    auto* inner = dynamic_cast<GUI::CLightWidgetLayoutCell*>(f.ui.Cell("x"));
    ASSERT_NE(inner, nullptr) << c.attributes;
    // The cell tree and the widget tree have to agree: "x" is a child of the content cell above,
    // and its widget is a child of the content's root widget. Were only the cells linked, the
    // layout would be right while the widget belonged to no window.
    EXPECT_EQ(inner->GetWidget()->GetParent(), widget) << c.attributes;
  }
}

// The size of the picture is its own 12 x 9, not that of the 3 x 3 rectangle it contains. The
// rectangle is part of the picture and must not be taken for a skin element, which the empty
// warning log confirms.
TEST(SkinUILayout, SvgIsPlacedAtItsEndWithItsOwnSize) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN><ROW id=\"r\"><svg id=\"s\" width=\"12\" height=\"9\">"
                                         "<rect width=\"3\" height=\"3\"/></svg></ROW></SKIN>",
                                         nullptr))
      << f.log.Lines(0);
  ASSERT_NE(f.ui.Cell("s"), nullptr);
  EXPECT_EQ(f.ui.Cell("s")->GetSize(), Core::C2DSize(12, 9));
  EXPECT_EQ(f.log.Count(1), 0) << f.log.Lines(1);
}

TEST(SkinUILayout, SvgTakesBothSizesTimesThePixelScaleOrTheOtherFromThePicture) {
  // A missing size comes from the picture unchanged, without keeping its proportions: width 12
  // with a 30 x 20 picture gives 12 x 20, not 12 x 8. A margin is added on both sides, 30 + 2 * 1
  // = 32 by 20 + 2 * 1 = 22. The widget is then twice the preset, from the pixel scale of 2.
  const struct {
    const char* attributes;
    Core::C2DSize preset; // skin units
    Core::C2DSize widget; // pixels after the layout
  } cases[] = {
      {"width='12' height='9'", {12, 9}, {24, 18}},
      {"width='12' viewBox='0 0 30 20'", {12, 20}, {24, 40}},
      {"height='5' viewBox='0 0 30 20'", {30, 5}, {60, 10}},
      {"viewBox='0 0 30 20' margin='1'", {32, 22}, {64, 44}},
  };
  for (const auto& c : cases) {
    SSkinFixture f;
    f.ui.pixelScale = 2.0;
    const std::string skin =
        std::string("<SKIN><svg id='s' ") + c.attributes + "><rect width='3' height='3'/></svg></SKIN>";
    ASSERT_TRUE(f.factory->ParseSkinString(skin.c_str(), nullptr)) << f.log.Lines(0);
    auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(f.ui.Cell("s"));
    ASSERT_NE(cell, nullptr) << c.attributes;
    // The cell keeps skin units and only the widget is in pixels. Storing pixels in the preset
    // would apply the scale twice, once here and once in the layout.
    EXPECT_EQ(cell->GetPresetSize(), c.preset) << c.attributes;
    EXPECT_EQ(cell->GetWidget()->GetSize(), c.widget) << c.attributes;
  }
}

// The failure of one element must not stop the rest: the row after the picture is still built
// although the parse returns false. The handler's stacks have to be as deep as before, or later
// elements would be placed under a parent that is already closed.
TEST(SkinUILayout, AnSvgWithoutContentPlacesNothingAndFails) {
  SSkinFixture f;
  const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
  EXPECT_FALSE(f.factory->ParseSkinString("<SKIN><svg id='s' width='3' height='3'/><ROW id='r'/></SKIN>", nullptr));
  EXPECT_EQ(f.ui.Cell("s"), nullptr);
  EXPECT_NE(f.ui.Cell("r"), nullptr);
  EXPECT_EQ(f.Handler().GetStackDepths(), before);
}

} // namespace
} // namespace Wicker::AppEngine::Testing

namespace Wicker::AppEngine::Testing {
namespace {

// Knobs name the cell properties, so the pre-parse wants exactly those.
std::string Referring(const std::string& ids, const std::string& body) {
  std::string skin = "<SKIN>" + body;
  std::size_t start = 0;
  // Splits the ids at the semicolons and adds one knob for each. With no semicolon left, find
  // gives npos and min turns that into the length, so the last id is taken whole and start moves
  // past the end. For "c.h_align;c.flex", 16 long, end is 9 and then 16, and start goes 0, 10, 17.
  // Empty ids would still add one knob with an empty param_id.
  while (start <= ids.size()) {
    const std::size_t end = std::min(ids.find(';', start), ids.size());
    skin += "<IMAGE_PARAM_KNOB param_id=\"" + ids.substr(start, end - start) + "\"/>";
    start = end + 1;
  }
  return skin + "</SKIN>";
}

// Null means that nothing is published under the id, which several tests below expect for
// properties no element refers to.
const DataModel::IConstCaptureParam* Param(SSkinFixture& f, const char* id) {
  return Runtime::GetInterface<DataModel::IConstCaptureParam>(f.ui.model.GetObjects().FindObject(id));
}

TEST(SkinUICellPublication, OnlyReferredPropertiesArePublishedAndWriteTheCell) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString(
      Referring("r.h_margin;r.h_offset;r.width", "<ROW id=\"r\" h_margin=\"3\" h_offset=\"7\" height=\"5\"/>").c_str(),
      nullptr))
      << f.log.Lines(0);
  const auto* margin = Param(f, "r.h_margin");
  ASSERT_NE(margin, nullptr);
  EXPECT_EQ(margin->GetValue(), 3.0);
  EXPECT_STREQ(margin->GetInfo()->GetName(), "H Margin");
  // The row does have these properties, but no knob names them, so no object may exist for them.
  EXPECT_EQ(Param(f, "r.v_margin"), nullptr);
  EXPECT_EQ(Param(f, "r.display"), nullptr);
  // The offset reads the cell and describes 0 as its default.
  const auto* offset = Param(f, "r.h_offset");
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->GetValue(), 7.0);
  EXPECT_EQ(offset->GetInfo()->GetDefault(), 0.0);
  // Writing the published margin changes the cell.
  auto* writable = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("r.h_margin"));
  ASSERT_NE(writable, nullptr);
  writable->SetValue(9.0);
  EXPECT_EQ(dynamic_cast<Layout::IGroupLayoutCell*>(f.ui.Cell("r"))->GetHMargin(), 9);
  // 9 + 9 = 18 for a row without children. No relayout is requested here, so writing the margin
  // must have brought the width up to date by itself.
  EXPECT_EQ(Param(f, "r.width")->GetValue(), 18.0) << "the margins around nothing";
}

// Written values reach the cell as its own types take them: integers
// truncated toward zero, booleans true for any number but zero.
TEST(SkinUICellPublication, WrittenValuesAreTruncatedAndAnyNonZeroIsTrue) {
  // -2.9 becomes -2, where rounding down would give -3, and 80.9 stays 80. The booleans 0.3 and
  // 0.25 would be false if they were truncated first, so they have to be compared with zero; -0.0
  // equals zero and is false.
  const struct {
    const char* name;
    double written;
    double read;
  } cases[] = {{"r.h_margin", -2.9, -2.0},  {"r.h_margin", 80.9, 80.0}, {"r.internal_h_align", 1.9, 1.0},
               {"r.layout_type", 1.9, 1.0}, {"r.display", 0.3, 1.0},    {"r.display", -1.0, 1.0},
               {"r.display", -0.0, 0.0},    {"r.reflow", 0.25, 1.0},    {"r.min_width", 12.7, 12.0}};
  for (const auto& c : cases) {
    // Each case parses a skin of its own in which just the one property is referred to, so a value
    // written in one case cannot affect the next.
    SSkinFixture f;
    ASSERT_TRUE(f.factory->ParseSkinString(Referring(c.name, "<ROW id=\"r\" min_width=\"3\"/>").c_str(), nullptr))
        << f.log.Lines(0);
    auto* object = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(c.name));
    ASSERT_NE(object, nullptr) << c.name;
    object->SetValue(c.written);
    // The value is read back through the same object, so it must report what the cell now holds
    // and not the number that was written.
    EXPECT_EQ(object->GetValue(), c.read) << c.name << " written " << c.written;
  }
}

// The size and position objects follow the cell: a change that a layout
// pass makes is announced as one a skin writes.
TEST(SkinUICellPublication, SizeAndPositionObjectsHearTheCellsEvents) {
  SSkinFixture f;
  // The position is referred to by a PARAM_TEXT and the width by a knob: a reference from either
  // element is enough to have the property published.
  ASSERT_TRUE(f.factory->ParseSkinString(Referring("r.width", "<ROW id=\"row\"><CELL id=\"a\"/><CELL id=\"r\"/></ROW>"
                                                              "<PARAM_TEXT param_id=\"r.h_position\"/>")
                                             .c_str(),
                                         nullptr))
      << f.log.Lines(0);
  auto object = [&f](const char* id) {
    return Runtime::GetInterface<DataModel::IConstCaptureParam>(f.ui.model.GetObjects().FindObject(id));
  };
  // The counters are attached after the parse, so the changes made while the skin was opened are
  // not counted and one change below must give exactly 1.
  DataModel::Testing::CCounter width(object("r.width")->GetValueChangedEvent());
  DataModel::Testing::CCounter position(object("r.h_position")->GetValueChangedEvent());
  Layout::ILayoutCell* cell = f.ui.Cell("r");
  // Resizes the cell itself and does not go through the published object, which therefore has to
  // learn of it from the cell's event.
  cell->SetSize(Core::C2DSize(cell->GetSize().GetWidth() + 30, cell->GetSize().GetHeight()));
  EXPECT_EQ(width.count, 1);
  EXPECT_EQ(Param(f, "r.width")->GetValue(), double(cell->GetSize().GetWidth()));
  // A wider left neighbour moves the cell.
  const double before = Param(f, "r.h_position")->GetValue();
  // "r" begins where "a" ends, so a minimum width of the old position plus 7 moves it by 7. The
  // position changes only with the relayout of the row that follows, and has to be announced once.
  f.ui.Cell("a")->SetMinSize(Core::C2DSize(int(before) + 7, -1));
  f.ui.Cell("row")->Relayout();
  EXPECT_EQ(Param(f, "r.h_position")->GetValue(), before + 7.0);
  EXPECT_EQ(position.count, 1);
}

TEST(SkinUICellPublication, ScalingsRangeAndAnInvalidOneSkipsEveryPublication) {
  // The maximum is 100 unless the skin starts above it: 250 raises it to 250, while 0.5 leaves it
  // at 100. So the initial value lies within the range.
  const struct {
    const char* scaling;
    bool published;
    double max;
  } cases[] = {{"250", true, 250.0}, {"0.5", true, 100.0}, {"abc", false, 0.0}};
  for (const auto& c : cases) {
    SSkinFixture f;
    // The result is not asserted, since the parse with "abc" is expected to fail; what counts is
    // which objects exist afterwards.
    f.factory->ParseSkinString(
        Referring("r.scaling;r.h_margin", std::string("<ROW id=\"r\" scaling=\"") + c.scaling + "\"/>").c_str(),
        nullptr);
    const auto* scaling = Param(f, "r.scaling");
    EXPECT_EQ(scaling != nullptr, c.published) << c.scaling;
    // The margin is valid and referred to in all three cases, yet it is missing with the bad
    // scaling: the error stops the publication of the whole cell, not only of the scaling.
    EXPECT_EQ(Param(f, "r.h_margin") != nullptr, c.published) << c.scaling;
    if (scaling != nullptr) {
      EXPECT_EQ(scaling->GetInfo()->GetMax(), c.max) << c.scaling;
    }
  }
}

TEST(SkinUICellPublication, OptionsOfAPlacedCellArePublished) {
  // These options say how the row places the cell, so the cell needs a parent to use them.
  // Alignments are published as numbers, with "right" as 2. The vertical one exists too but is not
  // referred to, so it stays unpublished.
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString(
      Referring("c.h_align;c.flex", "<ROW><CELL id=\"c\" h_align=\"right\" flex=\"2\"/></ROW>").c_str(), nullptr))
      << f.log.Lines(0);
  ASSERT_NE(Param(f, "c.h_align"), nullptr);
  EXPECT_EQ(Param(f, "c.h_align")->GetValue(), 2.0);
  EXPECT_EQ(Param(f, "c.flex")->GetValue(), 2.0);
  EXPECT_EQ(Param(f, "c.v_align"), nullptr);
}

// Every placed element publishes its options, not only the group cells.
TEST(SkinUICellPublication, OptionsOfPlacedWidgetsAndTablesArePublished) {
  // A widget and a table in turn, with the same attributes and the same expected numbers; "bottom"
  // is 2 here as "right" is for the horizontal alignment.
  for (const char* element : {"WIDGET", "TABLE"}) {
    SSkinFixture f;
    const std::string body = std::string("<ROW><") + element + " id=\"w\" v_align=\"bottom\" flex=\"3\"/></ROW>";
    ASSERT_TRUE(f.factory->ParseSkinString(Referring("w.v_align;w.flex", body).c_str(), nullptr)) << f.log.Lines(0);
    ASSERT_NE(Param(f, "w.v_align"), nullptr) << element;
    EXPECT_EQ(Param(f, "w.v_align")->GetValue(), 2.0) << element;
    ASSERT_NE(Param(f, "w.flex"), nullptr) << element;
    EXPECT_EQ(Param(f, "w.flex")->GetValue(), 3.0) << element;
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
