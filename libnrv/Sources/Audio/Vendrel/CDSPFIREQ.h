#pragma once
// The FIR equalizer builder: gains at a fixed grid of frequencies become the
// taps of a linear-phase FIR (window method, exact cosine integral of the
// response interpolated linearly over frequency, from 0 up to Nyquist),
// optionally made minimum phase. Grid points above Nyquist (a 20 kHz grid at
// a low rate) only shape the line into the last segment below it; nothing
// beyond Nyquist is integrated, so equal gains give a flat filter at any rate. One instance per design grid precomputes
// two basis rows per grid segment, so a filter costs a weighted sum of rows, split between the calling thread and one
// pool worker when it is large; the last 16 results per grid are kept.
//
// Threads: every operation is thread-safe and may allocate, lock and wait for
// its pool worker: run builds on a build thread, never on the audio thread.
// Instances are reference-counted: getInstance adds one, releaseInstance
// drops it; at most kMaxIdleInstances unused grids are kept (least recently
// used freed first), so automating the length cannot grow memory without bound.
#include "Core/CCriticalSection.h"
#include "Core/CSmallArray.h"
#include "Core/CWorkerThread.h"

#include <cstdint>

namespace nrv {

class CDSPFIREQ : public CCheckedObject {
public:
    static constexpr std::int32_t kCacheSize = 16;
    static constexpr std::int32_t kMaxIdleInstances = 8;
    /// Longest filter half (samples) a grid may have (500 ms at 192 kHz).
    static constexpr std::int32_t kMaxHalf = 48000;

    struct Term {
        const double* a;
        const double* b;
        double wA;
        double wB;
    };

    /// Sums a share of the segment terms into its own buffer on a pool thread.
    class CBuildThread : public CWorkerThread {
    public:
        CBuildThread(const Term* first, std::int32_t count, double* output, std::int32_t length)
            : mFirst(first), mCount(count), mOutput(output), mLength(length)
        {
        }
        CError* doJob() override;

    private:
        const Term* mFirst;
        std::int32_t mCount;
        double* mOutput;
        std::int32_t mLength;
    };

    /// The instance with these six keys (exact comparison), made when missing.
    /// Null for a sample rate or length not above 0, a point count below 1,
    /// non-finite values, a half above kMaxHalf, or no memory. A maximum
    /// below the minimum is swapped; logarithmic spacing with a minimum of 0
    /// or less spaces linearly.
    static CDSPFIREQ* getInstance(double sampleRate, double length, std::int32_t pointCount, double minFreq,
                                  double maxFreq, bool logSpacing);
    /// The half() of the instance getInstance would give for these keys,
    /// without making it; 0 where getInstance gives null for its keys.
    /// Running out of memory for the rows is not foreseen.
    static std::int32_t plannedHalf(double sampleRate, double length, std::int32_t pointCount, double minFreq,
                                    double maxFreq);
    /// Drops a reference of getInstance; null is ignored.
    static void releaseInstance(CDSPFIREQ* instance);
    /// Instances in the list now, used or idle (tests).
    static std::int32_t instanceCount();

    /// Writes tapCount() taps, then pad zeros, to out, from pointCount()
    /// linear gains. False (and a unit impulse at the centre) when a gain or
    /// a tap is not finite; the caller should then keep its old filter.
    bool build(const double* gains, double* out, bool minPhase, std::int32_t pad);
    /// Makes count taps minimum phase in place (real cepstrum) with the same
    /// magnitude response; false when no FFT setup could be had (taps kept).
    static bool toMinimumPhase(double* taps, std::int32_t count);

    std::int32_t half() const { return mHalf; }
    std::int32_t tapCount() const { return mFull - 1; }
    std::int32_t pointCount() const { return mPointCount; }
    /// Where gain j applies (2 f / rate); descending when the range is given from the top.
    double gridFrequency(std::int32_t j) const { return mGrid[std::uint32_t(j)]; }
    /// Results cached now (tests).
    std::int32_t cachedCount();
    /// True when a result for these gains and phase mode is cached (no reorder).
    bool isCached(const double* gains, bool minPhase);
    /// Forgets every cached result.
    void clearCache();

    ~CDSPFIREQ();
    CDSPFIREQ(const CDSPFIREQ&) = delete;
    CDSPFIREQ& operator=(const CDSPFIREQ&) = delete;

private:
    struct CCacheEntry : CCheckedObject {
        CSmallArray<double, 8> gains;
        CSmallArray<double, 8> taps;
        bool minPhase = false;
        CCacheEntry* next = nullptr;
    };

    CDSPFIREQ() = default;
    bool create();
    void computeRows();
    bool findCached(const double* gains, double* out, bool minPhase, std::int32_t pad);
    void store(const double* gains, const double* taps, bool minPhase);
    std::int32_t formTerms(const double* gains, CSmallArray<Term, 16>& terms) const;

    double mSampleRate = 0.0;
    double mLength = 0.0;
    std::int32_t mPointCount = 0;
    double mMinFreq = 0.0;
    double mMaxFreq = 0.0;
    bool mLogSpacing = false;
    std::int32_t mHalf = 0;
    std::int32_t mStride = 0;
    std::int32_t mFull = 0;
    CSmallArray<double, 16> mGrid;
    double* mRows = nullptr;  ///< rows A then rows B, mSegmentCount rows each
    std::int32_t mSegmentCount = 0;
    CSmallArray<double, 16> mSegmentA;  ///< per segment: its first frequency
    CSmallArray<double, 16> mSegmentB;  ///< its second frequency
    CSmallArray<double, 16> mSegmentEnd;  ///< where its integral ends: b, or Nyquist (1) below b
    CSmallArray<std::int32_t, 16> mSegmentGainA;  ///< gain index at a (-1: none)
    CSmallArray<std::int32_t, 16> mSegmentGainB;
    bool mStartsAboveZero = false;
    bool mHasTail = false;

    CDSPFIREQ* mNext = nullptr;
    std::int32_t mRefs = 0;
    CCriticalSection mLock{4000};
    CCacheEntry* mCache = nullptr;
    std::int32_t mCacheCount = 0;

    friend struct CDSPFIREQList;
};

} // namespace nrv
