// The graph elements: each builds its graph widget bound to the skin
// model's curve, surface or parameter, takes its drawing attributes and
// its sizes, and warns of what it cannot honour.
#include <cmath>

#include <gtest/gtest.h>

#include "SkinUITestSupport.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/GUI/CLightWidgetLayoutCell.h"
#include "Wicker/GUI/SkinWidgets/CGUIGraphWidgets.h"

#include <string>

namespace Wicker::AppEngine::Testing {
namespace {

using namespace DataModel::GUIWidgets;

// The elements below refer to "p.info", which no tag here declares: a parameter brings its
// information object with it, under its own id plus ".info". The curve maps 0..1 onto 0..1, so a
// sample has an exact value to test against. The text has to end with "</MODEL>", because
// SGraphSkin inserts in front of that tag by its length.
const char* const kModel = "<MODEL>"
                           "<PARAM id='p' min='0' max='1' default='0.5'/>"
                           "<FORMULA_CURVE id='square' formula='x*x' x_min='0' x_max='1' y_min='0' y_max='1'/>"
                           "<FORMULA_SURFACE id='plane' formula='x'/>"
                           "</MODEL>";

// Null stands for two cases: no cell has the id, or the cell is not one that holds a light widget.
// The cast passes a null cell through, so an unknown id needs no test of its own.
GUI::CLightWidget* WidgetOf(CTestSkinUI& ui, const char* id) {
  auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(ui.Cell(id));
  return cell != nullptr ? cell->GetWidget() : nullptr;
}

/// Parses a skin of the model above (exposing the ids given) and the
/// elements given.
struct SGraphSkin {
  // The pixel scale has to be set before the parse, since margins are scaled as the elements are
  // read: a ruler's 4 becomes 8 at scale 2. The constructor cannot return a failure, so it leaves
  // the result in ok, which each test asserts before it looks up a widget.
  explicit SGraphSkin(const std::string& elements, double pixelScale = 1.0, const std::string& exposed = "") {
    f.ui.pixelScale = pixelScale;
    std::string model = kModel;
    // "</MODEL>" is 8 characters long, so size() - 8 is where the closing tag begins and the new
    // element becomes the model's last child. Without ids the model stays as it is and publishes
    // none of the widgets' values.
    if (!exposed.empty())
      model.insert(model.size() - 8, "<EXPOSED_OBJECTS param_ids='" + exposed + "'/>");
    ok = f.factory->ParseSkinString((std::string("<SKIN>") + model + elements + "</SKIN>").c_str(), nullptr);
  }
  // Also null when the widget exists but is of another class, so a test's ASSERT_NE checks the
  // type built for the element as well as its presence.
  template <class T> T* Get(const char* id) { return dynamic_cast<T*>(WidgetOf(f.ui, id)); }
  // Finds only objects that can be written. One that is published read only gives null here, while
  // ConstParam still finds it under the same id.
  DataModel::ICaptureParam* Param(const char* id) {
    return Runtime::GetInterface<DataModel::ICaptureParam>(f.ui.model.GetObjects().FindObject(id));
  }
  const DataModel::IConstCaptureParam* ConstParam(const char* id) {
    return Runtime::GetInterface<DataModel::IConstCaptureParam>(f.ui.model.GetObjects().FindObject(id));
  }
  SSkinFixture f;
  bool ok = false;
};

TEST(SkinUIGraphElements, ACurveGraphIsBoundToItsCurveAndTakesItsLook) {
  SGraphSkin s("<CURVE_GRAPH id='g' curve_id='square' width='101' height='40' color='#FF8000' graph_style='filled'"
               " anti_alias_mode='FAST' x_positions_count='5'/>");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  EXPECT_EQ(s.f.log.Count(0), 0) << s.f.log.Lines(0);
  auto* graph = s.Get<CGUICurveViewer>("g");
  ASSERT_NE(graph, nullptr);
  EXPECT_NE(graph->GetViewer().GetCurve(), nullptr);
  CCurveGraphics& g = graph->GetGraph();
  EXPECT_EQ(g.GetSize(), Core::C2DSize(101, 40));
  EXPECT_EQ(g.GetColor().red, 255);
  // The middle byte of #FF8000 is 0x80, which is 128.
  EXPECT_EQ(g.GetColor().green, 128);
  EXPECT_EQ(g.GetGraphStyle(), kCurveFilled);
  EXPECT_TRUE(g.GetAntiAlias()) << "on unless \"false\"";
  EXPECT_EQ(g.GetAntiAliasMode(), 6) << "\"FAST\" is not \"fast\"";
  EXPECT_EQ(graph->GetViewer().GetXConfig().GetPositionsCount(), 5);
  // Reads the curve through the widget's viewer, which shows that the binding yields values and
  // not merely a pointer: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(graph->GetViewer().GetPositionAt(0.5, false), 0.25, 1e-9) << "the formula curve x*x";
}

TEST(SkinUIGraphElements, WithoutSizesTheGraphTakesItsCellsSize) {
  SGraphSkin s("<CURVE_GRAPH id='g' curve_id='square'/>");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  auto* graph = s.Get<CGUICurveViewer>("g");
  ASSERT_NE(graph, nullptr);
  // The cell is given no size in this skin either, so there is nothing to take and the graph ends
  // up 0 x 0 without failing the parse.
  EXPECT_EQ(graph->GetGraph().GetSize(), Core::C2DSize(0, 0));
}

TEST(SkinUIGraphElements, AGridWithoutParameterInformationWarnsAndDrawsNoPart) {
  // The first grid names no parameter information and is the one the warning is about. The second
  // names it for y only, which shows that each axis is decided by itself.
  SGraphSkin s(
      "<GRID id='grid' width='10' height='10'/><GRID id='half' y_param_info_id='p.info' width='10' height='10'/>");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  EXPECT_NE(s.f.log.Lines(1).find("GRID, not connected to any parameter information (x or y)"), std::string::npos)
      << s.f.log.Lines(1);
  auto* grid = s.Get<CGUIGrid>("grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->GetGraph().GetXLinesVisible());
  EXPECT_FALSE(grid->GetGraph().GetYLinesVisible());
  auto* half = s.Get<CGUIGrid>("half");
  ASSERT_NE(half, nullptr);
  EXPECT_FALSE(half->GetGraph().GetXLinesVisible());
  EXPECT_TRUE(half->GetGraph().GetYLinesVisible());
  EXPECT_NE(half->GetYConfig().GetParamInfo(), nullptr);
}

TEST(SkinUIGraphElements, CurveScaleMarginsStayInSkinPixelsWhileRulerMarginsScale) {
  // Both elements ask for a margin of 4 at a pixel scale of 2. The curve scale keeps the 4, the
  // ruler gets 4 * 2 = 8. The ruler has no height attribute, so its height has to come from its
  // labels.
  SGraphSkin s("<CURVE_XSCALE id='x' curve_id='square' h_margin='4' width='50' height='10'/>"
               "<RULER id='r' param_info_id='p.info' h_margin='4' width='50'/>",
               2.0);
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  auto* scale = s.Get<CGUIXCurveRuler>("x");
  auto* ruler = s.Get<CGUIRuler>("r");
  ASSERT_NE(scale, nullptr);
  ASSERT_NE(ruler, nullptr);
  EXPECT_EQ(scale->GetGraph().GetMargin(), 4);
  EXPECT_EQ(ruler->GetGraph().GetMargin(), 8);
  EXPECT_NE(ruler->GetConfig().GetParamInfo(), nullptr);
  EXPECT_GT(ruler->GetGraph().GetSize().GetHeight(), 0) << "one label's height";
}

TEST(SkinUIGraphElements, XYCurvesDrawDotsUnlessCurveAndOverlargeCountsWarn) {
  // "dots" leaves out the style and the count to show their defaults, dots and 1024 samples.
  // "line" asks for a hundred million samples, which brings a warning but does not fail the parse.
  SGraphSkin s("<XY_CURVES_GRAPH id='dots' x_curve_id='square' y_curve_id='square' width='20' height='20'/>"
               "<XY_CURVES_GRAPH id='line' x_curve_id='square' y_curve_id='square' graph_style='curve'"
               " positions_count='100000000' width='20' height='20'/>");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  auto* dots = s.Get<CXYCurvesViewer>("dots");
  auto* line = s.Get<CXYCurvesViewer>("line");
  ASSERT_NE(dots, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(dots->GetGraph().GetGraphStyle(), kXYDots);
  EXPECT_EQ(dots->GetGraph().GetPositionsCount(), 1024);
  EXPECT_EQ(line->GetGraph().GetGraphStyle(), kXYCurve);
  EXPECT_NE(s.f.log.Lines(1).find("positions_count asks for more samples than a graph computes"), std::string::npos)
      << s.f.log.Lines(1);
}

TEST(SkinUIGraphElements, ColourMapsTakeTheirColoursDurationAndPause) {
  SGraphSkin s("<SURFACE_COLORMAP_2DPLOT id='map' surface_id='plane' low_color='#0000FF' high_color='#FF0000'"
               " sample_rate='0.5' width='40' height='20'/>"
               "<CURVE_OVER_TIME_COLOR_MAP id='t' curve_id='square' paused='true' width='40' height='20'/>"
               "<COLOR_SCALE id='c' param_info_id='p.info' orientation='vertical' width='10' height='40'/>");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  auto* map = s.Get<CGUISurfaceColorMap>("map");
  auto* overTime = s.Get<CGUICurveOverTimeColorMap>("t");
  auto* scale = s.Get<CGUIColorScaleViewer>("c");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(overTime, nullptr);
  ASSERT_NE(scale, nullptr);
  // 0.5 is exact in a float, so the plain comparison holds; a rate such as 0.1 would need a
  // tolerance or a float literal of the same value.
  EXPECT_EQ(map->GetGraph().GetDensity(), 0.5f);
  EXPECT_NE(map->GetViewer().GetSurface(), nullptr);
  EXPECT_TRUE(overTime->GetGraph().IsPaused());
  // The element sets neither a duration nor a refresh period, so these two are the defaults.
  EXPECT_EQ(overTime->GetGraph().GetDurationMs(), 5000);
  EXPECT_EQ(overTime->GetRefreshPeriod(), 50);
  EXPECT_EQ(scale->GetGraph().GetOrientation(), 1);
}

TEST(SkinUIGraphElements, PublishedValuesReadAndWriteTheirWidgets) {
  // The last argument lists the ids to publish, separated by semicolons. A value missing from it
  // would be null in the lookups below, even where its attribute is set on the element.
  SGraphSkin s("<XY_CURVES_GRAPH id='xy' x_curve_id='square' y_curve_id='square' graph_style='curve' width='20'"
               " height='20' x_curve.x_zoom='3'/>"
               "<CURVE_OVER_TIME_COLOR_MAP id='t' curve_id='square' paused='true' width='40' height='20'/>"
               "<GRID id='g' y_param_info_id='p.info' width='10' height='10' y_subdiv_count='3'/>",
               1.0, "xy.graph_style;xy.positions_count;xy.anti_alias;t.paused;g.y_subdiv_count;g.y_extra_pixels");
  ASSERT_TRUE(s.ok) << s.f.log.Lines(0);
  auto* xy = s.Get<CXYCurvesViewer>("xy");
  auto* t = s.Get<CGUICurveOverTimeColorMap>("t");
  auto* g = s.Get<CGUIGrid>("g");
  ASSERT_NE(xy, nullptr);
  ASSERT_NE(t, nullptr);
  ASSERT_NE(g, nullptr);
  struct SCase {
    const char* id;
    double value;
  };
  // The count of 1024, the anti-aliasing and the extra pixels are not in the skin, so their
  // objects must report the widget's defaults. ConstParam is used because the last one has no
  // writable interface.
  for (const SCase& c : {SCase{"xy.graph_style", 1}, SCase{"xy.positions_count", 1024}, SCase{"xy.anti_alias", 1},
                         SCase{"t.paused", 1}, SCase{"g.y_subdiv_count", 3}, SCase{"g.y_extra_pixels", 0}}) {
    const DataModel::IConstCaptureParam* param = s.ConstParam(c.id);
    ASSERT_NE(param, nullptr) << c.id;
    EXPECT_EQ(param->GetValue(), c.value) << c.id;
  }
  // Written by a script: the widgets follow; a huge count is only held
  // back when drawn.
  s.Param("xy.graph_style")->SetValue(0);
  EXPECT_EQ(xy->GetGraph().GetGraphStyle(), kXYDots);
  s.Param("xy.positions_count")->SetValue(2147483647);
  // The widget keeps the largest 32-bit value exactly as written, so the limit on samples must be
  // applied by the code that draws and cannot be assumed by a reader of this count.
  EXPECT_EQ(xy->GetGraph().GetPositionsCount(), 2147483647);
  s.Param("t.paused")->SetValue(0);
  EXPECT_FALSE(t->GetGraph().IsPaused());
  s.Param("g.y_subdiv_count")->SetValue(5);
  EXPECT_EQ(g->GetGraph().GetYSubdivCount(), 5);
  // A count takes a written value truncated; a NaN names no count and
  // changes nothing. A flag is set by any number but zero.
  s.Param("g.y_subdiv_count")->SetValue(std::nan(""));
  // Still the 5 written before. A NaN has no integer value to convert to, so it has to be caught
  // before the conversion.
  EXPECT_EQ(g->GetGraph().GetYSubdivCount(), 5);
  s.Param("g.y_subdiv_count")->SetValue(7.9);
  EXPECT_EQ(g->GetGraph().GetYSubdivCount(), 7);
  s.Param("xy.positions_count")->SetValue(std::nan(""));
  EXPECT_EQ(xy->GetGraph().GetPositionsCount(), 2147483647);
  // Truncated like a count, 0.25 would be 0 and leave the graph running, as the earlier write of 0
  // did. It must be compared with zero instead.
  s.Param("t.paused")->SetValue(0.25);
  EXPECT_TRUE(t->GetGraph().IsPaused());
  // The same id gave a value of 0 through ConstParam above, so null here means the object lacks
  // the writable interface, not that it is absent.
  EXPECT_EQ(s.Param("g.y_extra_pixels"), nullptr) << "read only";
}

} // namespace
} // namespace Wicker::AppEngine::Testing
