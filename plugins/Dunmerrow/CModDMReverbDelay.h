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
    /// Where a steady operator stands, in 64 bytes: the write position,
    /// the loop read and the output read, how many samples all three run
    /// on before a ring block ends (over storage of the owner's, where slot
    /// follows slot in memory: before the last slot ends; 0: none kept),
    /// its damping's states and coefficients and how far the line moved
    /// since its own fields were last brought up to date. While a span is
    /// kept these are the operator's (its write position and damping states
    /// lag behind): the bank keeps them in one array in bank order, so that
    /// a steady block reads and writes one line an operator instead of the
    /// seven or eight of the operator's own that give them.
    struct Steady {
        double* dst = nullptr;
        const double* loop = nullptr;
        const double* out = nullptr;
        DMReverbLoopState state;
        std::int32_t room = 0;
        std::int32_t moved = 0;

        /// Moves the span on by n samples (n <= room); true when it ended,
        /// and then the owner calls the operator's endSpan.
        bool advance(std::int32_t n)
        {
            dst += n;
            loop += n;
            out += n;
            room -= n;
            moved += n;
            return room == 0;
        }
    };
    /// Where the kept span lives (null: nowhere), none kept in it yet.
    void keepSpanIn(Steady* steady)
    {
        if (steady == mSteady)
            return;
        forgetSpan();
        mSteady = steady;
        if (steady) {
            steady->room = 0;
            steady->moved = 0;
        }
    }
    /// Keeps a span afresh from the operator's own fields (absent read
    /// blocks taken and filled first, then the write block, as the line
    /// does) and takes its damping's states and coefficients. A kept span
    /// holds while only its advance moves the line: locating a read costs
    /// a division, and every check would read the operator's lines again.
    void keepSpan();
    /// After the kept span's advance ended it: the operator brought up to
    /// date (write position, damping states); keepSpan locates the next.
    void endSpan() { settle(); }
    /// Drops the kept span, bringing the operator's write position and
    /// damping states up to date first: for the owner before anything but
    /// the span's advance reads or moves the line, its ring, its taps or its
    /// damping (a crossfading block, a clear, new taps, new coefficients or
    /// states, a resize) and after anything changed them.
    void forgetSpan()
    {
        if (mSteady && mSteady->room > 0) {
            settle();
            mSteady->room = 0;
        }
    }

    /// Audio thread, on a fresh operator whose ring holds all its blocks:
    /// takes from's samples behind its write position as far as both rings
    /// reach (so every delay in that reach reads what it read in from), its
    /// taps, loop and damping. No allocation. Both spans are forgotten.
    void takeOver(CModDMReverbDelay& from);

    bool dampingInitialised = false;
    double dampHi = 5000.0;
    double dampLo = 5.0;
    DMReverbDamping damping;

private:
    /// Moves the line on by the kept span's lag and takes back the damping states.
    void settle();

    Steady* mSteady = nullptr;
};

} // namespace nrv
