// Every end handler pops exactly what its start pushed, in an empty
// context and deep inside one; stray ends and resets leave sound stacks.

#include "SkinUITestSupport.h"
#include "Wicker/Layout/CTableLayoutCell.h"

namespace Wicker::AppEngine::Testing {
namespace {

// Sends element starts and ends straight to the parser and compares the handler's stack depths,
// and often the stack tops, before and after. The names below feed a parameterized suite whose two
// tests share one helper, first on a fresh fixture and then inside a nested context. The separate
// tests after it cover a whole skin, ends without starts, a reset, table rows, misplaced elements,
// the insertion point and snapshots. Each test builds its own fixture, so open elements carry over
// only within a test, where the order of the calls decides what is accepted.
const char* const kElements[] = {"COLUMN",
                                 "ROW",
                                 "CELL",
                                 "LAYER_STACK",
                                 "TABLE",
                                 "TABLE_ROW",
                                 "IMAGE_GROUP_BOX",
                                 "WINDOW",
                                 "WIDGET",
                                 "CANVAS",
                                 "SKARN_WINDOW",
                                 "SKARN_WIDGET",
                                 "TEXT",
                                 "TEXT_FIELD",
                                 "TEXT_EDIT_BOX",
                                 "IMAGE",
                                 "IMAGE_PARAM_BUTTON",
                                 "IMAGE_PARAM_TOGGLE_SWITCH",
                                 "INVISIBLE_PARAM_TOGGLE_SWITCH",
                                 "IMAGE_PARAM_SLIDER",
                                 "IMAGE_PARAM_METER",
                                 "IMAGE_PARAM_LINEAR_METER",
                                 "IMAGE_PARAM_KNOB",
                                 "IMAGE_PARAM_MENU_BUTTON",
                                 "INVISIBLE_PARAM_MENU_BUTTON",
                                 "XYZ_PARAM_SCRATCH_PAD",
                                 "XYZ_IMAGE_PARAM_JOYSTICK",
                                 "XY_PARAM_PAD",
                                 "XY_ZOOM_SELECT_PAD",
                                 "PARAM_TEXT",
                                 "PARAM_TEXT_EDIT_BOX",
                                 "INVISIBLE_PARAM_BUTTON",
                                 "PARAM_TEXT_CONTROL",
                                 "PARAM_TOOLTIP",
                                 "TOOLTIP",
                                 "RULER",
                                 "COLOR_SCALE",
                                 "GRID",
                                 "CURVE_GRAPH",
                                 "XY_CURVES_GRAPH",
                                 "CURVE_GRID",
                                 "CURVE_XSCALE",
                                 "CURVE_YSCALE",
                                 "CURVE_OVER_TIME_COLOR_MAP",
                                 "SURFACE_COLORMAP_2DPLOT",
                                 "IMAGE_ACTION_BUTTON",
                                 "INVISIBLE_ACTION_BUTTON",
                                 "POPUP_MENU",
                                 "MENU_ITEM",
                                 "MENU_SEPARATOR",
                                 "FILE_SELECT_MENU",
                                 "VIEW_3D",
                                 "XY_CURVES_3D",
                                 "COLOR_SURFACE_3D",
                                 "GRID_3D",
                                 "GL_OBJECT_3D",
                                 "SYSTEM_PARAM_CHECKBOX",
                                 "SYSTEM_PARAM_DROPDOWN_LIST",
                                 "SYSTEM_ACTION_BUTTON"};

// An open context that every stack has something in.
const char* const kContext[] = {"ROW", "TABLE", "TABLE_ROW", "WINDOW", "WIDGET", "POPUP_MENU", "MENU_ITEM", "VIEW_3D"};

// Holds no state: the parameter is the element name, and each test body creates its own
// SSkinFixture.
class SkinUIStacks : public ::testing::TestWithParam<const char*> {};

// Runs one start and end of the named element and checks that the handler is back where it was.
// Since the context is left as found, a caller can run it repeatedly on one fixture. With inner
// set, other elements open and close in between, so the end must also cope with what they left
// behind.
void StartAndEnd(SSkinFixture& f, const char* name, bool inner) {
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("id", (std::string("e_") + name).c_str());
  attributes.SetAttribute("width", "10");
  attributes.SetAttribute("height", "5");
  // Depths and tops are read before the start, because the element itself may change every one of
  // them.
  const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
  const void* container = f.Handler().GetCurrent3DContainer();
  const CSkinUIElementsHandler::SWidgetLevel parent = f.Handler().GetCurrentParent();
  // A table row is refused outside a table, a canvas or GL object without
  // a render script, a 3-D object outside a view and a view inside one, a
  // menu entry outside a menu and a popup menu inside one (their ends
  // still balance).
  const std::string n = name;
  const bool object3D = n == "XY_CURVES_3D" || n == "COLOR_SURFACE_3D" || n == "GRID_3D" || n == "GL_OBJECT_3D";
  // Must also be read before the start: an accepted VIEW_3D would make itself the current
  // container and so look like a nested view.
  const bool in3D = f.Handler().GetCurrent3DContainer() != nullptr;
  const bool inMenu = f.Handler().GetCurrentPopupMenu() != nullptr || f.Handler().GetCurrentMenuItem() != nullptr;
  // The expectation depends on the context. On a fresh fixture TABLE_ROW, MENU_ITEM and GRID_3D
  // are refused, while POPUP_MENU and VIEW_3D are accepted; with kContext open it is the other way
  // round. CANVAS and GL_OBJECT_3D are refused in both, as the attributes set above include no
  // script.
  const bool refused = (n == "TABLE_ROW" && f.Handler().GetCurrentTable() == nullptr) || n == "CANVAS" ||
                       n == "GL_OBJECT_3D" || (object3D && !in3D) || (n == "VIEW_3D" && in3D) ||
                       ((n == "MENU_ITEM" || n == "MENU_SEPARATOR") && !inMenu) ||
                       (n == "POPUP_MENU" && f.Handler().GetCurrentPopupMenu() != nullptr);
  EXPECT_EQ(f.parser.StartElement(name, attributes), !refused) << name;
  if (inner) {
    // Something inside: a widget and a 3-D object close before the element.
    Containers::CNamedAttributes none;
    // The results are not checked, since GRID_3D is accepted or refused depending on what is open;
    // only the balance afterwards counts.
    f.parser.StartElement("WIDGET", none);
    f.parser.EndElement("WIDGET");
    f.parser.StartElement("GRID_3D", none);
    f.parser.EndElement("GRID_3D");
  }
  // Sent even when the start was refused, so the end has to tell the two cases apart and pop
  // nothing for a refused one.
  f.parser.EndElement(name);
  EXPECT_EQ(f.Handler().GetStackDepths(), before) << name;
  // The tops too: a refused element never pops its parents.
  EXPECT_EQ(f.Handler().GetCurrent3DContainer(), container) << name;
  // Equal depths alone would miss a level that was popped and replaced by another.
  EXPECT_TRUE(f.Handler().GetCurrentParent() == parent) << name;
}

TEST_P(SkinUIStacks, EndPopsWhatTheStartPushedInAnEmptyContext) {
  SSkinFixture f;
  StartAndEnd(f, GetParam(), false);
  StartAndEnd(f, GetParam(), true);
}

// The names are opened in the order of kContext, which matters: TABLE_ROW needs its TABLE and
// MENU_ITEM its POPUP_MENU.
TEST_P(SkinUIStacks, EndPopsWhatTheStartPushedInsideEveryStack) {
  SSkinFixture f;
  Containers::CNamedAttributes none;
  for (const char* name : kContext)
    ASSERT_TRUE(f.parser.StartElement(name, none)) << name;
  // With something in each stack, one pop too many shows up as a lower depth; on an empty stack it
  // could go unnoticed.
  for (std::size_t depth : f.Handler().GetStackDepths())
    EXPECT_GT(depth, 0u);
  StartAndEnd(f, GetParam(), false);
  StartAndEnd(f, GetParam(), true);
}

// A name added to kElements runs in both parameterized tests and in the stray end test. If its
// start can be refused, the condition in StartAndEnd needs a case for it too.
INSTANTIATE_TEST_SUITE_P(EndHandlers, SkinUIStacks, ::testing::ValuesIn(kElements));

TEST(SkinUIStackBalance, WholeSkinLeavesTheBaseStateAsItWas) {
  SSkinFixture f;
  const CSkinUIElementsHandler::TDepths base = f.Handler().GetStackDepths();
  // Each element sits in a parent that accepts it, and GL_OBJECT_3D has a render script, so
  // nothing should be refused and the log should have no level 0 lines.
  const std::string body = "<ROW><TABLE><TABLE_ROW><WIDGET/><TEXT/></TABLE_ROW></TABLE><WINDOW><COLUMN/></WINDOW>"
                           "<POPUP_MENU><MENU_ITEM><MENU_ITEM/></MENU_ITEM><MENU_SEPARATOR/></POPUP_MENU>"
                           "<VIEW_3D><GRID_3D><GL_OBJECT_3D render_script='int a = 1;'/></GRID_3D></VIEW_3D></ROW>";
  EXPECT_TRUE(f.factory->ParseSkinString(("<SKIN>" + body + "</SKIN>").c_str(), nullptr));
  EXPECT_EQ(f.Handler().GetStackDepths(), base);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
}

TEST(SkinUIStackBalance, StrayEndsOnEmptyStacksAreSkipped) {
  SSkinFixture f;
  const CSkinUIElementsHandler::TDepths base = f.Handler().GetStackDepths();
  for (const char* name : kElements)
    f.parser.EndElement(name);
  EXPECT_EQ(f.Handler().GetStackDepths()[0], 0u);
  // An upper bound, not equality: a stray end may take away from the base state but must never add
  // a level.
  for (std::size_t i = 0; i < base.size(); ++i)
    EXPECT_LE(f.Handler().GetStackDepths()[i], base[i]) << i;
}

TEST(SkinUIStackBalance, ResetEmptiesAllButThe3DAndWindowStacks) {
  SSkinFixture f;
  Containers::CNamedAttributes none;
  for (const char* name : kContext)
    f.parser.StartElement(name, none);
  // Called with all eight context elements still open. The two depths of 1 expected below match
  // the single VIEW_3D and the single WINDOW in kContext.
  f.Handler().ResetContext();
  const CSkinUIElementsHandler::TDepths depths = f.Handler().GetStackDepths();
  // layout, table, 3-D, parent, position, font, escapement, colour, menu, window
  EXPECT_EQ(depths, (CSkinUIElementsHandler::TDepths{0, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(SkinUIStackBalance, TableRowKeepsItsTablesLayoutLevel) {
  SSkinFixture f;
  Containers::CNamedAttributes none;
  f.parser.StartElement("TABLE", none);
  Layout::IGroupLayoutCell* table = f.Handler().GetCurrentLayout();
  f.parser.StartElement("TABLE_ROW", none);
  // The row adds no layout level, so the same cell is current before, during and after it.
  EXPECT_EQ(f.Handler().GetCurrentLayout(), table);
  f.parser.EndElement("TABLE_ROW");
  EXPECT_EQ(f.Handler().GetCurrentLayout(), table);
  // Cast so that both sides are pointers to the same base type.
  EXPECT_EQ(static_cast<Layout::IGroupLayoutCell*>(f.Handler().GetCurrentTable()), table);
}

TEST(SkinUIStackBalance, ElementsOutsideTheirParentPlaceNothing) {
  SSkinFixture f;
  Containers::CNamedAttributes none;
  EXPECT_FALSE(f.parser.StartElement("TABLE_ROW", none));
  EXPECT_TRUE(f.log.Has("Cannot TABLE_ROW element outside a TABLE element.", 0)) << f.log.Lines(0);
  EXPECT_FALSE(f.parser.StartElement("MENU_ITEM", none));
  EXPECT_TRUE(f.log.Has("Cannot instantiate a menu item outside of a menu", 0)) << f.log.Lines(0);
  EXPECT_EQ(f.Handler().GetCurrentMenuItem(), nullptr);
  // Ends for the two refused starts; no cell may have reached the top level.
  f.parser.EndElement("MENU_ITEM");
  f.parser.EndElement("TABLE_ROW");
  EXPECT_TRUE(f.ui.topLevel.empty());
  // A menu's end closes the items still open in it; an item after it is
  // an orphan again and its end closes nothing else.
  const CSkinUIElementsHandler::TDepths base = f.Handler().GetStackDepths();
  f.parser.StartElement("POPUP_MENU", none);
  f.parser.StartElement("MENU_ITEM", none);
  ASSERT_NE(f.Handler().GetCurrentMenuItem(), nullptr);
  // Closes the menu while its item is still open, so this one end must clear both the item and the
  // menu.
  f.parser.EndElement("POPUP_MENU");
  EXPECT_EQ(f.Handler().GetCurrentMenuItem(), nullptr);
  EXPECT_EQ(f.Handler().GetCurrentPopupMenu(), nullptr);
  EXPECT_FALSE(f.parser.StartElement("MENU_ITEM", none));
  f.parser.EndElement("MENU_ITEM");
  // The first end belongs to the refused item, the second has no start at all; neither may change
  // the depths.
  f.parser.EndElement("MENU_ITEM");
  EXPECT_EQ(f.Handler().GetStackDepths(), base);
}

TEST(SkinUIStackBalance, ClosedSiblingBecomesTheNextInsertionPoint) {
  SSkinFixture f;
  Containers::CNamedAttributes none;
  const void* before = f.Handler().GetCurrentPosition().light;
  f.parser.StartElement("WIDGET", none);
  const void* first = f.Handler().GetCurrentParent().light;
  f.parser.StartElement("WIDGET", none);
  f.parser.EndElement("WIDGET");
  f.parser.EndElement("WIDGET");
  EXPECT_NE(first, before);
  // After both ends the position is the outer widget, not the inner one that closed first. The
  // pointers serve only for comparing identity.
  EXPECT_EQ(f.Handler().GetCurrentPosition().light, first);
}

TEST(SkinUIStackBalance, SnapshotCopiesTheTopsAndKeepsItsOwnFont) {
  SSkinFixture f;
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("font", "Serif");
  attributes.SetAttribute("text_color", "#102030");
  attributes.SetAttribute("font_escapement", "90");
  f.parser.StartElement("ROW", attributes);
  const CSkinUIElementsHandler::CHandlerState state = f.Handler().MakeContextSnapshot();
  EXPECT_EQ(state.layout, f.Handler().GetCurrentLayout());
  EXPECT_EQ(state.font.faceName, "Serif");
  EXPECT_EQ(state.font.weight, 400);
  // The bytes are swapped: #102030 is red 0x10, green 0x20, blue 0x30, and the stored value keeps
  // red in the lowest byte, giving 0x302010.
  EXPECT_EQ(state.textColor, 0x302010u);
  EXPECT_EQ(state.escapement, 90.0);
  EXPECT_EQ(state.openList, &f.ui.openList);
  f.parser.EndElement("ROW");
  EXPECT_EQ(f.Handler().GetCurrentFont().faceName, "");
  // The row's font level is gone by now, so the snapshot must hold its own font value and not
  // refer to the stack.
  EXPECT_EQ(state.font.faceName, "Serif");
}

} // namespace
} // namespace Wicker::AppEngine::Testing
