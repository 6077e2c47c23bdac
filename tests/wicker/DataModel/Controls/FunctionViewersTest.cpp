// The curve and surface viewers: positions of the function through the
// axis configurations, and the order of their change events.

#include "Wicker/DataModel/Controls/CCurveViewer.h"
#include "Wicker/DataModel/Controls/CSurfaceViewer.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"
#include "Wicker/Math/FunctionsLibrary.h"

#include "EventLog.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::DataModel::Controls {
namespace {

using namespace Objects;
using Testing::CEventLog;
using Testing::TLog;

// x over 0..1, y over -1..1: a curve y = x * x.
void SetAxes(CCaptureCurve& curve, double xMin, double xMax, double yMin, double yMax) {
  // Both descriptions are locals and gone on return, while the curve is used afterwards; this
  // relies on the setters keeping copies.
  const CParamInfo x(kParamTypeReal, xMin, xMax, xMin, "x");
  const CParamInfo y(kParamTypeReal, yMin, yMax, yMin, "y");
  curve.GetEditableInfo().SetXInfo(&x);
  curve.GetEditableInfo().SetYInfo(&y);
}

TEST(CurveViewerTest, PositionsOfTheCurveThroughBothAxes) {
  struct Case {
    const char* name;
    double yMin, yMax;
    bool reverseY;
    int yZoom;
    double x;
    bool clamp;
    double position;
  };
  // Position 0.5 is x = 0.5 and y = 0.25, which on -1..1 lies at 1.25 / 2 = 0.625, or at 0.375
  // when reversed. Zoom multiplies the position, so the end becomes 2.0 and clamping brings it
  // back to 1.0. On 0..0.5 the value 1 lies at 2.0 without any zoom.
  const Case cases[] = {
      {"linear axes", -1, 1, false, 1, 0.5, true, (0.25 + 1) / 2},
      {"the end", -1, 1, false, 1, 1.0, true, 1.0},
      {"reversed y", -1, 1, true, 1, 0.5, true, 1 - (0.25 + 1) / 2},
      {"y zoom 2 clamps", -1, 1, false, 2, 1.0, true, 1.0},
      {"y zoom 2 unclamped", -1, 1, false, 2, 1.0, false, 2.0},
      {"y range 0..0.5, past it unclamped", 0, 0.5, false, 1, 1.0, false, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCaptureCurve curve(new Math::TFunction<Math::FunctionsLibrary::Square>(), true);
    SetAxes(curve, 0, 1, c.yMin, c.yMax);
    CCurveViewer viewer(&curve);
    viewer.GetYConfig().SetReverse(c.reverseY);
    viewer.GetYConfig().SetZoom(c.yZoom);
    EXPECT_NEAR(viewer.GetPositionAt(c.x, c.clamp), c.position, 1e-12);
  }
  // Without a curve there is nothing to evaluate, and the position is 0.
  CCurveViewer none;
  EXPECT_EQ(none.GetPositionAt(0.5, true), 0.0);
}

TEST(CurveViewerTest, ConnectingAnnouncesThroughTheAxesAndDisconnectingIsSilent) {
  CCaptureCurve curve;
  SetAxes(curve, 0, 10, 0, 1);
  CCurveViewer viewer;
  // Declared after the viewer, so the log is destroyed first and its listeners leave events that
  // still exist.
  CEventLog log;
  log.Listen(viewer.GetChangedEvent(), "changed");
  log.Listen(viewer.GetAxesChangedEvent(), "axes");
  log.Listen(viewer.GetZoomChangedEvent(), "zoom");
  viewer.Connect(&curve);
  // The x axis takes its description first, then the y axis, each raising "axes" and "changed";
  // the last "changed" is the viewer's own, after both are in place.
  EXPECT_EQ(log.entries, (TLog{"axes", "changed", "axes", "changed", "changed"}));
  // The axis refers to the curve's own description, not to a copy.
  EXPECT_EQ(viewer.GetXConfig().GetParamInfo(), curve.GetInfo()->GetXInfo());
  log.entries.clear();
  viewer.GetXConfig().SetZoom(2);
  viewer.GetYConfig().SetReverse(true);
  viewer.SetDisplayFlag(true);
  viewer.SetDisplayFlag(true);
  EXPECT_TRUE(viewer.IsVertical());
  // Zoom raises its own event before the usual pair, reversing gives one pair, and the display
  // flag gives one pair for its first call only, since the second changes nothing.
  EXPECT_EQ(log.entries, (TLog{"zoom", "axes", "changed", "axes", "changed", "axes", "changed"}));
  log.entries.clear();
  curve.SetValue(Math::TFunction<Math::FunctionsLibrary::Sin>::GetInstance());
  // A new function leaves the axes as they are, so no "axes" entry appears.
  EXPECT_EQ(log.entries, (TLog{"changed"}));
  log.entries.clear();
  viewer.Disconnect();
  curve.SetValue(Math::TFunction<Math::FunctionsLibrary::Square>::GetInstance());
  // Covers both the disconnecting itself and the later change of the curve, which no longer
  // reaches the viewer.
  EXPECT_EQ(log.entries, TLog{});
  EXPECT_EQ(viewer.GetXConfig().GetParamInfo(), nullptr);
  EXPECT_EQ(viewer.GetPositionAt(0.5, true), 0.0);
}

TEST(CurveViewerTest, GesturesOfTheCurveAreRelayed) {
  CCaptureCurve curve;
  CCurveViewer viewer(&curve);
  CEventLog log;
  log.Listen(viewer.GetBeginCaptureEvent(), "begin");
  log.Listen(viewer.GetEndCaptureEvent(), "end");
  curve.BeginCapture();
  EXPECT_TRUE(viewer.IsCapturing());
  curve.EndCapture();
  EXPECT_EQ(log.entries, (TLog{"begin", "end"}));
  viewer.Disconnect();
  curve.BeginCapture();
  // The curve is in a gesture here, but a disconnected viewer reports none.
  EXPECT_FALSE(viewer.IsCapturing());
  EXPECT_EQ(log.entries, (TLog{"begin", "end"}));
  // Closes the open gesture, so the begin and end calls stay paired.
  curve.EndCapture();
}

TEST(CurveViewerTest, ResetPositionsCountsTakesTheNaturalCounts) {
  CCaptureCurve curve;
  const CParamInfo x(kParamTypeInteger, 0, 7, 0);
  curve.GetEditableInfo().SetXInfo(&x);
  CCurveViewer viewer(&curve);
  viewer.GetXConfig().SetPositionsCount(3);
  viewer.GetYConfig().SetPositionsCount(9);
  viewer.ResetPositionsCounts();
  // The integers 0..7 include both ends, which makes 8 positions. The y axis gets -1, meaning no
  // fixed count, as the real x axis does in the last test.
  EXPECT_EQ(viewer.GetXConfig().GetPositionsCount(), 8);
  EXPECT_EQ(viewer.GetYConfig().GetPositionsCount(), -1);
}

TEST(SurfaceViewerTest, PositionsOfTheSurfaceThroughTheThreeAxes) {
  CCaptureSurface surface(new Math::TBinaryFunction<Math::FunctionsLibrary::Sum>(), true);
  const CParamInfo x(kParamTypeReal, 0, 10, 0);
  const CParamInfo y(kParamTypeReal, 0, 4, 0);
  const CParamInfo z(kParamTypeReal, 0, 20, 0);
  surface.GetEditableInfo().SetXInfo(&x);
  surface.GetEditableInfo().SetYInfo(&y);
  surface.GetEditableInfo().SetZInfo(&z);
  struct Case {
    double x, y;
    bool reverseZ;
    bool clamp;
    double position;
  };
  // Positions 0.5 and 0.5 are x = 5 and y = 2; their sum 7 is then placed on 0..20. At the far
  // corner the sum is 14, and the reversed axis gives 1 - 14/20 = 6/20.
  const Case cases[] = {
      {0.5, 0.5, false, true, 7.0 / 20},
      {1, 1, false, true, 14.0 / 20},
      {1, 1, true, true, 6.0 / 20},
      {0, 0, false, true, 0},
  };
  for (const Case& c : cases) {
    CSurfaceViewer viewer(&surface);
    viewer.GetZConfig().SetReverse(c.reverseZ);
    EXPECT_NEAR(viewer.GetPositionAt(c.x, c.y, c.clamp), c.position, 1e-12) << c.x << " " << c.y;
  }
  CSurfaceViewer none;
  EXPECT_EQ(none.GetPositionAt(0.5, 0.5, true), 0.0);
  CEventLog log;
  log.Listen(none.GetChangedEvent(), "changed");
  log.Listen(none.GetAxesChangedEvent(), "axes");
  none.Connect(&surface);
  // Each axis announces itself; no final event of the viewer's own.
  EXPECT_EQ(log.entries, (TLog{"axes", "changed", "axes", "changed", "axes", "changed"}));
  // The configurations can also be reached by index, and index 2 must give the same z object, not
  // a copy.
  EXPECT_EQ(&none.GetConfig(2), &none.GetZConfig());
}

TEST(FunctionViewersAs3DSourcesTest, TheAxesAndPositionsAreTheViewers) {
  CCaptureSurface surface(new Math::TBinaryFunction<Math::FunctionsLibrary::Product>(), true);
  const CParamInfo x(kParamTypeInteger, 0, 4, 2);
  const CParamInfo z(kParamTypeReal, 0, 1, 0.25);
  surface.GetEditableInfo().SetXInfo(&x);
  surface.GetEditableInfo().SetYInfo(&z);
  surface.GetEditableInfo().SetZInfo(&z);
  CSurfaceViewer viewer(&surface);
  viewer.GetXConfig().SetZoom(2);
  // A reference to the viewer itself seen through the interface, so the zoom set above applies to
  // what the source reports.
  GUIWidgets::I3DSurfaceSource& source = viewer;
  // The integers 0..4 make 5 positions in all; with zoom 2 the visible part spans 4 / 2 steps and
  // so 3 positions.
  EXPECT_EQ(source.GetXAxisConfig().GetZoomedPositionsCount(), 5);
  EXPECT_DOUBLE_EQ(source.GetXAxisConfig().GetPositionsCount(), 4.0 / 2 + 1); // visible through the zoom
  // The default 2 lies at 0.5 of the range 0..4, and zoom 2 doubles that to 1.0.
  EXPECT_DOUBLE_EQ(source.GetXAxisConfig().GetDefaultPosition(false), 1.0);
  EXPECT_DOUBLE_EQ(source.GetValueAxisConfig().GetDefaultPosition(true), 0.25);
  EXPECT_DOUBLE_EQ(source.GetValueAxisConfig().GetRangeEndPosition(true), 1.0);
  EXPECT_DOUBLE_EQ(source.GetPositionAt(0.25, 0.5, true), viewer.GetPositionAt(0.25, 0.5, true));
  // Both interfaces hand out the same event objects, so a listener added through one hears changes
  // made through the other.
  EXPECT_EQ(source.GetChangedEvent(), viewer.GetChangedEvent());
  EXPECT_EQ(source.GetYAxisConfig().GetConfigChangedEvent(), viewer.GetYConfig().GetConfigChangedEvent());

  CCaptureCurve curve(new Math::TFunction<Math::FunctionsLibrary::Square>(), true);
  SetAxes(curve, 0, 1, 0, 1);
  CCurveViewer curveViewer(&curve);
  GUIWidgets::I3DCurveSource& curveSource = curveViewer;
  EXPECT_DOUBLE_EQ(curveSource.GetPositionAt(0.5, true), 0.25);
  EXPECT_DOUBLE_EQ(curveSource.GetYAxisConfig().GetRangeStartPosition(true), 0.0);
  // A real axis has no steps to count, hence -1.
  EXPECT_EQ(curveSource.GetXAxisConfig().GetZoomedPositionsCount(), -1);
}

} // namespace
} // namespace Wicker::DataModel::Controls
