/*
 * Fills the host's event list and parameter queues to their limits and checks what they answer at
 * and beyond them. A container of parameter changes hands out one queue per parameter id, and a
 * queue holds points sorted by sample offset. Both have a fixed size and refuse further entries
 * with a result code or null instead of growing. Clearing makes the room usable again.
 */
#include <gtest/gtest.h>

#include "platform/vst3/EventList.h"
#include "platform/vst3/ParameterChanges.h"

using namespace platform::vst3;

TEST(Vst3EventList, HoldsItsCapacityAndRefusesMore) {
  auto list = Ptr<EventList>::adopt(EventList::create());
  EXPECT_EQ(2048, list->capacity());
  Event e{};
  for (int32_t i = 0; i < 2048; ++i) {
    e.sampleOffset = i;
    ASSERT_EQ(kResultOk, list->addEvent(e));
  }
  // The odd offset would show if the refused event had overwritten the last one; entry 2047 must
  // still read 2047.
  e.sampleOffset = 9999;
  EXPECT_EQ(kResultFalse, list->addEvent(e));
  EXPECT_EQ(2048, list->getEventCount());
  Event back{};
  EXPECT_EQ(kResultOk, list->getEvent(2047, back));
  EXPECT_EQ(2047, back.sampleOffset);
  EXPECT_EQ(kInvalidArgument, list->getEvent(2048, back));
  EXPECT_EQ(kInvalidArgument, list->getEvent(-1, back));
  list->clear();
  EXPECT_EQ(0, list->getEventCount());
  EXPECT_EQ(kInvalidArgument, list->getEvent(0, back));
}

TEST(Vst3ParameterValueQueue, KeepsPointsInOffsetOrder) {
  // Room for one queue of four points.
  auto changes = Ptr<ParameterChanges>::adopt(ParameterChanges::create(1, 4));
  int32_t index = -1;
  IParamValueQueue* queue = changes->addParameterData(42, index);
  ASSERT_NE(nullptr, queue);
  struct Add {
    int32_t offset;
    double value;
    int32_t index;
  };
  // Out of order, one offset twice (the second replaces), then full.
  const Add adds[] = {{10, 0.1, 0}, {2, 0.2, 0}, {6, 0.3, 1}, {10, 0.4, 2}, {0, 0.5, 0}};
  // The offsets grow as 10, then 2 10, then 2 6 10. The second 10 replaces the value at index 2
  // and takes no room, so offset 0 still fits as the fourth point.
  for (const Add& a : adds) {
    ASSERT_EQ(kResultOk, queue->addPoint(a.offset, a.value, index));
    EXPECT_EQ(a.index, index) << a.offset;
  }
  EXPECT_EQ(kResultFalse, queue->addPoint(20, 0.9, index));
  EXPECT_EQ(-1, index);
  const std::pair<int32_t, double> expected[] = {{0, 0.5}, {2, 0.2}, {6, 0.3}, {10, 0.4}};
  ASSERT_EQ(4, queue->getPointCount());
  for (int32_t i = 0; i < 4; ++i) {
    int32_t offset = -1;
    double value = -1;
    ASSERT_EQ(kResultOk, queue->getPoint(i, offset, value));
    EXPECT_EQ(expected[i].first, offset);
    EXPECT_EQ(expected[i].second, value);
  }
  int32_t offset = 0;
  double value = 0;
  EXPECT_EQ(kInvalidArgument, queue->getPoint(4, offset, value));
}

TEST(Vst3ParameterChanges, GivesOneQueuePerParameterUpToItsSize) {
  auto changes = Ptr<ParameterChanges>::adopt(ParameterChanges::create(2));
  int32_t index = -1;
  IParamValueQueue* a = changes->addParameterData(7, index);
  EXPECT_EQ(0, index);
  IParamValueQueue* b = changes->addParameterData(9, index);
  EXPECT_EQ(1, index);
  // Asking again for a known id gives the same queue and its index, and uses up no further place.
  EXPECT_EQ(a, changes->addParameterData(7, index));
  EXPECT_EQ(0, index);
  EXPECT_EQ(nullptr, changes->addParameterData(11, index));
  EXPECT_EQ(-1, index);
  EXPECT_EQ(2, changes->getParameterCount());
  EXPECT_EQ(b, changes->getParameterData(1));
  EXPECT_EQ(nullptr, changes->getParameterData(2));
  EXPECT_EQ(9u, b->getParameterId());
  // This point gives the reuse check below something to find if clear left old points behind.
  ASSERT_EQ(kResultOk, a->addPoint(0, 1.0, index));

  // A reference to a queue keeps the container alive.
  EXPECT_EQ(2u, a->addRef());
  EXPECT_EQ(1u, a->release());

  changes->clear();
  EXPECT_EQ(0, changes->getParameterCount());
  IParamValueQueue* again = changes->addParameterData(11, index);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(0, index);
  EXPECT_EQ(0, again->getPointCount()) << "a reused queue starts empty";
  EXPECT_EQ(11u, again->getParameterId());
}
