// bassmix.h: mixers, matrices, envelopes and split streams.
#include "ApiResult.h"
#include "bassmix.h"
#include "detail/Devices.h"
#include "detail/Graph.h"
#include "detail/MixerStream.h"
#include "detail/SplitStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform::bass::detail;

namespace {

// `upstream` feeds `ch` (through splits and mixer sources)?
bool feeds(const Channel& upstream, const Channel& ch) {
  if (&upstream == &ch) return true;
  if (ch.type == ChannelType::Split) return feeds(upstream, *static_cast<const SplitStream&>(ch).source);
  if (ch.type == ChannelType::Mixer) {
    for (const auto& s : static_cast<const MixerStream&>(ch).sources())
      if (feeds(upstream, *s->channel)) return true;
  }
  return false;
}

// The source record of a channel in a public mixer (not a device's play list).
MixerSource* sourceOf(uint32_t handle) {
  Channel* c = channelOrError(handle);
  if (!c) return nullptr;
  if (!c->mixer || c->playing) {
    setError(BASS_ERROR_HANDLE);
    return nullptr;
  }
  return c->mixer->find(*c);
}

}  // namespace

extern "C" {

DWORD BASS_Mixer_GetVersion(void) {
  ApiCall call;
  setError(BASS_OK);
  return 0x02040000;
}

HSTREAM BASS_Mixer_StreamCreate(DWORD freq, DWORD chans, DWORD flags) {
  ApiCall call;
  GraphLock g;
  const int dev = Devices::instance().currentOutput();
  if (!Devices::instance().usableOutput(dev)) return 0;
  if (!validFormat(freq, chans)) return 0;
  if (refuseDuringPull()) return 0;
  auto m = std::make_unique<MixerStream>(freq, chans, flags & (BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE),
                                         (flags & BASS_MIXER_CLOCKED) != 0);
  m->device = dev;
  const uint32_t h = registerChannel(std::move(m));
  if (h) setError(BASS_OK);
  return h;
}

BOOL BASS_Mixer_StreamAddChannel(HSTREAM handle, DWORD channel, DWORD flags) {
  ApiCall call;
  GraphLock g;
  Channel* m = channelOrError(handle);
  if (!m) return FALSE;
  if (m->type != ChannelType::Mixer) return fail(BASS_ERROR_HANDLE);
  Channel* c = channelOrError(channel);
  if (!c) return FALSE;
  if (c->mixer) return fail(BASS_ERROR_ALREADY);
  if (!c->isDecode()) return fail(BASS_ERROR_DECODE);
  if (feeds(*m, *c)) return fail(BASS_ERROR_ILLPARAM);  // the mixer would feed itself
  if (refuseDuringPull()) return FALSE;
  static_cast<MixerStream*>(m)->addSource(*c, flags);
  return ok();
}

BOOL BASS_Mixer_ChannelRemove(DWORD handle) {
  ApiCall call;
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  if (!c->mixer || c->playing) return fail(BASS_ERROR_HANDLE);
  if (refuseDuringPull()) return FALSE;
  c->mixer->removeSource(*c);
  return ok();
}

DWORD BASS_Mixer_ChannelGetMixer(DWORD handle) {
  ApiCall call;
  QueryLock g;
  Channel* c = channelOrError(handle);
  if (!c) return 0;
  if (!c->mixer || c->playing) return fail(BASS_ERROR_HANDLE);
  setError(BASS_OK);
  return c->mixer->handle;
}

BOOL BASS_Mixer_ChannelGetMatrix(DWORD handle, void* matrix) {
  ApiCall call;
  QueryLock g;
  MixerSource* s = sourceOf(handle);
  if (!s) return FALSE;
  if (!matrix) return fail(BASS_ERROR_ILLPARAM);
  const MixParams& q = *s->params.load(std::memory_order_relaxed);
  std::memcpy(matrix, q.matrix.data(), q.matrix.size() * sizeof(float));
  return ok();
}

BOOL BASS_Mixer_ChannelSetMatrixEx(DWORD handle, const void* matrix, float time) {
  ApiCall call;
  GraphLock g;
  MixerSource* s = sourceOf(handle);
  if (!s) return FALSE;
  if (!matrix) return fail(BASS_ERROR_ILLPARAM);
  const MixParams& old = *s->params.load(std::memory_order_relaxed);
  std::vector<float> target(old.matrix.size());
  std::memcpy(target.data(), matrix, target.size() * sizeof(float));
  for (float v : target)
    if (!std::isfinite(v)) return fail(BASS_ERROR_ILLPARAM);
  const uint64_t frames = std::isfinite(time) && time > 0.0f
                              ? uint64_t(std::llround(double(time) * s->channel->mixer->rate))
                              : 0;
  // New settings, published whole; a fade starts where the current one has
  // got to (the pull's progress, read as it stands now).
  auto next = std::make_unique<MixParams>(old);
  next->fadeFrom = frames == 0 ? target : s->currentMatrix();
  next->fadeLength = frames;
  next->fadeSerial = old.fadeSerial + 1;
  next->matrix = std::move(target);
  MixerStream::setParams(*s, next.release());
  return ok();
}

BOOL BASS_Mixer_ChannelSetMatrix(DWORD handle, const void* matrix) {
  ApiCall call;
  return BASS_Mixer_ChannelSetMatrixEx(handle, matrix, 0.0f);
}

BOOL BASS_Mixer_ChannelSetEnvelope(DWORD handle, DWORD type, const BASS_MIXER_NODE* nodes,
                                   DWORD count) {
  ApiCall call;
  GraphLock g;
  MixerSource* s = sourceOf(handle);
  if (!s) return FALSE;
  if ((type & 0xFFFF) != BASS_MIXER_ENV_VOL) return fail(BASS_ERROR_ILLTYPE);
  std::vector<EnvelopeNode> env;
  if (nodes && count != 0) {
    if (count > 100000) return fail(BASS_ERROR_ILLPARAM);
    env.resize(count);
    for (DWORD i = 0; i < count; ++i) {
      if (!std::isfinite(nodes[i].value)) return fail(BASS_ERROR_ILLPARAM);
      env[i] = {nodes[i].pos, nodes[i].value};
    }
    std::stable_sort(env.begin(), env.end(),
                     [](const EnvelopeNode& a, const EnvelopeNode& b) { return a.pos < b.pos; });
  }
  // New settings, published whole; positions count from now, in the
  // mixer's output bytes (the pull starts them over on the new serial).
  const MixParams& old = *s->params.load(std::memory_order_relaxed);
  auto next = std::make_unique<MixParams>(old);
  next->envelope = std::move(env);
  next->envelopeSerial = old.envelopeSerial + 1;
  MixerStream::setParams(*s, next.release());
  return ok();
}

HSTREAM BASS_Split_StreamCreate(DWORD channel, DWORD flags, const int* chanmap) {
  ApiCall call;
  GraphLock g;
  Channel* src = channelOrError(channel);
  if (!src) return 0;
  std::vector<int> map;
  if (chanmap) {
    for (std::size_t i = 0; chanmap[i] != -1; ++i) {
      if (i >= kMaxChannels || chanmap[i] < 0 || uint32_t(chanmap[i]) >= src->chans)
        return fail(BASS_ERROR_ILLPARAM);
      map.push_back(chanmap[i]);
    }
    if (map.empty()) return fail(BASS_ERROR_ILLPARAM);
  } else {
    for (uint32_t c = 0; c < src->chans; ++c) map.push_back(int(c));
  }
  int dev = src->device;
  if (!(flags & BASS_STREAM_DECODE)) {
    // A playing split plays on the calling thread's device.
    dev = Devices::instance().currentOutput();
    if (!Devices::instance().usableOutput(dev)) return 0;
  }
  if (refuseDuringPull()) return 0;
  // The shared ring is put in place before the split can be reached (by its
  // handle or a mixer): pulls reach a source's ring only through its splits.
  if (!src->ring) src->ring = std::make_unique<SplitRing>(src->chans, src->rate);
  auto s = std::make_unique<SplitStream>(*src, flags, std::move(map), src->ring.get());
  s->device = dev < 0 ? 0 : dev;
  SplitStream* raw = s.get();
  // The ring's write position moves only under pulls of this source's splits;
  // none can run one for a split that is not yet reachable, but an older
  // split may: the new cursor starts at the newest frame, as read now.
  raw->cursor = src->ring->writePos();
  const uint32_t h = registerChannel(std::move(s));
  if (!h) return 0;
  src->splits.push_back(raw);
  src->publishSplits();
  // Queries of the new split read its source's levels: a split source keeps them.
  if (src->type == ChannelType::Split) src->publishesOwnLevels.store(true, std::memory_order_relaxed);
  setError(BASS_OK);
  return h;
}

DWORD BASS_Split_StreamGetSource(HSTREAM handle) {
  ApiCall call;
  QueryLock g;
  Channel* c = channelOrError(handle);
  if (!c) return 0;
  if (c->type != ChannelType::Split) return fail(BASS_ERROR_HANDLE);
  setError(BASS_OK);
  return static_cast<SplitStream*>(c)->source->handle;
}

DWORD BASS_Split_StreamGetSplits(DWORD handle, HSTREAM* splits, DWORD count) {
  ApiCall call;
  QueryLock g;
  Channel* c = channelOrError(handle);
  if (!c) return DWORD(-1);
  if (splits) {
    const std::size_t n = std::min<std::size_t>(count, c->splits.size());
    for (std::size_t i = 0; i < n; ++i) splits[i] = c->splits[i]->handle;
  }
  setError(BASS_OK);
  return DWORD(c->splits.size());
}

BOOL BASS_Split_StreamReset(DWORD handle) {
  ApiCall call;
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  // Cursors are the pulls': each split moves its own before its next read.
  if (c->type == ChannelType::Split) {
    c->resetPosition();
  } else if (!c->splits.empty()) {
    for (SplitStream* s : c->splits) s->resetPosition();
  } else {
    return fail(BASS_ERROR_HANDLE);
  }
  return ok();
}

}  // extern "C"
