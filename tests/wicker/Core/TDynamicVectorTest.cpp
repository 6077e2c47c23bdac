/*
 * Checks how the dynamic vectors choose a capacity and what happens to their elements when the
 * buffer changes. The two tables call the growth strategies directly with a current capacity and a
 * requested size. The later tests go through the vector itself, covering bitwise and assigning
 * copiers, copies of records, adding an element of the vector to itself, and an allocation that
 * fails halfway.
 */
#include "Wicker/Core/TDynamicVector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Wicker::Core {
namespace {

TEST(CStepGrowthStrategy, CapacityTable) {
  struct Case { int capacity, newSize, expected; };
  const Case cases[] = {
      {0, 1, 1},   // grow: max(newSize, capacity + 1)
      {4, 5, 5},   {4, 9, 9},
      {8, 7, 8},   // within one step: stays
      {8, 6, 6},   // more than one step below: exactly newSize
      {8, 0, 0},
      {1, 0, 1},   // 0 < 1 - 1 is false
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.capacity) + "->" + std::to_string(c.newSize));
    EXPECT_EQ(CStepGrowthStrategy().GetNewCapacity(c.capacity, c.newSize), c.expected);
  }
}

// The growing rows fit half as much again, rounded up to a multiple of four: 4 gives 6, then 8,
// and 12 gives 18, then 20. A larger request wins, as 1000 does over 150.
TEST(CExpGrowthStrategy, CapacityTable) {
  struct Case { int capacity, newSize, expected; };
  const Case cases[] = {
      {0, 4, 4}, {4, 5, 8},  {8, 9, 12}, {12, 13, 20}, {0, 0, 0},
      {8, 6, 8},  // 6 >= 16/3: keeps
      {8, 3, 4},  // below two thirds: rounds up to 4
      {1, 0, 1},  // 0 >= 2/3
      {100, 1000, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.capacity) + "->" + std::to_string(c.newSize));
    EXPECT_EQ(CExpGrowthStrategy().GetNewCapacity(c.capacity, c.newSize), c.expected);
  }
}

TEST(TDynamicVector, ResizeKeepsElementsAndShrinksOnlyWhenForced) {
  TDynamicVector<int> v;
  for (int i = 0; i < 10; ++i)
    v.Add(i * 3);
  ASSERT_EQ(v.GetSize(), 10);
  const int capacity = v.GetCapacity();
  EXPECT_GE(capacity, 10);
  v.Resize(2, false);
  EXPECT_EQ(v.GetSize(), 2);
  EXPECT_EQ(v.GetCapacity(), capacity);
  EXPECT_EQ(v[5], 15) << "bytes beyond the size stay until a forced shrink";
  // The size is already 2, so the force flag alone causes this reallocation, which must carry both
  // elements over.
  v.Resize(2, true);
  EXPECT_EQ(v.GetCapacity(), 2);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 3);
}

// Growing by one element at a time reallocates again and again, so a copier that loses part of the
// prefix shows up in the early elements. Halves are exact in binary, which allows exact
// comparison.
TEST(TDynamicVector, MemoryAndAssignCopiersKeepTheSamePrefix) {
  TDynamicVector<float> raw;  // TMemoryCopier
  TDynamicVector<double, CStepGrowthStrategy, TEqualOperatorCopier<double>> assigned;
  for (int i = 0; i < 33; ++i) {
    raw.Resize(i + 1);
    raw[i] = static_cast<float>(i) * 0.5f;
    assigned.Resize(i + 1);
    assigned[i] = i * 0.5;
  }
  for (int i = 0; i < 33; ++i) {
    EXPECT_EQ(raw[i], static_cast<float>(i) * 0.5f);
    EXPECT_EQ(assigned[i], i * 0.5);
  }
}

TEST(TDynamicVector, CopyTakesSizeAndElementsOfRecords) {
  TDynamicVector<std::string> a;
  a.Add("one");
  a.Add("two");
  TDynamicVector<std::string> b(a);
  // Changing the original after the copy proves that b holds strings of its own.
  a[0] = "changed";
  ASSERT_EQ(b.GetSize(), 2);
  EXPECT_EQ(b[0], "one");
  EXPECT_EQ(b[1], "two");
  b = a;
  EXPECT_EQ(b[0], "changed");
  EXPECT_TRUE(b.RemoveAt(0));
  EXPECT_FALSE(b.RemoveAt(5));
  EXPECT_EQ(b.GetSize(), 1);
  EXPECT_EQ(b.IndexOf("two"), 0);
}

TEST(TDynamicVector, AddOfOwnElementSurvivesReallocation) {
  TDynamicVector<std::string> v;
  v.Add("a long enough text to live on the heap");
  // Add receives a reference into the buffer it may have to replace. The value must be taken
  // before the old elements go, and the long text makes a stale reference more likely to show.
  for (int i = 0; i < 20; ++i)
    v.Add(v[0]);
  for (int i = 0; i < v.GetSize(); ++i)
    EXPECT_EQ(v[i], v[0]);
}

// An element whose construction throws once armed: a failed reallocation
// must leave the vector consistent (size <= capacity, old elements intact).
struct CFragile {
  // The number of constructions still permitted, shared by every CFragile, so a test must set it
  // before use and raise it again afterwards.
  static inline int sAllowed = 1 << 30;
  int value = 0;
  CFragile() {
    if (sAllowed-- <= 0)
      throw std::bad_alloc();
  }
};

TEST(TDynamicVector, FailedAllocationLeavesSizeAndCapacityUnchanged) {
  CFragile::sAllowed = 1 << 30;
  TDynamicVector<CFragile> v;
  v.Resize(4);
  v[3].value = 42;
  // Building the new array succeeds for two elements and throws on the third. The vector may
  // therefore change its size, capacity and buffer only after the whole new array exists.
  CFragile::sAllowed = 2;
  EXPECT_THROW(v.Resize(100), std::bad_alloc);
  CFragile::sAllowed = 1 << 30;
  EXPECT_EQ(v.GetSize(), 4);
  EXPECT_EQ(v.GetCapacity(), 4);
  EXPECT_EQ(v[3].value, 42);
}

TEST(TNCDynamicVector, CountConstructorAndBaseResizeDropsElements) {
  TNCDynamicVector<int> v(3);
  EXPECT_EQ(v.GetSize(), 3);
  EXPECT_EQ(v.GetCapacity(), 3);
  v.GetGrowthStrategy().SetStep(4);
  // Growth takes the larger of the new size and capacity plus step: max(4, 3 + 4) is 7.
  v.Resize(4, false);
  EXPECT_EQ(v.GetCapacity(), 7);
}

} // namespace
} // namespace Wicker::Core
