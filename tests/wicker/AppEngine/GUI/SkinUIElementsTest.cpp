// The layout, window and collection elements: the fixture skins of
// data/skins/elements laid out after opening and listed cell by cell
// against their .golden (LMX_UPDATE_GOLDEN=1 rewrites them; read every
// change), and the attribute rules of table rows, widget sizes and scalings.

#include <cstdlib>
#include <sstream>

#include "../SkinModelTestObjects.h"
#include "SkinUITestSupport.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "Wicker/Graphics/CImageGraphics.h"
#include "Wicker/Layout/CGroupLayoutCell.h"
#include "Wicker/Layout/CTableLayoutCell.h"

namespace Wicker::AppEngine::Testing {
namespace {

const std::string kElements = std::string(LMX_SKIN_UI_FIXTURES) + "/../elements/";

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

const char* Kind(Layout::ILayoutCell* cell) {
  if (dynamic_cast<Layout::CTableLayoutCell*>(cell) != nullptr)
    return "table";
  if (auto* group = dynamic_cast<Layout::CGroupLayoutCell*>(cell)) {
    switch (group->GetLayoutType()) {
    case Layout::kLayoutRow:
      return "row";
    case Layout::kLayoutStack:
      return "stack";
    default:
      return "column";
    }
  }
  return "cell";
}

/// Every registered cell in build order, indented by its depth: id (or
/// "-"), kind, position in the parent's content area, size.
std::string ListCells(const CTestSkinUI& ui) {
  std::string out;
  for (const auto& [id, cell] : ui.order) {
    int depth = 0;
    for (Layout::IGroupLayoutCell* parent = cell->GetParent(); parent != nullptr; parent = parent->GetParent())
      ++depth;
    const Core::C2DPoint p = cell->GetPosition();
    const Core::C2DSize s = cell->GetSize();
    out += std::string(2 * depth, ' ') + (id.empty() ? "-" : id) + " " + Kind(cell) + " " + std::to_string(p.GetX()) +
           "," + std::to_string(p.GetY()) + " " + std::to_string(s.GetWidth()) + "x" + std::to_string(s.GetHeight()) +
           "\n";
  }
  return out;
}

/// The graphics of the light widget a cell places.
Graphics::C2DGraphicsBase* GraphicsOf(Layout::ILayoutCell* cell) {
  GUI::CLightWidget* widget = nullptr;
  if (auto* light = dynamic_cast<GUI::CLightWidgetLayoutCell*>(cell))
    widget = light->GetWidget();
  else if (auto* native = dynamic_cast<GUI::CWidgetLayoutCell*>(cell))
    if (auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(native->GetWidget()))
      widget = adapter->GetRootWidget();
  return widget != nullptr ? widget->GetGraphics() : nullptr;
}

class SkinUIElementsGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinUIElementsGolden, CellsAfterOpeningMatchTheGolden) {
  SSkinFixture f;
  const std::string base = kElements + GetParam();
  ASSERT_LT(ReadAll(base + ".xml").size(), 10240u);
  f.parser.SetRootFolder(kElements.c_str());
  ASSERT_TRUE(f.factory->ParseSkinFile((base + ".xml").c_str(), nullptr)) << f.log.Lines(0);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  const std::string listing = ListCells(f.ui);
  if (std::getenv("LMX_UPDATE_GOLDEN") != nullptr)
    std::ofstream(base + ".golden", std::ios::binary) << listing;
  EXPECT_EQ(listing, ReadAll(base + ".golden")) << base;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SkinUIElementsGolden, ::testing::Values("layout", "windows", "collection"));

TEST(SkinUIElements, HostileAttributesAreHeldAndTheStacksStaySound) {
  // Sizes beyond the extent limit, non-finite scalings and spacings, an
  // out-of-table row, a count far above the collection bound, an opacity
  // of -inf %: the load reports the stray row and ends with balanced stacks.
  SSkinFixture f;
  f.parser.SetRootFolder(kElements.c_str());
  const CSkinUIElementsHandler::TDepths before = f.Handler().GetStackDepths();
  EXPECT_FALSE(f.factory->ParseSkinFile((kElements + "hostile.xml").c_str(), nullptr));
  EXPECT_TRUE(f.log.Has("Cannot TABLE_ROW element outside a TABLE element.", 0)) << f.log.Lines(0);
  EXPECT_TRUE(f.log.Has("COLLECTION \"c\": count 999999999 above 16384, collection not created.", 0)) << f.log.Lines(0);
  EXPECT_DOUBLE_EQ(f.ui.skinOpacity, 0.0);
  for (const auto& [id, cell] : f.ui.order) {
    const Core::C2DSize size = cell->GetSize();
    EXPECT_GE(size.GetWidth(), 0) << id;
    EXPECT_GE(size.GetHeight(), 0) << id;
  }
  ASSERT_NE(f.ui.Cell("w.content"), nullptr);
  EXPECT_EQ(f.ui.Cell("w.content")->GetSize().GetWidth(), CSkinUIElementsHandler::kMaxExtent);
  EXPECT_EQ(f.Handler().GetStackDepths(), before);
}

TEST(SkinUIElements, CollectionCountsAboveTheLiveBoundAreRefused) {
  struct SCase {
    const char* attributes;
    const char* error; // null: accepted
    int count;         // items of an accepted collection
  };
  const SCase cases[] = {
      {"count='3'", nullptr, 3},
      {"count='-5'", nullptr, 0},
      {"count='abc'", nullptr, 0},
      // Up to the live bound a count is held to the per-collection one.
      {"count='16384'", nullptr, 8},
      {"count='16385'", "COLLECTION \"c\": count 16385 above 16384, collection not created.", 0},
      {"count='99999999999999999999'",
       "COLLECTION \"c\": count 9223372036854775807 above 16384, collection not created.", 0},
      {"count='2' min_count='20000'", "COLLECTION \"c\": min_count 20000 above 16384, collection not created.", 0},
      {"count='2' max_count='1000000'", nullptr, 2},
  };
  // The per-collection bound lowered to 8 keeps the accepted counts quick;
  // the refusal stays at the product's live bound.
  SkinItemBounds::LowerForTesting(8, 64);
  for (const SCase& c : cases) {
    SSkinFixture f;
    // The content names a cell, so that a refused element shows it built
    // nothing inside.
    const std::string skin = std::string("<SKIN><COLUMN><COLLECTION id='c' ") + c.attributes +
                             "><CELL id='$item_id$.cell'/></COLLECTION><CELL id='after'/></COLUMN></SKIN>";
    const bool loaded = f.factory->ParseSkinString(skin.c_str(), nullptr);
    EXPECT_EQ(loaded, c.error == nullptr) << c.attributes << f.log.Lines(0);
    EXPECT_NE(f.ui.Cell("after"), nullptr) << c.attributes;
    auto* collection = Runtime::GetInterface<DataModel::IConstCollection>(f.ui.model.GetObjects().FindObject("c"));
    if (c.error != nullptr) {
      EXPECT_TRUE(f.log.Has(c.error, 0)) << c.attributes << f.log.Lines(0);
      EXPECT_EQ(collection, nullptr) << c.attributes;
      for (const auto& [id, cell] : f.ui.cells)
        EXPECT_EQ(id.find(".cell"), std::string::npos) << c.attributes << ": " << id;
    } else {
      ASSERT_NE(collection, nullptr) << c.attributes;
      EXPECT_EQ(collection->GetCount(), c.count) << c.attributes;
    }
  }
  SkinItemBounds::LowerForTesting(0, 0);
}

struct STableRowCase {
  const char* height; // null: absent
  const char* flex;
  double relative;
  int pixels;
  double flexValue;
};

TEST(SkinUIElements, TableRowHeightIsAShareOrPixelsOrNone) {
  const STableRowCase cases[] = {
      {"25%", nullptr, 0.25, -1, 0.0},     {"40", nullptr, -1.0, 40, 0.0},   {nullptr, nullptr, -1.0, -1, 0.0},
      {"", nullptr, -1.0, -1, 0.0},        {"abc%", nullptr, -1.0, -1, 0.0}, {"-5", nullptr, -1.0, -1, 0.0},
      {"1e999%", "2", -1.0, -1, 2.0},      {"150%", "-1", 1.0, -1, 0.0},     {"12.5%", "nan", 0.125, -1, 0.0},
      {"40px", "1e30", -1.0, 40, 16384.0},
  };
  for (const STableRowCase& c : cases) {
    Containers::CNamedAttributes attributes;
    if (c.height != nullptr)
      attributes.SetAttribute("height", c.height);
    if (c.flex != nullptr)
      attributes.SetAttribute("flex", c.flex);
    const Layout::CTableRowOptions row = CSkinUIElementsHandler::ReadTableRow(attributes);
    const std::string label = c.height != nullptr ? c.height : "(absent)";
    EXPECT_DOUBLE_EQ(row.relativeHeight, c.relative) << label;
    EXPECT_EQ(row.height, c.pixels) << label;
    EXPECT_DOUBLE_EQ(row.flex, c.flexValue) << label;
  }
}

struct SWidgetSizeCase {
  const char* skin;
  double pixelScale;
  Core::C2DSize graphics;
};

TEST(SkinUIElements, WidgetGraphicsTakeBothSizesInPixels) {
  const SWidgetSizeCase cases[] = {
      // 101 x 1.5 = 151.5, rounded half away from zero.
      {"<WIDGET id='w' width='101' height='10' scaling='1.5'/>", 1.0, {152, 15}},
      {"<WIDGET id='w' width='101' height='11'/>", 1.5, {152, 17}},
      // Only one size: nothing sizes the graphics but the layout, which
      // gives the empty widget its automatic height, 0.
      {"<WIDGET id='w' width='101'/>", 1.5, {152, 0}},
      // The enclosing row's scaling reaches the widget through its cell.
      {"<ROW scaling='2'><WIDGET id='w' width='5' height='3'/></ROW>", 1.0, {10, 6}},
      // A scaled sibling before it does not.
      {"<ROW><WIDGET width='5' height='3' scaling='3'/><WIDGET id='w' width='5' height='3'/></ROW>", 1.0, {5, 3}},
  };
  for (const SWidgetSizeCase& c : cases) {
    SSkinFixture f;
    f.ui.pixelScale = c.pixelScale;
    ASSERT_TRUE(f.factory->ParseSkinString((std::string("<SKIN>") + c.skin + "</SKIN>").c_str(), nullptr))
        << c.skin << f.log.Lines(0);
    Graphics::C2DGraphicsBase* graphics = GraphicsOf(f.ui.Cell("w"));
    ASSERT_NE(graphics, nullptr) << c.skin;
    EXPECT_EQ(graphics->GetSize(), c.graphics) << c.skin;
  }
}

TEST(SkinUIElements, ScalingMultipliesTheInheritedFontOnce) {
  SSkinFixture f;
  Containers::CNamedAttributes outer;
  outer.SetAttribute("font_size", "12");
  ASSERT_TRUE(f.Handler().StartElementScope(outer));
  EXPECT_EQ(f.Handler().GetCurrentFont().size, 12);
  Containers::CNamedAttributes scaled;
  scaled.SetAttribute("scaling", "2");
  ASSERT_TRUE(f.Handler().StartElementScope(scaled));
  EXPECT_EQ(f.Handler().GetCurrentFont().size, 24);
  // The element's own size wins over the scaled inherited one.
  Containers::CNamedAttributes own;
  own.SetAttribute("scaling", "2");
  own.SetAttribute("font_size", "9");
  ASSERT_TRUE(f.Handler().StartElementScope(own));
  EXPECT_EQ(f.Handler().GetCurrentFont().size, 18);
  EXPECT_DOUBLE_EQ(f.Handler().GetCurrentScale(), 2.0);
  // The next element starts unscaled again.
  Containers::CNamedAttributes plain;
  ASSERT_TRUE(f.Handler().StartElementScope(plain));
  EXPECT_DOUBLE_EQ(f.Handler().GetCurrentScale(), 1.0);
}

struct SOpacityCase {
  const char* text; // null: absent
  double opacity;
};

TEST(SkinUISkinElement, WindowOpacityIsANumberOrAPercentageHeldToZeroToOne) {
  const SOpacityCase cases[] = {{"50%", 0.5}, {"150%", 1.0}, {"-0.2", 0.0}, {"0.3", 0.3}, {nullptr, 1.0},
                                {"", 1.0},    {"abc", 1.0},  {"abc%", 1.0}, {"nan", 1.0}, {"-inf", 0.0}};
  for (const SOpacityCase& c : cases) {
    Containers::CNamedAttributes attributes;
    if (c.text != nullptr)
      attributes.SetAttribute("window.opacity", c.text);
    EXPECT_DOUBLE_EQ(CSkinUIElementsHandler::ReadWindowOpacity(attributes), c.opacity)
        << (c.text != nullptr ? c.text : "(absent)");
  }
  // Set on the widget only when given.
  for (const char* text : {"50%", ""}) {
    SSkinFixture f;
    const std::string skin = std::string("<SKIN window.opacity='") + text + "'/>";
    ASSERT_TRUE(f.factory->ParseSkinString(skin.c_str(), nullptr)) << f.log.Lines(0);
    EXPECT_DOUBLE_EQ(f.ui.skinOpacity, *text != 0 ? 0.5 : -1.0) << text;
  }
}

TEST(SkinUISkinElement, WindowObjectsOnlyWhereReferredInASkinOfItsOwn) {
  SSkinFixture f;
  // The objects are made after the model links: a skin refers to them
  // without binding a widget at the link.
  const char* skin =
      "<SKIN window.opacity='40%'><CANVAS render_script='int x = 0;' requires='window.opacity;window.loaded'/></SKIN>";
  ASSERT_TRUE(f.factory->ParseSkinString(skin, nullptr)) << f.log.Lines(0);
  auto* opacity = Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject("window.opacity"));
  ASSERT_NE(opacity, nullptr);
  EXPECT_DOUBLE_EQ(opacity->GetValue(), 0.4);
  opacity->SetValue(0.75);
  EXPECT_DOUBLE_EQ(f.ui.skinOpacity, 0.75);
  auto* loaded =
      Runtime::GetInterface<DataModel::IConstCaptureParam>(f.ui.model.GetObjects().FindObject("window.loaded"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_DOUBLE_EQ(loaded->GetValue(), 0.0);

  // Not referred: nothing.
  SSkinFixture plain;
  ASSERT_TRUE(plain.factory->ParseSkinString("<SKIN window.opacity='40%'/>", nullptr));
  EXPECT_EQ(plain.ui.model.GetObjects().FindObject("window.opacity"), nullptr);
  EXPECT_EQ(plain.ui.model.GetObjects().FindObject("window.loaded"), nullptr);

  // A skin's own "window.opacity" is left alone.
  SSkinFixture own;
  ASSERT_TRUE(
      own.factory->ParseSkinString("<SKIN window.opacity='40%'><MODEL><PARAM id='window.opacity' "
                                   "max='10' default='3'/></MODEL><PARAM_TEXT param_id='window.opacity'/></SKIN>",
                                   nullptr))
      << own.log.Lines(0);
  auto* kept = Runtime::GetInterface<DataModel::ICaptureParam>(own.ui.model.GetObjects().FindObject("window.opacity"));
  ASSERT_NE(kept, nullptr);
  EXPECT_DOUBLE_EQ(kept->GetValue(), 3.0);
}

TEST(SkinUISkinElement, DescriptionFlagsAndRefreshPriority) {
  struct SCase {
    const char* attributes;
    const char* description;
    bool info, warnings;
    int priority;
  };
  const SCase cases[] = {
      {"name='n' author='a' comment='c' language_version='1.1'", "n;a;c;2.4;1.1;", false, true, -1},
      {"show_info='true' show_warnings='false' refresh_priority='high'", "(null);(null);(null);2.4;(null);", true,
       false, 2},
      {"show_info='True' show_warnings='False' refresh_priority='normal'", "(null);(null);(null);2.4;(null);", false,
       true, 1},
      {"refresh_priority='HIGH'", "(null);(null);(null);2.4;(null);", false, true, 0},
  };
  for (const SCase& c : cases) {
    SSkinFixture f;
    ASSERT_TRUE(f.factory->ParseSkinString((std::string("<SKIN ") + c.attributes + "/>").c_str(), nullptr));
    EXPECT_EQ(f.ui.description, c.description) << c.attributes;
    EXPECT_EQ(f.ui.showInfo, c.info) << c.attributes;
    EXPECT_EQ(f.ui.showWarnings, c.warnings) << c.attributes;
    EXPECT_EQ(f.ui.refreshPriority, c.priority) << c.attributes;
  }
}

/// Knobs on the timers' published times, so that the skin publishes them.
constexpr const char* kReadTimes =
    "<IMAGE_PARAM_KNOB param_id='t.refresh_time_ms'/><IMAGE_PARAM_KNOB param_id='u.refresh_time_ms'/>";

/// A timer's time as its published value reads it (-1: not published).
double TimeOf(SSkinFixture& f, const std::string& id) {
  auto* time = Runtime::GetInterface<DataModel::ICaptureParam>(
      f.ui.model.GetObjects().FindObject((id + ".refresh_time_ms").c_str()));
  return time != nullptr ? time->GetValue() : -1.0;
}

// SKIN's times, then MODEL's, reach the host's object h, there when they
// start ("<id>_refresh_time" beats the element's "refresh_time_ms"); the
// timers the skin makes later keep their own times (0: the default).
TEST(SkinUISkinElement, RefreshTimesReachTheObjectsThereAtTheStart) {
  struct SCase {
    const char* skin;
    const char* model;
    const char* timer; // the attributes of timer "t"
    int h, t, u;
  };
  const SCase cases[] = {
      {"refresh_time_ms='40'", "", "", 40, 0, 0},
      {"refresh_time_ms='40' h_refresh_time='25' t_refresh_time='25'", "", "", 25, 0, 0},
      {"refresh_time_ms='40' h_refresh_time='25'", "", "refresh_time_ms='10'", 25, 10, 0},
      {"h_refresh_time='25'", "", "", 25, 0, 0},
      {"", "", "", 100, 0, 0},
      {"refresh_time_ms='abc'", "", "", 100, 0, 0},
      {"refresh_time_ms='40'", "refresh_time_ms='30'", "", 30, 0, 0},
      {"h_refresh_time='25'", "refresh_time_ms='30'", "", 30, 0, 0},
      {"refresh_time_ms='40'", "h_refresh_time='5'", "refresh_time_ms='10'", 5, 10, 0},
  };
  for (const SCase& c : cases) {
    const std::string skin = std::string("<SKIN ") + c.skin + "><MODEL " + c.model + "><TIMER id='t' " + c.timer +
                             "/><TIMER id='u'/></MODEL>" + kReadTimes + "</SKIN>";
    SCOPED_TRACE(skin);
    SSkinFixture f;
    auto* h = new CTimedParam;
    ASSERT_TRUE(f.ui.model.AddParam("h", static_cast<DataModel::ICaptureParamTimerProxy*>(h), nullptr, true));
    ASSERT_TRUE(f.factory->ParseSkinString(skin.c_str(), nullptr)) << f.log.Lines(0);
    EXPECT_EQ(h->refresh, c.h);
    EXPECT_EQ(TimeOf(f, "t"), c.t);
    EXPECT_EQ(TimeOf(f, "u"), c.u);
  }
}

// The times are the skin's own: a later load of a skin without them
// leaves its timers at their defaults.
TEST(SkinUISkinElement, RefreshTimesEndWithTheirSkin) {
  SSkinFixture f;
  ASSERT_TRUE(f.factory->ParseSkinString("<SKIN refresh_time_ms='40'/>", nullptr));
  ASSERT_TRUE(f.factory->ParseSkinString(
      (std::string("<SKIN><MODEL><TIMER id='t'/><TIMER id='u'/></MODEL>") + kReadTimes + "</SKIN>").c_str(), nullptr));
  EXPECT_EQ(TimeOf(f, "t"), 0);
  EXPECT_EQ(TimeOf(f, "u"), 0);
}

TEST(SkinUISkinElement, RightClickActionVariants) {
  const char* kModel =
      "<MODEL><FUNCTION_INVOKE_ACTION id='open' function='OpenUrl' arg_url=\"'https://a.example/'\"/></MODEL>";
  {
    // Absent: the default command stays (none installed).
    SSkinFixture f;
    ASSERT_TRUE(f.factory->ParseSkinString("<SKIN/>", nullptr));
    EXPECT_EQ(f.ui.rightClickCalls, 1);
    EXPECT_EQ(f.ui.rightClickRaw, nullptr);
  }
  {
    // Empty: a command that does nothing replaces the default one.
    SSkinFixture f;
    ASSERT_TRUE(f.factory->ParseSkinString("<SKIN right_click_action=''/>", nullptr));
    ASSERT_NE(f.ui.rightClickRaw, nullptr);
    EXPECT_EQ(f.ui.rightClick.get(), f.ui.rightClickRaw) << "owned by the widget";
    f.ui.rightClickRaw->Execute();
  }
  {
    // An action of the model, installed when the model links.
    SSkinFixture f;
    ASSERT_TRUE(f.factory->ParseSkinString(
        (std::string("<SKIN right_click_action='open'>") + kModel + "</SKIN>").c_str(), nullptr))
        << f.log.Lines(0);
    auto* action = Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject("open"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(f.ui.rightClickRaw, static_cast<Core::ICommand*>(action));
    EXPECT_EQ(f.ui.rightClick, nullptr) << "not owned";
    // The skin's unload takes it away again.
    f.ui.model.Clear();
    EXPECT_EQ(f.ui.rightClickRaw, nullptr);
  }
  {
    // A menu's action that follows a MODEL: the model links at its end,
    // before the menu exists; the action is looked up after the whole skin.
    SSkinFixture f;
    ASSERT_TRUE(f.factory->ParseSkinString((std::string("<SKIN right_click_action='m.Popup'>") + kModel +
                                            "<POPUP_MENU id='m'><MENU_ITEM name='One'/></POPUP_MENU></SKIN>")
                                               .c_str(),
                                           nullptr))
        << f.log.Lines(0);
    auto* popup =
        Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject("m.Popup"));
    ASSERT_NE(popup, nullptr) << "the right-click action is a reference to the menu's action";
    EXPECT_EQ(f.ui.rightClickRaw, static_cast<Core::ICommand*>(popup));
  }
  {
    // An id that names nothing leaves no command.
    SSkinFixture f;
    f.factory->ParseSkinString("<SKIN right_click_action='missing'/>", nullptr);
    EXPECT_EQ(f.ui.rightClickRaw, nullptr);
  }
}

// An image background needs the graphic resources: see the readers' tests.
TEST(SkinUISkinElement, BackgroundIsAColourBlackOrNothing) {
  struct SCase {
    const char* attributes;
    bool nested;
    const char* kind;
    unsigned color;
  };
  const SCase cases[] = {
      {"", false, "color", 0x000000},
      {"", true, "empty", 0},
      {"background_color='#102030'", true, "color", 0x102030},
      {"background_color='102030'", false, "color", 0x000000},
      {"background_image='missing.png' background_color='#0000ff'", true, "color", 0x0000ff},
  };
  for (const SCase& c : cases) {
    SSkinFixture f;
    f.ui.nested = c.nested;
    ASSERT_TRUE(f.factory->ParseSkinString((std::string("<SKIN id='root' ") + c.attributes + "/>").c_str(), nullptr))
        << c.attributes << f.log.Lines(0);
    Graphics::C2DGraphicsBase* graphics = GraphicsOf(f.ui.Cell("root"));
    ASSERT_NE(graphics, nullptr) << c.attributes;
    const std::string kind = dynamic_cast<Graphics::CColorDrawer*>(graphics)       ? "color"
                             : dynamic_cast<Graphics::CImageGraphics*>(graphics)   ? "image"
                             : dynamic_cast<Graphics::C2DEmptyGraphics*>(graphics) ? "empty"
                                                                                   : "other";
    EXPECT_EQ(kind, c.kind) << c.attributes;
    if (auto* drawer = dynamic_cast<Graphics::CColorDrawer*>(graphics)) {
      const Graphics::CByteColor rgb = drawer->GetColor();
      EXPECT_EQ(unsigned(rgb.red) << 16 | unsigned(rgb.green) << 8 | rgb.blue, c.color) << c.attributes;
    }
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
