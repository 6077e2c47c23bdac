// The 3-D grid and XY curves against a recorder of their primitives (no GL):
// line and vertex counts and places for continuous, discrete, centred,
// zoomed and single-position axes, the caps on counts from skins, segment
// and quad counts of the curves with their ribbon, the colour surface's
// mesh, styles, colours out of range and NaN samples, the HSV gradient, and
// their change events.
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/GUIWidgets/C3DColorSurface.h"
#include "Wicker/DataModel/GUIWidgets/C3DGrid.h"
#include "Wicker/DataModel/GUIWidgets/C3DXYZCurves.h"
#include "Wicker/GUI/OpenGL/GLPrimitiveSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace Wicker::DataModel::GUIWidgets {
namespace {

using GUI::OpenGL::IGLPrimitiveSink;

// A position as the sink received it, in floats, so comparisons with computed doubles need a
// tolerance.
struct CVertex {
  float x, y, z;
};

// One Begin/End pair as it was recorded. The kind holds the sink's primitive value, and the
// vertices stay in the order given, since the tests find ticks and quad corners by index.
struct CPrimitive {
  int kind;
  std::vector<CVertex> vertices;
  std::vector<std::array<float, 4>> colours; // given before the primitive or inside it
};

// Catches what the objects draw by installing itself as the global primitive sink for its own
// lifetime. It must exist before DrawContent is called. The destructor installs nullptr, not the
// sink that was there before, so the lifetimes of two recorders must not overlap; the tests keep
// each one in a loop body or block of its own.
class CRecorder final : public IGLPrimitiveSink {
public:
  CRecorder() { GUI::OpenGL::InstallGLPrimitiveSink(this); }
  ~CRecorder() override { GUI::OpenGL::InstallGLPrimitiveSink(nullptr); }
  void PolygonMode(EPolygonMode mode) override { modes.push_back(mode); }
  void Begin(EPrimitive primitive) override {
    // Primitives may not nest: a second Begin without an End fails the test here.
    EXPECT_FALSE(open);
    open = true;
    // Colours given since the last primitive ended are moved into this one, so a colour set just
    // before Begin counts as its first colour. Unlike the current colour in GL, it does not carry
    // over to later primitives.
    primitives.push_back({primitive, {}, pendingColours});
    pendingColours.clear();
  }
  void End() override {
    EXPECT_TRUE(open);
    open = false;
  }
  void Color(float r, float g, float b, float a) override {
    (open ? primitives.back().colours : pendingColours).push_back({r, g, b, a});
  }
  void Vertex(float x, float y, float z) override {
    // The fatal form returns from Vertex, so a vertex outside Begin and End never reaches back()
    // on a list that may be empty.
    ASSERT_TRUE(open);
    primitives.back().vertices.push_back({x, y, z});
  }
  std::vector<CPrimitive> primitives;
  std::vector<std::array<float, 4>> pendingColours;
  std::vector<int> modes;
  bool open = false;
};

// An axis whose answers are plain public fields. The tests change them between draws, and the next
// DrawContent is expected to follow. The flag passed to the position getters is ignored.
class CFakeAxis : public I3DAxisConfig {
public:
  CFakeAxis(int zoomed, double positions, double start, double end, double origin)
      : zoomed(zoomed), positions(positions), start(start), end(end), origin(origin) {}
  int GetZoomedPositionsCount() const override { return zoomed; }
  double GetPositionsCount() const override { return positions; }
  double GetRangeStartPosition(bool) const override { return start; }
  double GetRangeEndPosition(bool) const override { return end; }
  double GetDefaultPosition(bool) const override { return origin; }
  Core::IEventProvider* GetConfigChangedEvent() override { return &changed; }
  // Replaces the fields without notifying; a test that wants the event calls changed.Notify()
  // itself.
  void Set(int z, double p, double s, double e, double o) {
    zoomed = z;
    positions = p;
    start = s;
    end = e;
    origin = o;
  }
  int zoomed;
  double positions, start, end, origin;
  Core::CEventProvider changed;
};

// An axis without discrete positions: -1 for both counts, a range of 0 to 1 and the origin at 0.
// The grid draws 11 ticks for it, the curves and the surface take their own sample counts. Each
// call gives a separate axis with its own event.
CFakeAxis Continuous() {
  return CFakeAxis(-1, -1, 0, 1, 0);
}

// Makes DrawContent public, so a test can run just the drawing step against a recorder.
class CTestGrid : public C3DGrid {
public:
  using C3DGrid::C3DGrid;
  using C3DGrid::DrawContent;
};

/// The x values of the lines of the x ticks: every fourth vertex pair's
/// first vertex among the first 4 * ticks vertices.
std::multiset<float> XTicks(const CPrimitive& lines, std::size_t ticks) {
  // A multiset keeps equal values, so a tick drawn twice is not hidden. Tick i starts at vertex 4
  // * i because it has two lines of two vertices, and the x ticks must come before those of y and
  // z.
  std::multiset<float> out;
  for (std::size_t i = 0; i < ticks; ++i)
    out.insert(lines.vertices[4 * i].x);
  return out;
}

TEST(C3DGrid, LineCountsAndPlacesFollowTheAxes) {
  struct Case {
    const char* name;
    CFakeAxis x;
    std::size_t xTicks;
    std::set<float> someXTicks; // ticks that must be among them
  };
  // The step is 0.1 for a continuous axis and 1 / (visible positions - 1) for a discrete one. Five
  // positions give 0.25 and so 5 ticks; with 9 zoomed and 3 visible positions the step is 0.5,
  // which gives 3 ticks, not 9. The range -0.5 to 1.5 at 0.1 gives 21.
  Case cases[] = {
      {"continuous: every 0.1 from the origin", Continuous(), 11, {0.0f, 0.5f, 1.0f}},
      {"five positions, origin in the middle", CFakeAxis(5, 5, 0, 1, 0.5), 5, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
      {"zoomed: beyond the unit cube", CFakeAxis(-1, -1, -0.5, 1.5, 0), 21, {-0.5f, 1.5f}},
      {"zoomed positions: the visible count sets the step", CFakeAxis(9, 3, 0, 1, 0), 3, {0.0f, 0.5f, 1.0f}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeAxis y = Continuous(), z = Continuous();
    CTestGrid grid(c.x, y, z);
    CRecorder recorder;
    grid.DrawContent();
    ASSERT_EQ(recorder.primitives.size(), 1u);
    const CPrimitive& lines = recorder.primitives[0];
    EXPECT_EQ(lines.kind, IGLPrimitiveSink::kLines);
    // Two lines of two vertices per tick; y and z continuous give 11 each.
    EXPECT_EQ(lines.vertices.size(), 4 * (c.xTicks + 11 + 11));
    const std::multiset<float> ticks = XTicks(lines, c.xTicks);
    // Ticks are matched within 1e-6 instead of looked up, because a computed tick need not equal
    // the literal's float exactly.
    for (float t : c.someXTicks)
      EXPECT_TRUE(std::any_of(ticks.begin(), ticks.end(), [t](float v) { return std::fabs(v - t) < 1e-6f; })) << t;
    // The first x tick is at the origin, its lines in the planes through the other origins.
    const CVertex a = lines.vertices[0], b = lines.vertices[1];
    // Drawing starts at the origin, not at the start of the range: with five positions and the
    // origin at 0.5 the first vertex has x = 0.5, although the range begins at 0.
    EXPECT_FLOAT_EQ(a.x, static_cast<float>(c.x.origin));
    EXPECT_FLOAT_EQ(a.y, 0.0f);
    EXPECT_FLOAT_EQ(b.y, 1.0f);
    EXPECT_FLOAT_EQ(a.z, 0.0f);
    // One colour serves all the lines. Its red is 225 * 0.003921569, about 0.882.
    ASSERT_EQ(lines.colours.size(), 1u);
    EXPECT_FLOAT_EQ(lines.colours[0][0], 225 * 0.003921569f);
    EXPECT_FLOAT_EQ(lines.colours[0][3], 1.0f);
  }
}

TEST(C3DGrid, ASinglePositionDrawsNothingAndHugeOrBrokenAxesStayBounded) {
  CFakeAxis x = Continuous(), y = Continuous(), z = Continuous();
  CTestGrid grid(x, y, z);
  // One axis with fewer than two positions suppresses the whole grid, even though x and z are
  // still continuous.
  for (int count : {1, 0}) {
    y.zoomed = count;
    CRecorder recorder;
    grid.DrawContent();
    EXPECT_TRUE(recorder.primitives.empty()) << count;
  }
  // y has to be continuous again first, or the following draws would stay empty whatever x holds.
  y.zoomed = -1;
  x.zoomed = 1000000000;
  x.positions = 1e9;
  {
    CRecorder recorder;
    grid.DrawContent();
    ASSERT_EQ(recorder.primitives.size(), 1u);
    // The x axis stops at the cap, while y and z still add 11 ticks each, hence the 22.
    EXPECT_EQ(recorder.primitives[0].vertices.size(), 4u * (C3DGrid::kMaxLinesPerAxis + 22));
  }
  x.zoomed = -1;
  x.positions = -1;
  // An end that is not a number costs only this axis its ticks; the y and z lines are still drawn,
  // 88 vertices in all.
  x.end = std::numeric_limits<double>::quiet_NaN();
  {
    CRecorder recorder;
    grid.DrawContent();
    ASSERT_EQ(recorder.primitives.size(), 1u);
    EXPECT_EQ(recorder.primitives[0].vertices.size(), 4u * 22); // no x ticks
  }
}

TEST(C3DGrid, AnAxisChangeFiresTheObjectsChange) {
  CFakeAxis x = Continuous(), y = Continuous(), z = Continuous();
  int changes = 0;
  struct CCount : Core::ICommand {
    int* n;
    explicit CCount(int* n) : n(n) {}
    void Execute() override { ++*n; }
  } count(&changes);
  {
    CTestGrid grid(x, y, z);
    grid.GetChangedEvent()->AddListener(&count);
    z.changed.Notify();
    EXPECT_EQ(changes, 1);
    // Hiding the grid is itself the second change counted, so the notification after it must add
    // nothing.
    grid.SetVisible(false);
    z.changed.Notify(); // stops at the hidden grid
    EXPECT_EQ(changes, 2);
    grid.GetChangedEvent()->RemoveListener(&count);
  }
  // The axes outlive the grid, so its destructor has to take its listener off them; one left
  // behind would be called on a destroyed object.
  EXPECT_EQ(z.changed.GetListenerCount(), 0);
}

// A curve given by a function of the parameter. Its X axis is the parameter axis and its Y axis
// the value axis, whose default position is where the ribbon starts. Evaluations are counted in a
// mutable field because GetPositionAt is const.
class CFakeCurve : public I3DCurveSource {
public:
  CFakeCurve(std::function<double(double)> f, double valueDefault)
      : f(std::move(f)), valueAxis(-1, -1, 0, 1, valueDefault) {}
  I3DAxisConfig& GetXAxisConfig() override { return parameterAxis; }
  I3DAxisConfig& GetYAxisConfig() override { return valueAxis; }
  double GetPositionAt(double position, bool) const override {
    ++evaluations;
    return f(position);
  }
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  std::function<double(double)> f;
  CFakeAxis parameterAxis = Continuous();
  CFakeAxis valueAxis;
  Core::CEventProvider changed;
  mutable int evaluations = 0;
};

class CTestCurves : public C3DXYZCurves {
public:
  using C3DXYZCurves::C3DXYZCurves;
  using C3DXYZCurves::DrawContent;
};

TEST(C3DXYZCurves, SegmentsAndRibbonQuadsFollowTheCount) {
  // The x curve runs from 0.25 to 0.75 and the y curve from 1 to 0. The defaults 0.5 and 0.2
  // differ from both start values, so axis points and curve points can't be confused.
  CFakeCurve xc([](double p) { return 0.25 + 0.5 * p; }, 0.5);
  CFakeCurve yc([](double p) { return 1.0 - p; }, 0.2);
  CTestCurves curves(xc, yc);
  const unsigned char red[3] = {255, 0, 0};
  curves.SetColor(red);
  struct Case {
    int count;
    std::size_t lineVertices, quadVertices;
  };
  // For n positions the line has 2 * (n - 1) vertices and the ribbon 4 * (n - 1) + 2: n = 5 gives
  // 8 and 18. Counts below 2, negative ones included, draw nothing, and a huge count is cut to the
  // maximum.
  const Case cases[] = {
      {2, 2, 6},  {5, 8, 18},
      {1, 0, 0},  {0, 0, 0},
      {-7, 0, 0}, {1000000000, 2 * C3DXYZCurves::kMaxPositionsCount - 2, 4 * C3DXYZCurves::kMaxPositionsCount - 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    curves.SetPositionsCount(c.count);
    // Both curves serve all the cases, so the counters start again from zero before each draw.
    xc.evaluations = yc.evaluations = 0;
    CRecorder recorder;
    curves.DrawContent();
    if (c.lineVertices == 0) {
      EXPECT_TRUE(recorder.primitives.empty());
      // The early exit comes before any sampling.
      EXPECT_EQ(xc.evaluations, 0);
      continue;
    }
    ASSERT_EQ(recorder.primitives.size(), 2u);
    const CPrimitive& line = recorder.primitives[0];
    const CPrimitive& ribbon = recorder.primitives[1];
    EXPECT_EQ(line.kind, IGLPrimitiveSink::kLines);
    EXPECT_EQ(ribbon.kind, IGLPrimitiveSink::kQuads);
    EXPECT_EQ(line.vertices.size(), c.lineVertices);
    // GL ignores an incomplete quad, so the two extra vertices show nothing.
    EXPECT_EQ(ribbon.vertices.size(), c.quadVertices); // (n - 1) quads and two vertices over
    // Each curve is evaluated twice per position: 5 positions make 10 calls.
    EXPECT_EQ(xc.evaluations, 2 * std::min(c.count, C3DXYZCurves::kMaxPositionsCount));
    ASSERT_EQ(line.colours.size(), 1u);
    EXPECT_EQ(line.colours[0], (std::array<float, 4>{1, 0, 0, 1}));
    // The ribbon takes the line's colour at half its opacity.
    EXPECT_EQ(ribbon.colours[0], (std::array<float, 4>{1, 0, 0, 0.5f}));
    // z runs from the start to the end of the parameter axes.
    EXPECT_FLOAT_EQ(line.vertices.front().z, 0.0f);
    EXPECT_NEAR(line.vertices.back().z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(line.vertices.front().x, 0.25f);
    EXPECT_FLOAT_EQ(line.vertices.front().y, 1.0f);
    EXPECT_NEAR(line.vertices.back().x, 0.75f, 1e-5f);
    // The first quad: axis point, curve point, next curve point, next axis point.
    const CVertex a0 = ribbon.vertices[0], p0 = ribbon.vertices[1], p1 = ribbon.vertices[2], a1 = ribbon.vertices[3];
    EXPECT_FLOAT_EQ(a0.x, 0.5f);
    EXPECT_FLOAT_EQ(a0.y, 0.2f);
    EXPECT_FLOAT_EQ(p0.x, 0.25f);
    EXPECT_FLOAT_EQ(p1.z, a1.z);
    EXPECT_FLOAT_EQ(a1.x, 0.5f);
    // Together with the equal z of p1 and a1 this shows that a quad spans one step along the
    // parameter axis.
    EXPECT_GT(p1.z, p0.z);
  }
}

TEST(C3DXYZCurves, SettingsAndCurveChangesFireOnlyOnAChange) {
  CFakeCurve xc([](double p) { return p; }, 0);
  CFakeCurve yc([](double p) { return p; }, 0);
  int changes = 0;
  struct CCount : Core::ICommand {
    int* n;
    explicit CCount(int* n) : n(n) {}
    void Execute() override { ++*n; }
  } count(&changes);
  CTestCurves curves(xc, yc);
  curves.GetChangedEvent()->AddListener(&count);
  const unsigned char black[3] = {0, 0, 0}, blue[3] = {0, 0, 255};
  // Black and 1024 positions are the defaults, so setting them again must stay silent. The three
  // changes counted later are the new colour, the new count and the curve's own event.
  curves.SetColor(black);
  curves.SetPositionsCount(1024);
  EXPECT_EQ(changes, 0);
  curves.SetColor(blue);
  curves.SetPositionsCount(3);
  yc.changed.Notify();
  EXPECT_EQ(changes, 3);
  curves.GetChangedEvent()->RemoveListener(&count);
}

TEST(HSVColorGradient, InterpolatesHueSaturationAndValue) {
  struct Case {
    HSVColorGradient::TRGB low, high;
    double x;
    HSVColorGradient::TRGB expected;
  };
  // Hue is interpolated, so halfway from red to blue lies pure green, not purple. Fractions are
  // cut off: 127.5 becomes 127, and the middle of 255 and 128, 191.5, becomes 191. Equal end
  // colours must come back unchanged.
  const Case cases[] = {
      {{255, 0, 0}, {0, 0, 255}, 0.0, {255, 0, 0}},    {{255, 0, 0}, {0, 0, 255}, 0.5, {0, 255, 0}}, // hue 0 to 4
      {{255, 0, 0}, {0, 0, 255}, 1.0, {0, 0, 255}},    {{0, 0, 0}, {255, 255, 255}, 0.5, {127, 127, 127}},
      {{255, 0, 0}, {255, 0, 0}, 0.7, {255, 0, 0}},    {{0, 255, 0}, {0, 128, 0}, 0.5, {0, 191, 0}},
      {{100, 50, 0}, {100, 50, 0}, 0.3, {100, 50, 0}},
  };
  for (const Case& c : cases) {
    HSVColorGradient g;
    g.SetLowColor(c.low);
    g.SetHighColor(c.high);
    HSVColorGradient::TRGB out{1, 2, 3};
    g.GetColor(c.x, out);
    EXPECT_EQ(out, c.expected) << c.x;
  }
  HSVColorGradient g;
  g.SetLowColor({255, 0, 0});
  HSVColorGradient::TRGB out{1, 2, 3};
  g.GetColor(std::nan(""), out); // no sector: left as it was
  EXPECT_EQ(out, (HSVColorGradient::TRGB{1, 2, 3}));
}

// A surface given by a function of x and y, with three axes that are continuous until a test sets
// them.
class CFakeSurface : public I3DSurfaceSource {
public:
  explicit CFakeSurface(std::function<double(double, double)> f) : f(std::move(f)) {}
  I3DAxisConfig& GetXAxisConfig() override { return x; }
  I3DAxisConfig& GetYAxisConfig() override { return y; }
  I3DAxisConfig& GetValueAxisConfig() override { return value; }
  double GetPositionAt(double px, double py, bool) const override {
    ++evaluations;
    return f(px, py);
  }
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  std::function<double(double, double)> f;
  CFakeAxis x = Continuous(), y = Continuous(), value = Continuous();
  Core::CEventProvider changed;
  mutable int evaluations = 0;
};

class CTestSurface : public C3DColorSurface {
public:
  using C3DColorSurface::C3DColorSurface;
  using C3DColorSurface::DrawContent;
};

TEST(C3DColorSurface, TheMeshHasOneQuadPerCellAndEachSampleIsEvaluatedOnce) {
  struct Case {
    const char* name;
    int xZoomed, yZoomed;
    double xVisible, yVisible;
    int style;
    std::size_t quads;
    std::vector<int> modes;
  };
  // The recorded modes are the style's own followed by 2, the solid mode: polygon mode is lasting
  // GL state, so the mesh puts it back after drawing. Nothing drawn means no mode change either.
  // Quads are (nx - 1) * (ny - 1), so 5 x 3 samples make 8.
  const Case cases[] = {
      {"continuous: 128 x 128", -1, -1, -1, -1, C3DColorSurface::kSolid, 127 * 127, {2, 2}},
      {"discrete 5 x 3, wireframe", 5, 3, 5, 3, C3DColorSurface::kWireframe, 4 * 2, {1, 2}},
      {"points", 2, 2, 2, 2, C3DColorSurface::kPoints, 1, {0, 2}},
      {"another style draws solid", 3, 3, 3, 3, 7, 4, {2, 2}},
      {"counts from a skin are capped",
       1000000000,
       3,
       1e9,
       3,
       C3DColorSurface::kSolid,
       (C3DColorSurface::kMaxSamplesPerAxis - 1) * 2,
       {2, 2}},
      {"a single position draws nothing", 1, -1, 1, -1, C3DColorSurface::kSolid, 0, {}},
      {"no positions draws nothing", 5, 0, 5, 0, C3DColorSurface::kSolid, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFakeSurface surface([](double x, double y) { return x * y; });
    surface.x.Set(c.xZoomed, c.xVisible, 0, 1, 0);
    surface.y.Set(c.yZoomed, c.yVisible, 0, 1, 0);
    CTestSurface mesh(surface);
    mesh.SetDrawStyle(c.style);
    CRecorder recorder;
    mesh.DrawContent();
    EXPECT_EQ(recorder.modes, c.modes);
    if (c.quads == 0) {
      EXPECT_TRUE(recorder.primitives.empty());
      continue;
    }
    ASSERT_EQ(recorder.primitives.size(), 1u);
    EXPECT_EQ(recorder.primitives[0].kind, IGLPrimitiveSink::kQuads);
    EXPECT_EQ(recorder.primitives[0].vertices.size(), 4 * c.quads);
    // Samples follow the zoomed count, 128 for a continuous axis, up to the cap. No case exceeds
    // the cap on y, so ny needs no limit here.
    const int nx = std::min(c.xZoomed == -1 ? 128 : c.xZoomed, C3DColorSurface::kMaxSamplesPerAxis);
    const int ny = c.yZoomed == -1 ? 128 : c.yZoomed;
    // Neighbouring quads share corners, but the samples are reused: 5 x 3 needs 15 evaluations for
    // 32 vertices.
    EXPECT_EQ(surface.evaluations, nx * ny);
    // The last corner lies (n - 1) steps out on each axis, a step being one
    // visible position (a huge visible count makes a tiny step); z = x * y.
    const double lastX = (nx - 1) * (c.xVisible > 1 ? 1 / (c.xVisible - 1) : 1.0 / (nx - 1));
    // Three visible positions give a step of 0.5, and two steps reach 1. A continuous axis takes
    // 127 steps of 1 / 127.
    const double lastY = (ny - 1) * (c.yVisible > 1 ? 1 / (c.yVisible - 1) : 1.0 / (ny - 1));
    // The third vertex of the last quad is the corner farthest out on both axes.
    const CVertex last = recorder.primitives[0].vertices[4 * c.quads - 2];
    EXPECT_NEAR(last.x, lastX, 1e-5);
    EXPECT_NEAR(last.y, lastY, 1e-5);
    EXPECT_NEAR(last.z, lastX * lastY, 1e-5);
  }
}

TEST(C3DColorSurface, ValuesBeyondTheRangeLeaveTheCubeInTheEndColoursAndNaNCellsAreLeftOut) {
  // Above the range right of x = 0.5, below it left, NaN at the middle sample.
  CFakeSurface surface([](double x, double y) {
    // The sample grid has steps of 0.25, so exactly one sample, the middle one, meets this test;
    // the tolerance allows for rounding in the computed positions.
    if (std::fabs(x - 0.5) < 1e-9 && std::fabs(y - 0.5) < 1e-9)
      return std::nan("");
    // Samples at x = 0.5 itself fall on the low side, which is why the check below also uses a
    // strict comparison.
    return x > 0.5 ? 1.5 : -0.5;
  });
  surface.x.Set(5, 5, 0, 1, 0);
  surface.y.Set(5, 5, 0, 1, 0);
  CTestSurface mesh(surface);
  mesh.SetLowColor({0, 0, 255});
  mesh.SetHighColor({255, 0, 0});
  mesh.SetOpacity(0.5f);
  CRecorder recorder;
  mesh.DrawContent();
  ASSERT_EQ(recorder.primitives.size(), 1u);
  const CPrimitive& quads = recorder.primitives[0];
  // 16 cells, the 4 around the NaN sample left out.
  ASSERT_EQ(quads.vertices.size(), 4u * 12);
  // Each vertex carries its own colour, so the two lists can be walked with one index.
  ASSERT_EQ(quads.colours.size(), quads.vertices.size());
  for (std::size_t i = 0; i < quads.vertices.size(); ++i) {
    const CVertex v = quads.vertices[i];
    const std::array<float, 4> colour = quads.colours[i];
    EXPECT_TRUE(std::isfinite(v.z));
    if (v.x > 0.5f) {
      // The height is not limited to the range, only the colour is: 1.5 stays 1.5 but is drawn in
      // the high colour, with the opacity as alpha.
      EXPECT_EQ(v.z, 1.5f);
      EXPECT_EQ(colour, (std::array<float, 4>{1, 0, 0, 0.5f}));
    } else {
      EXPECT_EQ(v.z, -0.5f);
      EXPECT_EQ(colour, (std::array<float, 4>{0, 0, 1, 0.5f}));
    }
  }
}

TEST(C3DColorSurface, SettingsAndSurfaceChangesFireOnlyOnAChange) {
  CFakeSurface surface([](double, double) { return 0.0; });
  int changes = 0;
  struct CCount : Core::ICommand {
    int* n;
    explicit CCount(int* n) : n(n) {}
    void Execute() override { ++*n; }
  } count(&changes);
  {
    CTestSurface mesh(surface);
    mesh.GetChangedEvent()->AddListener(&count);
    // Solid, black and white are the defaults, so these three calls change nothing. The style, the
    // low colour and the surface's event then make three changes.
    mesh.SetDrawStyle(C3DColorSurface::kSolid);
    mesh.SetLowColor({0, 0, 0});
    mesh.SetHighColor({255, 255, 255});
    EXPECT_EQ(changes, 0);
    mesh.SetDrawStyle(C3DColorSurface::kWireframe);
    mesh.SetLowColor({1, 0, 0});
    surface.changed.Notify();
    EXPECT_EQ(changes, 3);
    mesh.GetChangedEvent()->RemoveListener(&count);
  }
  // The surface outlives the mesh, which must have removed its listener when it was destroyed.
  EXPECT_EQ(surface.changed.GetListenerCount(), 0);
}

} // namespace
} // namespace Wicker::DataModel::GUIWidgets
