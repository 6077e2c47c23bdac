#include "detail/MixerStream.h"

#include "bassmix.h"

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
  s->contribution.assign(std::size_t(kBlockFrames) * chans, 0.0f);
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

void MixerStream::contributeJob(void* self, uint32_t index) {
  auto* m = static_cast<MixerStream*>(self);
  m->contribute(*m->mSources[index], m->mBlockFrames);
}

namespace {

// Output bytes -> envelope level, linear between nodes, held outside them.
float envelopeAt(const std::vector<EnvelopeNode>& env, uint64_t bytes) {
  if (bytes <= env.front().pos) return env.front().value;
  for (std::size_t i = 1; i < env.size(); ++i) {
    if (bytes < env[i].pos) {
      const EnvelopeNode& a = env[i - 1];
      const EnvelopeNode& b = env[i];
      const double t = double(bytes - a.pos) / double(b.pos - a.pos);
      return float(double(a.value) + (double(b.value) - double(a.value)) * t);
    }
  }
  return env.back().value;
}

}  // namespace

void MixerStream::contribute(MixerSource& s, uint32_t frames) {
  const float* x = s.input.data();
  uint32_t n = s.inputFrames;
  if (s.resampler) {
    // The raw frames sit in the resampler's own buffer, so the resampled ones
    // can use `input` (source width, at most one step).
    n = s.resampler->process(s.input.data(), frames);
  }
  s.got = n;
  const uint32_t in = s.inChans, out = s.outChans;
  float* y = s.contribution.data();
  const bool fading = s.fadeDone < s.fadeLength;
  const bool enveloped = !s.envelope.empty();
  if (!fading && in == 2 && out == 2) {
    // The common stereo route, unrolled; same operations as the general loop.
    const float m00 = s.matrix[0], m01 = s.matrix[1], m10 = s.matrix[2], m11 = s.matrix[3];
    for (uint32_t f = 0; f < n; ++f) {
      const float l = x[2 * f], r = x[2 * f + 1];
      y[2 * f] = (0.0f + m00 * l) + m01 * r;
      y[2 * f + 1] = (0.0f + m10 * l) + m11 * r;
    }
  } else if (!fading) {
    const float* m = s.matrix.data();
    for (uint32_t f = 0; f < n; ++f) {
      const float* xf = x + std::size_t(f) * in;
      float* yf = y + std::size_t(f) * out;
      for (uint32_t o = 0; o < out; ++o) {
        const float* row = m + std::size_t(o) * in;
        float acc = 0.0f;
        for (uint32_t i = 0; i < in; ++i) acc += row[i] * xf[i];
        yf[o] = acc;
      }
    }
  } else {
    for (uint32_t f = 0; f < n; ++f) {
      const uint64_t at = s.fadeDone + f;
      const float t = at >= s.fadeLength ? 1.0f : float(double(at) / double(s.fadeLength));
      const float* xf = x + std::size_t(f) * in;
      float* yf = y + std::size_t(f) * out;
      for (uint32_t o = 0; o < out; ++o) {
        float acc = 0.0f;
        for (uint32_t i = 0; i < in; ++i) {
          const std::size_t k = std::size_t(o) * in + i;
          acc += (s.fadeFrom[k] + (s.matrix[k] - s.fadeFrom[k]) * t) * xf[i];
        }
        yf[o] = acc;
      }
    }
  }
  if (enveloped) {
    const uint64_t frameBytesOut = uint64_t(out) * sampleBytes();
    for (uint32_t f = 0; f < n; ++f) {
      const float g = envelopeAt(s.envelope, s.envelopeBytes + uint64_t(f) * frameBytesOut);
      float* yf = y + std::size_t(f) * out;
      for (uint32_t o = 0; o < out; ++o) yf[o] *= g;
    }
  }
}

uint32_t MixerStream::produce(float* out, uint32_t frames) {
  if (mSources.empty()) return 0;
  // Phase 1: pull, in source order, on this thread.
  for (auto& sp : mSources) {
    MixerSource& s = *sp;
    if (s.resampler) {
      const uint32_t need = s.resampler->inputNeeded(frames);
      s.resampler->commit(s.channel->read(s.resampler->writePointer(), need));
    } else {
      s.inputFrames = s.channel->read(s.input.data(), frames);
    }
  }
  // Phase 2: per-source contributions, independent of each other.
  mBlockFrames = frames;
  if (mPool && mSources.size() > 1) {
    mPool->run(uint32_t(mSources.size()), &MixerStream::contributeJob, this);
  } else {
    for (auto& s : mSources) contribute(*s, frames);
  }
  // Phase 3: sum in source order.
  uint32_t longest = 0;
  for (auto& s : mSources) longest = std::max(longest, s->got);
  if (longest) {
    std::memset(out, 0, std::size_t(longest) * chans * sizeof(float));
    for (auto& s : mSources) {
      const std::size_t n = std::size_t(s->got) * chans;
      const float* c = s->contribution.data();
      for (std::size_t i = 0; i < n; ++i) out[i] += c[i];
    }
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
