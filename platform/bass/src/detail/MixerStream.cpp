#include "detail/MixerStream.h"

#include "bassmix.h"
#include "detail/MixLanes.h"
#include "detail/SplitStream.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace platform::bass::detail {

std::vector<float> MixerSource::currentMatrix() const {
  const MixParams& q = *params.load(std::memory_order_relaxed);
  // A fade the pull has not started yet is at its beginning.
  const uint64_t done =
      fadeStarted.load(std::memory_order_relaxed) == q.fadeSerial ? fadeDone.load(std::memory_order_relaxed) : 0;
  if (done >= q.fadeLength) return q.matrix;
  std::vector<float> m(q.matrix.size());
  const float t = float(double(done) / double(q.fadeLength));
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = q.fadeFrom[i] + (q.matrix[i] - q.fadeFrom[i]) * t;
  return m;
}

void MixerSource::restart() {
  if (p->fadeSerial != fadeSeen) {
    fadeSeen = p->fadeSerial;
    fadeDone.store(0, std::memory_order_relaxed);
    fadeStarted.store(fadeSeen, std::memory_order_relaxed);
  }
  if (p->envelopeSerial != envelopeSeen) {
    envelopeSeen = p->envelopeSerial;
    envelopeBytes = 0;  // positions count from the set, in the mixer's output bytes
  }
}

MixerStream::MixerStream(uint32_t r, uint32_t c, uint32_t f, bool clocked)
    : Channel(ChannelType::Mixer, r, c, f), mClocked(clocked) {}

namespace {

/// Whether readyFrames() of `c` ever tells (see Channel::framesReady()) in
/// a clock-locked mixer: queues do, and splits (which fetch there) of what
/// does; mixers do not.
bool tellsReady(const Channel& c) {
  if (c.type == ChannelType::Push || c.type == ChannelType::Record) return true;
  if (c.type != ChannelType::Split) return false;
  return tellsReady(*static_cast<const SplitStream&>(c).source);
}

}  // namespace

MixerStream::~MixerStream() {
  for (auto& s : mSources) s->channel->mixer = nullptr;
  delete mLive.load(std::memory_order_relaxed);
  delete mPool.load(std::memory_order_relaxed);
}

void MixerStream::publishSources() {
  SourceList* next = nullptr;
  if (!mSources.empty()) {
    next = new SourceList;
    next->sources.reserve(mSources.size());
    for (auto& s : mSources) next->sources.push_back(s.get());
    const std::size_t groups = (mSources.size() + kMixGroup - 1) / kMixGroup;
    next->lengths.assign(groups, 0);
    next->added.assign(groups, 0);
    next->sums.resize(groups - 1);
    for (auto& sum : next->sums) sum.assign(std::size_t(kBlockFrames) * chans, 0.0f);
  }
  publish(mLive, next);
}

std::vector<float> MixerStream::defaultMatrix(uint32_t in, uint32_t out, bool downmix) {
  std::vector<float> m(std::size_t(in) * out, 0.0f);
  if (in == 1) {
    m[0] = 1.0f;
    if (out > 1) m[1] = 1.0f;  // row 1, cell 0
    return m;
  }
  if (downmix && in > out) {
    for (uint32_t i = 0; i < in; ++i) m[std::size_t(i % out) * in + i] = 1.0f;
    for (uint32_t o = 0; o < out; ++o) {
      const uint32_t feeds = (in - o + out - 1) / out;  // source channels o, o+out, ...
      for (uint32_t i = 0; i < in; ++i)
        if (m[std::size_t(o) * in + i] != 0.0f) m[std::size_t(o) * in + i] = 1.0f / float(feeds);
    }
    return m;
  }
  for (uint32_t k = 0; k < std::min(in, out); ++k) m[std::size_t(k) * in + k] = 1.0f;
  return m;
}

void MixerStream::addSource(Channel& source, uint32_t f) {
  // Everything the source needs is made before it is published with a new list.
  auto s = std::make_unique<MixerSource>();
  s->channel = &source;
  s->lines = source.readLines();
  s->viewWord = source.viewWord();
  if (source.type == ChannelType::Split) s->split = static_cast<SplitStream*>(&source);
  s->flags = f;
  s->inChans = source.chans;
  s->outChans = chans;
  auto* params = new MixParams;
  params->matrix = defaultMatrix(source.chans, chans, (f & BASS_MIXER_DOWNMIX) != 0);
  params->fadeFrom = params->matrix;
  s->params.store(params, std::memory_order_relaxed);
  if (mClocked && tellsReady(source)) {
    s->clocked = std::make_unique<ClockedPath>(source.rate, rate, source.chans, kBlockFrames);
    // Its path fetches for itself: a slave split would wait for another
    // reader of its source (another output) to fetch.
    if (s->split) s->split->fetchesItself.store(true, std::memory_order_relaxed);
  } else if (source.rate != rate)
    s->resampler = std::make_unique<Resampler>(source.rate, rate, source.chans, kBlockFrames);
  s->input.assign(std::size_t(kBlockFrames) * source.chans, 0.0f);
  s->gain.assign(kBlockFrames, 1.0f);
  mSources.push_back(std::move(s));
  source.mixer = this;
  publishSources();
}

void MixerStream::removeSource(Channel& source) {
  auto it = std::find_if(mSources.begin(), mSources.end(),
                         [&](const auto& s) { return s->channel == &source; });
  if (it == mSources.end()) return;
  source.mixer = nullptr;
  if ((*it)->split) (*it)->split->fetchesItself.store(false, std::memory_order_relaxed);
  MixerSource* gone = it->release();
  mSources.erase(it);
  publishSources();
  // Freed (buffers, resampler) once no pull walks the old list.
  Engine::instance().retire(gone);
}

MixerSource* MixerStream::find(const Channel& source) {
  for (auto& s : mSources)
    if (s->channel == &source) return s.get();
  return nullptr;
}

void MixerStream::setThreads(unsigned threads) {
  threads = std::clamp(threads, 1u, 64u);
  if (threads == mThreads) return;
  // New workers start before they are published; the old ones are joined
  // once no pull uses them.
  MixThreadPool* pool = threads > 1 ? new MixThreadPool(threads - 1) : nullptr;
  mThreads = threads;
  publish(mPool, pool);
}

void MixerStream::resetPosition() {
  // The pull resets the resamplers (their history is its own) before its next block.
  mResetRequests.fetch_add(1, std::memory_order_release);
}

bool MixerStream::isLeaf(const Channel& c) {
  // DSP callbacks may call the API, which they may only do on the pulling thread.
  const auto noDsp = [](const Channel& ch) {
    if (const auto* list = ch.chain.live())
      for (const ChainEntry* e : *list)
        if (e->type == ChainEntryType::Dsp) return false;
    return true;
  };
  if (c.type == ChannelType::Push || c.type == ChannelType::Record) return noDsp(c);
  if (c.type != ChannelType::Split) return false;
  const Channel& up = *static_cast<const SplitStream&>(c).source;
  return (up.type == ChannelType::Push || up.type == ChannelType::Record) &&
         up.soleSplit.load(std::memory_order_seq_cst) == &c && noDsp(c) && noDsp(up);
}

uint32_t MixerStream::framesEverySourceHas(const SourceList& list, uint32_t frames) {
  uint32_t fullest = 0;
  for (MixerSource* s : list.sources) {
    // A resampler holds input of its own and turns it into a varying count.
    s->ready = s->resampler ? Channel::kReadyUnknown : s->channel->readyFrames();
    if (s->ready != Channel::kReadyUnknown) fullest = std::max(fullest, s->ready);
  }
  const uint64_t stall = uint64_t(double(rate) * kStallSeconds);
  uint32_t limit = frames;
  for (MixerSource* s : list.sources) {
    if (s->ready == Channel::kReadyUnknown) continue;
    if (uint64_t(s->ready) + stall <= fullest) {
      s->joined = false;  // far behind: its timing is given up
      continue;
    }
    if (!s->joined && s->ready == 0) continue;  // not started: silence until its first frames
    s->joined = true;
    limit = std::min(limit, s->ready);
  }
  return limit;
}

void MixerStream::pull(MixerSource& s, uint32_t frames) {
  if (s.clocked) {
    // Its own clock and its own cushion: a full block, or nothing while it waits.
    s.got = s.clocked->pull(*s.channel, s.input.data(), frames);
    s.frames = s.input.data();
    s.owedLevels = nullptr;
  } else if (s.resampler) {
    const uint32_t need = s.resampler->inputNeeded(frames);
    s.resampler->commit(s.channel->read(s.resampler->writePointer(), need));
    s.owedLevels = nullptr;
  } else if (!s.split || !s.split->readSoleView(s.input.data(), frames, s.frames, s.got, &s.owedLevels)) {
    s.frames = s.channel->readView(s.input.data(), frames, s.got, &s.owedLevels);
  }
}

namespace {

constexpr std::size_t kThreadedWork = 4096;

// Threads or not is chosen block by block from what each way cost lately
// (MixWayChoice).

// Output bytes -> envelope level, linear between nodes, held outside them;
// for `n` frames `step` bytes apart from `bytes` on. The node search moves
// on with the position instead of starting again per frame; the levels are
// the same as a search per frame.
void envelopeGains(const std::vector<EnvelopeNode>& env, uint64_t bytes, uint64_t step,
                   uint32_t n, float* g) {
  std::size_t i = 1;
  for (uint32_t f = 0; f < n; ++f, bytes += step) {
    if (bytes <= env.front().pos) {
      g[f] = env.front().value;
      continue;
    }
    while (i < env.size() && bytes >= env[i].pos) ++i;
    if (i == env.size()) {
      g[f] = env.back().value;
      continue;
    }
    const EnvelopeNode& a = env[i - 1];
    const EnvelopeNode& b = env[i];
    const double t = double(bytes - a.pos) / double(b.pos - a.pos);
    g[f] = float(double(a.value) + (double(b.value) - double(a.value)) * t);
  }
}

// The mixing kernels: out[f] += (matrix x[f]) * gain[f] over [from, to), in
// one pass. Each output sample is summed as 0 + m0 x0 + m1 x1 + ... (the
// leading 0 only turns -0 into +0, which cannot change a sum that starts
// from +0, so it is left out of the stereo kernels).
// The stereo kernels take the run's first frame as their start; source and
// output never overlap, which lets the compiler use vector instructions.
typedef float Frames2 __attribute__((vector_size(16)));  // two stereo frames

inline Frames2 load2(const float* p) {
  Frames2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store2(float* p, Frames2 v) { std::memcpy(p, &v, sizeof v); }

// Two frames at a time: with v = (l0, r0, l1, r1) and its pairs swapped,
// v * (m00, m11, ..) + swapped * (m01, m10, ..) gives m00 l + m01 r on the
// left lanes and m11 r + m10 l on the right, the scalar sums exactly (an
// addition of two terms does not depend on their order).
void mixStereo(const float* m, const float* __restrict x, float* __restrict out, std::size_t n) {
  const float m00 = m[0], m01 = m[1], m10 = m[2], m11 = m[3];
  const Frames2 a = {m00, m11, m00, m11}, b = {m01, m10, m01, m10};
  std::size_t f = 0;
  for (; f + 2 <= n; f += 2) {
    const Frames2 v = load2(x + 2 * f);
    const Frames2 swapped = __builtin_shufflevector(v, v, 1, 0, 3, 2);
    store2(out + 2 * f, load2(out + 2 * f) + (v * a + swapped * b));
  }
  for (; f < n; ++f) {
    const float l = x[2 * f], r = x[2 * f + 1];
    out[2 * f] += m00 * l + m01 * r;
    out[2 * f + 1] += m10 * l + m11 * r;
  }
}

void mixStereoGain(const float* m, const float* __restrict x, const float* __restrict g,
                   float* __restrict out, std::size_t n) {
  const float m00 = m[0], m01 = m[1], m10 = m[2], m11 = m[3];
  const Frames2 a = {m00, m11, m00, m11}, b = {m01, m10, m01, m10};
  std::size_t f = 0;
  for (; f + 2 <= n; f += 2) {
    const Frames2 v = load2(x + 2 * f);
    const Frames2 swapped = __builtin_shufflevector(v, v, 1, 0, 3, 2);
    const Frames2 gain = {g[f], g[f], g[f + 1], g[f + 1]};
    store2(out + 2 * f, load2(out + 2 * f) + (v * a + swapped * b) * gain);
  }
  for (; f < n; ++f) {
    const float l = x[2 * f], r = x[2 * f + 1];
    out[2 * f] += (m00 * l + m01 * r) * g[f];
    out[2 * f + 1] += (m10 * l + m11 * r) * g[f];
  }
}

// A whole group of plain stereo sources (no fade, no envelope, each with
// frames for the group's whole length) in one pass: each output frame is
// summed in registers, source after source, as 0 + c0 + c1 + ... exactly
// as the source-by-source passes sum it in the group's buffer, but stored
// once instead of being loaded and stored again per source.
template <std::size_t N>
void mixStereoGroup(const float* const* m, const float* const* x, float* __restrict out, std::size_t n) {
  Frames2 a[N], b[N];
  for (std::size_t k = 0; k < N; ++k) {
    a[k] = Frames2{m[k][0], m[k][3], m[k][0], m[k][3]};
    b[k] = Frames2{m[k][1], m[k][2], m[k][1], m[k][2]};
  }
  std::size_t f = 0;
  for (; f + 2 <= n; f += 2) {
    Frames2 acc = {0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t k = 0; k < N; ++k) {
      const Frames2 v = load2(x[k] + 2 * f);
      const Frames2 swapped = __builtin_shufflevector(v, v, 1, 0, 3, 2);
      acc = acc + (v * a[k] + swapped * b[k]);
    }
    store2(out + 2 * f, acc);
  }
  for (; f < n; ++f) {
    float l0 = 0.0f, r0 = 0.0f;
    for (std::size_t k = 0; k < N; ++k) {
      const float l = x[k][2 * f], r = x[k][2 * f + 1];
      l0 += m[k][0] * l + m[k][1] * r;
      r0 += m[k][2] * l + m[k][3] * r;
    }
    out[2 * f] = l0;
    out[2 * f + 1] = r0;
  }
}

void mixGeneral(const float* m, uint32_t in, uint32_t outChans, const float* x, const float* g,
                float* out, uint32_t from, uint32_t to) {
  for (uint32_t f = from; f < to; ++f) {
    const float* xf = x + std::size_t(f) * in;
    float* yf = out + std::size_t(f) * outChans;
    for (uint32_t o = 0; o < outChans; ++o) {
      const float* row = m + std::size_t(o) * in;
      float acc = 0.0f;
      for (uint32_t i = 0; i < in; ++i) acc += row[i] * xf[i];
      yf[o] += g ? acc * g[f] : acc;
    }
  }
}

void mixFading(const MixerSource& s, const float* x, const float* g, float* out, uint32_t from,
               uint32_t to) {
  const uint32_t in = s.inChans, outChans = s.outChans;
  const MixParams& q = *s.p;
  const uint64_t done = s.fadeDone.load(std::memory_order_relaxed);
  for (uint32_t f = from; f < to; ++f) {
    const uint64_t at = done + f;
    const float t = at >= q.fadeLength ? 1.0f : float(double(at) / double(q.fadeLength));
    const float* xf = x + std::size_t(f) * in;
    float* yf = out + std::size_t(f) * outChans;
    for (uint32_t o = 0; o < outChans; ++o) {
      float acc = 0.0f;
      for (uint32_t i = 0; i < in; ++i) {
        const std::size_t k = std::size_t(o) * in + i;
        acc += (q.fadeFrom[k] + (q.matrix[k] - q.fadeFrom[k]) * t) * xf[i];
      }
      yf[o] += g ? acc * g[f] : acc;
    }
  }
}

}  // namespace

void MixerStream::prepare(MixerSource& s, uint32_t frames) {
  if (s.resampler) {
    // The raw frames sit in the resampler's own buffer, so the resampled ones
    // can use `input` (source width, at most one step).
    s.got = s.resampler->process(s.input.data(), frames);
    s.frames = s.input.data();
  }
  if (!s.p->envelope.empty()) {
    // A clock-locked path's envelope (a route's fade-in) runs from its
    // audio's first frame, after the silence that may lead it.
    const uint32_t lead = s.clocked ? std::min(s.clocked->lead(), s.got) : 0;
    std::fill_n(s.gain.data(), lead, 0.0f);
    envelopeGains(s.p->envelope, s.envelopeBytes, uint64_t(s.outChans) * sampleBytes(), s.got - lead,
                  s.gain.data() + lead);
  }
}

bool MixerStream::mixSources(std::size_t first, std::size_t last, uint32_t length, float* out, float* into) {
  if (chans == 2 && last - first <= kMixGroup && length > 0) {
    const float* m[kMixGroup];
    const float* x[kMixGroup];
    // The group's sources at hand: the level stores below are atomic, after
    // which the compiler would load the list again per source.
    MixerSource* const* const group = mBlock->sources.data() + first;
    std::size_t n = 0;
    for (std::size_t k = first; k < last; ++k, ++n) {
      const MixerSource& s = *group[n];
      if (s.inChans != 2 || s.got < length || s.fading() || !s.p->envelope.empty()) break;
      m[n] = s.p->matrix.data();
      x[n] = s.frames;
    }
    if (n == last - first) {
      // With the levels the pulls left to the mix, measured in the same pass.
      float peak[2 * kMixLanesGroup], sum[2 * kMixLanesGroup];
      static_assert(kMixGroup <= kMixLanesGroup, "a group in one call");
      if (into && length > mLongest) {
        // As the pass over the groups' buffers: frames no group reached yet start at 0.
        std::memset(into + std::size_t(mLongest) * 2, 0, std::size_t(length - mLongest) * 2 * sizeof(float));
      }
      if (mixStereoGroupWithLevels(m, x, n, out, into, length, peak, sum)) {
        const int64_t now = PullScope::now();  // one clock for the group's levels
        for (std::size_t k = 0; k < n; ++k) {
          MixerSource& s = *group[k];
          if (s.owedLevels && s.owedLevels->chans() == 2) {
            s.owedLevels->publishMeasuredAt(peak + 2 * k, sum + 2 * k, s.got, now);
            s.owedLevels = nullptr;
          }
        }
        if (into) mLongest = std::max(mLongest, length);
        return into != nullptr;
      }
      static_assert(kMixGroup == 4, "one case per group size");
      switch (n) {
      case 1: mixStereoGroup<1>(m, x, out, length); return false;
      case 2: mixStereoGroup<2>(m, x, out, length); return false;
      case 3: mixStereoGroup<3>(m, x, out, length); return false;
      case 4: mixStereoGroup<4>(m, x, out, length); return false;
      default: break;
      }
    }
  }
  std::memset(out, 0, std::size_t(length) * chans * sizeof(float));
  for (std::size_t k = first; k < last; ++k) {
    const MixerSource& s = *mBlock->sources[k];
    const uint32_t end = std::min(length, s.got);
    if (end == 0) continue;
    const float* g = s.p->envelope.empty() ? nullptr : s.gain.data();
    const float* matrix = s.p->matrix.data();
    if (s.fading()) {
      mixFading(s, s.frames, g, out, 0, end);
    } else if (s.inChans == 2 && s.outChans == 2) {
      if (g) mixStereoGain(matrix, s.frames, g, out, end);
      else mixStereo(matrix, s.frames, out, end);
    } else {
      mixGeneral(matrix, s.inChans, s.outChans, s.frames, g, out, 0, end);
    }
  }
  return false;
}

void MixerStream::groupJob(void* self, uint32_t group) {
  auto* m = static_cast<MixerStream*>(self);
  // On a worker: the group's pulls share one clock reading (PullScope::now()).
  PullScope scope;
  SourceList& list = *m->mBlock;
  const std::size_t first = std::size_t(group) * kMixGroup;
  const std::size_t last = std::min(first + kMixGroup, list.sources.size());
  MixerSource* const* const sources = list.sources.data();  // at hand past the atomic stores
  uint32_t length = 0;
  for (std::size_t k = first; k < last; ++k) {
    MixerSource& s = *sources[k];
    if (k + 1 < last && sources[k + 1]->leaf) sources[k + 1]->lines.prefetch();
    if (s.leaf) m->pull(s, m->mBlockFrames);
    if (s.needsPreparing()) m->prepare(s, m->mBlockFrames);
    length = std::max(length, s.got);
  }
  m->mixGroup(list, group, length);
}

inline void MixerStream::mixGroup(SourceList& list, uint32_t group, uint32_t length) {
  const std::size_t first = std::size_t(group) * kMixGroup;
  const std::size_t last = std::min(first + kMixGroup, list.sources.size());
  MixerSource* const* const sources = list.sources.data();
  float* const out = group == 0 ? mOut : list.sums[group - 1].data();
  float* const into = group > 0 && mAddInPlace ? mOut : nullptr;
  const bool added = mixSources(first, last, length, out, into);
  list.added[group] = added;
  if (group == 0) mLongest = length;
  // A group left in its buffer: the later ones must follow it there (the
  // output adds the groups in order). Only written while it is set (one
  // thread): with mixer threads it is false from the start, and jobs on
  // other cores only read it.
  else if (!added && into)
    mAddInPlace = false;
  for (std::size_t k = first; k < last; ++k) {
    MixerSource& s = *sources[k];
    // The levels the mix did not measure itself.
    if (s.owedLevels) s.owedLevels->publish(s.frames, s.got);
    s.owedLevels = nullptr;
    // Frames read in place (a push queue's) are mixed and measured: their
    // producers may reuse them.
    if (s.viewWord) s.viewWord->store(0, std::memory_order_release);
  }
  list.lengths[group] = length;
}

uint32_t MixerStream::produce(float* out, uint32_t frames) {
  // This block's snapshots: the list, the pool and every source's settings.
  SourceList* list = mLive.load(std::memory_order_seq_cst);
  if (!list) return 0;
  // With one source the block is what it delivers; with more, only what
  // every started one can deliver, or a short one would get silence in the
  // middle of its audio (and lag the others by that much from then on).
  // A clock-locked mixer holds nothing back: each source keeps its own time.
  if (list->sources.size() > 1 && !mClocked) frames = framesEverySourceHas(*list, frames);
  if (frames == 0) return 0;
  mBlock = list;
  MixThreadPool* pool = mPool.load(std::memory_order_seq_cst);
  const uint32_t resets = mResetRequests.load(std::memory_order_acquire);
  const bool reset = resets != mResetsDone;
  mResetsDone = resets;
  bool progress = false;  // some source fades or has an envelope
  // Each source's settings for this block, just before its pull.
  const auto begin = [&](MixerSource& s) {
    s.beginBlock();
    if (reset && s.resampler) s.resampler->reset();
    progress |= s.p->fadeLength != 0 || !s.p->envelope.empty();
  };
  // A small block (sources x frames) costs less on one thread than handing
  // it out and collecting it again: 4096 source frames (16 routes of 256
  // frames) are some 10 us of work fed from another core, a hand-off a
  // microsecond or two.
  const std::size_t groups = list->groups();
  const std::size_t work = list->sources.size() * frames;
  const bool threadable = pool && groups > 1 && work >= kThreadedWork;
  const bool threaded = threadable && mWay.next();
  // Leaving the pool for a while: its workers stop spinning on cores this
  // thread may need.
  if (threadable && !threaded && mPoolBusy) pool->park();
  mPoolBusy = threaded;
  const int64_t startNs = threadable ? monotonicNs() : 0;
  const std::size_t count = list->sources.size();
  mBlockFrames = frames;
  mOut = out;
  mAddInPlace = !threaded;
  if (threaded) {
    // First the pulls that must keep their order, on this thread; then
    // every group: the other pulls, resampling, envelopes and its sum.
    for (std::size_t k = 0; k < count; ++k) {
      MixerSource& s = *list->sources[k];
      begin(s);
      s.leaf = isLeaf(*s.channel);
      if (!s.leaf) pull(s, frames);
    }
    pool->run(uint32_t(groups), &MixerStream::groupJob, this);
  } else {
    // Group after group, in one loop: its sources' settings, pulls (in
    // source order, as every pull of the block is) and preparation, then
    // its mix. Mixed right after they are pulled, a group's source lines
    // are still in the level-1 cache; after all the block's pulls they were
    // not (64 routes touch more lines than it holds).
    MixerSource* const* const sources = list->sources.data();
    for (uint32_t g = 0; g < groups; ++g) {
      const std::size_t last = std::min((g + 1) * kMixGroup, count);
      uint32_t length = 0;
      for (std::size_t k = g * kMixGroup; k < last; ++k) {
        MixerSource& s = *sources[k];
        begin(s);
        // What the next source's read first waits for (a queue another
        // core fills) comes in while this one is pulled.
        if (k + 1 < count) sources[k + 1]->lines.prefetch();
        pull(s, frames);
        if (s.needsPreparing()) prepare(s, frames);
        length = std::max(length, s.got);
      }
      mixGroup(*list, g, length);
    }
  }
  if (threadable) mWay.note(threaded, float(std::max<int64_t>(monotonicNs() - startNs, 0)) / float(work));
  // The groups' sums, in group order; group 0 is already in place.
  uint32_t longest = list->lengths[0];
  for (std::size_t g = 1; g < groups; ++g) {
    const uint32_t n = list->lengths[g];
    if (list->added[g]) {  // added by its job, with what the lines below do
      longest = std::max(longest, n);
      continue;
    }
    if (n > longest) {
      std::memset(out + std::size_t(longest) * chans, 0, std::size_t(n - longest) * chans * sizeof(float));
      longest = n;
    }
    const float* __restrict sum = list->sums[g - 1].data();
    float* __restrict o = out;
    for (std::size_t i = 0, e = std::size_t(n) * chans; i < e; ++i) o[i] += sum[i];
  }
  // Fades and envelopes run on the mixer's output clock.
  const uint64_t bytes = uint64_t(longest) * chans * sampleBytes();
  for (MixerSource* s : progress ? list->sources : std::span<MixerSource* const>{}) {
    // Only this side writes it: a plain store, no locked add.
    if (s->fading()) s->fadeDone.store(s->fadeDone.load(std::memory_order_relaxed) + longest, std::memory_order_relaxed);
    if (s->p->envelope.empty()) continue;
    if (s->clocked)  // only while its path delivers audio
      s->envelopeBytes += uint64_t(s->got - std::min(s->clocked->lead(), s->got)) * chans * sampleBytes();
    else
      s->envelopeBytes += bytes;
  }
  return longest;
}

}  // namespace platform::bass::detail
