#include "CModDMReverbDelay.h"

#include <cmath>

namespace nrv {

void CModDMReverbDelay::mixFeedback(double gain, const double* input, const double* feedback, double* dst,
                                    std::int32_t count)
{
    dmReverbKernels().writeLoop(&damping, gain, input, feedback, dst, count);
}

void CModDMReverbDelay::addInput(const double* input, double* dst, std::int32_t count)
{
    dmReverbKernels().addLoopInput(&damping, input, dst, count);
}

double CModDMReverbDelay::dampCoefficient(double f, double sampleRate)
{
    const double c = 2.0 - std::cos(2.0 * M_PI * f / sampleRate);
    return 1.0 - c + std::sqrt(c * c - 1.0);
}

void CModDMReverbDelay::startDamping(double sampleRate)
{
    damping.a = dampCoefficient(dampHi, sampleRate);
    damping.b = dampCoefficient(dampLo, sampleRate);
    const double samples = std::floor(0.015 * sampleRate + 0.5);
    damping.length = samples >= 1.0 ? std::int32_t(samples) : 1;
    damping.counter = 0;
    damping.pending = 0;
    dampingInitialised = true;
}

void CModDMReverbDelay::changeDamping(double sampleRate)
{
    const double a = dampCoefficient(dampHi, sampleRate);
    const double b = dampCoefficient(dampLo, sampleRate);
    if (damping.counter > 0) {
        damping.pendingA = a;
        damping.pendingB = b;
        damping.pending = 1;
        return;
    }
    if (a == damping.a && b == damping.b)
        return;
    const double angle = M_PI / double(damping.length);
    damping.oldA = damping.a;
    damping.oldB = damping.b;
    damping.newA = a;
    damping.newB = b;
    damping.w = 0.5;
    damping.wPrev = 0.5 * std::cos(angle);
    damping.factor = 2.0 * std::cos(angle);
    damping.counter = damping.length;
}

void CModDMReverbDelay::finishDamping()
{
    if (damping.counter > 0) {
        damping.a = damping.pending ? damping.pendingA : damping.newA;
        damping.b = damping.pending ? damping.pendingB : damping.newB;
    }
    damping.counter = 0;
    damping.pending = 0;
}

void CModDMReverbDelay::setLoop(std::int32_t length, double gain)
{
    if (!hasFeedback) {
        hasFeedback = true;
        feedbackTap.delay = length;
        feedbackTap.gain = 0.5;
        feedbackTap.fading = false;
        selectKernel();
        updateCapacity();
    }
    feedbackTap.setTarget(length, gain);
}

void CModDMReverbDelay::keepSpan()
{
    std::int32_t loopSlot, loopOffset, outSlot, outOffset;
    locate(outputTap.delay, outSlot, outOffset);
    locate(feedbackTap.delay, loopSlot, loopOffset);
    // Over the owner's storage the next slot's samples follow in memory,
    // so a span runs on to the end of the last slot: at small host blocks
    // a span cut at every ring block end split a third of the bank's
    // steps in two, each part paying the lanes' set-up again.
    const std::int32_t end = usesStorage() ? slotCount() * blockSize : blockSize;
    std::int32_t room = (usesStorage() ? end - writeBlock * blockSize : end) - writeOffset;
    const std::int32_t reads[2][2] = {{loopSlot, loopOffset}, {outSlot, outOffset}};
    for (const auto& r : reads) {
        const std::int32_t left = (usesStorage() ? end - r[0] * blockSize : end) - r[1];
        room = left < room ? left : room;
    }
    Steady& s = *mSteady;
    s.out = readBlock(outSlot) + outOffset;
    s.loop = readBlock(loopSlot) + loopOffset;
    s.dst = writeBlockData() + writeOffset;
    s.room = room;
    s.moved = 0;
    s.state.s1 = damping.s1;
    s.state.a = damping.a;
    s.state.s2 = damping.s2;
    s.state.b = damping.b;
}

void CModDMReverbDelay::settle()
{
    Steady& s = *mSteady;
    // A span over the owner's storage may cross ring blocks; the line
    // moves block by block as it always does.
    for (std::int32_t left = s.moved; left > 0;) {
        const std::int32_t step = left < blockSize - writeOffset ? left : blockSize - writeOffset;
        advance(step);
        left -= step;
    }
    s.moved = 0;
    damping.s1 = s.state.s1;
    damping.s2 = s.state.s2;
}

void CModDMReverbDelay::takeOver(CModDMReverbDelay& from)
{
    from.forgetSpan();
    forgetSpan();
    // The reach of both rings (a read lies at most ringLength - kChunk
    // behind), oldest sample first; an untaken block reads its fill value.
    const std::int32_t fromReach = from.ringLength - kChunk;
    const std::int32_t ownReach = ringLength - kChunk;
    const std::int32_t reach = fromReach < ownReach ? fromReach : ownReach;
    double chunk[kChunk];
    for (std::int32_t d = reach; d > 0;) {
        const std::int32_t n = d < kChunk ? d : kChunk;
        for (std::int32_t i = 0; i < n; ++i) {
            std::int32_t slotIndex = 0, offset = 0;
            from.locate(d - i, slotIndex, offset);
            const double* block = from.slot(slotIndex);
            chunk[i] = block ? block[offset] : from.fillValue;
        }
        feed(chunk, n);
        d -= n;
    }
    // The taps keep their owner: each points at its own line.
    auto copyTap = [](CDSPModDelayTap& to, const CDSPModDelayTap& tap) {
        CDSPModDelay* owner = to.owner;
        to = tap;
        to.owner = owner;
    };
    copyTap(outputTap, from.outputTap);
    copyTap(feedbackTap, from.feedbackTap);
    hasFeedback = from.hasFeedback;
    fresh = from.fresh;
    dampHi = from.dampHi;
    dampLo = from.dampLo;
    damping = from.damping;
    dampingInitialised = from.dampingInitialised;
    selectKernel();
}

} // namespace nrv
