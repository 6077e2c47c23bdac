/*
 * Checks params whose value is computed: a curve evaluated at one param, or a surface at two. The
 * value param listens to its inputs and passes on their changes and captures, merging overlapping
 * captures into one. When an input is missing it falls back to the default of its description,
 * which the curve variant copies from the curve's value axis.
 */
#include <gtest/gtest.h>

#include "Counter.h"
#include "ParamFixtures.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCurveValueParam.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/DataModel/Objects/CCaptureSurfaceValueParam.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;
using Testing::MakeParam;

TEST(CCaptureCurveValueParam, NewObjectReadsZeroAndDoesNotCapture) {
  CCaptureCurveValueParam value;
  EXPECT_EQ(value.GetValue(), 0);
  EXPECT_FALSE(value.IsCapturing());
}

TEST(CCaptureCurveValueParam, EvaluatesCurveAtXAndRelaysChanges) {
  CCaptureCurve curve(new Math::TFunction<Math::FunctionsLibrary::Square>(), true);
  auto x = MakeParam(-10, 10, 3);
  CCaptureCurveValueParam value(&curve, x.get());
  EXPECT_EQ(value.GetValue(), 9);
  CCounter changed(value.GetValueChangedEvent());
  // 3 and -3 both square to 9, so the event tells that an input moved, not that the result
  // differs.
  x->SetValue(-3);
  EXPECT_EQ(value.GetValue(), 9);
  EXPECT_EQ(changed.count, 1) << "relayed although the value is the same";
  // Replacing the function is a change too; the negation of the current x, -3, is 3.
  curve.SetValue(Math::SharedFunction<Math::FunctionsLibrary::Negate>());
  EXPECT_EQ(value.GetValue(), 3);
  EXPECT_EQ(changed.count, 2);
}

TEST(CCaptureCurveValueParam, OverlappingCapturesGiveOneBeginAndOneEnd) {
  CCaptureCurve curve;
  auto x = MakeParam(0, 1, 0);
  CCaptureCurveValueParam value(&curve, x.get());
  CCounter begin(value.GetBeginCaptureEvent());
  CCounter end(value.GetEndCaptureEvent());
  x->BeginCapture();
  curve.BeginCapture();
  // The curve's capture is still open, so the first input to let go must not end the value's
  // capture.
  x->EndCapture();
  EXPECT_TRUE(value.IsCapturing());
  EXPECT_EQ(end.count, 0);
  curve.EndCapture();
  EXPECT_EQ(begin.count, 1);
  EXPECT_EQ(end.count, 1);
  EXPECT_FALSE(value.IsCapturing());
}

TEST(CCaptureCurveValueParam, DescriptionFollowsValueAxis) {
  CCaptureCurve curve;
  CParamInfo axis(kParamTypeReal, 0, 5, 4, "Level");
  curve.GetEditableInfo().SetYInfo(&axis);
  // No x param is connected: the description depends on the curve alone.
  CCaptureCurveValueParam value(&curve, nullptr);
  EXPECT_STREQ(value.GetInfo()->GetName(), "Level");
  CParamInfo renamed(kParamTypeReal, 0, 5, 4, "Gain");
  curve.GetEditableInfo().SetYInfo(&renamed);
  EXPECT_STREQ(value.GetInfo()->GetName(), "Gain");
  value.SetCurve(nullptr);
  EXPECT_EQ(value.GetValue(), 4) << "the default of the last copied axis";
}

TEST(CCaptureSurfaceValueParam, EvaluatesAtBothParams) {
  CCaptureSurface surface(new Math::TBinaryFunction<Math::FunctionsLibrary::Difference>(), true);
  auto x = MakeParam(0, 10, 7);
  auto y = MakeParam(0, 10, 2);
  CCaptureSurfaceValueParam value(&surface, x.get(), nullptr);
  EXPECT_EQ(value.GetValue(), 0) << "without the y param: the default";
  value.SetYParam(y.get());
  // 7 - 2 = 5, x minus y; swapped arguments would give -5.
  EXPECT_EQ(value.GetValue(), 5);
  CCounter begin(value.GetBeginCaptureEvent());
  CCounter end(value.GetEndCaptureEvent());
  // The captures of y and the surface overlap, so together they count as one.
  y->BeginCapture();
  surface.BeginCapture();
  y->EndCapture();
  surface.EndCapture();
  EXPECT_EQ(begin.count, 1);
  EXPECT_EQ(end.count, 1);
}

} // namespace
} // namespace Wicker::DataModel::Objects
