#include "CDMReverbBank.h"

#include "Core/NumberText.h"

#include <chrono>
#include <thread>

namespace nrv {

CDMReverbBank::~CDMReverbBank()
{
    for (std::int32_t j = count; j-- > 0;)
        delete operators[j];
}

bool CDMReverbBank::build(std::int32_t n, double rate, const std::int32_t* capacities)
{
    pairs = n;
    sampleRate = rate;
    count = 2 * n < kMaxOperators ? 2 * n : kMaxOperators;
    // As the reverb's own bank: blocks of about 2000 samples at 44.1 kHz,
    // crossfades of 10 ms.
    const double blockLength = roundHalfAway(2000.0 * rate / 44100.0);
    const double fade = roundHalfAway(0.01 * rate);
    CDSPModDelayBase* lines[kMaxOperators];
    for (std::int32_t j = 0; j < count; ++j) {
        auto* o = new CModDMReverbDelay;
        o->blockSize = blockLength >= 64.0 ? std::int32_t(blockLength) : 64;
        o->fadeLength = fade >= 1.0 ? std::int32_t(fade) : 1;
        o->fillValue = 0.0;
        o->holdFirstSample = false;
        o->fresh = true;
        o->outputTap.delay = 0;
        o->outputTap.gain = 0.5;
        o->minCapacity = capacities[j];
        o->updateCapacity();
        operators[j] = o;
        lines[j] = o;
    }
    return arena.layOut(lines, count);
}

void CDMReverbBankJob::release()
{
    if (mRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

CDMReverbBankJob::~CDMReverbBankJob()
{
    delete mReady.exchange(nullptr);
    freeRetired();
}

void CDMReverbBankJob::freeRetired()
{
    auto* bank = static_cast<CDMReverbBank*>(mRetired.popAll());
    while (bank) {
        auto* next = static_cast<CDMReverbBank*>(bank->next.load(std::memory_order_relaxed));
        delete bank;
        bank = next;
    }
}

std::uint64_t CDMReverbBankJob::request(std::int32_t pairs, double rate, const std::int32_t* capacities)
{
    const std::uint64_t s = mSequence.load(std::memory_order_relaxed);
    mSequence.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    mWantPairs.store(pairs, std::memory_order_relaxed);
    mWantRate.store(rate, std::memory_order_relaxed);
    const std::int32_t count = 2 * pairs < CDMReverbBank::kMaxOperators ? 2 * pairs : CDMReverbBank::kMaxOperators;
    for (std::int32_t j = 0; j < count; ++j)
        mWantCapacity[j].store(capacities[j], std::memory_order_relaxed);
    mSequence.store(s + 2, std::memory_order_release);
    // A bank still published was built for an older request; the build
    // thread builds the new one only into an empty slot.
    CDMReverbBank* stale = mReady.exchange(nullptr, std::memory_order_acq_rel);
    if (stale)
        mRetired.push(stale);
    CDMReverbBankBuilder::instance().post(this);
    return (s + 2) / 2;
}

CDMReverbBank* CDMReverbBankJob::takeReady(std::uint64_t generation)
{
    if (!mReady.load(std::memory_order_acquire))
        return nullptr;
    // Only this side takes a published bank: the exchange cannot miss it.
    CDMReverbBank* bank = mReady.exchange(nullptr, std::memory_order_acq_rel);
    if (bank->generation == generation)
        return bank;
    retire(bank);
    return nullptr;
}

bool CDMReverbBankJob::readyFor(std::uint64_t generation)
{
    CDMReverbBank* bank = mReady.load(std::memory_order_acquire);
    if (!bank)
        return false;
    if (bank->generation == generation)
        return true;
    retire(mReady.exchange(nullptr, std::memory_order_acq_rel));
    return false;
}

void CDMReverbBankJob::retire(CDMReverbBank* bank)
{
    if (!bank)
        return;
    mRetired.push(bank);
    CDMReverbBankBuilder::instance().post(this);
}

void CDMReverbBankJob::serve()
{
    // Cleared first: a request or a retirement from now on queues the job again.
    queued.store(false, std::memory_order_seq_cst);
    freeRetired();
    // A published bank is the owner side's until it takes it back.
    if (mReady.load(std::memory_order_acquire))
        return;
    for (;;) {
        const std::uint64_t before = mSequence.load(std::memory_order_acquire);
        // Odd: a request is being written, and its writer queues the job
        // when done.
        if (before == 0 || (before & 1u))
            return;
        const std::uint64_t generation = before / 2;
        if (generation == mBuilt)
            return;
        const std::int32_t pairs = mWantPairs.load(std::memory_order_relaxed);
        const double rate = mWantRate.load(std::memory_order_relaxed);
        std::int32_t capacities[CDMReverbBank::kMaxOperators];
        const std::int32_t count = 2 * pairs < CDMReverbBank::kMaxOperators ? 2 * pairs : CDMReverbBank::kMaxOperators;
        for (std::int32_t j = 0; j < count; ++j)
            capacities[j] = mWantCapacity[j].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // Torn by a newer request: copy that one.
        if (mSequence.load(std::memory_order_relaxed) != before)
            continue;
        auto* bank = new CDMReverbBank;
        bank->build(pairs, rate, capacities);
        bank->generation = generation;
        // Overtaken while it was built: never published, the newest built.
        if (mSequence.load(std::memory_order_acquire) != before) {
            delete bank;
            continue;
        }
        mBuilt = generation;
        mReady.store(bank, std::memory_order_release);
        return;
    }
}

CDMReverbBankBuilder& CDMReverbBankBuilder::instance()
{
    static CDMReverbBankBuilder builder;
    return builder;
}

CDMReverbBankBuilder::CDMReverbBankBuilder()
{
    // The body waits on the futex word, so a post from the audio thread
    // wakes it without a lock.
    mThread.start([this] { body(); });
}

CDMReverbBankBuilder::~CDMReverbBankBuilder()
{
    mStop.store(true, std::memory_order_release);
    mSignal.fetch_add(1, std::memory_order_acq_rel);
    mSignal.notify_one();
    mThread.join();
    auto* node = static_cast<CDMReverbBankJob::QueueNode*>(mQueue.popAll());
    while (node) {
        auto* next = static_cast<CDMReverbBankJob::QueueNode*>(node->next.load(std::memory_order_relaxed));
        node->job->queued.store(false, std::memory_order_release);
        node->job->release();
        node = next;
    }
}

void CDMReverbBankBuilder::post(CDMReverbBankJob* job)
{
    if (!job->queued.exchange(true, std::memory_order_seq_cst)) {
        job->addRef();
        mBusy.fetch_add(1, std::memory_order_acq_rel);
        mQueue.push(&job->queueNode);
    }
    mSignal.fetch_add(1, std::memory_order_acq_rel);
    // A futex wake: no lock, no allocation.
    mSignal.notify_one();
}

void CDMReverbBankBuilder::body()
{
    while (!mStop.load(std::memory_order_acquire)) {
        const std::uint32_t seen = mSignal.load(std::memory_order_acquire);
        auto* node = static_cast<CDMReverbBankJob::QueueNode*>(mQueue.popAll());
        if (!node) {
            // No timeout: an idle builder sleeps until a post.
            mSignal.wait(seen, std::memory_order_acquire);
            mWakes.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        while (node) {
            auto* next = static_cast<CDMReverbBankJob::QueueNode*>(node->next.load(std::memory_order_relaxed));
            CDMReverbBankJob* job = node->job;
            job->serve();
            job->release();
            mBusy.fetch_sub(1, std::memory_order_acq_rel);
            node = next;
        }
    }
}

bool CDMReverbBankBuilder::settle(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (mBusy.load(std::memory_order_acquire) > 0) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace nrv
