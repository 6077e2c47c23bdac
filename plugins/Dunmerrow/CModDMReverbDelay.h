#pragma once
// One operator of the reverb: a block delay line whose loop tap feeds its
// own output back through a gain and a damping band-pass (a one-pole
// low-pass at damp-hi, then a one-pole high-pass at damp-lo), a damped comb
// filter, and whose output tap sets the operator's pre-delay. Changes of the
// damping frequencies crossfade the two coefficients over round(0.015 x
// rate) samples; one change that arrives meanwhile waits (the last wins).
// Audio thread of the owning graph; no lock; no allocation per sample.
#include "Audio/Process/CDSPModDelay.h"
#include "DMReverbKernels.h"

namespace nrv {

class CModDMReverbDelay : public CDSPModDelay {
public:
    /// dst = damp(input + gain x loop).
    void mixFeedback(double gain, const double* input, const double* feedback, double* dst,
                     std::int32_t count) override;
    /// dst = damp(dst + input): dst holds the crossfaded feedback.
    void addInput(const double* input, double* dst, std::int32_t count) override;

    /// The one-pole coefficient whose response is 3 dB down at f.
    static double dampCoefficient(double f, double sampleRate);
    /// Sets the coefficients at once from the stored frequencies.
    void startDamping(double sampleRate);
    /// Starts a coefficient change to the stored frequencies, or queues it.
    void changeDamping(double sampleRate);
    /// Ends a coefficient change at once (pending or new values become active).
    void finishDamping();
    /// Sets the loop tap, creating it (gain 0.5) when the line has none.
    void setLoop(std::int32_t length, double gain);

    /// True while nothing crossfades: no tap change and no coefficient
    /// change runs, so the bank may run this operator's loop in step with
    /// others (writeLoops) instead of through the line's kernels.
    bool isSteady() const
    {
        return hasFeedback && !outputTap.fading && !feedbackTap.fading && damping.counter == 0;
    }
    /// Where a steady operator stands: the write position, the loop read
    /// and the output read, and how many samples all three run on before
    /// a ring block ends (over storage of the owner's, where slot follows
    /// slot in memory: before the last slot ends). Absent read blocks are
    /// taken (filled) first, then the write block, as the line does. Kept
    /// from call to call while only steadyAdvance moves the line (locating
    /// a read costs a division).
    struct Span {
        double* dst;
        const double* loop;
        const double* out;
        std::int32_t room;
    };
    Span steadySpan();
    /// Moves a steady operator on by n samples (n <= the span's room).
    void steadyAdvance(std::int32_t n)
    {
        // A span over the owner's storage may cross ring blocks; the line
        // moves block by block as it always does.
        for (std::int32_t left = n; left > 0;) {
            const std::int32_t step = left < blockSize - writeOffset ? left : blockSize - writeOffset;
            advance(step);
            left -= step;
        }
        if (n < mSpan.room) {
            mSpan.dst += n;
            mSpan.loop += n;
            mSpan.out += n;
            mSpan.room -= n;
            mSpanCursor = writeCursor;
        } else {
            mSpanKnown = false;
        }
    }
    /// Drops the kept span: for the owner after anything but steadyAdvance
    /// moved the line, its ring or its taps (a crossfading block, a clear,
    /// new taps). The span also checks the write cursor and both delays.
    void forgetSpan() { mSpanKnown = false; }

    bool dampingInitialised = false;
    double dampHi = 5000.0;
    double dampLo = 5.0;
    DMReverbDamping damping;

private:
    Span mSpan{};
    bool mSpanKnown = false;
    std::int32_t mSpanCursor = 0;
    std::int32_t mSpanLoopDelay = 0;
    std::int32_t mSpanOutDelay = 0;
};

} // namespace nrv
