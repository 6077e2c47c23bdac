// A mixer: sums its sources, each through its own matrix (a row per mixer
// channel, a cell per source channel), volume envelope and, when its rate
// differs, a resampler.
//
// Sources are taken in fixed groups of kMixGroup, in source order. With
// mixer threads a block runs in two steps: first the sources that share
// something upstream are pulled in order on the pulling thread (sources may
// share rings; a split's frames are used in place in its ring where they lie
// in one piece); then each group, on its own, pulls the rest of its sources
// (a push or recording stream, or the only split of one, with no DSP
// callbacks: they share nothing upstream), resamples them, computes their
// envelope gains and sums them in source order into the group's buffer
// (group 0: the output itself). Last the groups' buffers are added to the
// output in group order. On one thread each group is pulled (in source
// order, as every pull of the block is) and mixed before the next one is
// pulled, while its sources' lines are still in the level-1 cache. The sums
// are the same with any thread count, so the result is bit for bit the
// same: with mixer threads the groups are jobs of the mixer's pool, and
// every frame a group pulls it also mixes on the same core (what a worker
// pulled never has to travel to another core to be mixed; only a group's
// sum does).
//
// The pull walks the published source list and each source's published
// settings (matrix, fade, envelope: MixParams), never the API side's own
// list; fade and envelope progress and resampler history are the audio
// side's. See Engine.h for how snapshots are swapped and freed.
//
// Every source keeps its timing from its first frame on: no frame of it is
// dropped and no silence is put between two of its frames. So a block is no
// longer than what each source that has started can deliver now (see
// readyFrames()); what the others have beyond that stays queued for the next
// block, and the device plays on from its own buffer meanwhile, as it does
// for a single route that is late. Sources start at different moments, so
// one that has delivered nothing yet holds nothing back: it joins with its
// first frames. A source that falls kStallSeconds behind the fullest one
// (its device stopped, say) holds the others back no longer: from then on
// it contributes what it has, silence for the rest, until it is near the
// others again. Sources that cannot tell what they hold (a mixer, or one
// that is resampled) never hold a block back and contribute silence where
// they run short. When no source delivers anything the mixer delivers
// nothing (a device fills its block with silence itself).
//
// A clock-locked mixer (BASS_MIXER_CLOCKED, the mixer of an output device)
// holds nothing back at all: every source that can tell what it holds gets
// a path of its own (ClockedPath) that reads it at its own clock, resampled
// to the mixer's, so every block is as long as asked once any path runs. A
// source that stalls gives silence on its own path; the others, and every
// other mixer, go on as if it were not there.
#pragma once

#include "detail/Channel.h"
#include "detail/ClockedPath.h"
#include "detail/MixThreadPool.h"
#include "detail/MixWayChoice.h"
#include "detail/Resampler.h"

namespace platform::bass::detail {

struct EnvelopeNode {
  uint64_t pos;  ///< mixer output bytes since the envelope was set
  float value;
};

/// A source's settings, immutable once published: a change publishes a copy.
struct MixParams {
  std::vector<float> matrix;    ///< target matrix, outChans x inChans, row after row
  std::vector<float> fadeFrom;  ///< matrix at the start of a SetMatrixEx fade
  uint64_t fadeLength = 0;      ///< frames; 0: no fade
  uint64_t fadeSerial = 0;      ///< raised by every matrix set: the fade starts over
  std::vector<EnvelopeNode> envelope;  ///< empty: no envelope
  uint64_t envelopeSerial = 0;         ///< raised by every envelope set: positions count from 0
};

/// One per source, on cache lines of its own: the mixer's jobs write the
/// per-block fields of neighbouring sources on different cores.
struct alignas(64) MixerSource {
  MixerSource() = default;
  ~MixerSource() { delete params.load(std::memory_order_relaxed); }
  MixerSource(const MixerSource&) = delete;
  MixerSource& operator=(const MixerSource&) = delete;

  Channel* channel = nullptr;
  SplitStream* split = nullptr;  ///< `channel` when it is a split, fixed when added
  Channel::ReadLines lines;  ///< channel->readLines(), fixed when added
  uint32_t flags = 0;       ///< BASS_Mixer_StreamAddChannel flags
  uint32_t inChans = 0;
  uint32_t outChans = 0;
  std::atomic<MixParams*> params{nullptr};  ///< published settings, never null once added
  // Audio side: this block's settings and the progress made on them.
  const MixParams* p = nullptr;
  uint64_t fadeSeen = 0, envelopeSeen = 0;  ///< serials of `p` already started
  std::atomic<uint64_t> fadeDone{0};        ///< frames of the fade done (the API side reads it)
  std::atomic<uint64_t> fadeStarted{0};     ///< fadeSerial that fadeDone counts
  uint64_t envelopeBytes = 0;               ///< output bytes since the envelope was set
  std::unique_ptr<Resampler> resampler;     ///< set when the source rate differs
  /// Set in a clock-locked mixer for a source that can tell what it holds
  /// (then there is no `resampler`).
  std::unique_ptr<ClockedPath> clocked;
  std::vector<float> gain;         ///< envelope level per frame this block (kBlockFrames)
  /// This block: pulled on a mixer thread (see MixerStream); set and read
  /// only when the block goes to mixer threads.
  bool leaf = false;
  /// Audio side: the source has delivered and not fallen behind since, so
  /// blocks wait for its frames (see MixerStream).
  bool joined = false;
  uint32_t ready = 0;  ///< this block: Channel::readyFrames()
  // Written by the source's group (with mixer threads, on a worker): on a
  // cache line apart from the settings the pulling thread writes per block.
  // A plain route's pull and mix touch this line, the settings' and the
  // fixed one before them, and no other of the source's.
  alignas(64) const float* frames = nullptr;  ///< this block's source frames: `input` or a ring
  uint32_t got = 0;                           ///< frames this block
  /// The levels of `frames` this block, left to the mix to measure and
  /// publish (Channel::readView); nullptr: nothing owed.
  LevelHistory* owedLevels = nullptr;
  /// channel->viewWord(), fixed when added: what the group clears once it
  /// has mixed `frames` (Channel::releaseView()), on the line it writes anyway.
  std::atomic<std::size_t>* viewWord = nullptr;
  std::vector<float> input;  ///< pulled frames (kBlockFrames x inChans), the pull's scratch

  /// API side: the matrix in effect now (mid-fade: the interpolated one).
  std::vector<float> currentMatrix() const;
  /// Audio side: loads this block's settings and starts what they restart.
  /// Inline: every source takes it per block, and nearly always nothing restarts.
  void beginBlock() {
    p = params.load(std::memory_order_seq_cst);
    if (p->fadeSerial != fadeSeen || p->envelopeSerial != envelopeSeen) restart();
  }
  /// Whether prepare() has anything to do this block: resampling or an envelope.
  bool needsPreparing() const { return resampler || !p->envelope.empty(); }
  bool fading() const { return fadeDone.load(std::memory_order_relaxed) < p->fadeLength; }

private:
  /// beginBlock() when `p` starts a new fade or envelope.
  void restart();
};

class MixerStream : public Channel {
public:
  /// `clocked`: every source that can tell what it holds gets a clock-locked path.
  MixerStream(uint32_t rate, uint32_t chans, uint32_t flags, bool clocked = false);
  ~MixerStream() override;

  /// Not during a pull. `source` must not be in a mixer. Each is one short
  /// edit (EditScope); allocation and freeing happen outside it.
  void addSource(Channel& source, uint32_t flags);
  void removeSource(Channel& source);
  MixerSource* find(const Channel& source);
  /// API side (graph lock): the sources.
  const std::vector<std::unique_ptr<MixerSource>>& sources() const { return mSources; }
  /// API side: publishes new settings of a source of this mixer.
  static void setParams(MixerSource& s, MixParams* next) { publish(s.params, next); }
  /// 1 = mix on the pulling thread only.
  void setThreads(unsigned threads);
  unsigned threads() const { return mThreads; }

  /// The matrix a source gets when added: identity on the first min(in, out)
  /// channels, a mono source on mixer channels 0 and 1; with BASS_MIXER_DOWNMIX
  /// and more source than mixer channels, source channel i feeds mixer channel
  /// i mod out, each mixer row scaled so that its cells add up to 1.
  static std::vector<float> defaultMatrix(uint32_t in, uint32_t out, bool downmix);

  void resetPosition() override;

protected:
  uint32_t produce(float* out, uint32_t frames) override;

private:
  /// Sources per group (see the file comment); fixed, so that the sums do
  /// not depend on the thread count. Four: 16 routes make four jobs.
  static constexpr std::size_t kMixGroup = 4;
  /// What pulls walk: the sources and, per group after the first, a buffer
  /// for its sum (kBlockFrames frames), with the group's length this block.
  struct SourceList {
    std::vector<MixerSource*> sources;
    std::vector<std::vector<float>> sums;
    std::vector<uint32_t> lengths;  ///< per group, written by its job
    std::vector<uint8_t> added;     ///< per group: its sum is already in the output
    std::size_t groups() const { return lengths.size(); }
  };
  void publishSources();
  /// How far behind the fullest source another may fall before blocks stop
  /// waiting for it. More than an input's largest delivery (an event-driven
  /// one hands over 100 ms at a time) with room for a late wake-up; a source
  /// gone quiet holds the rest back no longer than this once.
  static constexpr double kStallSeconds = 0.5;
  /// The frames of this block (at most `frames`) that every started source
  /// can deliver now; notes which sources have started or fallen behind.
  uint32_t framesEverySourceHas(const SourceList& list, uint32_t frames);
  void pull(MixerSource& s, uint32_t frames);
  static bool isLeaf(const Channel& c);
  /// One group: pulls its leaves, prepares and sums its sources.
  static void groupJob(void* self, uint32_t group);
  /// The group's sum of its pulled and prepared sources (`length` frames:
  /// the longest of them), the levels owed and the frames held released.
  void mixGroup(SourceList& list, uint32_t group, uint32_t length);
  /// Resampling and envelope gains of one source for this block.
  void prepare(MixerSource& s, uint32_t frames);
  /// Sums sources [first, last) into frames [0, length) of `out`, and
  /// publishes the levels their pulls left to it. `into` non-null (one
  /// thread, every group before this one already added to the output): the
  /// sums may go straight onto `into` (the output) as the pass over the
  /// groups' buffers would add them; true when they did.
  bool mixSources(std::size_t first, std::size_t last, uint32_t length, float* out, float* into);

  const bool mClocked;
  std::vector<std::unique_ptr<MixerSource>> mSources;  ///< API side
  unsigned mThreads = 1;                                ///< API side
  std::atomic<SourceList*> mLive{nullptr};     ///< what pulls walk; nullptr: no source
  std::atomic<MixThreadPool*> mPool{nullptr};  ///< owned; nullptr: one thread
  std::atomic<uint32_t> mResetRequests{0};     ///< resetPosition(): resamplers start over
  uint32_t mResetsDone = 0;                    ///< audio side
  /// Whether a block goes to the pool (audio side): only while it paid off
  /// over recent blocks.
  MixWayChoice mWay;
  bool mPoolBusy = false;  ///< the last block went to the pool
  // The block being mixed (audio side): its sources, frames and output.
  SourceList* mBlock = nullptr;
  uint32_t mBlockFrames = 0;
  float* mOut = nullptr;
  /// One thread: the groups so far are all in the output, which holds
  /// mLongest frames (the rest of it not yet written).
  bool mAddInPlace = false;
  uint32_t mLongest = 0;
};

}  // namespace platform::bass::detail
