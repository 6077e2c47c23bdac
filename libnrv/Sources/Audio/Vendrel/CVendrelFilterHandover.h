#pragma once
// Hands filters built on a build thread to the audio thread without a lock
// and crossfades each new one in with a raised-cosine ramp. One producer
// (the build thread: offer, collect) and one consumer (the audio thread:
// process); neither ever waits for the other, and the audio thread neither
// allocates nor frees: filters it is done with wait in a return slot until
// the producer collects them. Without a filter the audio passes through.
//
// A filter taken in the middle of a stream has heard none of it: faded in
// as it is, its first taps-plus-delay samples lack the input before it came
// and the fade lets that gap out (a flat equalizer re-designed mid-render
// played a 0.2 error over some milliseconds). The consumer therefore keeps
// the newest input samples (historySamples) and runs each filter it takes
// over the part of them it needs, output dropped, before it fades it in.
#include "Audio/Vendrel/CVendrelChannelFilter.h"
#include "Core/CSmallArray.h"

#include <atomic>

namespace nrv {

class CVendrelFilterHandover : public CCheckedObject {
public:
    /// fadeSamples: crossfade length (at least 1; 0.025 s at the sample rate
    /// for the equalizer); maxBlock: the longest block process is called with
    /// in one piece (longer calls are split); historySamples: input kept to
    /// warm taken filters up with (0: none; a filter longer than it is warmed
    /// over what there is). Allocates.
    CVendrelFilterHandover(std::int32_t fadeSamples, std::int32_t maxBlock, std::int32_t historySamples = 0);
    /// Deletes every filter it still holds; the audio thread must have stopped.
    ~CVendrelFilterHandover();
    CVendrelFilterHandover(const CVendrelFilterHandover&) = delete;
    CVendrelFilterHandover& operator=(const CVendrelFilterHandover&) = delete;

    /// Producer: makes filter (owned from now on; null: back to pass-through)
    /// the next one to fade in. generation: the design's number (rising),
    /// against which the consumer can refuse offers older than a filter it
    /// installed itself. Returns an earlier offer the audio thread had not
    /// taken yet (the caller deletes it), else null. Never blocks.
    CVendrelChannelFilter* offer(CVendrelChannelFilter* filter, std::uint32_t generation = 0);
    /// Producer: a filter the audio thread has faded out, for the caller to
    /// delete; null when none is waiting. Never blocks.
    CVendrelChannelFilter* collect();

    /// Consumer: filters n samples (input and output distinct). Takes an
    /// offered filter when no fade runs and fades it in from the current one.
    void process(const double* input, double* output, std::int32_t n);

    /// Consumer: with auto-take off, process never takes an offer on its
    /// own; the consumer takes it with takeOffer at a point of its choosing
    /// (a module that must announce the new filter's latency first).
    void setAutoTake(bool on) { mAutoTake = on; }
    /// Consumer: takes an offered filter when no fade runs and the return
    /// slot is free, and starts fading it in; true when one was taken. An
    /// offer of a generation below minGeneration is stale: it is not faded
    /// in but goes back to the producer (a pass-through one is dropped).
    bool takeOffer(std::uint32_t minGeneration = 0);
    /// Consumer: true when takeOffer could do anything now (a fresh offer
    /// between fades, or a faded-out filter held for the return slot);
    /// false means it would return false and change nothing.
    bool hasOfferWork() const
    {
        return mHeld || (!mFading && (mMiddleOffer.load(std::memory_order_acquire) & kFresh) != 0);
    }
    /// Consumer: makes filter current at once, without a fade, and returns
    /// the previous current filter (the caller deletes it, so not on the
    /// audio thread): a filter built on the spot at set-up. It touches only
    /// the consumer's side; an offer still pending is taken later as usual.
    CVendrelChannelFilter* installNow(CVendrelChannelFilter* filter, std::uint32_t generation = 0)
    {
        CVendrelChannelFilter* previous = mCurrent;
        mCurrent = filter;
        mCurrentGeneration = generation;
        return previous;
    }
    /// Consumer: starts fading filter (owned from now on; null: towards
    /// pass-through) in from the current one at once, as takeOffer does with
    /// an offer: a filter the consumer built itself. False (filter not
    /// taken) while a fade runs or a faded-out filter waits for the return slot.
    bool fadeIn(CVendrelChannelFilter* filter, std::uint32_t generation);
    /// Consumer, for a consumer that may free filters itself (one that
    /// builds its own, off any real-time thread): the faded-out filter held
    /// back because the return slot was full, handed to the caller to
    /// delete; null when none is held.
    CVendrelChannelFilter* reclaim()
    {
        CVendrelChannelFilter* held = mHeld;
        mHeld = nullptr;
        return held;
    }
    /// Consumer: ends a running fade at once (the current filter alone goes
    /// on) and returns the filter that was fading out, for the caller to
    /// delete (so not on the audio thread); null when no fade ran.
    CVendrelChannelFilter* endFade()
    {
        CVendrelChannelFilter* old = mOld;
        mOld = nullptr;
        mFading = false;
        return old;
    }
    /// Consumer: restarts the current filter and one fading out; the input
    /// kept so far no longer counts as the stream's.
    void restart();
    /// Set-up: room for the weights of fades up to samples long (allocates).
    void reserveFade(std::int32_t samples);
    /// Consumer, between blocks: the fades from now on last samples (at
    /// least 1; a fade under way goes on along the new ramp). Allocates
    /// nothing: beyond the reserved room the weights are computed as the
    /// fade runs.
    void setFadeLength(std::int32_t samples);
    std::int32_t fadeLength() const { return mFadeLength; }
    /// Consumer: true when process would copy its input unchanged (no
    /// filter, no fade, nothing held for return).
    bool isPassThrough() const { return !mFading && !mCurrent && !mHeld; }

    /// Consumer side state (audio thread or tests).
    bool isFading() const { return mFading; }
    const CVendrelChannelFilter* current() const { return mCurrent; }
    /// The generation the current filter came with (offer, installNow, fadeIn).
    std::uint32_t currentGeneration() const { return mCurrentGeneration; }

private:
    void processChunk(const double* input, double* output, std::int32_t n);
    static void run(CVendrelChannelFilter* filter, const double* input, double* output, std::int32_t n);
    /// Runs a filter just taken over the newest kept input it needs (its
    /// output dropped), so that it goes on from the stream's state.
    void warmUp(CVendrelChannelFilter* filter);
    /// Keeps the newest input samples.
    void remember(const double* input, std::int32_t n);

    /// Hands a filter the consumer is done with to the producer (return
    /// slot, else held until it is free).
    void retire(CVendrelChannelFilter* filter);
    /// Moves a held filter to the return slot when it is free.
    void returnHeld();

    // Offers pass through a triple buffer of records: the producer fills its
    // own record and swaps it into the middle (flagged fresh), the consumer
    // swaps the middle out when it is fresh. A record's filter and generation
    // so always travel together, and null stays a pass-through offer.
    struct Offer {
        CVendrelChannelFilter* filter = nullptr;
        std::uint32_t generation = 0;
    };
    static constexpr std::uint32_t kFresh = 4;
    Offer mOffers[3];
    std::int32_t mProducerOffer = 0;  ///< producer only
    std::int32_t mConsumerOffer = 2;  ///< consumer only
    std::atomic<std::uint32_t> mMiddleOffer{1};
    std::atomic<CVendrelChannelFilter*> mRetired{nullptr};
    CVendrelChannelFilter* mCurrent = nullptr;  ///< consumer only
    CVendrelChannelFilter* mOld = nullptr;      ///< consumer only, while fading
    CVendrelChannelFilter* mHeld = nullptr;     ///< faded out, return slot was full
    std::uint32_t mCurrentGeneration = 0;       ///< consumer only
    bool mFading = false;
    bool mAutoTake = true;
    std::int32_t mFadePosition = 0;
    std::int32_t mFadeLength = 1;
    std::int32_t mMaxBlock = 1;
    CSmallArray<double, 4> mRamp;     ///< new filter's weight per fade sample
    CSmallArray<double, 4> mScratch;  ///< old filter's output, maxBlock
    CSmallArray<double, 4> mHistory;  ///< ring of the newest input, historySamples
    std::int32_t mHistoryNext = 0;    ///< where the next input sample goes
    std::int32_t mHistoryFill = 0;    ///< kept samples of this stream
};

} // namespace nrv
