// A channel of the graph: a push stream, recording channel, split or mixer.
// Every channel delivers interleaved float frames through read(), which runs
// the channel's own production and then its chain of DSPs and effects.
// Members that pulls walk are published snapshots or single atomic words
// (see Engine.h); the rest change under the graph lock.
#pragma once

#include "detail/EffectChain.h"
#include "detail/Engine.h"
#include "detail/LevelHistory.h"

#include <memory>
#include <vector>

namespace platform::bass::detail {

class MixerStream;
class SplitStream;
class SplitRing;

enum class ChannelType : uint8_t { Push, Record, Split, Mixer };

class Channel : public Object {
public:
  Channel(ChannelType type, uint32_t rate, uint32_t chans, uint32_t flags);
  ~Channel() override;

  /// Sample format and rate never change after creation, so these may be read
  /// through a pinned handle without the graph lock (device callbacks do).
  bool isFloat() const { return floatSamples; }
  bool isDecode() const;
  uint32_t sampleBytes() const { return isFloat() ? 4 : 2; }
  uint32_t frameBytes() const { return sampleBytes() * chans; }

  /// Up to `frames` frames after the chain, any count (processed in steps of
  /// kBlockFrames). Fewer means the channel has no more data now. A channel that
  /// is already being read further up the same pull (a cycle) gives 0.
  uint32_t read(float* out, uint32_t frames);
  /// The same for at most kBlockFrames frames, where the channel may hand out
  /// its frames in place instead of copying them into `scratch` (room for
  /// `frames` frames): returns where the `got` frames lie. The frames stay
  /// valid until the graph is next pulled from outside this pull.
  /// `owedLevels` non-null: the levels of the frames handed out are left to
  /// the caller, who publishes them (in this pull) into the history it gets
  /// back (nullptr: nothing owed, they were published or are not kept), so a
  /// mixer can measure them in its own pass over the frames.
  const float* readView(float* scratch, uint32_t frames, uint32_t& got, LevelHistory** owedLevels = nullptr);
  /// Whether readView() of `frames` frames would hand out what produceView()
  /// gives, with nothing run over it: one step, no chain, no frames owed,
  /// not being read further up this pull.
  bool viewsDirectly(uint32_t frames) const {
    return frames - 1 < kBlockFrames && chain.entries().empty() && !mReading &&
           mSkip.load(std::memory_order_relaxed) == 0;
  }
  /// Any thread, no lock: the next read() first pulls and drops `frames`
  /// frames (a pull that could not run), so this channel and everything
  /// upstream move on as if the block had been taken. At most one second
  /// is owed at a time.
  void skip(uint32_t frames);
  /// Frames ready without fetching from upstream.
  virtual uint32_t availableFrames() { return 0; }
  /// readyFrames() when the channel cannot tell (a mixer's output).
  static constexpr uint32_t kReadyUnknown = ~0u;
  /// The pull (a mixer, before it reads its sources): the frames a read of
  /// this channel would deliver now without waiting for any producer, owed
  /// skips taken off; kReadyUnknown when it cannot tell. Reads nothing.
  uint32_t readyFrames() {
    const uint32_t ready = framesReady();
    if (ready == kReadyUnknown) return ready;
    const uint32_t owed = mSkip.load(std::memory_order_relaxed);
    return ready > owed ? ready - owed : 0;
  }
  /// BASS_ChannelSetPosition(0): drop what is queued or buffered.
  virtual void resetPosition() {}
  /// What a read of this channel touches first that another thread wrote,
  /// fixed when the channel is made (a split takes its source's). A mixer
  /// keeps them with each source and, while it pulls one, starts fetching
  /// the next one's (prefetch(), which changes nothing): plain pointers, so
  /// the hint waits for no load and makes no call (a virtual call per split
  /// and its source, and a miss on the channel's line, per route and block).
  struct ReadLines {
    const void* channel = nullptr;  ///< the channel read
    const void* source = nullptr;   ///< a split's source, read next (else nullptr)
    const void* shared = nullptr;   ///< a line producers write
    const uint8_t* data = nullptr;  ///< the data read first (nullptr: none)
    void prefetch() const {
      __builtin_prefetch(channel);
      if (source) __builtin_prefetch(source);
      if (!data) return;
      __builtin_prefetch(shared, 1);
      for (std::size_t at = 0; at < kPrefetchBytes; at += 64) __builtin_prefetch(data + at);
    }
  };
  ReadLines readLines() const { return {this, mPrefetchSource, mPrefetchShared, mPrefetchData}; }
  /// The pull, once done with frames readView() returned: frames it handed
  /// out in place (a push queue's) may be reused. Changes nothing else. Not
  /// virtual: a split releases its source's word, set when it is made.
  void releaseView() {
    if (mViewWord) mViewWord->store(0, std::memory_order_release);
  }
  /// The word releaseView() clears, fixed when the channel is made (nullptr:
  /// none), for a reader that keeps it at hand instead of loading it from
  /// the channel, a line the pull otherwise does not touch.
  std::atomic<std::size_t>* viewWord() const { return mViewWord; }

  const ChannelType type;
  const uint32_t rate;
  const uint32_t chans;
  const bool floatSamples;
  /// Public flag bits (BASS_SAMPLE_FLOAT, BASS_STREAM_DECODE, BASS_SPLIT_SLAVE);
  /// one word, so a change of the slave bit is published by its store.
  std::atomic<uint32_t> flags;
  int device = 0;      ///< output device the channel was made on
  EffectChain chain;
  std::vector<SplitStream*> splits;  ///< API side: splits of this channel, in creation order
  /// What pulls know of `splits`: the split when there is exactly one, else
  /// nullptr. Set by publishSplits(); a split leaves it before it is freed.
  std::atomic<SplitStream*> soleSplit{nullptr};
  void publishSplits() {
    soleSplit.store(splits.size() == 1 ? splits[0] : nullptr, std::memory_order_seq_cst);
  }
  std::unique_ptr<SplitRing> ring;   ///< shared buffer of the splits, made with the first
  MixerStream* mixer = nullptr;      ///< mixer this channel feeds (public or a device's)
  // From here on, what every pull of the channel writes, on cache lines of
  // their own: with mixer threads a worker pulls the channel while the
  // pulling thread reads the fields above (type, chain, splits) of every
  // source, which would otherwise move between their cores on every block.
  /// Any thread: frames delivered (or skipped) by read() since the position
  /// was last set back to 0.
  uint64_t deliveredFrames() const {
    // The base first: it was taken from the count, which only grows, so a
    // count read after it is at least the base even while another thread
    // sets the position back.
    const uint64_t base = positionBase.load(std::memory_order_acquire);
    const uint64_t count = position.load(std::memory_order_relaxed);
    return count > base ? count - base : 0;
  }
  /// API side: the delivered count starts again from 0.
  void restartDeliveredCount() {
    positionBase.store(position.load(std::memory_order_relaxed), std::memory_order_release);
  }
  /// The levels of the blocks read() and readView() delivered (after the
  /// chain); not kept for a split, whose level queries read its source's,
  /// unless it is itself the source of splits (see publishesOwnLevels).
  LevelHistory levels;
  /// A split that other splits read (a JACK device's input, an ASIO pair)
  /// publishes its own levels: a query of a split reads its source's, and
  /// this split's frames are its chain's output, not its source's. Set under
  /// the graph lock when the first split of a split is made; pulls load it.
  std::atomic<bool> publishesOwnLevels{false};
  bool playing = false;

protected:
  /// At most `frames` (<= kBlockFrames) frames before the chain.
  virtual uint32_t produce(float* out, uint32_t frames) = 0;
  /// readyFrames() before owed skips: what the channel holds and, where a
  /// read fetches from upstream, what upstream holds.
  virtual uint32_t framesReady() { return kReadyUnknown; }
  /// As produce(), but may return frames in place instead of in `scratch`;
  /// `owedLevels` as readView()'s, passed on to a source read in place.
  virtual const float* produceView(float* scratch, uint32_t frames, uint32_t& got, LevelHistory** owedLevels) {
    (void)owedLevels;
    got = produce(scratch, frames);
    return scratch;
  }
  /// What readLines() names, set when the channel is made: a line its
  /// producers write, and the first kPrefetchBytes of the data its read
  /// takes first (nullptr: nothing to fetch).
  static constexpr std::size_t kPrefetchBytes = 256;
  const void* mPrefetchShared = nullptr;
  const uint8_t* mPrefetchData = nullptr;
  const Channel* mPrefetchSource = nullptr;
  /// What releaseView() clears, set when the channel is made: the bytes a
  /// pull holds in place (nullptr: it never hands frames out in place).
  std::atomic<std::size_t>* mViewWord = nullptr;
  /// readView() of `c` once viewsDirectly() holds, for a split that reads
  /// its source for it: no guard against cycles and no clock of its own, so
  /// only for a channel whose produceView() reads nothing upstream (a push
  /// or recording stream's queue).
  /// `Queue` the stream's own class (a PushStream): its takeView(), not a
  /// virtual call.
  template <class Queue>
  static const float* viewQueueOf(Queue& q, float* scratch, uint32_t frames, uint32_t& got, LevelHistory** owedLevels) {
    Channel& c = q;
    const float* p = q.takeView(scratch, frames, got);
    c.countDelivered(got);
    *owedLevels = got ? &c.levels : nullptr;
    return p;
  }
  /// Counts frames a split handed out for readView() itself.
  void countViewed(uint32_t frames) { countDelivered(frames); }
  /// A split reads its source in place: the same lines and the same word.
  void readsAs(const Channel& c) {
    mPrefetchShared = c.mPrefetchShared;
    mPrefetchData = c.mPrefetchData;
    mPrefetchSource = &c;
    mViewWord = c.mViewWord;
  }

private:
  // Frames delivered ever: only the pull writes it (a plain store: a locked
  // add per block waited for the block's stores to drain), so a restart
  // moves a base of its own instead of writing it.
  alignas(64) std::atomic<uint64_t> position{0};
  std::atomic<uint64_t> positionBase{0};  ///< API side
  void countDelivered(uint32_t frames) {
    position.store(position.load(std::memory_order_relaxed) + frames, std::memory_order_relaxed);
  }
  uint32_t pullSteps(float* out, uint32_t frames);
  void publishLevels(const float* samples, uint32_t frames);
  bool mReading = false;
  std::atomic<uint32_t> mSkip{0};
};

/// Sample conversions at the edges of the float graph, by the one rule of
/// detail/SampleRule.h (16-bit: x / 32768 back).
void floatToInt16(const float* in, int16_t* out, std::size_t samples);
void int16ToFloat(const int16_t* in, float* out, std::size_t samples);

}  // namespace platform::bass::detail
