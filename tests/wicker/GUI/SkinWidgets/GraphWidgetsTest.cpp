// The graph widgets headless: what a curve graph evaluates and draws on a
// recording surface, grid lines and ruler labels where the axis puts them,
// the HSV gradient, colour scale and colour map pixels (premultiplied),
// the curve-over-time map on an injected clock, XY curves, and the bounds
// on samples a skin or a script cannot exceed.
#include <gtest/gtest.h>

#include <array>

#include "../../Graphics/GraphicsTestSupport.h"
#include "../../Graphics/RecordingDrawSurface.h"
#include "GraphWidgetsTestSupport.h"
#include "WickerManualTimers.h"

#include "Wicker/GUI/SkinWidgets/CGUIGraphWidgets.h"
#include "Wicker/GUI/SkinWidgets/GraphSampling.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Wicker::DataModel::GUIWidgets {
namespace {

using Graphics::Testing::Canvas;
using Graphics::Testing::RecordingDrawSurface;
using Testing::CCountingCurve;

/// The x of every MoveTo and LineTo, in order.
using TCalls = std::vector<std::string>;

// Both prefixes are seven characters long with their space, so the number starts at index 7; stod
// stops at the space before the y. "LineTo 100 29" gives 100.
std::vector<double> PathXs(const TCalls& calls) {
  std::vector<double> xs;
  for (const std::string& call : calls) {
    if (call.rfind("MoveTo ", 0) == 0 || call.rfind("LineTo ", 0) == 0)
      xs.push_back(std::stod(call.substr(7)));
  }
  return xs;
}

// Rows follow one another without padding, four bytes a pixel. The bytes are copied instead of
// read through a cast pointer, which avoids alignment and aliasing trouble. The tests read the
// word as alpha, red, green, blue from the top byte down.
std::uint32_t Word(const Graphics::CDIBBitmap& b, int x, int y) {
  std::uint32_t w = 0;
  std::memcpy(&w, b.GetData() + (std::ptrdiff_t(y) * b.GetSize().GetWidth() + x) * 4, 4);
  return w;
}

struct SCurveGraph {
  // The member order matters: the curve is made from f, so f has to be declared before it, and the
  // widget comes last so that it is destroyed while the curve it is connected to still exists.
  explicit SCurveGraph(std::function<double(double)> law, int w, int h, double yDefault = 0)
      : f(std::move(law)), curve(Testing::MakeCurve(f, yDefault)) {
    widget.GetViewer().Connect(curve.get());
    widget.GetGraph().SetSize(Core::C2DSize(w, h));
  }
  /// Draws with the clip (in user space) and returns the calls.
  TCalls Draw(Graphics::DrawRect clip) {
    RecordingDrawSurface s;
    s.clipExtents = clip;
    // Evaluations made while connecting or changing settings are dropped here, so Calls()
    // afterwards belongs to this one draw.
    f.ResetCalls();
    widget.GetGraph().Draw(s);
    return s.calls;
  }
  CCountingCurve f;
  std::unique_ptr<Objects::CCaptureCurve> curve;
  CGUICurveViewer widget;
};

// Five positions over 101 pixels lie 100 / 4 = 25 pixels apart. With a positions count set the
// sample rate has no say, which the three rates show.
TEST(CurveGraph, FivePositionsOnAHundredAndOnePixelsDrawFivePoints) {
  SCurveGraph g([](double x) { return x; }, 101, 50);
  g.widget.GetViewer().GetXConfig().SetPositionsCount(5);
  for (float rate : {1.0f, 0.25f, 3.0f}) {
    g.widget.GetGraph().SetSampleRate(rate);
    const TCalls s = g.Draw({0, 0, 101, 50});
    EXPECT_EQ(PathXs(s), (std::vector<double>{0, 25, 50, 75, 100})) << "sample rate " << rate;
    EXPECT_EQ(g.f.Calls(), 5);
  }
}

TEST(CurveGraph, AVerticalGraphRunsItsXAxisDownTheHeight) {
  SCurveGraph g([](double x) { return x; }, 30, 101);
  g.widget.GetViewer().SetVertical(true);
  g.widget.GetViewer().GetXConfig().SetPositionsCount(5);
  // The clip is given in the turned coordinates: 101 along the x axis and 30 across, for a widget
  // that is 30 wide and 101 high.
  const TCalls s = g.Draw({0, 0, 101, 30});
  EXPECT_NE(std::find(s.begin(), s.end(), "Rotate 90"), s.end());
  EXPECT_EQ(PathXs(s), (std::vector<double>{0, 25, 50, 75, 100})) << "positions along the 101-pixel height";
  // The value spans the 30-pixel width: the last point's ordinate is 29.
  EXPECT_NE(std::find(s.begin(), s.end(), "LineTo 100 29"), s.end());
}

// The neighbour on each side is needed because the segments that enter and leave the clip start
// and end outside it. Ten columns therefore cost 10 + 2 = 12 evaluations.
TEST(CurveGraph, EvaluatesOnlyTheClippedStripAndOneSampleEachSide) {
  SCurveGraph g([](double x) { return 0.5 * x; }, 200, 40);
  // Columns 100..109 are asked for: samples 99..110 are evaluated.
  TCalls s = g.Draw({100, 0, 10, 40});
  EXPECT_EQ(g.f.Calls(), 12);
  EXPECT_EQ(g.widget.GetGraph().GetLastEvaluations(), 12);
  const std::vector<double> xs = PathXs(s);
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(xs.front(), 99);
  EXPECT_EQ(xs.back(), 110);
  // The whole graph: one sample per column.
  s = g.Draw({0, 0, 200, 40});
  EXPECT_EQ(g.f.Calls(), 200);
}

// A rate of 0.5 is a step of 2 columns: 0, 2, ... 198 are 100 points. The last column, 199, is not
// on that step and is added as point 101, or the line would stop short of the edge.
TEST(CurveGraph, AHalfSampleRateSkipsEveryOtherColumnAndStillReachesTheEdge) {
  SCurveGraph g([](double x) { return x; }, 200, 40);
  g.widget.GetGraph().SetSampleRate(0.5f);
  const std::vector<double> xs = PathXs(g.Draw({0, 0, 200, 40}));
  ASSERT_EQ(xs.size(), 101u);
  EXPECT_EQ(xs[1], 2);
  EXPECT_EQ(xs[99], 198);
  EXPECT_EQ(xs[100], 199) << "the closing segment to the last column";
}

// Eleven columns put column i at x = i / 10. Columns 0 to 4 have the value 0.5, which is the base
// line itself, so their bars would have no height; columns 5 to 10 each get one.
TEST(CurveGraph, BarsSkipSamplesOnTheBaseLineAndTheFilledAreaStartsAndEndsOnIt) {
  // The y default 0.5 is the base line: ordinate 0.5 x 39.
  SCurveGraph g([](double x) { return x < 0.5 ? 0.5 : 1.0; }, 11, 40, 0.5);
  g.widget.GetGraph().SetGraphStyle(kCurveBargraph);
  TCalls s = g.Draw({0, 0, 11, 40});
  int strokes = 0;
  for (const std::string& c : s)
    strokes += c == "StrokePath";
  EXPECT_EQ(strokes, 6) << "x = 5..10 are above the base line";
  g.widget.GetGraph().SetGraphStyle(kCurveFilled);
  s = g.Draw({0, 0, 11, 40});
  std::vector<std::string> path;
  for (const std::string& c : s)
    if (c.rfind("MoveTo", 0) == 0 || c.rfind("LineTo", 0) == 0 || c == "Close" || c == "FillPath")
      path.push_back(c);
  ASSERT_GE(path.size(), 4u);
  EXPECT_EQ(path.front(), "MoveTo 0 19.5");
  // The path ends with the return to the base line, then Close, then FillPath, so the last LineTo
  // is the third entry from the end.
  EXPECT_EQ(path[path.size() - 3], "LineTo 10 19.5");
  EXPECT_EQ(path.back(), "FillPath");
}

// Column 5 evaluates to infinity and column 10 to NaN. Both get finite ordinates outside the rows
// 0 to 20, namely 40 and -20, so the line visibly leaves the area and no non-finite number reaches
// the surface.
TEST(CurveGraph, NonFiniteValuesLeaveTheAreaInsteadOfBreakingTheLine) {
  SCurveGraph g([](double x) { return x > 0.45 && x < 0.55 ? INFINITY : (x > 0.9 ? NAN : 0.25); }, 11, 21);
  const TCalls s = g.Draw({0, 0, 11, 21});
  EXPECT_NE(std::find(s.begin(), s.end(), "LineTo 5 40"), s.end()) << "2 x (21 - 1)";
  EXPECT_NE(std::find(s.begin(), s.end(), "LineTo 10 -20"), s.end()) << "-1 x (21 - 1)";
}

TEST(CurveGraph, SampleCountsFromSkinsOrScriptsAreHeldToTheBound) {
  SCurveGraph g([](double x) { return x; }, 100, 40);
  g.widget.GetGraph().SetSampleRate(1e9f);
  g.Draw({0, 0, 100, 40});
  EXPECT_TRUE(g.widget.GetGraph().WasLastCountCapped());
  // The bound is four samples a pixel, 400 for this width, plus one neighbour on each side of the
  // clip.
  EXPECT_LE(g.f.Calls(), 4 * 100 + 2);
  g.widget.GetGraph().SetSampleRate(1.0f);
  g.widget.GetViewer().GetXConfig().SetPositionsCount(2000000000);
  g.Draw({0, 0, 100, 40});
  EXPECT_TRUE(g.widget.GetGraph().WasLastCountCapped());
  EXPECT_LE(g.f.Calls(), 400);
  // Four a pixel would allow 20000 here, so the fixed limit for an axis decides instead.
  EXPECT_EQ(CapSamples(1e12, 5000), kMaxSamplesPerAxis);
  // A NaN passes no comparison as a number would; it ends at the bound for the size, 4 x 10.
  EXPECT_EQ(CapSamples(NAN, 10), 40);
}

// Around the line, rows 8 to 11 hit and 7 and 12 miss, so the band reaches two rows above the
// curve's row 10 and one below. In the filled style the hit area runs from row 10 down to the base
// line, and row 9 is already outside.
TEST(CurveGraph, HitTestIsABandAroundTheLineOrTheAreaUnderTheCurve) {
  SCurveGraph g([](double) { return 0.5; }, 11, 21);
  CCurveGraphics& graph = g.widget.GetGraph();
  // The curve's row: trunc(20 x 0.5 + 0.5) = 10.
  EXPECT_TRUE(graph.HitTest({3, 8}));
  EXPECT_TRUE(graph.HitTest({3, 11}));
  EXPECT_FALSE(graph.HitTest({3, 12}));
  EXPECT_FALSE(graph.HitTest({3, 7}));
  graph.SetGraphStyle(kCurveFilled);
  EXPECT_TRUE(graph.HitTest({3, 19})) << "above the base line (default 0, the bottom row)";
  EXPECT_TRUE(graph.HitTest({3, 10}));
  EXPECT_FALSE(graph.HitTest({3, 9}));
}

TEST(CurveGraph, SettersRepaintOnlyOnChangeAndModeZeroIsStoredQuietly) {
  SCurveGraph g([](double x) { return x; }, 10, 10);
  CCurveGraphics& graph = g.widget.GetGraph();
  int repaints = 0;
  struct SCount {
    int* n;
    void On(const Core::C2DRectangle&) { ++*n; }
  } counter{&repaints};
  Core::TArgCommand<SCount, const Core::C2DRectangle&> listen(&counter, &SCount::On);
  graph.GetEventProvider()->AddListener(&listen);
  graph.SetLineWidth(2);
  graph.SetLineWidth(2);
  // NaN differs from every number, itself included, so a plain test for change would let it in; it
  // has to be refused, and the width stays 2.
  graph.SetLineWidth(NAN);
  EXPECT_EQ(graph.GetLineWidth(), 2);
  graph.SetAntiAliasMode(0);
  EXPECT_EQ(graph.GetAntiAliasMode(), 0);
  // One repaint for three widths and a mode: the first width changed something, the second was
  // equal, the third was refused, and mode 0 is stored without a repaint.
  EXPECT_EQ(repaints, 1);
  g.widget.GetViewer().GetXConfig().SetZoom(2);
  // At zoom 2 the axis is 20 pixels long, 10 more than the graph shows.
  EXPECT_EQ(graph.GetXExtraPixels(), 10);
  EXPECT_GE(repaints, 2) << "an axis change repaints";
  // The command and its counter live on this stack frame, so they must leave the graph's listeners
  // before the frame ends.
  graph.GetEventProvider()->RemoveListener(&listen);
}

// Eleven positions over 101 pixels put a main line at every tenth column, and one subdivision puts
// a line midway, at 5, 15 and so on. The default 0.5 makes column 50 the origin.
TEST(Grid, MainLinesFollowThePositionsAndTheOriginLiesOnTop) {
  const auto x = Testing::UnitRange(0.5);
  CGUIGrid grid;
  grid.GetXConfig().SetParamInfo(&x);
  grid.GetXConfig().SetPositionsCount(11);
  grid.GetGraph().SetYLinesVisible(false);
  grid.GetGraph().SetColor({255, 0, 0});
  grid.GetGraph().SetOriginColor({0, 0, 255});
  grid.GetGraph().SetSubdivColor({0, 255, 0});
  grid.GetGraph().SetXSubdivCount(1);
  grid.GetGraph().SetSize(Core::C2DSize(101, 4));
  Canvas c(101, 4);
  grid.GetGraph().Draw(*c.surface);
  std::string row;
  // Red is tested before blue, so column 50 reads as the origin only if its colour has fully
  // replaced the main line there.
  for (int col = 0; col <= 100; ++col)
    row += c.Alpha(col, 2) == 0 ? '.' : (c.Red(col, 2) == 255 ? 'M' : (c.Blue(col, 2) == 255 ? 'O' : 'S'));
  std::string expected;
  for (int col = 0; col <= 100; ++col)
    expected += col == 50 ? 'O' : (col % 10 == 0 ? 'M' : (col % 10 == 5 ? 'S' : '.'));
  EXPECT_EQ(row, expected);
}

// Three positions over 21 rows lie 10 rows apart. Position 0 is row 20, 0.5 is row 10 and 1 is row
// 0, since rows are counted from the top.
TEST(Grid, RowsRunFromTheBottomAndAnAxisSwitchedOffDrawsNothing) {
  const auto y = Testing::UnitRange(0);
  CGUIGrid grid;
  grid.GetYConfig().SetParamInfo(&y);
  grid.GetYConfig().SetPositionsCount(3);
  grid.GetGraph().SetXLinesVisible(false);
  grid.GetGraph().SetColor({255, 0, 0});
  grid.GetGraph().SetOriginColor({0, 0, 255});
  grid.GetGraph().SetSize(Core::C2DSize(5, 21));
  Canvas c(5, 21);
  grid.GetGraph().Draw(*c.surface);
  EXPECT_EQ(c.Blue(2, 20), 255) << "the origin (position 0) is the bottom row";
  EXPECT_EQ(c.Red(2, 10), 255);
  EXPECT_EQ(c.Red(2, 0), 255);
  EXPECT_EQ(c.Alpha(2, 5), 0);
  // Row 3 lies between two lines, so any blue in it could only come from a vertical origin line.
  for (int col = 0; col < 5; ++col)
    EXPECT_EQ(c.Blue(col, 3), 0) << "no vertical origin line without the x part";
}

TEST(Grid, OnePixelGridsAndFarOriginsEndQuickly) {
  const auto unit = Testing::UnitRange(0.5);
  CGUIGrid grid;
  grid.GetXConfig().SetParamInfo(&unit);
  grid.GetYConfig().SetParamInfo(&unit);
  grid.GetXConfig().SetPositionsCount(11);
  grid.GetYConfig().SetPositionsCount(11);
  // One pixel leaves 1 - 1 = 0 pixels between the first and the last position, so a walk by pixel
  // steps would not get forward. The number of recorded calls shows that it ends.
  for (const Core::C2DSize size : {Core::C2DSize(1, 1), Core::C2DSize(1, 30), Core::C2DSize(30, 1)}) {
    grid.GetGraph().SetSize(size);
    RecordingDrawSurface s;
    grid.GetGraph().Draw(s);
    EXPECT_LT(s.calls.size(), 200u) << size.GetWidth() << " x " << size.GetHeight();
  }
  // Zoomed far in with the view at one end: the origin lies hundreds of
  // cells outside, and only the lines inside are walked.
  grid.GetXConfig().SetZoom(1000);
  grid.GetXConfig().SetOffset(1);
  grid.GetGraph().SetYLinesVisible(false);
  grid.GetGraph().SetSize(Core::C2DSize(100, 10));
  RecordingDrawSurface s;
  grid.GetGraph().Draw(s);
  int strokes = 0;
  for (const std::string& c : s.calls)
    strokes += c == "StrokePath";
  // A walk that started at the origin would stroke a line for every cell on the way to the view
  // and go well past this limit.
  EXPECT_LT(strokes, 40);
}

// Five positions are 0, 0.25, 0.5, 0.75 and 1, at the pixels 0, 25, 50, 75 and 100. The labels
// start at the default 0.5, go up to 1 and then from 0.25 down to 0.
TEST(Ruler, LabelsStartAtTheDefaultThenGoUpThenDown) {
  const auto info = Testing::UnitRange(0.5);
  CGUIRuler ruler;
  ruler.GetConfig().SetParamInfo(&info);
  ruler.GetConfig().SetPositionsCount(5);
  // Without centring, the translation of a label is the pixel of its position itself, with no half
  // text width taken off.
  ruler.GetGraph().SetCentered(false);
  ruler.GetGraph().SetSize(Core::C2DSize(101, 20));
  RecordingDrawSurface s;
  ruler.GetGraph().Draw(s);
  std::vector<std::string> texts;
  std::vector<double> lefts;
  for (const std::string& call : s.calls) {
    // Equal sizes mean that the next label has no left yet, so just the first Translate before
    // each text is kept and any further ones are skipped.
    if (call.rfind("Translate ", 0) == 0 && lefts.size() == texts.size())
      lefts.push_back(std::stod(call.substr(10)));
    if (call.rfind("WriteText ", 0) == 0 || call.rfind("Text ", 0) == 0) {
      // The label template is "{text_value} {unit}", the unit empty here.
      std::string text = call.substr(call.find(' ') + 1);
      texts.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0.50", "0.75", "1.00", "0.25", "0.00"}));
  ASSERT_GE(lefts.size(), 5u);
  // A Translate after the last text can add one more entry, so the first five are compared.
  EXPECT_EQ(std::vector<double>(lefts.begin(), lefts.begin() + 5), (std::vector<double>{50, 75, 100, 25, 0}));
}

// Five positions are four intervals in view. At zoom 1000 the whole axis has 4000, and the default
// in its middle lies 2000 from the end that offset 1 shows, so the walk has to begin near the
// view.
TEST(Ruler, AFarDefaultOfAZoomedAxisDrawsOnlyTheLabelsAround) {
  const auto info = Testing::UnitRange(0.5);
  CGUIRuler ruler;
  ruler.GetConfig().SetParamInfo(&info);
  ruler.GetConfig().SetPositionsCount(5);
  ruler.GetConfig().SetZoom(1000);
  ruler.GetConfig().SetOffset(1);
  ruler.GetGraph().SetSize(Core::C2DSize(101, 20));
  RecordingDrawSurface s;
  ruler.GetGraph().Draw(s);
  int labels = 0;
  for (const std::string& call : s.calls)
    labels += call.rfind("WriteText ", 0) == 0 || call.rfind("Text ", 0) == 0;
  EXPECT_GE(labels, 5);
  EXPECT_LT(labels, 10) << "the default lies about 2000 labels away";
}

// With the initial black and white, 0.5 gives 127.5, cut to 127. Red has hue 0 and blue 240, so
// their middle is hue 120, pure green, and not the purple that mixing the channels would give.
TEST(HSVGradient, GreyMidpointAndTheHueWayRoundFromRedToBlue) {
  HSVColorGradient g;
  EXPECT_EQ(GradientColor(g, 0.5), (HSVColorGradient::TRGB{127, 127, 127}));
  g.SetLowColor({255, 0, 0});
  g.SetHighColor({0, 0, 255});
  EXPECT_EQ(GradientColor(g, 0.5), (HSVColorGradient::TRGB{0, 255, 0}));
  // A grey end has hue 0, never NaN: towards red it stays on red's side.
  g.SetLowColor({128, 128, 128});
  g.SetHighColor({255, 0, 0});
  // The hue stays 0, the saturation is halfway from 0 to 1, and the value is (128 + 255) / 2 =
  // 191.5. That gives 191 for red and half of 191.5, cut to 95, for the other two.
  EXPECT_EQ(GradientColor(g, 0.5), (HSVColorGradient::TRGB{191, 95, 95}));
}

// The hue runs over 240 degrees, so 0.125 is 30 degrees, half of the 60 in which green rises from
// 0 to 1; 0.0625 is 15 degrees, a quarter. The small tolerance would catch a value that had gone
// through whole bytes.
TEST(HSVGradient, TheRealFormKeepsTheFractionOfEachChannel) {
  struct Case {
    double x;
    std::array<double, 3> rgb;
  };
  // Black to white: the value alone, 127.5 at the middle (not 127).
  HSVColorGradient grey;
  // Red to blue through the hue: at 0.125 the green channel is 255 x 0.5.
  HSVColorGradient hue;
  hue.SetLowColor({255, 0, 0});
  hue.SetHighColor({0, 0, 255});
  const Case greys[] = {{0.5, {127.5 / 255, 127.5 / 255, 127.5 / 255}}, {0.3, {76.5 / 255, 76.5 / 255, 76.5 / 255}}};
  const Case hues[] = {{0.125, {1.0, 0.5, 0.0}}, {0.0625, {1.0, 0.25, 0.0}}};
  for (const Case& c : greys)
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(grey.GetColorVector(c.x)[i], c.rgb[i], 1e-12) << c.x << " channel " << i;
  for (const Case& c : hues)
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(hue.GetColorVector(c.x)[i], c.rgb[i], 1e-12) << c.x << " channel " << i;
}

TEST(ColorScale, StripPixelsRunFromLowToHighAndCarryTheOpacityPremultiplied) {
  const auto info = Testing::UnitRange();
  CGUIColorScaleViewer scale;
  scale.GetConfig().SetParamInfo(&info);
  scale.GetGraph().SetSize(Core::C2DSize(100, 6));
  Canvas c(100, 6);
  scale.GetGraph().Draw(*c.surface);
  const Graphics::CDIBBitmap& strip = scale.GetGraph().GetStrip();
  EXPECT_EQ(Word(strip, 0, 0), 0xFF000000u);
  EXPECT_EQ(Word(strip, 99, 0), 0xFFFFFFFFu);
  // A hundred columns have 99 steps between them, so column 33 is a third of the way: 255 x 33 /
  // 99 = 85.
  const unsigned mid = unsigned(255.0 * 33 / 99); // position 1/3
  EXPECT_NEAR(double(Word(strip, 33, 0) & 255), mid, 1);
  EXPECT_EQ(c.Red(0, 3), 0);
  EXPECT_EQ(c.Red(99, 3), 255);
  scale.GetGraph().SetOpacity(0.5);
  scale.GetGraph().Draw(*c.surface);
  // White at opacity 0.5 has alpha 0x80, and as the colour is multiplied by the alpha its channels
  // become 0x80 as well.
  EXPECT_EQ(Word(strip, 99, 0), 0x80808080u);
  // Vertical: the high colour at the top.
  scale.GetGraph().SetOpacity(1);
  scale.GetGraph().SetOrientation(1);
  scale.GetGraph().SetSize(Core::C2DSize(6, 100));
  Canvas v(6, 100);
  scale.GetGraph().Draw(*v.surface);
  EXPECT_EQ(v.Red(3, 0), 255);
  EXPECT_EQ(v.Red(3, 99), 0);
}

// The positions count sets the raster's columns: five, to be stretched over 40 pixels. The y axis
// has none, so it gets one row a pixel, 20.
TEST(SurfaceColorMap, ARampInXColoursColumnsAndOpacityIsPremultiplied) {
  Testing::CLawSurface law([](double x, double) { return x; });
  auto surface = Testing::MakeSurface(law);
  CGUISurfaceColorMap map;
  map.GetViewer().Connect(surface.get());
  map.GetGraph().SetLowColor({0, 0, 0});
  map.GetGraph().SetHighColor({255, 255, 255});
  map.GetGraph().SetSize(Core::C2DSize(40, 20));
  map.GetViewer().GetXConfig().SetPositionsCount(5);
  Canvas c(40, 20);
  map.GetGraph().Draw(*c.surface);
  EXPECT_EQ(map.GetGraph().GetColumns(), 5);
  EXPECT_EQ(map.GetGraph().GetRows(), 20);
  const Graphics::CDIBBitmap& raster = map.GetGraph().GetRaster();
  // Column i has the value i x 0.25, cut to a byte: column 1 is int(63.75) = 63. Multiplying by
  // 0x010101 copies the byte into all three channels. The top and bottom rows must agree, as the
  // law ignores y.
  for (int i = 0; i < 5; ++i)
    for (int row : {0, 19})
      EXPECT_EQ(Word(raster, i, row), 0xFF000000u | std::uint32_t(int(255 * i * 0.25)) * 0x010101u) << i;
  map.GetGraph().SetOpacity(0.5);
  map.GetGraph().Draw(*c.surface);
  EXPECT_EQ(Word(raster, 4, 0), 0x80808080u);
  // A density of 0.5 halves both counts; a huge one is held to the bound.
  map.GetViewer().GetXConfig().SetPositionsCount(-1);
  map.GetGraph().SetDensity(0.5f);
  map.GetGraph().Draw(*c.surface);
  EXPECT_EQ(map.GetGraph().GetColumns(), 20);
  EXPECT_EQ(map.GetGraph().GetRows(), 10);
  map.GetGraph().SetDensity(1e9f);
  map.GetGraph().Draw(*c.surface);
  EXPECT_TRUE(map.GetGraph().WasLastCountCapped());
  // Both sides stop at four samples a pixel: 4 x 40 = 160 and 4 x 20 = 80.
  EXPECT_EQ(map.GetGraph().GetColumns(), 160);
  EXPECT_EQ(map.GetGraph().GetRows(), 80);
}

TEST(SurfaceColorMap, ALargeMapAtAHighDensityStaysWithinAMillionSamples) {
  Testing::CLawSurface law([](double x, double y) { return x * y; });
  auto surface = Testing::MakeSurface(law);
  CGUISurfaceColorMap map;
  map.GetViewer().Connect(surface.get());
  map.GetGraph().SetSize(Core::C2DSize(2000, 1000));
  map.GetGraph().SetDensity(4.0f);
  // The surface may be tiny, because the raster takes its size from the map's 2000 x 1000 and not
  // from the canvas.
  Canvas c(8, 8);
  map.GetGraph().Draw(*c.surface);
  // 4096 x 4000 asked (4 a pixel, at most 4096 an axis), both scaled alike.
  EXPECT_TRUE(map.GetGraph().WasLastCountCapped());
  // The product is formed in 64 bits, so that a failing bound would be reported as such instead of
  // overflowing an int.
  EXPECT_LE(std::int64_t(map.GetGraph().GetColumns()) * map.GetGraph().GetRows(), kMaxRasterSamples);
  // The counts are to be reduced no further than needed, so at least nine tenths of the allowance
  // must be used. The ratio check below makes sure that neither axis pays for it alone.
  EXPECT_GT(std::int64_t(map.GetGraph().GetColumns()) * map.GetGraph().GetRows(), kMaxRasterSamples * 9 / 10);
  EXPECT_NEAR(double(map.GetGraph().GetColumns()) / map.GetGraph().GetRows(), 4096.0 / 4000.0, 0.01);
}

struct SOverTime {
  // The curve is made from f and the map takes the addresses of the timers and the clock, so those
  // three are declared first. Reset comes last, so that each test starts from an empty history at
  // the final size.
  SOverTime(int w, int h) : curve(Testing::MakeCurve(f)), map(&timers, &clock) {
    map.GetViewer().Connect(curve.get());
    map.GetGraph().SetHighColor({255, 0, 0});
    map.GetGraph().SetSize(Core::C2DSize(w, h));
    map.GetGraph().Reset();
  }
  Testing::CManualClock clock;
  Testing::CManualTimers timers;
  CCountingCurve f{[](double x) { return x; }};
  std::unique_ptr<Objects::CCaptureCurve> curve;
  CGUICurveOverTimeColorMap map;
};

// The 500 columns advance 5 for each 50 ms, that is 10 ms a column and 5 seconds for the whole
// width.
TEST(CurveOverTimeColorMap, EachFiftyMillisecondTickWritesAboutFiveColumns) {
  SOverTime s(500, 16);
  EXPECT_EQ(s.timers.lastPeriod, 50);
  auto& drawer = s.map.GetGraph();
  int position = 0;
  for (int tick = 1; tick <= 10; ++tick) {
    s.f.ResetCalls();
    s.timers.Tick(s.clock, 50);
    EXPECT_EQ(drawer.GetLastLinesWritten(), 5) << "tick " << tick;
    // Sixteen evaluations are one for each row. The five columns of a tick share this sampling and
    // are blended from the previous one, so the cost does not grow with the columns.
    EXPECT_EQ(s.f.Calls(), 16) << "one sampling per tick";
    position += 5;
    EXPECT_EQ(drawer.GetWritePosition(), position);
  }
  // The newest column holds the sampled curve: the top row (input 1) in the
  // high colour, the bottom row (input 0) in the low one.
  const Graphics::CDIBBitmap& raster = drawer.GetRaster();
  // The curve is the identity, so the top row reads 1 and takes the high colour, red, and the
  // bottom row reads 0 and takes the low one, black.
  EXPECT_EQ(Word(raster, position, 0), 0xFFFF0000u);
  EXPECT_EQ(Word(raster, position, 15), 0xFF000000u);
  // Interpolated between the previous sample and this one (equal here).
  EXPECT_EQ(Word(raster, position - 2, 0), 0xFFFF0000u);
}

TEST(CurveOverTimeColorMap, ATenMinuteStallWritesOneRasterAndTheNextTickIsNormal) {
  SOverTime s(500, 16);
  auto& drawer = s.map.GetGraph();
  s.timers.Tick(s.clock, 50);
  // Ten minutes at 10 ms a column would be 60000 columns. Writing more than the 500 the raster
  // holds would just overwrite the same ones, so the count is cut there.
  s.timers.Tick(s.clock, 10 * 60 * 1000);
  EXPECT_EQ(drawer.GetLastLinesWritten(), 500) << "the whole raster, once";
  // The columns that were cut are dropped and not owed: a normal tick writes 5 again instead of
  // another full raster.
  s.timers.Tick(s.clock, 50);
  EXPECT_EQ(drawer.GetLastLinesWritten(), 5) << "the stalled time is accounted for";
}

TEST(CurveOverTimeColorMap, PausingFreezesAndResumingStartsEmpty) {
  SOverTime s(100, 8);
  auto& drawer = s.map.GetGraph();
  s.timers.Tick(s.clock, 500);
  EXPECT_GE(drawer.GetWritePosition(), 0);
  drawer.SetPaused(true);
  const int frozen = drawer.GetWritePosition();
  // The clock moves on and the timer fires, yet a paused map leaves its write position alone.
  s.timers.Tick(s.clock, 500);
  EXPECT_EQ(drawer.GetWritePosition(), frozen);
  drawer.SetPaused(false);
  // -1 stands for a raster with nothing written. The history from before the pause is cleared, so
  // the column at the old position is fully transparent again.
  EXPECT_EQ(drawer.GetWritePosition(), -1);
  EXPECT_EQ(Word(drawer.GetRaster(), frozen, 0), 0u);
}

TEST(CurveOverTimeColorMap, AResizeKeepsTheHistoryStretchedWithTheNewestAtTheEdge) {
  SOverTime s(200, 8);
  auto& drawer = s.map.GetGraph();
  // At 200 columns for the same 5 seconds, each tick of 50 ms writes 2, which makes 20 after ten
  // ticks.
  for (int tick = 0; tick < 10; ++tick)
    s.timers.Tick(s.clock, 50);
  ASSERT_EQ(drawer.GetWritePosition(), 20);
  drawer.SetSize(Core::C2DSize(100, 8));
  // The raster is looked at after one more tick, so the expected position holds both the stretched
  // history and the new column.
  s.timers.Tick(s.clock, 50);
  EXPECT_EQ(drawer.GetRasterSize(), Core::C2DSize(100, 8));
  // 20 of 200 columns become 10 of 100, then one tick writes 1 more.
  EXPECT_EQ(drawer.GetWritePosition(), 11);
  // Column 5 of 100 corresponds to column 10 of the old 200, which had been written; the shift
  // leaves the alpha byte.
  EXPECT_EQ(Word(drawer.GetRaster(), 5, 0) >> 24, 255u) << "the old history, stretched";
  // Drawn, the newest column lies at the right edge.
  Canvas c(100, 8);
  drawer.Draw(*c.surface);
  EXPECT_EQ(c.Red(99, 0), 255) << "the top row of the newest column: input 1, high colour";
  // Eleven columns are written, and with the newest at 99 they fill the pixels 89 to 99, so pixel
  // 50 is still empty.
  EXPECT_EQ(c.Alpha(50, 0), 0) << "the raster's unwritten part";
}

// Both curves return their input t, so a point lies at x = 20 t and at row 20 - 20 t. The line
// runs from the bottom left to the top right, and the corner at 20, 20 stays empty.
TEST(XYCurves, IdentityCurvesDrawTheDiagonalAndTwoPositionsTwoDots) {
  CCountingCurve identity([](double x) { return x; });
  auto x = Testing::MakeCurve(identity), y = Testing::MakeCurve(identity);
  CXYCurvesViewer viewer;
  viewer.GetXViewer().Connect(x.get());
  viewer.GetYViewer().Connect(y.get());
  viewer.GetGraph().SetSize(Core::C2DSize(21, 21));
  viewer.GetGraph().SetColor({255, 255, 255});
  viewer.GetGraph().SetGraphStyle(kXYCurve);
  viewer.GetGraph().SetAntiAlias(true);
  Canvas c(21, 21);
  viewer.GetGraph().Draw(*c.surface);
  EXPECT_GT(c.Alpha(0, 20), 0) << "bottom left";
  EXPECT_GT(c.Alpha(10, 10), 0);
  EXPECT_GT(c.Alpha(20, 0), 0) << "top right";
  EXPECT_EQ(c.Alpha(20, 20), 0);
  viewer.GetGraph().SetGraphStyle(kXYDots);
  viewer.GetGraph().SetPositionsCount(2);
  RecordingDrawSurface s;
  viewer.GetGraph().Draw(s);
  // A dot is a 1 x 1 square centred on its point: the point 0, 20 starts at -0.5, 19.5, and the
  // point 20, 0 at 19.5, -0.5.
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "Rectangle -0.5 19.5 1 1"), 1);
  EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "Rectangle 19.5 -0.5 1 1"), 1);
  viewer.GetGraph().SetPositionsCount(2147483647);
  viewer.GetGraph().Draw(s);
  // The count is held to 4 x 21 = 84, so the largest int costs no more than a dense curve.
  EXPECT_EQ(viewer.GetGraph().GetLastPoints(), 84) << "4 per pixel of the larger side";
  viewer.GetGraph().SetPositionsCount(1);
  viewer.GetGraph().Draw(s);
  // With one position, dividing by the count less one would be 0/0, and no point is drawn at all.
  EXPECT_EQ(viewer.GetGraph().GetLastPoints(), 0);
}

} // namespace
} // namespace Wicker::DataModel::GUIWidgets
