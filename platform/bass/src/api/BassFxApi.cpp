// bass.h / bass_fx.h: DSPs and the built-in volume and peaking-band effects.
#include "ApiResult.h"
#include "bass.h"
#include "bass_fx.h"
#include "detail/Graph.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

using namespace platform::bass::detail;

namespace {

// The documented range of a peaking band's gain (bass_fx.h).
constexpr float kMinPeakGainDb = -15.0f;
constexpr float kMaxPeakGainDb = 15.0f;

// Channels and chain entries share one handle table, so the kind is checked before the cast. No
// error is set here: callers choose one, and BASS_FXReset goes on to try the handle as a channel.
ChainEntry* entryOf(uint32_t handle) {
  Object* o = Engine::instance().handles().get(handle);
  if (!o || o->kind != ObjectKind::ChainEntry) return nullptr;
  return static_cast<ChainEntry*>(o);
}

// The unique_ptr owns the entry until the chain takes it, so each early return destroys it. The
// caller must hold GraphLock and have filled in type, priority and settings, as the entry can run
// once inserted.
uint32_t addEntry(uint32_t channel, std::unique_ptr<ChainEntry> e) {
  Channel* c = channelOrError(channel);
  if (!c) return 0;
  if (refuseDuringPull()) return 0;
  // Set before the handle exists, so an entry found by handle has an owner; removal and band
  // design both rely on it.
  e->owner = c;
  const uint32_t h = Engine::instance().handles().add(e.get());
  if (!h) return fail(BASS_ERROR_MEM);
  c->chain.insert(e.release());
  setError(BASS_OK);
  return h;
}

BOOL removeEntry(uint32_t channel, uint32_t handle, bool fx) {
  Channel* c = channelOrError(channel);
  if (!c) return FALSE;
  ChainEntry* e = entryOf(handle);
  // The last test rejects the wrong kind: for a DSP entry with fx true, both sides are false, so
  // they match and the call fails. A DSP handle thus can't be removed as an effect, nor an effect
  // as a DSP.
  if (!e || e->owner != c || (e->type != ChainEntryType::Dsp) == !fx) return fail(BASS_ERROR_HANDLE);
  if (refuseDuringPull()) return FALSE;
  // Out of the chain first, then out of the handle table, and deleted last, when neither can lead
  // to it any more.
  c->chain.erase(e);
  {
    WaitForAudioScope wait;  // a pin may belong to a pull whose DSP calls in
    Engine::instance().handles().remove(e->handle);
  }
  delete e;
  return ok();
}

}  // namespace

extern "C" {

DWORD BASS_FX_GetVersion(void) {
  ApiCall call;
  setError(BASS_OK);
  return 0x02040000;
}

HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority) {
  ApiCall call;
  GraphLock g;
  if (!proc) return fail(BASS_ERROR_ILLPARAM);
  auto e = std::make_unique<ChainEntry>();
  e->type = ChainEntryType::Dsp;
  e->proc = proc;
  e->user = user;
  e->priority = priority;
  return addEntry(handle, std::move(e));
}

BOOL BASS_ChannelRemoveDSP(DWORD handle, HDSP dsp) {
  ApiCall call;
  GraphLock g;
  return removeEntry(handle, dsp, false);
}

HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority) {
  ApiCall call;
  GraphLock g;
  auto e = std::make_unique<ChainEntry>();
  e->priority = priority;
  if (type == BASS_FX_VOLUME) {
    e->type = ChainEntryType::Volume;
  } else if (type == BASS_FX_BFX_PEAKEQ) {
    e->type = ChainEntryType::PeakEq;
    e->makeBands();  // all bands up front: none allocated while running
  } else {
    // A bad channel is reported ahead of a bad effect type, so the handle is checked even though
    // nothing will be added.
    if (!channelOrError(handle)) return 0;
    return fail(BASS_ERROR_ILLTYPE);
  }
  return addEntry(handle, std::move(e));
}

BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx) {
  ApiCall call;
  GraphLock g;
  return removeEntry(handle, fx, true);
}

BOOL BASS_FXSetParameters(HFX handle, const void* params) {
  ApiCall call;
  GraphLock g;
  ChainEntry* e = entryOf(handle);
  if (!e || e->type == ChainEntryType::Dsp) return fail(BASS_ERROR_HANDLE);
  if (!params) return fail(BASS_ERROR_ILLPARAM);
  if (e->type == ChainEntryType::Volume) {
    const auto* p = static_cast<const BASS_BFX_VOLUME*>(params);
    // Zero mutes and values above 1 are accepted; negative, infinite and NaN volumes are refused.
    if (!std::isfinite(p->fVolume) || p->fVolume < 0.0f) return fail(BASS_ERROR_ILLPARAM);
    // Single floats: each store publishes itself, the pull loads each once a block.
    if (p->lChannel == 0 || p->lChannel == BASS_BFX_CHANALL) {
      e->volume.store(p->fVolume, std::memory_order_relaxed);
    } else {
      // lChannel is a bit mask: 5 sets channels 0 and 2. The overall volume is a separate value
      // and is not touched here.
      for (uint32_t c = 0; c < kMaxChannels && c < 31; ++c)
        if ((p->lChannel >> c) & 1) e->channelVolume[c].store(p->fVolume, std::memory_order_relaxed);
    }
    return ok();
  }
  const auto* p = static_cast<const BASS_BFX_PEAKEQ*>(params);
  if (p->lBand < 0 || p->lBand >= ChainEntry::kMaxBands) return fail(BASS_ERROR_ILLPARAM);
  // Written as !(x > 0) so that NaN fails too, since comparisons with NaN are false. Either Q or
  // bandwidth may be 0, but not both.
  if (!(p->fCenter > 0.0f) || !std::isfinite(p->fGain) || !std::isfinite(p->fQ) ||
      !std::isfinite(p->fBandwidth) || (!(p->fQ > 0.0f) && !(p->fBandwidth > 0.0f)))
    return fail(BASS_ERROR_ILLPARAM);
  if (p->fGain < kMinPeakGainDb || p->fGain > kMaxPeakGainDb) return fail(BASS_ERROR_ILLPARAM);
  // New settings and coefficients, published whole (the filter memory stays;
  // a band that was never set has never run, so it starts clear).
  auto* next = new PeakBand;
  next->bandwidth = p->fBandwidth;
  // A negative Q is stored as 0, and a channel mask of 0 as BASS_BFX_CHANALL, so
  // BASS_FXGetParameters may return other values than were passed in.
  next->q = p->fQ > 0.0f ? p->fQ : 0.0f;
  next->center = p->fCenter;
  next->gain = p->fGain;
  next->channelMask = p->lChannel == 0 ? BASS_BFX_CHANALL : p->lChannel;
  // Coefficients depend on the fields above and the channel's rate, so this runs after they are
  // filled in and before the pull can see the band.
  next->design(e->owner->rate);
  publish(e->bands[std::size_t(p->lBand)], next);
  return ok();
}

BOOL BASS_FXGetParameters(HFX handle, void* params) {
  ApiCall call;
  QueryLock g;
  ChainEntry* e = entryOf(handle);
  if (!e || e->type == ChainEntryType::Dsp) return fail(BASS_ERROR_HANDLE);
  if (!params) return fail(BASS_ERROR_ILLPARAM);
  if (e->type == ChainEntryType::Volume) {
    auto* p = static_cast<BASS_BFX_VOLUME*>(params);
    // lChannel is read as input here and picks which volume to return, so the caller must set it
    // before the call.
    if (p->lChannel == 0 || p->lChannel == BASS_BFX_CHANALL) {
      p->fVolume = e->volume.load(std::memory_order_relaxed);
    } else {
      // One value is returned, that of the lowest channel in the mask: 6 reads channel 1. Channels
      // past kMaxChannels have no stored volume and read as 1.
      for (uint32_t c = 0; c < 31; ++c) {
        if ((p->lChannel >> c) & 1) {
          p->fVolume = c < kMaxChannels ? e->channelVolume[c].load(std::memory_order_relaxed) : 1.0f;
          break;
        }
      }
    }
    return ok();
  }
  auto* p = static_cast<BASS_BFX_PEAKEQ*>(params);
  // A band that does not exist leaves the record as it is.
  if (p->lBand < 0 || p->lBand >= ChainEntry::kMaxBands) return fail(BASS_ERROR_ILLPARAM);
  // Null until the band is first set, which is reported as an error rather than as default
  // settings.
  const PeakBand* band = e->bands[std::size_t(p->lBand)].load(std::memory_order_relaxed);
  if (!band) return fail(BASS_ERROR_ILLPARAM);
  const PeakBand& b = *band;
  p->fBandwidth = b.bandwidth;
  p->fQ = b.q;
  p->fCenter = b.center;
  p->fGain = b.gain;
  p->lChannel = b.channelMask;
  return ok();
}

BOOL BASS_FXReset(DWORD handle) {
  ApiCall call;
  GraphLock g;
  // The memories belong to the pull: it clears them before its next block.
  auto clear = [](ChainEntry& e) {
    // Only peaking bands keep filter memory. A counter lets the pull notice a request by a changed
    // value, with nothing to clear afterwards.
    if (e.type == ChainEntryType::PeakEq) e.resetRequests.fetch_add(1, std::memory_order_release);
  };
  // The handle may name one effect or a whole channel. The effect is tried first; a channel resets
  // every peaking entry in its chain.
  if (ChainEntry* e = entryOf(handle)) {
    clear(*e);
    return ok();
  }
  Channel* c = channelOrError(handle);
  if (!c) return FALSE;
  for (ChainEntry* e : c->chain.entries()) clear(*e);
  return ok();
}

}  // extern "C"
