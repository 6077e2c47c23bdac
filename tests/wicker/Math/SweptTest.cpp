// Swept values and swept curves: ring sizes, interpolation, and the stored
// form with its consistency check.

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestSupport.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/CSweptCurvesFunction.h"
#include "Wicker/Math/CSweptValues.h"
#include "Wicker/Math/FunctionsLibrary.h"

namespace Wicker::Math {
namespace {

using Testing::Reparse;
using Testing::Store;

TEST(SweptValues, CapacityIsAPowerOfTwo) {
  // Pairs of requested and resulting capacity. A request is rounded up, as in 5 to 8, and 1024
  // stays as it is. At the low end 0 gives 1, but 1 already gives 2.
  const int cases[][2] = {{0, 1}, {1, 2}, {3, 4}, {5, 8}, {1000, 1024}, {1024, 1024}};
  for (const auto& c : cases) {
    CSweptValues values;
    values.SetCapacity(c[0]);
    EXPECT_EQ(values.GetCapacity(), c[1]) << c[0];
    CSweptCurvesFunction curves;
    curves.SetCapacity(c[0]);
    EXPECT_EQ(curves.GetCapacity(), c[1]) << c[0];
  }
  // Without SetCapacity the capacity is 0, which differs from asking for 0, and a point has
  // nowhere to go.
  CSweptValues fresh;
  EXPECT_EQ(fresh.GetCapacity(), 0);
  EXPECT_FALSE(fresh.AddPoint(1, 1)) << "no ring yet";
}

TEST(SweptValues, InterpolatesBetweenTwoSamples) {
  CSweptValues values;
  values.SetCapacity(8);
  values.SetDefault(-7);
  ASSERT_TRUE(values.AddPoint(1, 10));
  EXPECT_EQ(values.Evaluate(0), 10);
  // A single sample has no earlier neighbour to interpolate with, so a time before it gives the
  // default.
  EXPECT_EQ(values.Evaluate(-0.1), -7) << "one sample";
  ASSERT_TRUE(values.AddPoint(2, 20));
  // Times have to rise strictly: an equal and an earlier time are both refused, and the values
  // below show that the refused 30 left no trace.
  EXPECT_FALSE(values.AddPoint(2, 30));
  EXPECT_FALSE(values.AddPoint(1.5, 30));
  // The argument is seconds relative to the newest sample, at time 2. So -0.5 means 1.5, halfway
  // from 10 to 20, which is 15; -1.5 lies before the oldest sample and gives the default -7; a
  // time ahead of the newest holds its value, 20.
  const double cases[][2] = {{0, 20}, {-0.5, 15}, {-1, 10}, {-1.5, -7}, {3, 20}};
  for (const auto& c : cases)
    EXPECT_EQ(values.Evaluate(c[0]), c[1]) << c[0];
}

TEST(SweptValues, AFullRingKeepsTheNewestSamples) {
  CSweptValues values;
  values.SetCapacity(4);
  // Six samples go into a ring of four. The first two are overwritten, which leaves 0.3, 0.6, 1.0
  // and 1.5 with the values 20 to 50.
  const double times[] = {0.0, 0.1, 0.3, 0.6, 1.0, 1.5};
  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE(values.AddPoint(times[i], i * 10));
  EXPECT_EQ(values.GetCount(), 4);
  // Four samples span three intervals: 3 / 1.2 s is 2.5 points per second.
  EXPECT_DOUBLE_EQ(values.GetPointsPerSecond(), 3 / (1.5 - 0.3));
  EXPECT_DOUBLE_EQ(values.Evaluate(-1.2), 20) << "the oldest kept sample, at 0.3 s";
  EXPECT_EQ(values.Evaluate(-1.3), 0) << "older samples were overwritten";
  // 1.25 s is halfway between the samples at 1.0 (40) and 1.5 (50).
  EXPECT_DOUBLE_EQ(values.Evaluate(-0.25), 45);
  // Irregular times: the rate estimate only shortens the search.
  for (double x = -1.2; x <= 0; x += 0.05) {
    const double t = 1.5 + x;
    // A plain linear search for the expected value, starting at index 2, the oldest kept sample.
    // For t = 0.9 it stops at k = 3, giving 30 + 0.3 / 0.4 * 10 = 37.5. As t does not exceed 1.5,
    // k ends at 4 at most and times[k + 1] stays inside the array.
    int k = 2;
    while (k < 5 && times[k + 1] < t)
      ++k;
    const double expected = k * 10 + (t - times[k]) / (times[k + 1] - times[k]) * 10;
    EXPECT_NEAR(values.Evaluate(x), expected, 1e-9) << x;
  }
}

TEST(SweptValues, StoredStateRoundTripsAndBadStatesComeBackEmpty) {
  CSweptValues values;
  values.SetCapacity(4);
  values.SetDuration(2.5);
  values.SetDefault(1);
  for (int i = 1; i <= 3; ++i)
    values.AddPoint(i, i * i);
  auto doc = Reparse(*Store(&values));
  IFunction* slot = nullptr;
  ASSERT_TRUE(ReadTypedFunction(*doc, "f", slot));
  // The reader hands back a raw pointer that the caller has to delete.
  std::unique_ptr<IFunction> back(slot);
  // The cast to a reference throws if the reader made a function of another type, so the stored
  // type is checked as well.
  auto& read = dynamic_cast<CSweptValues&>(*back);
  EXPECT_EQ(read.GetCapacity(), 4);
  EXPECT_EQ(read.GetCount(), 3);
  EXPECT_EQ(read.GetDuration(), 2.5);
  // The last time is half a second before the oldest sample, so the stored default is compared
  // too.
  for (double x : {0.0, -0.5, -1.25, -2.0, -2.5})
    EXPECT_EQ(read.Evaluate(x), values.Evaluate(x)) << x;

  struct SState {
    std::int32_t mask, current, count;
    bool version;
  };
  // Writes the stored form by hand, so that its fields can contradict each other. Both lists hold
  // four entries, which fits a mask of 3 (capacity minus one), an index from 0 to 3 and a count up
  // to 4.
  struct CBad : Serialization::ISerialize {
    explicit CBad(const SState& s) : mask(s.mask), current(s.current), count(s.count), version(s.version) {}
    std::int32_t mask, current, count;
    bool version;
    bool Serialize(Serialization::IWriteDataStream* s) const override {
      std::vector<double> four(4, 1.0);
      if (version)
        s->WriteInt("version", 1);
      s->WriteObject("values", CDoubleListWriter(four, "value"));
      s->WriteObject("times", CDoubleListWriter(four, "time"));
      s->WriteInt("currentIndex", current);
      s->WriteInt("mask", mask);
      s->WriteInt("pointsCount", count);
      s->WriteDouble("duration", 1);
      s->WriteDouble("pointsPerSecond", 1);
      s->WriteDouble("defaultValue", 5);
      return true;
    }
  };
  struct Case {
    const char* name;
    SState stored;
    // Two separate outcomes: a state without a version is taken over, with its four slots and two
    // points, and DeSerialize still returns false.
    bool accepted, result;
  };
  const Case cases[] = {
      {"consistent", { 3, 1, 2, true}, true, true},
      {"no version", { 3, 1, 2, false}, true, false},
      {"mask against sizes", { 7, 1, 2, true}, false, false},
      {"index outside the ring", { 3, 9, 2, true}, false, false},
      {"count above the ring", { 3, 1, 5, true}, false, false},
      {"capacity 1", { 0, 0, 1, true}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serialization::CXmlDataObject stored("Root");
    CBad(c.stored).Serialize(&stored);
    CSweptValues target;
    EXPECT_EQ(target.DeSerialize(&stored), c.result);
    EXPECT_EQ(target.GetCapacity(), c.accepted ? 4 : 0);
    EXPECT_EQ(target.GetCount(), c.accepted ? 2 : 0);
    // A refused state must still leave an object that can be evaluated. In the accepted ones all
    // the times are 1.0, so the gap between samples is zero, and dividing by it unguarded could
    // give NaN.
    for (double x : {0.0, -0.5, -10.0})
      EXPECT_FALSE(std::isnan(target.Evaluate(x)));
  }
}

TEST(SweptCurves, InterpolatesCurvesAndStoresThem) {
  CSweptCurvesFunction curves;
  EXPECT_EQ(curves.Evaluate(0, 3), 0) << "no sample: the default curve";
  curves.SetCapacity(4);
  // The constant function is a temporary that is gone after this line, yet the evaluation at -0.5
  // needs it, so the ring cannot just point at it.
  curves.AddPoint(1, CConstantFunction(10));
  curves.AddPoint(2, SharedFunction<FunctionsLibrary::Square>());
  EXPECT_EQ(curves.Evaluate(0, 3), 9);
  // The first argument picks the time and the second goes to the curves: halfway between the
  // constant 10 and 4 squared, 16, is 13.
  EXPECT_EQ(curves.Evaluate(-0.5, 4), 13);
  EXPECT_EQ(curves.Evaluate(-1.5, 4), 0);
  CConstantFunction minusOne(-1);
  curves.SetDefaultFunction(&minusOne);
  EXPECT_EQ(curves.Evaluate(-1.5, 4), -1);

  auto doc = Reparse(*Store(&curves));
  IBinaryFunction* slot = nullptr;
  ASSERT_TRUE(ReadTypedFunction(*doc, "f", slot));
  std::unique_ptr<IBinaryFunction> back(slot);
  for (double x : {0.0, -0.25, -1.0, -3.0})
    EXPECT_EQ(back->Evaluate(x, 4), curves.Evaluate(x, 4)) << x;
}

TEST(SweptCurves, ARecordedSlotWithoutACurveIsRefused) {
  CSweptCurvesFunction curves;
  // Two points fill a ring of two, so both slots are in use and neither may lack its curve.
  curves.SetCapacity(2);
  curves.AddPoint(1, CConstantFunction(1));
  curves.AddPoint(2, CConstantFunction(2));
  auto doc = Store(&curves);
  // The same state with the newest curve stored as null.
  struct CNullSlot : Serialization::ISerialize {
    const CSweptCurvesFunction& source;
    explicit CNullSlot(const CSweptCurvesFunction& s) : source(s) {}
    bool Serialize(Serialization::IWriteDataStream* s) const override {
      // The rest of the state comes from a real object, which leaves the null curve as the one
      // thing wrong; "values" is written again after it.
      source.Serialize(s);
      struct CValues : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream* v) const override {
          CConstantFunction one(1);
          v->WriteInt("valueCount", 2);
          WriteTypedFunction(*v, "value0", &one);
          WriteTypedFunction(*v, "value1", nullptr);
          return true;
        }
      };
      return s->WriteObject("values", CValues());
    }
  };
  Serialization::CXmlDataObject stored("Root");
  CNullSlot(curves).Serialize(&stored);
  CSweptCurvesFunction target;
  // The first curve is readable, but nothing of the state is kept: the count is 0 and the
  // evaluation falls back to the default curve.
  EXPECT_FALSE(target.DeSerialize(&stored));
  EXPECT_EQ(target.GetCount(), 0);
  EXPECT_EQ(target.Evaluate(0, 5), 0);
}

} // namespace
} // namespace Wicker::Math
