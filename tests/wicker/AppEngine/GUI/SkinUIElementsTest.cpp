// The layout, window and collection elements: the fixture skins of
// data/skins/elements laid out after opening and listed cell by cell
// against their .golden (LMX_UPDATE_GOLDEN=1 rewrites them; read every
// change), and the attribute rules of table rows, widget sizes and scalings.

#include <cstdlib>
#include <sstream>

#include "SkinUITestSupport.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/CWidgetLayoutCell.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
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

} // namespace
} // namespace Wicker::AppEngine::Testing
