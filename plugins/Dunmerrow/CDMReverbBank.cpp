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

bool CDMReverbBank::build(std::int32_t n, double rate, std::int32_t (*capacity)(std::int32_t, std::int32_t, double))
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
        o->minCapacity = capacity(j, n, rate);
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

void CDMReverbBankJob::request(std::int32_t pairs, double rate)
{
    mWantRate.store(rate, std::memory_order_relaxed);
    mWantPairs.store(pairs, std::memory_order_release);
    mBuilding.store(true, std::memory_order_release);
    CDMReverbBankBuilder::instance().post(this);
}

CDMReverbBank* CDMReverbBankJob::takeReady(std::int32_t pairs, double rate)
{
    CDMReverbBank* bank = mReady.load(std::memory_order_acquire);
    if (!bank || bank->pairs != pairs || !(bank->sampleRate == rate))
        return nullptr;
    return mReady.compare_exchange_strong(bank, nullptr, std::memory_order_acq_rel) ? bank : nullptr;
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
    // Cleared first: a request from now on queues the job again.
    queued.store(false, std::memory_order_release);
    freeRetired();
    const std::int32_t pairs = mWantPairs.load(std::memory_order_acquire);
    const double rate = mWantRate.load(std::memory_order_relaxed);
    if (pairs > 0 && mBuilding.load(std::memory_order_acquire)) {
        CDMReverbBank* ready = mReady.load(std::memory_order_acquire);
        if (!ready || ready->pairs != pairs || !(ready->sampleRate == rate)) {
            auto* bank = new CDMReverbBank;
            bank->build(pairs, rate, mCapacity);
            // A bank of an older request the reverb did not take goes.
            delete mReady.exchange(bank, std::memory_order_acq_rel);
        }
        // A newer request meanwhile queued the job again.
        if (mWantPairs.load(std::memory_order_acquire) == pairs)
            mBuilding.store(false, std::memory_order_release);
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
    if (!job->queued.exchange(true, std::memory_order_acq_rel)) {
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
            mSignal.wait(seen, std::memory_order_acquire);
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
