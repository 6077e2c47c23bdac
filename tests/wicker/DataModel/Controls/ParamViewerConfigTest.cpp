// The position mapping of the parameter viewers: value to position and back
// over the logarithmic, mapper and linear scales, response curves, positions
// counts, zoom, offset and positions zoom, on plain descriptions.

#include "Wicker/DataModel/Controls/CParamViewerConfig.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"

#include "../Counter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace Wicker::DataModel::Controls {
namespace {

using namespace Objects;
using Testing::CCounter;

/// A description's own law: position = normalised value squared.
class CSquareMapper : public IParamPositionMapper {
public:
  CSquareMapper(double min, double max) : mMin(min), mMax(max) {}
  double ValueToPosition(double value) const override {
    // With the range 0 to 10, value 5 is normalised to 0.5 and gives position 0.25. The division
    // needs max to differ from min.
    const double n = (value - mMin) / (mMax - mMin);
    return n * n;
  }
  // Exact inverse of the law above: position 0.25 has the root 0.5 and gives 5 again. A negative
  // position would yield NaN, so positions must start at 0.
  double PositionToValue(double position) const override { return mMin + (mMax - mMin) * std::sqrt(position); }
  IParamPositionMapper* Clone() const override { return new CSquareMapper(*this); }

private:
  double mMin, mMax;
};

/// Half-integer values: position p stands for (p - 0.5) * 5.
class CHalfStepMapper : public IParamPositionMapper {
public:
  // The positions 0 and 1 stand for -2.5 and 2.5, so both ends fall on a half and show which way
  // integer rounding goes.
  double ValueToPosition(double value) const override { return value / 5 + 0.5; }
  double PositionToValue(double position) const override { return (position - 0.5) * 5; }
  IParamPositionMapper* Clone() const override { return new CHalfStepMapper(*this); }
};

// Each row makes two independent checks, one in each direction. They need not be inverses of each
// other, since steps and clamping lose information.
struct SMappingCase {
  const char* name;
  int type;
  double min, max;
  // Receives both objects because a mapper belongs to the description, while scale, curve, count
  // and zoom belong to the configuration.
  std::function<void(CParamInfo&, CParamViewerConfig&)> setup;
  double value; // ValueToPosition(value, clamp)
  // Applies to the forward direction only; the way back takes no such flag.
  bool clamp;
  double position; // its expected position
  double at;       // PositionToValue(at)
  double back;     // its expected value
};

TEST(ParamViewerConfigMappingTest, ValuesAndPositionsOverEveryScale) {
  const auto none = [](CParamInfo&, CParamViewerConfig&) {};
  // About 632.46. It is as many times larger than 20 as 20000 is larger than it, so a logarithmic
  // scale puts it exactly at position 0.5.
  const double geometricMiddle = std::sqrt(20.0 * 20000.0);
  // With eleven positions, 3.4 snaps to step 3 and gives 0.3, while position 0.36 snaps to 0.4 and
  // gives 4. A logarithmic scale needs a minimum above 0; from 0 both directions answer 0. Unknown
  // types round on the way back, so 0.27 gives 3, but they do not snap on the way forward, so 2.5
  // stays at 0.25.
  const SMappingCase cases[] = {
      {"linear", kParamTypeReal, 0, 10, none, 2.5, true, 0.25, 0.25, 2.5},
      {"linear past the end, unclamped", kParamTypeReal, 0, 10, none, 12, false, 1.2, 1.0, 10},
      {"linear past the end, clamped", kParamTypeReal, 0, 10, none, 12, true, 1.0, 0.0, 0},
      {"log", kParamTypeReal, 20, 20000, [](CParamInfo&, CParamViewerConfig& c) { c.SetLogScale(true); },
       geometricMiddle, true, 0.5, 0.5, geometricMiddle},
      {"log quarter", kParamTypeReal, 1, 10000, [](CParamInfo&, CParamViewerConfig& c) { c.SetLogScale(true); }, 10,
       true, 0.25, 0.75, 1000},
      {"log from 0", kParamTypeReal, 0, 100, [](CParamInfo&, CParamViewerConfig& c) { c.SetLogScale(true); }, 50, true,
       0, 0.7, 0},
      {"mapper", kParamTypeReal, 0, 10,
       [](CParamInfo& i, CParamViewerConfig&) { i.SetPositionMapper(new CSquareMapper(0, 10), true); }, 5, true, 0.25,
       0.25, 5},
      {"mapper turned off", kParamTypeReal, 0, 10,
       [](CParamInfo& i, CParamViewerConfig& c) {
         i.SetPositionMapper(new CSquareMapper(0, 10), true);
         // With the description's curve off the scale is linear again: 5 lies at 0.5 and 0.25
         // stands for 2.5, where the mapper would give 0.25 and 5.
         c.SetUseParameterCurve(false);
       },
       5, true, 0.5, 0.25, 2.5},
      {"log wins over the mapper", kParamTypeReal, 1, 100,
       [](CParamInfo& i, CParamViewerConfig& c) {
         i.SetPositionMapper(new CSquareMapper(1, 100), true);
         // 10 is the logarithmic middle of 1 to 100, hence 0.5. The mapper would give (9 / 99)
         // squared, less than 0.01, so the row shows clearly which scale was used.
         c.SetLogScale(true);
       },
       10, true, 0.5, 0.5, 10},
      // The curve shapes a position into the normalised value: a square
      // curve puts a quarter of the range at the middle position.
      {"square curve", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) { c.SetResponseCurve(kResponseCurveSquare); }, 2.5, true, 0.5, 0.5, 2.5},
      {"square root curve", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) { c.SetResponseCurve(kResponseCurveSquareRoot); }, 5, true, 0.25, 0.25,
       5},
      {"reversed", kParamTypeReal, 0, 10, [](CParamInfo&, CParamViewerConfig& c) { c.SetReverse(true); }, 2.5, true,
       0.75, 0.75, 2.5},
      {"eleven positions", kParamTypeReal, 0, 10, [](CParamInfo&, CParamViewerConfig& c) { c.SetPositionsCount(11); },
       3.4, true, 0.3, 0.36, 4},
      {"integer steps", kParamTypeInteger, 0, 10, none, 3, true, 0.3, 0.34, 3},
      {"integer halves round away from zero", kParamTypeInteger, -5, 5,
       [](CParamInfo& i, CParamViewerConfig&) { i.SetPositionMapper(new CHalfStepMapper, true); }, 2.5, true, 1.0, 0.0,
       -3},
      {"integer halves round away from zero, up", kParamTypeInteger, -5, 5,
       [](CParamInfo& i, CParamViewerConfig&) { i.SetPositionMapper(new CHalfStepMapper, true); }, -2.5, true, 0.0, 1.0,
       3},
      {"boolean below the middle", kParamTypeBoolean, 0, 1, none, 0, true, 0, 0.49, 0},
      {"boolean from the middle", kParamTypeBoolean, 0, 1, none, 1, true, 1, 0.5, 1},
      {"two states -1..1, upper", kParamTypeTwoState, -1, 1, none, 1, true, 1, 1, 1},
      {"two states -1..1, lower", kParamTypeTwoState, -1, 1, none, -1, true, 0, 0, -1},
      {"two states 2..3, lower", kParamTypeTwoState, 2, 3, none, 2, true, 0, 0, 2},
      {"two states 2..3, upper", kParamTypeTwoState, 2, 3, none, 3, true, 1, 1, 3},
      {"an unknown type's values are whole", 9, 0, 10, none, 2.5, true, 0.25, 0.27, 3},
      {"an unknown type's halves round away from zero", 7, -5, 5, none, 0, true, 0.5, 0.25, -3},
      {"zoom 2 offset 1: the maximum", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) {
         // Zoom 2 shows half of the range, and the offset says how far that window is pushed along
         // the hidden rest. It starts at offset * (1 - 1 / zoom) = 0.5, so the maximum lies at (1
         // - 0.5) * 2 = 1.
         c.SetZoom(2);
         c.SetOffset(1);
       },
       10, true, 1, 1, 10},
      {"zoom 2 offset 1: the middle", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) {
         // The same window from 0.5 to 1 has the value 5 at its very start, hence position 0.
         c.SetZoom(2);
         c.SetOffset(1);
       },
       5, true, 0, 0, 5},
      {"zoom 4 offset 0.5, unclamped", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) {
         // The window starts at 0.5 * (1 - 1 / 4) = 0.375, so value 0 lies at (0 - 0.375) * 4 =
         // -1.5. Without clamping, positions outside the window stay usable.
         c.SetZoom(4);
         c.SetOffset(0.5);
       },
       0, false, -1.5, 0.5, 5},
      {"positions zoom by powers of 2", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) {
         // Zoom 5 is lowered to the power 4, which refines 11 positions to 41 with steps of 0.025.
         // Value 0.25 is exactly one such step and appears at 0.025 * 5 = 0.125.
         c.SetPositionsCount(11);
         c.SetPositionsZoom(true);
         c.SetPositionsZoomBaseFactor(2);
         c.SetZoom(5);
       },
       0.25, true, 0.125, 0.125, 0.25},
      {"positions zoom off keeps coarse steps", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) {
         // The steps stay at 0.1 of the range, so 0.25, at 0.025 of it, snaps down to 0; the same
         // happens on the way back.
         c.SetPositionsCount(11);
         c.SetZoom(5);
       },
       0.25, true, 0, 0.125, 0},
      {"log with zoom and positions", kParamTypeReal, 1, 100,
       [](CParamInfo&, CParamViewerConfig& c) {
         // The window starts at 0.25. Position 0.25 inside it is 0.25 + 0.25 / 2 = 0.375 of the
         // whole, which is 1.5 of the four steps. The half rounds up to step 2, the logarithmic
         // middle, and gives 10.
         c.SetLogScale(true);
         c.SetPositionsCount(5);
         c.SetZoom(2);
         c.SetOffset(0.5);
       },
       10, true, 0.5, 0.25, 10},
      {"one position: the minimum", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) { c.SetPositionsCount(0); }, 7, true, 0, 0.9, 0},
      {"one position reversed: the maximum", kParamTypeReal, 0, 10,
       [](CParamInfo&, CParamViewerConfig& c) {
         // A count of 0 is stored as 1. That single position stays at 0, and reversal only changes
         // which end of the range it stands for.
         c.SetPositionsCount(0);
         c.SetReverse(true);
       },
       7, true, 0, 0.9, 10}, // one position is always position 0
      {"empty range", kParamTypeReal, 3, 3, none, 3, true, 0, 0.5, 3},
  };
  for (const SMappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    CParamInfo info(c.type, c.min, c.max, c.min);
    CParamViewerConfig config(&info);
    // The setup runs with the description already attached, so the configuration has to pick up a
    // mapper that is set later.
    c.setup(info, config);
    // Logarithms, roots and zoom divisions are not exact in floating point, hence the small
    // tolerance.
    EXPECT_NEAR(config.ValueToPosition(c.value, c.clamp), c.position, 1e-9);
    EXPECT_NEAR(config.PositionToValue(c.at), c.back, 1e-9);
  }
}

TEST(ParamViewerConfigMappingTest, WithoutADescriptionEverythingIsZero) {
  CParamViewerConfig config;
  EXPECT_EQ(config.PositionToValue(0.7), 0.0);
  EXPECT_EQ(config.ValueToPosition(5, false), 0.0);
  EXPECT_EQ(config.GetDefaultPosition(true), 0.0);
  EXPECT_EQ(config.GetRangeStartPosition(true), 0.0);
  EXPECT_EQ(config.GetRangeEndPosition(true), 0.0);
  // -1 is the count of a continuous scale, so a missing description does not look like one with
  // steps.
  EXPECT_EQ(config.GetPositionsCount(), -1);
}

TEST(ParamViewerConfigMappingTest, RangeEndsAndDefaultFollowReversal) {
  CParamInfo info(kParamTypeReal, -10, 10, 5);
  CParamViewerConfig config(&info);
  // Default 5 in -10 to 10 lies at 15 / 20 = 0.75; reversed it moves to 1 - 0.75 = 0.25.
  EXPECT_DOUBLE_EQ(config.GetDefaultPosition(true), 0.75);
  EXPECT_DOUBLE_EQ(config.GetRangeStartPosition(true), 0);
  EXPECT_DOUBLE_EQ(config.GetRangeEndPosition(true), 1);
  config.SetReverse(true);
  EXPECT_DOUBLE_EQ(config.GetDefaultPosition(true), 0.25);
  // Start and end name the edges of the scale and not the places of minimum and maximum, so they
  // stay 0 and 1 although the minimum now lies at 1.
  EXPECT_DOUBLE_EQ(config.GetRangeStartPosition(true), 0);
  EXPECT_DOUBLE_EQ(config.GetRangeEndPosition(true), 1);
}

TEST(ParamViewerConfigCountTest, PositionsCountsFollowTheDescription) {
  struct Case {
    int type;
    double min, max;
    // -1 cannot mark an absent request here, because it is itself a request that rows of the table
    // make.
    int requested; // 99: none
    int stored;
  };
  // An integer range 0 to 10 holds 11 values, which is both its natural count and its upper limit:
  // 20 is cut to 11, 4 is kept. On a real parameter 0 becomes 1, other negative requests become -1
  // and large counts pass without a limit.
  const Case cases[] = {
      {kParamTypeInteger, 0, 10, 99, 11},
      {kParamTypeInteger, 0, 10, 20, 11},
      {kParamTypeInteger, 0, 10, 4, 4},
      {kParamTypeInteger, 0, 10, -1, 11},
      {kParamTypeBoolean, 0, 1, 99, 2},
      {kParamTypeTwoState, 0, 1, 5, 2},
      {kParamTypeReal, 0, 1, 99, -1},
      {kParamTypeReal, 0, 1, 0, 1},
      {kParamTypeReal, 0, 1, -7, -1},
      {kParamTypeReal, 0, 1, 500, 500},
      // A type code the mapping does not know is not a real one: its
      // natural count (-1) caps any count asked for.
      {9, 0, 1, 12, -1},
      {9, 0, 1, 0, -1},
      {-3, 0, 10, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " asks " + std::to_string(c.requested));
    CParamInfo info(c.type, c.min, c.max, c.min);
    CParamViewerConfig config(&info);
    if (c.requested != 99)
      config.SetPositionsCount(c.requested);
    EXPECT_EQ(config.GetPositionsCount(), c.stored);
  }
}

TEST(ParamViewerConfigCountTest, ACountedDescriptionBringsItsOwnCountAContinuousOneKeepsTheCount) {
  const struct {
    int asked; // set before the description
    int type;
    double max;
    int count;
  } cases[] = {
      {4, kParamTypeInteger, 20, 21}, {-1, kParamTypeInteger, 20, 21}, {40, kParamTypeInteger, 4, 5},
      {7, kParamTypeReal, 1, 7},      {-1, kParamTypeReal, 1, -1},     {0, kParamTypeReal, 1, 1},
      {5, kParamTypeBoolean, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked) + " then type " + std::to_string(c.type));
    CParamInfo info(c.type, 0, c.max, 0);
    CParamViewerConfig config;
    // Asked before any description is known, so nothing caps the count yet. Attaching an integer
    // range then replaces it, even where it would fit: 4 becomes 21 for 0 to 20. A real range
    // keeps it.
    config.SetPositionsCount(c.asked);
    config.SetParamInfo(&info);
    EXPECT_EQ(config.GetPositionsCount(), c.count);
  }
  // A count set after the connection is capped by it; the description's
  // changes recompute it.
  CParamInfo real(kParamTypeReal, 0, 1, 0);
  CParamInfo stepped(kParamTypeInteger, 0, 4, 0);
  CParamViewerConfig config;
  config.SetPositionsCount(7);
  config.SetParamInfo(&real);
  EXPECT_EQ(config.GetPositionsCount(), 7);
  // The range 0 to 4 brings its five values in place of the 7 kept so far.
  config.SetParamInfo(&stepped);
  EXPECT_EQ(config.GetPositionsCount(), 5);
  config.SetPositionsCount(3);
  EXPECT_EQ(config.GetPositionsCount(), 3);
  // The range now has 11 values. The 3 asked for above is dropped and not carried over, although
  // it would still fit.
  stepped.SetMax(10); // the description's change brings its count
  EXPECT_EQ(config.GetPositionsCount(), 11);
  config.SetParamInfo(&real);
  EXPECT_EQ(config.GetPositionsCount(), 11) << "a continuous description keeps it";
  // None asked: each stepped description brings its own.
  CParamInfo wide(kParamTypeInteger, 0, 100, 0);
  // The stepped description is shared with the first half of the test and by now reaches up to 10,
  // hence 11.
  CParamViewerConfig plain(&stepped);
  EXPECT_EQ(plain.GetPositionsCount(), 11);
  plain.SetParamInfo(&wide);
  EXPECT_EQ(plain.GetPositionsCount(), 101);
  // The continuous description keeps the 101 taken from the last range; it does not go back to -1.
  plain.SetParamInfo(&real);
  EXPECT_EQ(plain.GetPositionsCount(), 101);
}

TEST(ParamViewerConfigCountTest, PositionsZoomFactorAndCounts) {
  struct Case {
    bool enabled;
    // The maximum limits the factor, and -1 sets no limit. The base picks the rounding: from 2 up
    // the factor is the largest power of it not above the zoom, below 2 it is the whole part of
    // the zoom.
    int base, max;
    double zoom;
    double factor;
    int zoomed;
    double visible;
  };
  // First row: zoom 5 with base 2 gives factor 4, (11 - 1) * 4 + 1 = 41 positions and 40 / 5 + 1 =
  // 9 visible ones. Zoom 9 with base 3 is an exact power and must give 9, not slip to 3 through
  // rounding. Zoom 0.5 counts as 1.
  const Case cases[] = {
      {true, 2, -1, 5, 4, 41, 9},
      {true, 1, -1, 5, 5, 51, 11},
      {true, 0, -1, 5.9, 5, 51, 50.0 / 5.9 + 1},
      {true, 3, -1, 9, 9, 91, 11},
      {true, 2, 2, 5, 2, 21, 5},
      {false, 2, -1, 5, 1, 11, 3},
      {true, 2, -1, 0.5, 1, 11, 11},
      {true, 10, -1, 99, 10, 101, 100.0 / 99 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " zoom " + std::to_string(c.zoom));
    CParamInfo info(kParamTypeReal, 0, 1, 0);
    CParamViewerConfig config(&info);
    config.SetPositionsCount(11);
    config.SetPositionsZoom(c.enabled);
    config.SetPositionsZoomBaseFactor(c.base);
    config.SetMaxPositionsZoom(c.max);
    config.SetZoom(c.zoom);
    EXPECT_DOUBLE_EQ(config.GetPositionsZoomFactor(), c.factor);
    EXPECT_EQ(config.GetZoomedPositionsCount(), c.zoomed);
    EXPECT_NEAR(config.GetVisiblePositionsCount(), c.visible, 1e-12);
  }
}

TEST(ParamViewerConfigEventsTest, EachSettingNotifiesItsEventsOnlyWhenItChanges) {
  CParamInfo info(kParamTypeReal, 0, 1, 0);
  CParamViewerConfig config(&info);
  CCounter changed(config.GetConfigChangedEvent());
  CCounter zoomed(config.GetZoomChangedEvent());
  CCounter offset(config.GetOffsetChangedEvent());
  CCounter reversed(config.GetReverseChangedEvent());
  CCounter described(config.GetParamInfoChangedEvent());
  config.SetZoom(0.5); // stored as 1 but told: it was not 0.5
  EXPECT_EQ(config.GetZoom(), 1.0);
  EXPECT_EQ(zoomed.count, 1);
  // From here on every setter repeats the value already held, -1 being the count of a continuous
  // description, so the total stays at the one event from the zoom.
  config.SetZoom(1.0);
  config.SetOffset(0);
  config.SetReverse(false);
  config.SetLogScale(false);
  config.SetPositionsZoom(false);
  config.SetPositionsCount(-1);
  EXPECT_EQ(changed.count, 1);
  config.SetResponseCurve(kResponseCurveLinear); // told even unchanged
  config.SetOffset(0.5);
  config.SetReverse(true);
  config.SetPositionsCount(3);
  // The first zoom plus curve, offset, reversal and count make five.
  EXPECT_EQ(changed.count, 5);
  EXPECT_EQ(offset.count, 1);
  EXPECT_EQ(reversed.count, 1);
  EXPECT_EQ(described.count, 0);
  // The description event stays silent here: it stands for another description being attached, not
  // for a change inside the current one.
  info.SetMax(2); // the description changed: recomputed and told
  EXPECT_EQ(changed.count, 6);
  CParamInfo other(kParamTypeReal, 0, 4, 0);
  config.SetParamInfo(&other);
  EXPECT_EQ(described.count, 1);
  EXPECT_EQ(changed.count, 7);
  // The second description is declared after the configuration and dies before it, so it has to be
  // detached by then. The later change of its maximum shows that it is no longer followed.
  config.SetParamInfo(nullptr); // detaching tells nothing
  config.SetParamInfo(nullptr);
  other.SetMax(8);
  EXPECT_EQ(changed.count, 7);
  EXPECT_EQ(described.count, 1);
}

TEST(ParamViewerConfigEventsTest, ANonNumberZoomShowsTheWholeRange) {
  CParamInfo info(kParamTypeReal, 0, 10, 0);
  CParamViewerConfig config(&info);
  // NaN fails every ordered comparison, so a plain lower limit could let it through; it has to end
  // up as 1.
  config.SetZoom(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(config.GetZoom(), 1.0);
  config.SetPositionsCount(11);
  config.SetPositionsZoom(true);
  config.SetPositionsZoomBaseFactor(2);
  config.SetZoom(std::numeric_limits<double>::infinity()); // refines nothing
  EXPECT_EQ(config.GetZoom(), 1.0);
  EXPECT_EQ(config.GetZoomedPositionsCount(), 11);
  // Back to a continuous scale, so that snapping to steps does not hide the result below.
  config.SetPositionsCount(-1);
  config.SetZoom(3);
  // An infinite offset counts as 0: the window starts at the minimum, and value 5 lies at 0.5 * 3
  // = 1.5.
  config.SetOffset(std::numeric_limits<double>::infinity());
  EXPECT_DOUBLE_EQ(config.ValueToPosition(5, false), 1.5);
}

} // namespace
} // namespace Wicker::DataModel::Controls
