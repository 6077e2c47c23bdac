#pragma once
// A block delay line with an output tap and an optional feedback tap. Each
// tap's delay (samples) and gain can change while audio runs: the change is
// cross-faded over fadeLength samples with a raised cosine from a two-term
// recurrence; a change that arrives during a fade is queued (the last one
// wins) and chained when the fade ends.
//
// The line processes through one of four kernels chosen from the taps'
// states; each works in chunks of at most 256 samples that cross no block
// boundary, writing before reading, so input and output may be one array and
// a delay shorter than the chunk reads the samples just written. Every kernel
// has a generic and an AVX2/FMA form chosen per call.
//
// Audio thread of the owning graph; no lock; allocates only when a ring
// block is first touched or the ring grows.
#include "Audio/Process/CDSPModDelayBase.h"

namespace nrv {

class CDSPModDelay;

/// One tap of a delay line.
struct CDSPModDelayTap {
    CDSPModDelay* owner = nullptr;
    std::int32_t delay = 0;
    std::int32_t previousDelay = 0;
    std::int32_t pendingDelay = -1;
    double gain = 0.5;
    double previousGain = 0.5;
    /// Negative: none.
    double pendingGain = -1.0;
    bool fading = false;
    double fadePhase = 0.5;
    double fadePhasePrev = 0.5;
    double fadeCoef = 2.0;
    std::int32_t fadeRemaining = 0;

    /// The owner's set step: at once on a fresh line, else a fade; queued
    /// while a fade runs. Resizes the ring when something changed.
    void setTarget(std::int32_t newDelay, double newGain);
    /// Starts a fade of fadeLength samples from the oscillator's top.
    void startFade();
};

class CDSPModDelay : public CDSPModDelayBase {
public:
    using Kernel = void (CDSPModDelay::*)(const double* input, double* output, std::int32_t count);

    CDSPModDelay();
    ~CDSPModDelay() override = default;

    /// dst[i] = gain * feedback[i] + input[i] in increasing i (feedback arithmetic;
    /// a derived class may filter it).
    virtual void mixFeedback(double gain, const double* input, const double* feedback, double* dst,
                             std::int32_t count);
    /// dst[i] += input[i].
    virtual void addInput(const double* input, double* dst, std::int32_t count);

    /// Runs the selected kernel.
    void process(const double* input, double* output, std::int32_t count) { (this->*kernel)(input, output, count); }
    void processPlain(const double* input, double* output, std::int32_t count);
    void processFade(const double* input, double* output, std::int32_t count);
    void processFeedback(const double* input, double* output, std::int32_t count);
    void processFeedbackFade(const double* input, double* output, std::int32_t count);
    /// True when feed may stand for process: no feedback tap, the output tap not fading.
    bool isPlain() const { return !hasFeedback && !outputTap.fading; }
    /// A plain line's process without the output: the ring, the write
    /// position and every block taken end as process leaves them, so a later
    /// process reads what it would have read. For an owner whose output
    /// nobody reads this block; call only while isPlain().
    void feed(const double* input, std::int32_t count);

    /// Sets kernel from hasFeedback and the taps' fading flags.
    void selectKernel();
    /// Resizes the ring for the largest delay in use; returns the slot count.
    std::int32_t updateCapacity();
    /// The owner's clear: every block released, writing from slot 0, fresh,
    /// and any fade finished at once (queued values taken).
    void clear();

    bool hasFeedback = false;
    Kernel kernel;
    CDSPModDelayTap outputTap;
    CDSPModDelayTap feedbackTap;

private:
    void runChunks(const double* input, double* output, std::int32_t count, bool feedback);
    void endFade(CDSPModDelayTap& tap);
    static void finishNow(CDSPModDelayTap& tap, bool& delayChanged);
};

} // namespace nrv
