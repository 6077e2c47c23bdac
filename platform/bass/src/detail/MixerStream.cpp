#include "detail/MixerStream.h"

#include "bassmix.h"
#include "detail/SplitStream.h"

#include <algorithm>
#include <cstring>

namespace platform::bass::detail {

std::vector<float> MixerSource::currentMatrix() const {
  if (fadeDone >= fadeLength) return matrix;
  std::vector<float> m(matrix.size());
  const float t = float(double(fadeDone) / double(fadeLength));
  for (std::size_t i = 0; i < m.size(); ++i) m[i] = fadeFrom[i] + (matrix[i] - fadeFrom[i]) * t;
  return m;
}

MixerStream::MixerStream(uint32_t r, uint32_t c, uint32_t f)
    : Channel(ChannelType::Mixer, r, c, f) {}

MixerStream::~MixerStream() {
  for (auto& s : mSources) s->channel->mixer = nullptr;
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
  // Everything the source needs is made before the edit; the edit only moves
  // pointers into a list whose room was made beforehand.
  auto s = std::make_unique<MixerSource>();
  s->channel = &source;
  s->flags = f;
  s->inChans = source.chans;
  s->outChans = chans;
  s->matrix = defaultMatrix(source.chans, chans, (f & BASS_MIXER_DOWNMIX) != 0);
  s->fadeFrom = s->matrix;
  if (source.rate != rate) s->resampler = std::make_unique<Resampler>(source.rate, rate, source.chans, kBlockFrames);
  s->input.assign(std::size_t(kBlockFrames) * source.chans, 0.0f);
  s->gain.assign(kBlockFrames, 1.0f);
  std::vector<std::unique_ptr<MixerSource>> bigger;
  if (mSources.size() == mSources.capacity()) bigger.reserve(mSources.size() * 2 + 8);
  {
    EditScope edit;
    if (bigger.capacity()) {
      for (auto& p : mSources) bigger.push_back(std::move(p));
      mSources.swap(bigger);
    }
    mSources.push_back(std::move(s));
    source.mixer = this;
  }
  // `bigger` now holds the old list's storage and is freed here, after the edit.
}

void MixerStream::removeSource(Channel& source) {
  std::unique_ptr<MixerSource> gone;
  {
    EditScope edit;
    auto it = std::find_if(mSources.begin(), mSources.end(),
                           [&](const auto& s) { return s->channel == &source; });
    if (it == mSources.end()) return;
    source.mixer = nullptr;
    gone = std::move(*it);
    mSources.erase(it);
  }
  // `gone` (buffers, resampler) is freed after the edit.
}

MixerSource* MixerStream::find(const Channel& source) {
  for (auto& s : mSources)
    if (s->channel == &source) return s.get();
  return nullptr;
}

void MixerStream::setThreads(unsigned threads) {
  threads = std::clamp(threads, 1u, 64u);
  if (threads == mThreads) return;
  // Workers start before the edit and the old ones are joined after it.
  std::unique_ptr<MixThreadPool> pool;
  if (threads > 1) pool = std::make_unique<MixThreadPool>(threads - 1);
  {
    EditScope edit;
    mPool.swap(pool);
    mThreads = threads;
  }
}

void MixerStream::resetPosition() {
  EditScope edit;
  for (auto& s : mSources)
    if (s->resampler) s->resampler->reset();
}

void MixerSource::currentMatrixInto(float* out) const {
  if (fadeDone >= fadeLength) {
    std::copy(matrix.begin(), matrix.end(), out);
    return;
  }
  const float t = float(double(fadeDone) / double(fadeLength));
  for (std::size_t i = 0; i < matrix.size(); ++i) out[i] = fadeFrom[i] + (matrix[i] - fadeFrom[i]) * t;
}

void MixerStream::prepareJob(void* self, uint32_t index) {
  auto* m = static_cast<MixerStream*>(self);
  MixerSource& s = *m->mSources[index];
  if (s.leaf) m->pull(s, m->mBlockFrames);
  m->prepare(s, m->mBlockFrames);
}

bool MixerStream::isLeaf(const Channel& c) {
  // DSP callbacks may call the API, which they may only do on the pulling thread.
  const auto noDsp = [](const Channel& ch) {
    for (const ChainEntry* e : ch.chain.entries())
      if (e->type == ChainEntryType::Dsp) return false;
    return true;
  };
  if (c.type == ChannelType::Push || c.type == ChannelType::Record) return noDsp(c);
  if (c.type != ChannelType::Split) return false;
  const Channel& up = *static_cast<const SplitStream&>(c).source;
  return (up.type == ChannelType::Push || up.type == ChannelType::Record) && up.splits.size() == 1 &&
         noDsp(c) && noDsp(up);
}

void MixerStream::pull(MixerSource& s, uint32_t frames) {
  if (s.resampler) {
    const uint32_t need = s.resampler->inputNeeded(frames);
    s.resampler->commit(s.channel->read(s.resampler->writePointer(), need));
  } else {
    s.frames = s.channel->readView(s.input.data(), frames, s.got);
  }
}

void MixerStream::mixJob(void* self, uint32_t index) {
  auto* m = static_cast<MixerStream*>(self);
  const uint32_t from = index * m->mRunFrames;
  m->mixRun(from, std::min(from + m->mRunFrames, m->mLongest));
}

namespace {

constexpr std::size_t kThreadedWork = 8192;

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
void mixStereo(const float* m, const float* __restrict x, float* __restrict out, std::size_t n) {
  const float m00 = m[0], m01 = m[1], m10 = m[2], m11 = m[3];
  for (std::size_t f = 0; f < n; ++f) {
    const float l = x[2 * f], r = x[2 * f + 1];
    out[2 * f] += m00 * l + m01 * r;
    out[2 * f + 1] += m10 * l + m11 * r;
  }
}

void mixStereoGain(const float* m, const float* __restrict x, const float* __restrict g,
                   float* __restrict out, std::size_t n) {
  const float m00 = m[0], m01 = m[1], m10 = m[2], m11 = m[3];
  for (std::size_t f = 0; f < n; ++f) {
    const float l = x[2 * f], r = x[2 * f + 1];
    out[2 * f] += (m00 * l + m01 * r) * g[f];
    out[2 * f + 1] += (m10 * l + m11 * r) * g[f];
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
  for (uint32_t f = from; f < to; ++f) {
    const uint64_t at = s.fadeDone + f;
    const float t = at >= s.fadeLength ? 1.0f : float(double(at) / double(s.fadeLength));
    const float* xf = x + std::size_t(f) * in;
    float* yf = out + std::size_t(f) * outChans;
    for (uint32_t o = 0; o < outChans; ++o) {
      float acc = 0.0f;
      for (uint32_t i = 0; i < in; ++i) {
        const std::size_t k = std::size_t(o) * in + i;
        acc += (s.fadeFrom[k] + (s.matrix[k] - s.fadeFrom[k]) * t) * xf[i];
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
  if (!s.envelope.empty())
    envelopeGains(s.envelope, s.envelopeBytes, uint64_t(s.outChans) * sampleBytes(), s.got,
                  s.gain.data());
}

void MixerStream::mixRun(uint32_t from, uint32_t to) {
  if (from >= to) return;
  float* out = mOut;
  std::memset(out + std::size_t(from) * chans, 0, std::size_t(to - from) * chans * sizeof(float));
  for (auto& sp : mSources) {
    const MixerSource& s = *sp;
    const uint32_t end = std::min(to, s.got);
    if (end <= from) continue;
    const float* g = s.envelope.empty() ? nullptr : s.gain.data();
    if (s.fadeDone < s.fadeLength) {
      mixFading(s, s.frames, g, out, from, end);
    } else if (s.inChans == 2 && s.outChans == 2) {
      const std::size_t at = std::size_t(from) * 2;
      if (g) mixStereoGain(s.matrix.data(), s.frames + at, g + from, out + at, end - from);
      else mixStereo(s.matrix.data(), s.frames + at, out + at, end - from);
    } else {
      mixGeneral(s.matrix.data(), s.inChans, s.outChans, s.frames, g, out, from, end);
    }
  }
}

uint32_t MixerStream::produce(float* out, uint32_t frames) {
  if (mSources.empty()) return 0;
  // Phase 1: pull, in source order, on this thread (with mixer threads, all
  // but the sources that share nothing upstream).
  // A small block (sources x frames) costs less on one thread than handing
  // it out and collecting it again: about 8192 source frames are some 10 us
  // of work, a hand-off a few us, a worker taken off its core far more.
  const bool threaded = mPool && mSources.size() > 1 && mSources.size() * frames >= kThreadedWork;
  bool prepareAny = false;
  for (auto& sp : mSources) {
    MixerSource& s = *sp;
    s.leaf = threaded && isLeaf(*s.channel);
    if (!s.leaf) pull(s, frames);
    prepareAny = prepareAny || s.leaf || s.resampler || !s.envelope.empty();
  }
  // Phase 2: the other pulls, resampling and envelopes, independent per source.
  mBlockFrames = frames;
  if (prepareAny) {
    if (threaded) {
      mPool->run(uint32_t(mSources.size()), &MixerStream::prepareJob, this);
    } else {
      for (auto& s : mSources) prepare(*s, frames);
    }
  }
  // Phase 3: mix in runs of frames, every source in order within a run.
  uint32_t longest = 0;
  for (auto& s : mSources) longest = std::max(longest, s->got);
  if (longest) {
    mOut = out;
    mLongest = longest;
    // Runs of whole 8-frame groups, a few per thread so that a late worker
    // costs little, none so short that handing it out costs more than it.
    // After a threaded second phase the mix stays on this thread: one
    // hand-off per block costs less than the share of work a second brings.
    const uint32_t runs = threaded && !prepareAny ? std::min<uint32_t>(mThreads * 2, (longest + 31) / 32) : 1;
    mRunFrames = runs > 1 ? ((longest + runs - 1) / runs + 7) / 8 * 8 : longest;
    const uint32_t jobs = (longest + mRunFrames - 1) / mRunFrames;
    if (jobs > 1) mPool->run(jobs, &MixerStream::mixJob, this);
    else mixRun(0, longest);
  }
  // Fades and envelopes run on the mixer's output clock.
  const uint64_t bytes = uint64_t(longest) * chans * sampleBytes();
  for (auto& s : mSources) {
    if (s->fadeDone < s->fadeLength) {
      s->fadeDone += longest;
      if (s->fadeDone >= s->fadeLength) s->fadeFrom = s->matrix;
    }
    if (!s->envelope.empty()) s->envelopeBytes += bytes;
  }
  return longest;
}

}  // namespace platform::bass::detail
