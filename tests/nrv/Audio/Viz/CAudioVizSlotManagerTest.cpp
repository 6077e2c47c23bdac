/*
 * Checks how plugin instances share visualisation slots through one manager. An instance takes an
 * id, acquires a slot and publishes labels, while subscriptions gather in a pending map per slot
 * until someone takes it. Records wait in named queues and are dropped by age. The change counter
 * ties the label tests together, as it moves only when the label shown for some slot changes.
 */
#include "Audio/Viz/CAudioVizDataMeter.h"
#include "Audio/Viz/CAudioVizSlotManager.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <gtest/gtest.h>

namespace {

// Taking hands the map over: the caller deletes it, and a second take gives null until something
// is queued again.
nrv::CSortedMap<nrv::CTextString, std::int32_t>* pendingOf(nrv::CAudioVizSlotManager& m, int index)
{
    return nrv::CAudioVizSlotManager::takePending(*m.slot(index));
}

std::int32_t pendingValue(nrv::CAudioVizSlotManager& m, int index, const char* name)
{
    auto* taken = pendingOf(m, index);
    std::int32_t value = 0;
    if (taken) {
        if (auto* e = taken->find(nrv::CTextString(name)))
            value = e->value;
        delete taken;
    }
    // 0 stands both for no map and for a map without the name. A test that must tell these apart
    // calls pendingOf itself.
    return value;
}

void labels(nrv::CAudioVizSlotManager& m, int id, std::initializer_list<std::pair<int, const char*>> list)
{
    nrv::CSortedMap<std::int32_t, nrv::CTextString> map;
    for (auto [slot, text] : list)
        map.obtain(slot)->value = nrv::CTextString(text);
    m.publishLabels(map, id);
}

} // namespace

TEST(CAudioVizSlotManager, AcquireGivesOneOwnerAndReleaseOnlyByTheOwner)
{
    nrv::CAudioVizSlotManager m;
    const int a = m.nextInstanceId();
    const int b = m.nextInstanceId();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_NE(m.acquire(4, a), nullptr);
    EXPECT_EQ(m.acquire(4, b), nullptr);
    // Indexes outside the range, 48 and -1, are refused with null, just like a slot that another
    // instance owns.
    EXPECT_EQ(m.acquire(48, a), nullptr);
    EXPECT_EQ(m.acquire(-1, a), nullptr);
    labels(m, a, {{4, "mine"}});
    const int counter = m.getChangeCounter();
    m.release(4, b); // not the owner: nothing, not even the label
    EXPECT_EQ(m.slot(4)->owner, a);
    EXPECT_EQ(m.getChangeCounter(), counter);
    EXPECT_EQ(m.slot(4)->labels.size(), 1u);
    // The owner's release does three things at once: the owner goes back to -1, its label goes,
    // and the counter rises by one.
    m.release(4, a);
    EXPECT_EQ(m.slot(4)->owner, -1);
    EXPECT_TRUE(m.slot(4)->labels.empty());
    EXPECT_EQ(m.getChangeCounter(), counter + 1);
}

TEST(CAudioVizSlotManager, PendingSubscriptionsCancelAndAccumulate)
{
    nrv::CAudioVizSlotManager m;
    // One subscribe and one unsubscribe add up to 0, which removes the entry but leaves the map
    // itself, hence non-null and empty below.
    m.queueSubscribe(3, nrv::CTextString("meter"));
    m.queueUnsubscribe(3, nrv::CTextString("meter"));
    auto* none = pendingOf(m, 3);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->empty());
    delete none;
    for (int i = 0; i < 3; ++i)
        m.queueUnsubscribe(3, nrv::CTextString("meter"));
    // Unsubscribes without a matching subscribe are not clamped at 0: three of them give -3.
    EXPECT_EQ(pendingValue(m, 3, "meter"), -3);
    EXPECT_EQ(pendingOf(m, 3), nullptr); // taken
}

TEST(CAudioVizSlotManager, ExpiryDropsItemsOlderThanThreeQuartersOfASecond)
{
    nrv::CAudioVizSlotManager m;
    nrv::CAudioVizSlotManager::CSlot* s = m.acquire(0, m.nextInstanceId());
    ASSERT_NE(s, nullptr);
    for (double t : {1.0, 1.6, 2.0}) {
        auto* r = new nrv::CAudioVizDataMeter;
        r->time = t;
        nrv::CAudioVizSlotManager::pushRecord(*s, nrv::CTextString("meter"), r, 1);
    }
    // At 2.3 the limit lies at 2.3 - 0.75 = 1.55, so the record of 1.0 goes while those of 1.6 and
    // 2.0 stay.
    nrv::CAudioVizSlotManager::expire(*s, 2.3);
    const auto* q = &s->dataQueue->find(nrv::CTextString("meter"))->value;
    ASSERT_NE(q->oldest, nullptr);
    EXPECT_EQ(q->oldest->time, 1.6);
    EXPECT_EQ(q->newest->time, 2.0);
    nrv::CAudioVizSlotManager::expire(*s, 10.0);
    EXPECT_EQ(q->oldest, nullptr); // the queue stays, empty
    EXPECT_EQ(s->dataQueue->size(), 1u);
}

TEST(CAudioVizSlotManager, LabelsAndTheirChangeCounter)
{
    nrv::CAudioVizSlotManager m;
    const int a = m.nextInstanceId();
    const int b = m.nextInstanceId();
    labels(m, a, {{4, "A"}, {0, "first"}});
    const int c1 = m.getChangeCounter();
    // Two labels published in one map count as a single change.
    EXPECT_EQ(c1, 1);
    labels(m, a, {{4, "A"}, {0, "first"}});
    EXPECT_EQ(m.getChangeCounter(), c1); // the same map marks nothing
    labels(m, b, {{4, "B"}});
    EXPECT_EQ(m.getChangeCounter(), c1); // not the first label
    // Ownership is needed first, since a release by anyone else does nothing. Releasing then
    // removes "A" and moves "B" to the front, which changes the shown label.
    ASSERT_NE(m.acquire(4, a), nullptr);
    m.release(4, a);
    EXPECT_EQ(m.getChangeCounter(), c1 + 1);
    ASSERT_EQ(m.slot(4)->labels.size(), 1u);
    EXPECT_EQ(m.slot(4)->labels[0].label->toUtf8(), "B");
    labels(m, a, {{0, "first"}, {7, "seven"}});
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(m.writeLabels(out), nullptr);
    nrv::CByteArray bytes;
    out.detachData(bytes);
    nrv::CMemoryReader in(bytes);
    std::uint32_t count = 0, index = 0;
    nrv::CTextString text;
    ASSERT_EQ(in.readUInt32(count), nullptr);
    EXPECT_EQ(count, 3u);
    // The list holds one entry per labelled slot in rising slot order, each an index followed by
    // the slot's first label.
    for (auto [slot, label] : {std::pair{0u, "first"}, std::pair{4u, "B"}, std::pair{7u, "seven"}}) {
        ASSERT_EQ(in.readUInt32(index), nullptr);
        ASSERT_EQ(in.readString(text), nullptr);
        EXPECT_EQ(index, slot);
        EXPECT_EQ(text.toUtf8(), label);
    }
}
