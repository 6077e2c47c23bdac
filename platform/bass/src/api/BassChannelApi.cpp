// bass.h: push streams and channel operations.
#include "ApiResult.h"
#include "bass.h"
#include "bassmix.h"
#include "detail/Devices.h"
#include "detail/Graph.h"
#include "detail/PushStream.h"
#include "detail/SplitStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform::bass::detail;

namespace {

// Stack scratch for 16-bit reads: no allocation on the pulling thread.
constexpr uint32_t kScratchSamples = 4096;

// Locks held by this thread through BASS_ChannelLock, by handle value.
std::vector<uint32_t>& heldLocks() {
  thread_local std::vector<uint32_t> held;
  return held;
}

// How long an API pull tries the audio lock before it gives up: half the
// block it asks for, at least 1 ms, at most 50 ms. The lock orders the pulls
// of every device, and another device's pull holds it for as long as its
// plug-ins take (milliseconds a block), far longer than any edit; a device
// procedure (the ASIO/JACK ones pull this way) asks for one period and still
// has half of it for its own block after the wait. Giving up after a fixed
// millisecond instead silenced whole periods of a JACK output beside
// PulseAudio routes with plug-ins.
constexpr int64_t kApiPullTryMinNs = 1000000;
constexpr int64_t kApiPullTryMaxNs = 50000000;

// Until when this thread's API pulls do not wait: the rest of the block whose
// pull missed the lock. A procedure that pulls several mixers in one block
// waits once, not once per mixer.
thread_local int64_t tNoWaitUntilNs = 0;

int64_t pullTryNs(uint32_t frames, uint32_t rate) {
  if (monotonicNs() < tNoWaitUntilNs) return 0;
  const int64_t half = int64_t(frames) * 500000000 / std::max<int64_t>(rate, 1);
  return std::clamp(half, kApiPullTryMinNs, kApiPullTryMaxNs);
}

// How much older than the span a level query asks for a block may be and
// still count: about a slow device's period.
constexpr int64_t kLevelStaleNs = 100000000;

// The channel of a pinned handle, or nullptr.
Channel* pinnedChannel(const Pin& p) {
  Object* o = p.get();
  return o && o->kind == ObjectKind::Channel ? static_cast<Channel*>(o) : nullptr;
}

// The device a channel plays on or records from failed (its server died or
// it stopped moving).
bool onFailedDevice(const Channel& c) {
  Devices& d = Devices::instance();
  if (c.type == ChannelType::Record) {
    for (uint32_t i = 0; i < d.count(true); ++i) {
      const InputDevice* in = d.input(i);
      if (in->channel == &c) return in->open && in->open->failed();
    }
    return false;
  }
  if (c.isDecode() || c.device <= 0) return false;
  OutputDevice* o = d.output(uint32_t(c.device));
  return o && o->initialized && o->open && o->open->failed();
}

}  // namespace

extern "C" {

HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user) {
  ApiCall call;
  (void)user;
  GraphLock g;
  if (proc != STREAMPROC_PUSH) return fail(BASS_ERROR_NOTAVAIL);
  const int dev = Devices::instance().currentOutput();
  if (!Devices::instance().usableOutput(dev)) return 0;
  if (!validFormat(freq, chans)) return 0;
  if (refuseDuringPull()) return 0;
  auto s = std::make_unique<PushStream>(ChannelType::Push, freq, chans,
                                        flags & (BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE), 0.0);
  s->device = dev;
  const uint32_t h = registerChannel(std::move(s));
  if (h) setError(BASS_OK);
  return h;
}

DWORD BASS_StreamPutData(HSTREAM handle, const void* buffer, DWORD length) {
  ApiCall call;
  // Lock-free: producers are device callbacks and must not wait for the graph.
  Pin p(Engine::instance().handles(), handle);
  Object* o = p.get();
  if (!o || o->kind != ObjectKind::Channel) {
    setError(BASS_ERROR_HANDLE);
    return DWORD(-1);
  }
  auto* ch = static_cast<Channel*>(o);
  if (ch->type != ChannelType::Push) {
    setError(BASS_ERROR_NOTAVAIL);
    return DWORD(-1);
  }
  length &= 0x7FFFFFFFu;  // the end-of-stream bit only marks the last block
  const DWORD queued = static_cast<PushStream*>(ch)->put(buffer, buffer ? length : 0, &p);
  setError(BASS_OK);
  return queued;
}

BOOL BASS_StreamFree(HSTREAM handle) {
  ApiCall call;
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  if (refuseDuringPull()) return FALSE;
  freeChannel(*c);
  return ok();
}

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info) {
  ApiCall call;
  // Lock-free: device callbacks ask it between pulls (what they hand on is
  // float or 16-bit), and a real-time thread must not wait for an API caller
  // that holds the graph lock. What it reads never changes after creation,
  // but the flags, one atomic word.
  Pin p(Engine::instance().handles(), handle);
  Channel* c = pinnedChannel(p);
  if (!c) return fail(BASS_ERROR_HANDLE);
  if (!info) return fail(BASS_ERROR_ILLPARAM);
  std::memset(info, 0, sizeof *info);
  info->freq = c->rate;
  info->chans = c->chans;
  info->flags = c->flags;
  info->origres = c->isFloat() ? 32 : 16;
  switch (c->type) {
    case ChannelType::Push: info->ctype = BASS_CTYPE_STREAM; break;
    case ChannelType::Record: info->ctype = BASS_CTYPE_RECORD; break;
    case ChannelType::Split: info->ctype = BASS_CTYPE_STREAM_SPLIT; break;
    case ChannelType::Mixer: info->ctype = BASS_CTYPE_STREAM_MIXER; break;
  }
  return ok();
}

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length) {
  ApiCall call;
  // Pinned, so a free on another thread waits for this pull to end.
  Pin pin(Engine::instance().handles(), handle);
  Channel* pinned = pinnedChannel(pin);
  if (!pinned) {
    setError(BASS_ERROR_HANDLE);
    return DWORD(-1);
  }
  // The checks use only what never changes, before the pull (a null buffer
  // is an error also when the pull would not run).
  Channel* c = pinned;
  if (!c->isDecode() && c->type != ChannelType::Record) {
    setError(BASS_ERROR_NOTAVAIL);
    return DWORD(-1);
  }
  const bool available = length == BASS_DATA_AVAILABLE;
  const bool asFloat = c->isFloat() || (length & BASS_DATA_FLOAT);
  if (!available && (length & 0xB0000000u)) {  // FFT and other forms are not provided
    setError(BASS_ERROR_NOTAVAIL);
    return DWORD(-1);
  }
  if (!available && !buffer) {
    setError(BASS_ERROR_ILLPARAM);
    return DWORD(-1);
  }
  const uint32_t askedFrames = available ? 0 : (length & 0x0FFFFFFFu) / (c->chans * (asFloat ? 4u : 2u));
  const int64_t tryNs = pullTryNs(askedFrames, c->rate);
  PullGuard lock(tryNs);
  if (!lock.locked()) {
    // Past the bounded wait: nothing now, and the frames asked for are
    // skipped on the next pull so the caller's delay does not grow.
    tNoWaitUntilNs = monotonicNs() + std::max(tryNs, kApiPullTryMinNs);
    if (!available) c->skip(askedFrames);
    setError(BASS_OK);
    return 0;
  }
  if (available) {
    setError(BASS_OK);
    return c->availableFrames() * c->frameBytes();
  }
  const uint32_t bytes = length & 0x0FFFFFFFu;
  const uint32_t frameBytes = c->chans * (asFloat ? 4u : 2u);
  const uint32_t frames = bytes / frameBytes;
  uint32_t got = 0;
  if (asFloat) {
    got = c->read(static_cast<float*>(buffer), frames);
  } else {
    float tmp[kScratchSamples];
    const uint32_t chunk = kScratchSamples / c->chans;
    auto* out = static_cast<int16_t*>(buffer);
    while (got < frames) {
      const uint32_t step = std::min(frames - got, chunk);
      const uint32_t n = c->read(tmp, step);
      floatToInt16(tmp, out + std::size_t(got) * c->chans, std::size_t(n) * c->chans);
      got += n;
      if (n < step) break;
    }
  }
  setError(BASS_OK);
  return got * frameBytes;
}

QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos) {
  ApiCall call;
  // Lock-free: device callbacks size their queues with it (format fields are immutable).
  Pin p(Engine::instance().handles(), handle);
  if (!p.get() || p.get()->kind != ObjectKind::Channel) {
    setError(BASS_ERROR_HANDLE);
    return QWORD(-1);
  }
  const auto* c = static_cast<const Channel*>(p.get());
  if (!(pos >= 0.0)) pos = 0.0;
  setError(BASS_OK);
  // Saturates at the last whole frame below 2^63 bytes (+inf, 1e300).
  const double maxFrames = std::floor(9.2e18 / c->frameBytes());
  const double frames = std::min(std::floor(pos * c->rate), maxFrames);
  return QWORD(frames) * c->frameBytes();
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos) {
  ApiCall call;
  Pin p(Engine::instance().handles(), handle);
  if (!p.get() || p.get()->kind != ObjectKind::Channel) {
    setError(BASS_ERROR_HANDLE);
    return -1.0;
  }
  const auto* c = static_cast<const Channel*>(p.get());
  setError(BASS_OK);
  return double(pos / c->frameBytes()) / c->rate;
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  ApiCall call;
  (void)restart;
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  if (c->isDecode() || c->type == ChannelType::Record) return fail(BASS_ERROR_DECODE);
  // Also for a channel that was playing when its device failed: it plays no more.
  if (onFailedDevice(*c)) return fail(BASS_ERROR_REINIT);
  if (c->playing) return ok();
  if (c->mixer) return fail(BASS_ERROR_ALREADY);
  if (refuseDuringPull()) return FALSE;
  Devices& d = Devices::instance();
  OutputDevice* o = d.initializedOutput(c->device);
  if (!o) return FALSE;
  if (o->open && o->open->failed()) return fail(BASS_ERROR_REINIT);
  if (const int e = d.ensureRunning(uint32_t(c->device))) return fail(e);
  o->mixer->addSource(*c, 0);
  c->playing = true;
  return ok();
}

BOOL BASS_ChannelStop(DWORD handle) {
  ApiCall call;
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  if (refuseDuringPull()) return FALSE;
  if (c->playing && c->mixer) c->mixer->removeSource(*c);
  c->playing = false;
  return ok();
}

DWORD BASS_ChannelIsActive(DWORD handle) {
  ApiCall call;
  QueryLock g;
  Channel* c = channelOrError(handle);
  if (!c) return BASS_ACTIVE_STOPPED;
  setError(BASS_OK);
  // A recording channel runs from its start until its device fails.
  if (c->type == ChannelType::Record) return onFailedDevice(*c) ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING;
  if (c->isDecode()) return BASS_ACTIVE_PLAYING;
  return c->playing && !onFailedDevice(*c) ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

DWORD BASS_ChannelFlags(DWORD handle, DWORD flags, DWORD mask) {
  ApiCall call;
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return DWORD(-1);
  // Only a split's slave bit changes at run time: clearing it promotes the
  // split to master, setting it demotes it.
  const DWORD changeable = c->type == ChannelType::Split ? DWORD(BASS_SPLIT_SLAVE) : 0u;
  const DWORD m = mask & changeable;
  // One word: the store publishes the slave bit to the pulls.
  c->flags.store((c->flags.load() & ~m) | (flags & m), std::memory_order_seq_cst);
  setError(BASS_OK);
  return c->flags;
}

// Holds off other threads' API calls (the graph lock); pulls keep running and
// see only whole edits.
BOOL BASS_ChannelLock(DWORD handle, BOOL lock) {
  ApiCall call;
  std::vector<uint32_t>& held = heldLocks();
  if (lock) {
    Engine::instance().lock();
    if (!channelOf(handle)) {
      Engine::instance().unlock();
      return fail(BASS_ERROR_HANDLE);
    }
    held.push_back(handle);
    return ok();
  }
  // Release only a lock this thread took for this handle value, also when the
  // channel was freed meanwhile; never one it did not take (a Lock that failed
  // followed by an UnLock of a handle made in between).
  auto it = std::find(held.rbegin(), held.rend(), handle);
  if (it == held.rend()) {
    GraphLock g;
    return fail(channelOf(handle) ? BASS_ERROR_NOTAVAIL : BASS_ERROR_HANDLE);
  }
  held.erase(std::next(it).base());
  Engine::instance().unlock();
  return ok();
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos, DWORD mode) {
  ApiCall call;
  {
    // Emptying a push or recording queue is lock-free: capture callbacks do it
    // when their queue runs over two seconds. The delivered-bytes position stays.
    Pin p(Engine::instance().handles(), handle);
    if (!p.get() || p.get()->kind != ObjectKind::Channel) return fail(BASS_ERROR_HANDLE);
    auto* c = static_cast<Channel*>(p.get());
    if (mode != BASS_POS_BYTE) return fail(BASS_ERROR_NOTAVAIL);
    if (pos != 0) return fail(BASS_ERROR_POSITION);
    if (c->type == ChannelType::Push || c->type == ChannelType::Record) {
      static_cast<PushStream*>(c)->resetPosition();
      return ok();
    }
  }
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  // A split moves to the newest data of its source; a mixer forgets its
  // resampler history.
  c->resetPosition();  // asks the pull, which owns cursors and resampler history
  c->restartDeliveredCount();
  return ok();
}

QWORD BASS_ChannelGetPosition(DWORD handle, DWORD mode) {
  ApiCall call;
  QueryLock g;
  Channel* c = channelOrError(handle);
  if (!c) return QWORD(-1);
  if (mode != BASS_POS_BYTE) {
    setError(BASS_ERROR_NOTAVAIL);
    return QWORD(-1);
  }
  setError(BASS_OK);
  return c->deliveredFrames() * c->frameBytes();
}

BOOL BASS_ChannelGetLevelEx(DWORD handle, float* levels, float length, DWORD flags) {
  ApiCall call;
  // Never the audio lock, never a read: the pulls publish each block's levels
  // and this reads the newest of them, so a meter makes no pull wait.
  Pin pin(Engine::instance().handles(), handle);
  Channel* c = pinnedChannel(pin);
  if (!c) return fail(BASS_ERROR_HANDLE);
  if (!levels || !(length > 0.0f) || length > 1.0f) return fail(BASS_ERROR_ILLPARAM);
  if (!c->isDecode() && c->type != ChannelType::Record) return fail(BASS_ERROR_NOTAVAIL);
  const uint32_t chans = c->chans;
  const bool rms = (flags & BASS_LEVEL_RMS) != 0;
  // A split delivers its source's frames: a split that no one reads (a
  // meter's) has the levels of what the source last delivered, through its
  // channel map. The pin on the split keeps the source (freed after its splits).
  const Channel* from = c;
  const std::vector<int>* map = nullptr;
  if (c->type == ChannelType::Split) {
    const auto* split = static_cast<const SplitStream*>(c);
    from = split->source;
    map = &split->map;
  }
  float peaks[kMaxChannels];
  double sums[kMaxChannels];
  const uint64_t want = std::max<uint64_t>(1, uint64_t(std::llround(double(length) * from->rate)));
  // Blocks older than the span asked for plus a slow device's period are not
  // what plays now: a channel no longer read shows silence.
  const int64_t maxAgeNs = int64_t(double(length) * 1e9) + kLevelStaleNs;
  const uint64_t counted = from->levels.collect(want, maxAgeNs, peaks, sums);
  double acc[kMaxChannels] = {};
  for (uint32_t ch = 0; ch < chans; ++ch) {
    const uint32_t src = map ? uint32_t((*map)[ch]) : ch;
    acc[ch] = src < from->chans ? (rms ? sums[src] : double(peaks[src])) : 0.0;
  }
  auto finish = [&](double sum, uint64_t samples) {
    if (!rms) return float(sum);
    return samples ? float(std::sqrt(sum / double(samples))) : 0.0f;
  };
  if (flags & BASS_LEVEL_MONO) {
    double v = 0.0;
    for (uint32_t ch = 0; ch < chans; ++ch) v = rms ? v + acc[ch] : std::max(v, acc[ch]);
    levels[0] = finish(v, counted * chans);
  } else if (flags & BASS_LEVEL_STEREO) {
    double l = 0.0, r = 0.0;
    uint32_t nl = 0, nr = 0;
    for (uint32_t ch = 0; ch < chans; ++ch) {
      double& side = (ch % 2 == 0 || chans == 1) ? l : r;
      ((ch % 2 == 0 || chans == 1) ? nl : nr)++;
      side = rms ? side + acc[ch] : std::max(side, acc[ch]);
    }
    if (chans == 1) r = l, nr = nl;
    levels[0] = finish(l, counted * nl);
    levels[1] = finish(r, counted * nr);
  } else {
    for (uint32_t ch = 0; ch < chans; ++ch) levels[ch] = finish(acc[ch], counted);
  }
  return ok();
}

BOOL BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value) {
  ApiCall call;
  GraphLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  if (attrib == BASS_ATTRIB_MIXER_THREADS && c->type == ChannelType::Mixer) {
    if (refuseDuringPull()) return FALSE;
    const float v = std::isfinite(value) ? std::clamp(value, 1.0f, 64.0f) : 1.0f;
    static_cast<MixerStream*>(c)->setThreads(unsigned(v));
    return ok();
  }
  return fail(BASS_ERROR_ILLTYPE);
}

BOOL BASS_ChannelGetAttribute(DWORD handle, DWORD attrib, float* value) {
  ApiCall call;
  QueryLock g;
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  if (!value) return fail(BASS_ERROR_ILLPARAM);
  if (attrib == BASS_ATTRIB_MIXER_THREADS && c->type == ChannelType::Mixer) {
    *value = float(static_cast<MixerStream*>(c)->threads());
    return ok();
  }
  return fail(BASS_ERROR_ILLTYPE);
}

}  // extern "C"
