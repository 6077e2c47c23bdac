/*
 * Runs a delay line on a ring of blocks, with one output tap and an optional feedback tap. A
 * change of delay or gain goes through setTarget, which jumps, starts a crossfade or, during a
 * fade, notes the change for later. The kernels all lead to runChunks, which cuts the audio so
 * that no piece crosses a block boundary or the end of a fade. When a fade is over, endFade either
 * starts the noted change as a new fade or switches back to the plain kernel and lets the ring be
 * resized.
 */
#include "Audio/Process/CDSPModDelay.h"

#include "Audio/Process/AudioKernels.h"

#include <cmath>

namespace nrv {

// Sets up a half cosine from 0.5 down to -0.5 over fadeLength samples, as the start of the
// recurrence next = coef * phase - prev. For a length of 4 the previous value is 0.354 and the
// coefficient 1.414, so the next value is 0.707 - 0.354 = 0.354. fadeLength must be at least 1.
void CDSPModDelayTap::startFade()
{
    fadeRemaining = owner->fadeLength;
    fadePhase = 0.5;
    const double w = M_PI / double(owner->fadeLength);
    fadePhasePrev = 0.5 * std::sin(M_PI / 2 - w);
    fadeCoef = 2.0 * std::cos(w);
    fading = true;
}

void CDSPModDelayTap::setTarget(std::int32_t newDelay, double newGain)
{
    if (fading) {
        // During a fade only the latest request counts, and -1 stands for no change. While fading
        // to 100, a request for 300 is noted, and a following request for 100 cancels it.
        pendingDelay = newDelay == delay ? -1 : newDelay;
        pendingGain = newGain == gain ? -1.0 : newGain;
        return;
    }
    if (newDelay == delay && newGain == gain)
        return;
    // A fresh delay line takes the values at once, without a fade.
    if (owner->fresh) {
        delay = newDelay;
        gain = newGain;
    } else {
        previousDelay = delay;
        previousGain = gain;
        delay = newDelay;
        gain = newGain;
        pendingDelay = -1;
        pendingGain = -1.0;
        startFade();
        owner->selectKernel();
    }
    // During a fade the ring must reach back to both the old and the new delay.
    owner->updateCapacity();
}

CDSPModDelay::CDSPModDelay() : kernel(&CDSPModDelay::processPlain)
{
    outputTap.owner = this;
    feedbackTap.owner = this;
}

void CDSPModDelay::mixFeedback(double gain, const double* input, const double* feedback, double* dst,
                               std::int32_t count)
{
    audioKernels().mixFeedback(gain, input, feedback, dst, count);
}

void CDSPModDelay::addInput(const double* input, double* dst, std::int32_t count)
{
    audioKernels().addInput(input, dst, count);
}

// Has to follow every change of a fading flag. A switch inside runChunks affects the next call
// only; the running loop reads the flags anew for each chunk.
void CDSPModDelay::selectKernel()
{
    if (!hasFeedback)
        kernel = outputTap.fading ? &CDSPModDelay::processFade : &CDSPModDelay::processPlain;
    else
        kernel = outputTap.fading || feedbackTap.fading ? &CDSPModDelay::processFeedbackFade
                                                        : &CDSPModDelay::processFeedback;
}

// Sizes the ring for the longest delay still being read. A fade from 500 to 200 needs 500 until it
// ends, then 200. Noted changes do not count before their own fade starts.
std::int32_t CDSPModDelay::updateCapacity()
{
    std::int32_t need = outputTap.delay;
    if (outputTap.fading && outputTap.previousDelay > need)
        need = outputTap.previousDelay;
    if (hasFeedback) {
        if (feedbackTap.delay > need)
            need = feedbackTap.delay;
        if (feedbackTap.fading && feedbackTap.previousDelay > need)
            need = feedbackTap.previousDelay;
    }
    return resizeForDelay(need);
}

// Ends a fade at once and jumps to the noted values, if there are any. delayChanged is only ever
// set, so the caller must start it at false and can share it between taps.
void CDSPModDelay::finishNow(CDSPModDelayTap& tap, bool& delayChanged)
{
    if (!tap.fading)
        return;
    tap.fading = false;
    if (tap.pendingDelay != -1) {
        tap.delay = tap.pendingDelay;
        tap.pendingDelay = -1;
    }
    // Ending the fade also retires the previous delay, so the ring may shrink.
    delayChanged = true;
    if (tap.pendingGain >= 0) {
        tap.gain = tap.pendingGain;
        tap.pendingGain = -1.0;
    }
}

void CDSPModDelay::clear()
{
    clearRing();
    bool changed = false;
    finishNow(outputTap, changed);
    if (hasFeedback)
        finishNow(feedbackTap, changed);
    if (changed)
        updateCapacity();
    selectKernel();
}

// A noted delay or gain starts the next fade from the values just reached; with neither, fading
// ends. For gain 0.5 and a noted 0.8, previousGain becomes 0.5, gain 0.8, and the delay is the
// same on both sides.
void CDSPModDelay::endFade(CDSPModDelayTap& tap)
{
    if (tap.pendingDelay != -1) {
        tap.previousDelay = tap.delay;
        tap.delay = tap.pendingDelay;
        tap.pendingDelay = -1;
    } else if (tap.pendingGain < 0) {
        tap.fading = false;
        selectKernel();
        updateCapacity();
        return;
    } else {
        // A gain-only change: two reads at the same delay.
        tap.previousDelay = tap.delay;
    }
    tap.previousGain = tap.gain;
    if (tap.pendingGain >= 0) {
        tap.gain = tap.pendingGain;
        tap.pendingGain = -1.0;
    }
    // The fading flag stays set from one fade to the next, so the kernel need not be chosen again.
    tap.startFade();
    updateCapacity();
}

void CDSPModDelay::processPlain(const double* input, double* output, std::int32_t count)
{
    runChunks(input, output, count, false);
}

void CDSPModDelay::processFade(const double* input, double* output, std::int32_t count)
{
    runChunks(input, output, count, false);
}

void CDSPModDelay::processFeedback(const double* input, double* output, std::int32_t count)
{
    runChunks(input, output, count, true);
}

void CDSPModDelay::processFeedbackFade(const double* input, double* output, std::int32_t count)
{
    runChunks(input, output, count, true);
}

void CDSPModDelay::feed(const double* input, std::int32_t count)
{
    // runChunks' write phase alone. A read's only side effect is taking an
    // absent block filled with fillValue, as the write's first touch fills
    // it too, so skipping the reads changes no later read.
    const CAudioKernels& k = audioKernels();
    while (count > 0) {
        std::int32_t n = count < kChunk ? count : kChunk;
        if (blockSize - writeOffset < n)
            n = blockSize - writeOffset;
        k.copy(writeBlockData() + writeOffset, input, n);
        advance(n);
        input += n;
        count -= n;
    }
}

void CDSPModDelay::runChunks(const double* input, double* output, std::int32_t count, bool feedback)
{
    const CAudioKernels& k = audioKernels();
    while (count > 0) {
        // 1. Where every read of this chunk lies.
        struct Read {
            std::int32_t slot, offset;
        };
        const bool outFades = outputTap.fading;
        const bool fbFades = feedback && feedbackTap.fading;
        Read reads[4];
        std::int32_t readCount = 0;
        locate(outputTap.delay, reads[0].slot, reads[0].offset);
        readCount = 1;
        if (outFades) {
            locate(outputTap.previousDelay, reads[readCount].slot, reads[readCount].offset);
            ++readCount;
        }
        // The feedback reads start at index 1, or at 2 when the output tap fades and takes two
        // reads itself.
        const std::int32_t fbIndex = readCount;
        if (feedback) {
            locate(feedbackTap.delay, reads[readCount].slot, reads[readCount].offset);
            ++readCount;
            if (fbFades) {
                locate(feedbackTap.previousDelay, reads[readCount].slot, reads[readCount].offset);
                ++readCount;
            }
        }
        // 2. The chunk crosses no block boundary and no fade end.
        std::int32_t n = count < kChunk ? count : kChunk;
        // The shortest limit wins: with 100 samples to do, 30 left in the write block and 12 left
        // in a fade, the chunk has at most 12.
        if (blockSize - writeOffset < n)
            n = blockSize - writeOffset;
        for (std::int32_t r = 0; r < readCount; ++r)
            if (blockSize - reads[r].offset < n)
                n = blockSize - reads[r].offset;
        if (outFades && outputTap.fadeRemaining < n)
            n = outputTap.fadeRemaining;
        if (fbFades && feedbackTap.fadeRemaining < n)
            n = feedbackTap.fadeRemaining;
        // 3. Absent read blocks first (filled), then the write block.
        const double* src[4];
        for (std::int32_t r = 0; r < readCount; ++r)
            src[r] = readBlock(reads[r].slot) + reads[r].offset;
        double* dst = writeBlockData() + writeOffset;
        // 4. Write phase.
        if (!feedback) {
            k.copy(dst, input, n);
        } else if (!fbFades) {
            mixFeedback(feedbackTap.gain, input, src[fbIndex], dst, n);
        } else {
            // Every feedback read of the chunk before any write.
            double a[kChunk];
            double b[kChunk];
            // a holds the feedback at the new delay and gain, b at the previous ones. The input is
            // added after the blend, so the fade does not change its level.
            k.gainProducts(a, feedbackTap.gain, src[fbIndex], b, feedbackTap.previousGain, src[fbIndex + 1], n);
            k.fadeBlend(dst, a, b, n, feedbackTap.fadePhase, feedbackTap.fadePhasePrev, feedbackTap.fadeCoef);
            addInput(input, dst, n);
        }
        // 5. Read phase.
        if (outFades)
            k.fadeBlend(output, src[0], src[1], n, outputTap.fadePhase, outputTap.fadePhasePrev, outputTap.fadeCoef);
        else
            k.copy(output, src[0], n);
        // 6. Fade ends, the feedback tap first.
        if (fbFades) {
            // The chunk was cut to fadeRemaining, so a fade ends exactly on a chunk's end and the
            // counter cannot go below zero. endFade may resize the ring, so it must come after the
            // last use of src and dst.
            if (feedbackTap.fadeRemaining == n)
                endFade(feedbackTap);
            else
                feedbackTap.fadeRemaining -= n;
        }
        if (outFades) {
            if (outputTap.fadeRemaining == n)
                endFade(outputTap);
            else
                outputTap.fadeRemaining -= n;
        }
        // 7. On.
        advance(n);
        input += n;
        output += n;
        count -= n;
    }
}

} // namespace nrv
