#include "Plugin/CAudioHostChanges.h"

#include "Core/CMemChunkRegions.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <type_traits>
#include <vector>

namespace nrv {

CAudioHostChanges::Entry* CAudioHostChanges::makeRing()
{
    // From the framework's huge-page regions, which the start-up has
    // faulted in already: its 96 KB from the heap were fresh 4 KiB pages
    // that the entries' initialisation below faulted in one by one. It has
    // to be written here all the same, or the audio thread's first writes
    // would fault them in.
    void* chunk = memChunkAlloc(sizeof(Entry) * kRingSize);
    if (!chunk)
        throw std::bad_alloc();
    auto* ring = static_cast<Entry*>(chunk);
    for (std::uint32_t i = 0; i < kRingSize; ++i)
        new (&ring[i]) Entry();
    return ring;
}

void CAudioHostChanges::RingRelease::operator()(Entry* ring) const
{
    static_assert(std::is_trivially_destructible_v<Entry>, "the entries are dropped with their chunk");
    memChunkFree(ring, sizeof(Entry) * kRingSize); // kept for the next instance's ring
}

CAudioHostChanges::CAudioHostChanges(std::int32_t slots)
    : mSlotCount(slots > 0 ? slots : 0), mSlots(new Slot[std::size_t(slots > 0 ? slots : 1)]), mRing(makeRing())
{
}

CAudioHostChanges::~CAudioHostChanges()
{
    mStop.store(true);
    mWake.post();
    if (mThread.joinable())
        mThread.join();
}

void CAudioHostChanges::start(CTarget* target)
{
    if (mThread.joinable())
        return;
    mTarget = target;
    mThread = std::thread([this] { run(); });
}

bool CAudioHostChanges::write(std::int32_t index, double value)
{
    if (index < 0 || index >= mSlotCount)
        return false;
    Slot& slot = mSlots[std::size_t(index)];
    slot.value.store(value, std::memory_order_relaxed);
    const std::uint64_t order = mOrder.load(std::memory_order_relaxed) + 1;
    mOrder.store(order, std::memory_order_relaxed);
    slot.order.store(order, std::memory_order_relaxed);
    // After the value and its order: a reader that sees the new count sees both.
    const std::uint32_t sequence = slot.written.load(std::memory_order_relaxed) + 1;
    slot.written.store(sequence, std::memory_order_seq_cst);
    enqueue(Entry{index, -1, value, sequence});
    return true;
}

void CAudioHostChanges::writeProgram(std::int32_t program)
{
    mProgram.store(program, std::memory_order_relaxed);
    const std::uint64_t order = mOrder.load(std::memory_order_relaxed) + 1;
    mOrder.store(order, std::memory_order_relaxed);
    mProgramOrder.store(order, std::memory_order_relaxed);
    const std::uint32_t sequence = mProgramWritten.load(std::memory_order_relaxed) + 1;
    mProgramWritten.store(sequence, std::memory_order_seq_cst);
    enqueue(Entry{0, program, 0.0, sequence});
}

void CAudioHostChanges::enqueue(const Entry& entry)
{
    // Once the ring was full, later entries stay out until the hand-over
    // thread has replayed the requests in order: an entry that went in
    // after a dropped one would be applied before it. Sequentially
    // consistent with the request's count above and the hand-over thread's
    // exchange, so a request either sees the flag cleared or is replayed.
    const std::uint32_t head = mHead.load(std::memory_order_relaxed);
    if (mOverflow.load(std::memory_order_seq_cst) || head - mTail.load(std::memory_order_acquire) >= kRingSize) {
        mOverflow.store(true, std::memory_order_seq_cst);
    } else {
        mRing[head % kRingSize] = entry;
        mHead.store(head + 1, std::memory_order_release);
    }
    mPosted.fetch_add(1, std::memory_order_release);
    // A semaphore's post neither locks nor allocates (a futex wake at most).
    mWake.post();
}

bool CAudioHostChanges::valueOf(std::int32_t index, double& value) const
{
    if (index < 0 || index >= mSlotCount)
        return false;
    const Slot& slot = mSlots[std::size_t(index)];
    const std::uint32_t written = slot.written.load(std::memory_order_acquire);
    if (written == slot.applied.load(std::memory_order_acquire))
        return false;
    value = slot.value.load(std::memory_order_relaxed);
    return true;
}

bool CAudioHostChanges::programOf(std::int32_t& program) const
{
    if (mProgramWritten.load(std::memory_order_acquire) == mProgramApplied.load(std::memory_order_acquire))
        return false;
    program = mProgram.load(std::memory_order_relaxed);
    return true;
}

bool CAudioHostChanges::flush(double seconds)
{
    const std::uint64_t posted = mPosted.load(std::memory_order_acquire);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (mTaken.load(std::memory_order_acquire) < posted) {
        if (!mThread.joinable() || std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void CAudioHostChanges::applyEntry(const Entry& entry)
{
    if (entry.program >= 0) {
        mTarget->applyHostProgram(entry.program);
        std::uint32_t seen = mProgramApplied.load(std::memory_order_relaxed);
        while (seen < entry.sequence && !mProgramApplied.compare_exchange_weak(seen, entry.sequence)) {
        }
        return;
    }
    Slot& slot = mSlots[std::size_t(entry.index)];
    mTarget->applyHostValue(entry.index, entry.value);
    // Only the latest write clears the read-back: a newer one is still to come.
    std::uint32_t seen = slot.applied.load(std::memory_order_relaxed);
    while (seen < entry.sequence && !slot.applied.compare_exchange_weak(seen, entry.sequence)) {
    }
}

void CAudioHostChanges::resynchronise()
{
    // Entries were dropped: the outstanding requests (the latest value of
    // each slot, the latest program) are applied in the order they were
    // written, so a value set after a program stays and one set before it
    // gives way to the program. This thread may allocate.
    struct Request {
        std::uint64_t order;
        std::int32_t index; ///< -1: the program
    };
    std::vector<Request> requests;
    for (std::int32_t i = 0; i < mSlotCount; ++i) {
        const Slot& slot = mSlots[std::size_t(i)];
        if (slot.written.load(std::memory_order_seq_cst) != slot.applied.load(std::memory_order_acquire))
            requests.push_back(Request{slot.order.load(std::memory_order_relaxed), i});
    }
    if (mProgramWritten.load(std::memory_order_seq_cst) != mProgramApplied.load(std::memory_order_acquire))
        requests.push_back(Request{mProgramOrder.load(std::memory_order_relaxed), -1});
    std::sort(requests.begin(), requests.end(), [](const Request& a, const Request& b) { return a.order < b.order; });
    for (const Request& r : requests) {
        if (r.index < 0) {
            const std::uint32_t written = mProgramWritten.load(std::memory_order_acquire);
            applyEntry(Entry{0, mProgram.load(std::memory_order_relaxed), 0.0, written});
        } else {
            const Slot& slot = mSlots[std::size_t(r.index)];
            const std::uint32_t written = slot.written.load(std::memory_order_acquire);
            applyEntry(Entry{r.index, -1, slot.value.load(std::memory_order_relaxed), written});
        }
    }
}

void CAudioHostChanges::run()
{
    while (!mStop.load(std::memory_order_acquire)) {
        mWake.wait();
        // Every write publishes its entry (or the overflow) before it counts
        // its post, so what is counted now is in the ring or in the flag.
        const std::uint64_t posted = mPosted.load(std::memory_order_acquire);
        std::uint32_t tail = mTail.load(std::memory_order_relaxed);
        while (!mStop.load(std::memory_order_relaxed) && tail != mHead.load(std::memory_order_acquire)) {
            const Entry entry = mRing[tail % kRingSize];
            mTail.store(++tail, std::memory_order_release);
            applyEntry(entry);
        }
        if (mOverflow.exchange(false, std::memory_order_seq_cst))
            resynchronise();
        mTaken.store(posted, std::memory_order_release);
    }
}

} // namespace nrv
