#include "Wicker/DataModel/Objects/CCaptureParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Counter.h"

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CCounter;

TEST(CCaptureParam, NewParamHoldsDefaultAndIsNotCapturing) {
  CCaptureParam param;
  EXPECT_EQ(param.GetValue(), 0.0);
  EXPECT_FALSE(param.IsCapturing());
  EXPECT_EQ(param.GetInfo()->GetType(), kParamTypeReal);
}

TEST(CCaptureParam, ClampTable) {
  struct Case {
    double min, max, input, stored;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0, 1, 0.5, 0.5}, {0, 1, 7, 1},   {0, 1, -3, 0},   {2, 1, 0.5, 1},
      {2, 1, 7, 1},     {2, 1, -3, 1},  {0, 1, nan, 1},  {-1, 1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " <- " + std::to_string(c.input));
    CCaptureParam param;
    param.GetEditableInfo().SetMax(c.max);
    param.GetEditableInfo().SetMin(c.min);
    param.SetValue(c.input);
    EXPECT_EQ(param.GetValue(), c.stored);
  }
}

TEST(CCaptureParam, ValueChangedOnlyOnChangeValueSetEveryTime) {
  CCaptureParam param;
  param.GetEditableInfo().SetMax(1.0);
  CCounter changed(param.GetValueChangedEvent());
  CCounter set(param.GetValueSetEvent());
  struct Step {
    double value;
    int changed, set;
  };
  const Step steps[] = {{0.5, 1, 1}, {0.5, 1, 2}, {7, 2, 3}, {9, 2, 4}, {-3, 3, 5}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.value);
    param.SetValue(s.value);
    EXPECT_EQ(changed.count, s.changed);
    EXPECT_EQ(set.count, s.set);
  }
}

TEST(CCaptureParam, CaptureBeginsAndEndsOnce) {
  CCaptureParam param;
  CCounter begin(param.GetBeginCaptureEvent());
  CCounter end(param.GetEndCaptureEvent());
  param.EndCapture();
  EXPECT_EQ(end.count, 0);
  param.BeginCapture();
  param.BeginCapture();
  EXPECT_TRUE(param.IsCapturing());
  EXPECT_EQ(begin.count, 1);
  param.EndCapture();
  param.EndCapture();
  EXPECT_FALSE(param.IsCapturing());
  EXPECT_EQ(end.count, 1);
}

TEST(CCaptureParam, NarrowedRangeClampsHeldValue) {
  CCaptureParam param;
  param.GetEditableInfo().SetMax(10.0);
  param.SetValue(8.0);
  CCounter changed(param.GetValueChangedEvent());
  param.GetEditableInfo().SetMax(5.0);
  EXPECT_EQ(param.GetValue(), 5.0);
  EXPECT_EQ(changed.count, 1);
  param.GetEditableInfo().SetName("gain");
  EXPECT_EQ(changed.count, 1) << "a rename leaves the value alone";
}

TEST(CCaptureParam, RenamingNotifiesDescriptionNotValue) {
  CCaptureParam param;
  CCounter info(param.GetInfo()->GetEventProvider());
  CCounter changed(param.GetValueChangedEvent());
  param.GetEditableInfo().SetName("Gain");
  EXPECT_EQ(info.count, 1);
  EXPECT_EQ(changed.count, 0);
  EXPECT_STREQ(param.GetInfo()->GetName(), "Gain");
}

} // namespace
} // namespace Wicker::DataModel::Objects
