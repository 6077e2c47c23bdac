#include "CModDMReverb.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Process/CAudioProcessEnv.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

const CAudioParamStorage& emptyStorage()
{
    static const CAudioParamStorage storage{};
    return storage;
}

enum Slot {
    kOpCount,
    kVolRamp,
    kDelayRamp,
    kLenRamp,
    kDampLo,
    kDampHi,
    kPreDelay,
    kSpace,
    kTime,
    kWidth,
    kCrossGain,
    kRampType,
    kMakeupGain
};

double dB(double x) { return std::pow(10.0, x / 20.0); }

std::int32_t samplesOf(double x)
{
    const double r = roundHalfAway(x);
    return r > 0.0 ? (r < 1e9 ? std::int32_t(r) : 1000000000) : 0;
}

} // namespace

/// Over the whole range of every slot but op-count: pre-delay 0.15 s times
/// the delay ramp's largest step (5 to the power i / n going up, (n - 1 - i)
/// / n going down) times the widest spread (1.02), or the loop: space 0.15 s
/// times the length ramp's step (5 to the power i / n). Two samples spare for
/// the rounding of the ramps' products.
std::int32_t CModDMReverb::rangeDelay(std::int32_t j, std::int32_t n, double sr)
{
    const std::int32_t i = j / 2;
    const std::int32_t up = i > n - 1 - i ? i : n - 1 - i;
    const double pre = 0.15 * 1.02 * std::pow(5.0, double(up) / n) * sr;
    const double loop = 0.15 * std::pow(5.0, double(i) / n) * sr;
    const double longest = std::ceil(pre > loop ? pre : loop) + 2.0;
    return longest < 32.0 ? 32 : (longest < 1e9 ? std::int32_t(longest) : 1000000000);
}

namespace {

/// Asks the processor for the `ahead` samples that follow a steady
/// operator's last chunk of a block (n samples from its lane): where the
/// next block reads its taps and writes its line, unless a ring block ends
/// first (then the touches land in pool memory and are only wasted). A bank
/// reads far more streams (two taps and a write position per operator) than
/// the processor's prefetcher follows, so at small blocks every operator's
/// reads began cold and the loop and sum kernels waited on them. A prefetch
/// never faults and changes no sample.
void prefetchFollowing(const DMReverbLanes& lanes, std::int32_t lane, std::int32_t n, std::int32_t ahead)
{
    constexpr std::int32_t kLine = 64 / sizeof(double);
    for (std::int32_t t = 0; t < ahead; t += kLine) {
        __builtin_prefetch(lanes.tap[lane] + n + t, 0, 3);
        __builtin_prefetch(lanes.loop[lane] + n + t, 0, 3);
        __builtin_prefetch(lanes.dst[lane] + n + t, 1, 3);
    }
}

/// What an idle lane reads: one chunk of zeros, never written.
constexpr double kSilence[CDSPModDelayBase::kChunk] = {};

} // namespace

CModDMReverb::CModDMReverb() : mJob(new CDMReverbBankJob)
{
    for (auto*& v : mValues)
        v = &emptyStorage();
    // Room for the largest bank: a count change never grows these on the
    // audio thread.
    mOperators.reserve(2 * kMaxPairs);
    mGains.reserve(2 * kMaxPairs);
    // The build thread starts here, never on the audio thread's first request.
    CDMReverbBankBuilder::instance();
}

CModDMReverb::~CModDMReverb()
{
    for (std::uint32_t j = mOperators.size(); j-- > 0;)
        delete mOperators[j];
    mJob->release();
}

std::int32_t CModDMReverb::reachNeeded(const CModDMReverbDelay& o)
{
    std::int32_t need = 0;
    auto add = [&need](const CDSPModDelayTap& tap) {
        need = tap.delay > need ? tap.delay : need;
        if (tap.fading) {
            need = tap.previousDelay > need ? tap.previousDelay : need;
            need = tap.pendingDelay > need ? tap.pendingDelay : need;
        }
    };
    add(o.outputTap);
    if (o.hasFeedback)
        add(o.feedbackTap);
    return need;
}

void CModDMReverb::requestBank(std::int32_t n)
{
    // Ring j of the new bank holds every delay the other slots can give
    // operator j at either count (the running bank plays on at the old one
    // until the swap, and its taps may move meanwhile) and every delay the
    // running operator j still reads or crossfades to: after the swap the
    // new operator crossfades from those, and a ring shorter than a read
    // would read outside itself.
    std::int32_t capacities[CDMReverbBank::kMaxOperators];
    const std::int32_t count = 2 * n;
    const std::int32_t running = std::int32_t(mOperators.size());
    for (std::int32_t j = 0; j < count; ++j) {
        std::int32_t c = rangeDelay(j, n, sampleRate);
        if (j < running) {
            const std::int32_t here = rangeDelay(j, mPairs, sampleRate);
            const std::int32_t taps = reachNeeded(*mOperators[std::uint32_t(j)]);
            c = here > c ? here : c;
            c = taps > c ? taps : c;
        }
        capacities[j] = c;
    }
    mAwaitedPairs = n;
    mAwaitedGeneration = mJob->request(n, sampleRate, capacities);
}

bool CModDMReverb::swapInBank(std::int32_t n)
{
    if (n != mAwaitedPairs || !mJob->readyFor(mAwaitedGeneration))
        return false;
    CDMReverbBank* bank = mJob->takeReady(mAwaitedGeneration);
    if (!bank)
        return false;
    const std::int32_t running = std::int32_t(mOperators.size());
    for (std::int32_t j = 0; j < bank->count && j < running; ++j) {
        // The request covered every read of the running operators; should
        // one reach further after all, the bank waits for one that holds it.
        CModDMReverbDelay* o = mOperators[std::uint32_t(j)];
        o->forgetSpan();
        if (bank->operators[j]->ringLength - CDSPModDelayBase::kChunk < reachNeeded(*o)) {
            mJob->retire(bank);
            requestBank(n);
            return false;
        }
    }
    for (std::int32_t j = 0; j < bank->count; ++j) {
        CModDMReverbDelay* o = bank->operators[j];
        o->pool = bufferPool;
        if (j < running)
            o->takeOver(*mOperators[std::uint32_t(j)]);
    }
    // The old operators go back in the bank, their pool blocks returned
    // here first (the pool is this thread's) and their spans detached: no
    // pointer of this side reaches into them or their arena afterwards.
    CModDMReverbDelay* old[CDMReverbBank::kMaxOperators];
    for (std::int32_t j = 0; j < running; ++j) {
        CModDMReverbDelay* o = mOperators[std::uint32_t(j)];
        o->keepSpanIn(nullptr);
        o->clearRing();
        old[j] = o;
    }
    mOperators.clear();
    for (std::int32_t j = 0; j < bank->count; ++j)
        mOperators.add(bank->operators[j]);
    for (std::int32_t j = 0; j < running; ++j)
        bank->operators[j] = old[j];
    bank->count = running;
    bank->pairs = mPairs;
    std::swap(mArena, bank->arena);
    mJob->retire(bank);
    mRingsTaken = true;
    mAwaitedPairs = 0;
    mAwaitedGeneration = 0;
    return true;
}

void CModDMReverb::hook()
{
    for (std::int32_t i = 0; i < kSlots; ++i) {
        std::int32_t* mask = &mMasks[i];
        bindSlotParam(i, mValues[i], mask);
    }
}

double CModDMReverb::slot(std::int32_t i, double fallback, double lo, double hi) const
{
    const CAudioParamStorage* s = mValues[i];
    const double v = s->getValue(s->getFormat().isSingleGroup ? 0 : groupIndex,
                                 s->getFormat().isSingleElement ? 0 : elementIndex, fallback);
    if (v != v)
        return fallback;
    return v < lo ? lo : (v > hi ? hi : v);
}

bool CModDMReverb::starting() const
{
    return environment && environment->audioEnv && environment->audioEnv->starting.load(std::memory_order_relaxed);
}

void CModDMReverb::takeRings(bool mayMap)
{
    const bool startUp = starting();
    if (startUp && !mayMap)
        return;
    for (CModDMReverbDelay* o : mOperators)
        o->forgetSpan();
    // The start-up pass runs a silent sample or two that no one hears, then
    // its prepare clears the bank: its process skips the bank, whose rings
    // wait untaken for the first process after the start-up (pool blocks
    // were megabytes filled for nothing, an untouched arena a fresh 4 KiB
    // page or two faulted into each ring).
    if (startUp)
        return;
    CDSPModDelayBase* lines[2 * kMaxPairs];
    const std::int32_t count = std::int32_t(mOperators.size());
    for (std::int32_t j = 0; j < count; ++j)
        lines[j] = mOperators[std::uint32_t(j)];
    if (!mayMap || !mArena.layOut(lines, count)) {
        // Only a silent bank (mayMap: nothing ran since it was built or
        // cleared) moves to a fresh arena, whose zero pages are its
        // silence; a bank changed on the audio thread keeps its rings'
        // samples and takes pool blocks for its new slots, as any
        // structure change allocates.
        for (CModDMReverbDelay* o : mOperators)
            o->takeEveryBlock();
    }
    // Spans kept from before point into the rings' old blocks.
    for (CModDMReverbDelay* o : mOperators)
        o->forgetSpan();
    mRingsTaken = true;
}

void CModDMReverb::prepare()
{
    CAudioProcessBase::prepare();
    for (CModDMReverbDelay* o : mOperators) {
        o->forgetSpan();
        o->clear();
        o->damping.s1 = 0.0;
        o->damping.s2 = 0.0;
        o->finishDamping();
    }
    // Every ring was cleared above: nothing points into the old arena.
    mArena.release();
    mRingsTaken = false;
    mResuming = true;
    // A prepare of the start-up pass leaves the rings to the first process
    // after it, which lays them out touched.
    if (!starting())
        takeRings(true);
}

void CModDMReverb::resizeBank(std::int32_t n)
{
    const std::int32_t want = 2 * n;
    const bool changed = std::int32_t(mOperators.size()) != want;
    while (std::int32_t(mOperators.size()) > want) {
        delete mOperators[mOperators.size() - 1];
        mOperators.removeAt(mOperators.size() - 1);
    }
    const double blockLength = roundHalfAway(2000.0 * sampleRate / 44100.0);
    const double fade = roundHalfAway(0.01 * sampleRate);
    while (std::int32_t(mOperators.size()) < want) {
        auto* o = new CModDMReverbDelay;
        o->pool = bufferPool;
        o->blockSize = blockLength >= 64.0 ? std::int32_t(blockLength) : 64;
        o->fadeLength = fade >= 1.0 ? std::int32_t(fade) : 1;
        o->fillValue = 0.0;
        o->holdFirstSample = false;
        o->fresh = true;
        o->outputTap.delay = 0;
        o->outputTap.gain = 0.5;
        mOperators.add(o);
    }
    for (std::int32_t j = 0; j < want; ++j)
        mOperators[std::uint32_t(j)]->keepSpanIn(&mSteady[j]);
    if (changed) {
        // Each ring is sized and filled here, with the bank, for every delay
        // the slots can give its operator, so that no later change of them
        // resizes a ring or takes a block on the audio thread.
        for (std::int32_t j = 0; j < want; ++j) {
            CModDMReverbDelay* o = mOperators[std::uint32_t(j)];
            o->minCapacity = rangeDelay(j, n, sampleRate);
            o->updateCapacity();
        }
        mRingsTaken = false;
        takeRings(mResuming);
    }
    mGains.setSize(std::uint32_t(want));
}

void CModDMReverb::updateStructure()
{
    const bool rebuilt = structureChanged;
    // Every operator's own fields up to date before anything below reads
    // or changes them (a resize moves the ring around its write position).
    for (CModDMReverbDelay* o : mOperators)
        o->forgetSpan();
    if (rebuilt) {
        for (std::uint32_t j = mOperators.size(); j-- > 0;)
            delete mOperators[j];
        mOperators.clear();
        mGains.clear();
        mPairs = 0;
        const std::int32_t inputs = mainPort ? mainPort->channelCount : 0;
        std::int32_t left = -1, right = -1;
        for (std::int32_t i = 0; i < inputs; ++i) {
            if (mainPort->slots[i].first == 0 && left < 0)
                left = i;
            if (mainPort->slots[i].first == 1 && right < 0)
                right = i;
        }
        if (left < 0)
            left = 0;
        if (right < 0)
            right = inputs >= 2 ? 1 : 0;
        mLeftInput = left;
        mRightInput = right;
        declaredSampleRate = sampleRate;
        declaredCount = 2;
        for (std::int32_t k = 0; k < 2; ++k) {
            declaredFormat[k].first = k;
            declaredFormat[k].group = inputs > 0 ? mainPort->slots[left].group : 0;
            declaredFormat[k].latency = inputs > 0 ? mainPort->slots[left].latency : inputLatency;
        }
        publishFormat();
    }

    const double sr = sampleRate;
    std::int32_t n = std::int32_t(roundHalfAway(slot(kOpCount, 3.0, 1.0, kMaxPairs)));
    // While audio runs a new count comes as a bank built off this thread;
    // the running bank plays on with the other slots' values until then.
    if (n != mPairs && mPairs > 0 && !rebuilt && !mResuming && !starting()) {
        if (!swapInBank(n)) {
            if (mAwaitedPairs != n)
                requestBank(n);
            n = mPairs;
        }
    } else {
        // In step, or resized below by the resuming thread (which may
        // allocate): a bank still asked for is no longer waited for (the
        // next request takes a bank built for it back).
        mAwaitedPairs = 0;
        mAwaitedGeneration = 0;
    }
    const bool countChanged = n != mPairs;
    resizeBank(n);
    mPairs = n;

    const double t = slot(kPreDelay, 0.01, 0.0, 0.15);
    const double s = slot(kSpace, 0.01, 0.001, 0.15);
    const double T = slot(kTime, 1.0, 0.05, 10.0);
    const double V = slot(kVolRamp, 0.5, dB(-18.0), dB(18.0));
    const double D = slot(kDelayRamp, 2.0, 1.0, 5.0);
    const bool logDown = roundHalfAway(slot(kRampType, 0.0, 0.0, 1.0)) != 0.0;
    const double Q = slot(kLenRamp, 2.0, 1.0, 5.0);
    const double w = slot(kWidth, 0.0, 0.0, 1.0);
    mCrossGain = slot(kCrossGain, 0.1, 0.0, dB(-1.0));
    const double m = slot(kMakeupGain, 1.0, dB(-12.0), dB(12.0));

    const double v = std::pow(V, 1.0 / (2.0 * n));
    const double r = std::pow(D, 1.0 / n);
    const double q = std::pow(Q, 1.0 / n);
    const double f[2] = {1.0, 1.0 + 0.02 * w * w};

    double g = 1.0;
    double S = 0.0;
    double ti = logDown ? t * D / r : t;
    double si = s;
    for (std::int32_t i = 0; i < n; ++i) {
        const double loopGain = std::pow(0.001, si / (1.5 * T));
        std::int32_t L = samplesOf(si * sr);
        if (L < 32)
            L = 32;
        for (std::int32_t k = 0; k < 2; ++k) {
            const std::int32_t j = 2 * i + k;
            CModDMReverbDelay* o = mOperators[std::uint32_t(j)];
            S += 0.5 * g;
            mGains[std::uint32_t(j)] = g;
            o->outputTap.setTarget(samplesOf(ti * f[(i + k) % 2] * sr), 0.5);
            o->setLoop(L, loopGain);
            g *= v;
        }
        ti = logDown ? ti / r : ti * r;
        si *= q;
    }
    const double X = (1.0 + n / 24.0) * m / S;
    for (double& gain : mGains)
        gain *= X;
    for (CModDMReverbDelay* o : mOperators)
        o->forgetSpan();

    if (rebuilt || countChanged || mMasks[kOpCount] || mMasks[kDampLo] || mMasks[kDampHi]) {
        const double hi = slot(kDampHi, 5000.0, 0.0, 0.5 * sr);
        const double lo = slot(kDampLo, 5.0, 0.0, 0.5 * sr);
        for (CModDMReverbDelay* o : mOperators) {
            o->dampHi = hi;
            o->dampLo = lo;
            if (o->dampingInitialised) {
                o->changeDamping(sr);
            } else {
                o->startDamping(sr);
                o->damping.s1 = 0.0;
                o->damping.s2 = 0.0;
            }
        }
    }
}

void CModDMReverb::process()
{
    // A bank asked for in an earlier block and built since: this block's
    // update swaps it in before the block runs (a bank never comes in the
    // block that asked for it, however fast the build). The resuming
    // thread's pass (a host's resume before its blocks) does not wait for
    // it: it resizes the bank itself.
    if (mAwaitedPairs > 0 && (mResuming || mJob->readyFor(mAwaitedGeneration)))
        updateStructure();
    run();
    const std::int32_t b = blockLength;
    if (!mRingsTaken && starting()) {
        // The start-up pass (takeRings): silence, the operators untouched.
        skipBlock(b);
        releaseInputs();
        return;
    }
    // The rings the start-up pass left untaken: the wrapper's resume runs
    // this before the audio thread's first block.
    if (!mRingsTaken)
        takeRings(mResuming);
    mResuming = false;
    const std::int32_t inputs = mainPort ? mainPort->channelCount : 0;
    if (b <= 0 || mOperators.empty()) {
        skipBlock(b);
        releaseInputs();
        return;
    }
    const DMReverbKernels& k = dmReverbKernels();
    double* zero = nullptr;
    const double* in[2] = {nullptr, nullptr};
    for (std::int32_t c = 0; c < 2; ++c) {
        const std::int32_t i = c == 0 ? mLeftInput : mRightInput;
        in[c] = i < inputs ? mainPort->channelRefs[i]->buffer : nullptr;
        if (!in[c]) {
            // No input this block reads as silence.
            if (!zero) {
                zero = bufferPool->take(b);
                for (std::int32_t t = 0; t < b; ++t)
                    zero[t] = 0.0;
            }
            in[c] = zero;
        }
    }
    double* feed[2] = {bufferPool->take(b), bufferPool->take(b)};
    k.crossFeed(feed[0], feed[1], in[0], in[1], mCrossGain, b);
    double* y = bufferPool->take(b);
    double* out[2] = {bufferPool->take(b), bufferPool->take(b)};
    for (double* o : out)
        for (std::int32_t t = 0; t < b; ++t)
            o[t] = 0.0;

    // Steady operators run eight at a time in step (lane k takes the
    // bank's side k % 2, so a left operator never lands in a right lane),
    // their output taps summed in one pass; an operator in a crossfade runs
    // alone through the line's kernels. Either way every output sample sums
    // the operators in bank order. An operator with a kept span is steady
    // (whatever ends that forgets the span) and runs from its line of
    // mSteady and the gain arrays alone, its own fields untouched until the
    // span ends or is forgotten: at small blocks the first touch of seven
    // or eight lines of each of 72 operators, which the bank's streams
    // evicted since the last block, cost more than their arithmetic.
    constexpr std::int32_t kLanes = DMReverbLanes::kCount;
    constexpr std::int32_t kChunk = CDSPModDelayBase::kChunk;
    double scratch[kChunk];
    DMReverbLoopState idle;
    std::int32_t members[kLanes];
    std::int32_t used = 0;
    const std::int32_t ahead = b < kChunk ? b : kChunk;
    auto runLanes = [&]() {
        if (used == 0)
            return;
        DMReverbLanes lanes;
        lanes.count = used;
        idle = DMReverbLoopState();
        for (std::int32_t lane = 0; lane < kLanes; ++lane) {
            const std::int32_t j = lane < used ? members[lane] : -1;
            lanes.dst[lane] = scratch;
            lanes.loop[lane] = kSilence;
            lanes.tap[lane] = kSilence;
            lanes.gain[lane] = j >= 0 ? mLoopGains[j] : 0.0;
            lanes.tapGain[lane] = j >= 0 ? mGains[std::uint32_t(j)] : 0.0;
            lanes.state[lane] = j >= 0 ? &mSteady[j].state : &idle;
        }
        for (std::int32_t at = 0; at < b;) {
            std::int32_t n = b - at < kChunk ? b - at : kChunk;
            for (std::int32_t lane = 0; lane < used; ++lane) {
                const std::int32_t j = members[lane];
                if (j < 0)
                    continue;
                CModDMReverbDelay::Steady& s = mSteady[j];
                if (s.room == 0)
                    mOperators[std::uint32_t(j)]->keepSpan();
                n = s.room < n ? s.room : n;
                lanes.dst[lane] = s.dst;
                lanes.loop[lane] = s.loop;
                lanes.tap[lane] = s.out;
            }
            lanes.in[0] = feed[0] + at;
            lanes.in[1] = feed[1] + at;
            lanes.sum[0] = out[0] + at;
            lanes.sum[1] = out[1] + at;
            k.writeLoops(lanes, n);
            k.sumTaps(lanes, n);
            for (std::int32_t lane = 0; lane < used; ++lane) {
                const std::int32_t j = members[lane];
                if (j < 0)
                    continue;
                if (at + n == b)
                    prefetchFollowing(lanes, lane, n, ahead);
                if (mSteady[j].advance(n))
                    mOperators[std::uint32_t(j)]->endSpan();
            }
            at += n;
        }
        used = 0;
    };

    const std::int32_t count = std::int32_t(mOperators.size());
    for (std::int32_t j = 0; j < count; ++j) {
        CModDMReverbDelay* o = mOperators[std::uint32_t(j)];
        CModDMReverbDelay::Steady& s = mSteady[j];
        bool steady = s.room > 0;
        if (!steady) {
            o->fresh = false;
            steady = o->isSteady();
            if (steady) {
                // It joins the steady run: its span, states and
                // coefficients move to its line, where the kernels keep
                // them, and its loop gain beside the output gains.
                o->keepSpan();
                mLoopGains[j] = o->feedbackTap.gain;
            }
        }
        if (steady) {
            if ((used & 1) != (j & 1)) {
                members[used++] = -1;
                if (used == kLanes)
                    runLanes();
            }
            members[used++] = j;
            if (used == kLanes)
                runLanes();
            continue;
        }
        runLanes();
        o->forgetSpan();
        // The line reads a crossfading loop for a whole chunk before it
        // writes; a loop shorter than the chunk would read stale samples, so
        // such a loop runs in pieces no longer than itself.
        std::int32_t step = b;
        if (o->feedbackTap.fading) {
            const std::int32_t d = std::min(o->feedbackTap.delay, o->feedbackTap.previousDelay);
            step = d < step ? (d > 1 ? d : 1) : step;
        }
        for (std::int32_t at = 0; at < b; at += step)
            o->process(feed[j & 1] + at, y + at, std::min(step, b - at));
        k.accumulate(out[j & 1], mGains[std::uint32_t(j)], y, b);
    }
    runLanes();
    CAudioBufferPool::release(y);
    CAudioBufferPool::release(feed[0]);
    CAudioBufferPool::release(feed[1]);
    if (zero)
        CAudioBufferPool::release(zero);
    handOver(out, 2);
    CAudioBufferPool::release(out[0]);
    CAudioBufferPool::release(out[1]);
    releaseInputs();
}

} // namespace nrv
