// bass.h / bass_fx.h: DSPs and the built-in volume and peaking-band effects.
#include "ApiResult.h"
#include "bass.h"
#include "bass_fx.h"
#include "detail/Graph.h"

#include <cmath>
#include <memory>

using namespace platform::bass::detail;

namespace {

ChainEntry* entryOf(uint32_t handle) {
  Object* o = Engine::instance().handles().get(handle);
  if (!o || o->kind != ObjectKind::ChainEntry) return nullptr;
  return static_cast<ChainEntry*>(o);
}

uint32_t addEntry(uint32_t channel, std::unique_ptr<ChainEntry> e) {
  Channel* c = channelOrError(channel);
  if (!c) return 0;
  if (refuseDuringPull()) return 0;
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
  if (!e || e->owner != c || (e->type != ChainEntryType::Dsp) == !fx) return fail(BASS_ERROR_HANDLE);
  if (refuseDuringPull()) return FALSE;
  c->chain.erase(e);
  Engine::instance().handles().remove(e->handle);
  delete e;
  return ok();
}

}  // namespace

extern "C" {

DWORD BASS_FX_GetVersion(void) { return 0x02040000; }

HDSP BASS_ChannelSetDSP(DWORD handle, DSPPROC* proc, void* user, int priority) {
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
  GraphLock g;
  return removeEntry(handle, dsp, false);
}

HFX BASS_ChannelSetFX(DWORD handle, DWORD type, int priority) {
  GraphLock g;
  auto e = std::make_unique<ChainEntry>();
  e->priority = priority;
  if (type == BASS_FX_VOLUME) {
    e->type = ChainEntryType::Volume;
  } else if (type == BASS_FX_BFX_PEAKEQ) {
    e->type = ChainEntryType::PeakEq;
    e->bands.resize(ChainEntry::kMaxBands);  // all bands up front: none allocated while running
  } else {
    if (!channelOrError(handle)) return 0;
    return fail(BASS_ERROR_ILLTYPE);
  }
  return addEntry(handle, std::move(e));
}

BOOL BASS_ChannelRemoveFX(DWORD handle, HFX fx) {
  GraphLock g;
  return removeEntry(handle, fx, true);
}

BOOL BASS_FXSetParameters(HFX handle, const void* params) {
  GraphLock g;
  ChainEntry* e = entryOf(handle);
  if (!e || e->type == ChainEntryType::Dsp) return fail(BASS_ERROR_HANDLE);
  if (!params) return fail(BASS_ERROR_ILLPARAM);
  if (e->type == ChainEntryType::Volume) {
    const auto* p = static_cast<const BASS_BFX_VOLUME*>(params);
    if (!std::isfinite(p->fVolume) || p->fVolume < 0.0f) return fail(BASS_ERROR_ILLPARAM);
    if (p->lChannel == 0 || p->lChannel == BASS_BFX_CHANALL) {
      e->volume = p->fVolume;
    } else {
      for (uint32_t c = 0; c < kMaxChannels && c < 31; ++c)
        if ((p->lChannel >> c) & 1) e->channelVolume[c] = p->fVolume;
    }
    return ok();
  }
  const auto* p = static_cast<const BASS_BFX_PEAKEQ*>(params);
  if (p->lBand < 0 || p->lBand >= ChainEntry::kMaxBands) return fail(BASS_ERROR_ILLPARAM);
  if (!(p->fCenter > 0.0f) || !std::isfinite(p->fGain) || !std::isfinite(p->fQ) ||
      !std::isfinite(p->fBandwidth) || (!(p->fQ > 0.0f) && !(p->fBandwidth > 0.0f)))
    return fail(BASS_ERROR_ILLPARAM);
  PeakBand& b = e->bands[std::size_t(p->lBand)];
  // Setting a band that does not exist yet creates it, with a clear state.
  if (!b.used) b = PeakBand{};
  b.used = true;
  b.bandwidth = p->fBandwidth;
  b.q = p->fQ > 0.0f ? p->fQ : 0.0f;
  b.center = p->fCenter;
  b.gain = p->fGain;
  b.channelMask = p->lChannel == 0 ? BASS_BFX_CHANALL : p->lChannel;
  b.design(e->owner->rate);
  return ok();
}

BOOL BASS_FXGetParameters(HFX handle, void* params) {
  GraphLock g;
  ChainEntry* e = entryOf(handle);
  if (!e || e->type == ChainEntryType::Dsp) return fail(BASS_ERROR_HANDLE);
  if (!params) return fail(BASS_ERROR_ILLPARAM);
  if (e->type == ChainEntryType::Volume) {
    auto* p = static_cast<BASS_BFX_VOLUME*>(params);
    if (p->lChannel == 0 || p->lChannel == BASS_BFX_CHANALL) {
      p->fVolume = e->volume;
    } else {
      for (uint32_t c = 0; c < 31; ++c) {
        if ((p->lChannel >> c) & 1) {
          p->fVolume = c < kMaxChannels ? e->channelVolume[c] : 1.0f;
          break;
        }
      }
    }
    return ok();
  }
  auto* p = static_cast<BASS_BFX_PEAKEQ*>(params);
  // A band that does not exist leaves the record as it is.
  if (p->lBand < 0 || p->lBand >= ChainEntry::kMaxBands) return fail(BASS_ERROR_ILLPARAM);
  const PeakBand& b = e->bands[std::size_t(p->lBand)];
  if (!b.used) return fail(BASS_ERROR_ILLPARAM);
  p->fBandwidth = b.bandwidth;
  p->fQ = b.q;
  p->fCenter = b.center;
  p->fGain = b.gain;
  p->lChannel = b.channelMask;
  return ok();
}

BOOL BASS_FXReset(DWORD handle) {
  GraphLock g;
  auto clear = [](ChainEntry& e) {
    for (PeakBand& b : e.bands) {
      for (double& z : b.z1) z = 0.0;
      for (double& z : b.z2) z = 0.0;
    }
  };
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
