#include "VstInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "FpuGuard.h"
#include "platform/vst2/host/HostCallback.h"
#include "platform/vst2/host/SpeakerArrangementBuffer.h"
#include "detail/SampleRule.h"
#include "bass_vst.h"

namespace platform::bass::vst {
namespace {

// Set while this thread runs a plug-in's process call: the plug-in then asks
// for its process level from the audio thread.
thread_local bool tProcessing = false;

void copyText(void* ptr, const char* text, std::size_t size) {
  if (!ptr) return;
  std::strncpy(static_cast<char*>(ptr), text, size - 1);
  static_cast<char*>(ptr)[size - 1] = 0;
}

/// Offers the plug-in the channel's own arrangement (as many inputs as
/// outputs) before it is first resumed, so that one made for more channels
/// can set itself up for the channel's. A refusal keeps the plug-in's own
/// counts, which the buffers below then serve.
void askArrangement(vst2::host::Plugin& p, uint32_t channels) {
  if (channels == 0 || channels > 256) return;
  vst2::host::SpeakerArrangementBuffer in{VstInt32(channels)}, out{VstInt32(channels)};
  p.dispatch(effSetSpeakerArrangement, 0, in.asValue(), out.get());
}

}  // namespace

VstIntPtr InstanceHost::onHostCall(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float) {
  switch (opcode) {
    case audioMasterVersion: return kVstVersion;
    case audioMasterGetSampleRate: return VstIntPtr(mFormat.rate);
    case audioMasterGetBlockSize: return VstIntPtr(kBlockFrames);
    case audioMasterGetTime:
      mTime.sampleRate = mFormat.rate;
      mTime.tempo = 120.0;
      mTime.timeSigNumerator = 4;
      mTime.timeSigDenominator = 4;
      mTime.flags = kVstTempoValid | kVstTimeSigValid | kVstTransportPlaying;
      return reinterpret_cast<VstIntPtr>(&mTime);
    case audioMasterGetCurrentProcessLevel:
      return tProcessing ? kVstProcessLevelRealtime : kVstProcessLevelUser;
    case audioMasterGetAutomationState: return kVstAutomationOff;
    case audioMasterSizeWindow:
      if (index <= 0 || value <= 0) return 0;
      mWidth = int(index);
      mHeight = int(value);
      return 1;
    case audioMasterGetVendorString: copyText(ptr, "Lanternmix", kVstMaxVendorStrLen); return 1;
    case audioMasterGetProductString: copyText(ptr, "Lanternmix", kVstMaxProductStrLen); return 1;
    case audioMasterGetVendorVersion: return 1000;
    case audioMasterGetLanguage: return 1;  // English
    case audioMasterCanDo: {
      if (!ptr) return 0;
      static const char* const kYes[] = {"sizeWindow", "supplyIdle", "sendVstTimeInfo", "startStopProcess"};
      for (const char* yes : kYes)
        if (std::strcmp(static_cast<const char*>(ptr), yes) == 0) return 1;
      return 0;
    }
    default: return 0;
  }
}

Instance::Instance(const ChannelFormat& format)
    : mFormat(format), mHost(format), mFrameBytes(uint32_t((format.isFloat ? sizeof(float) : sizeof(int16_t)) *
                                                           std::max<uint32_t>(format.channels, 1))) {
  // A loop, not std::countr_zero: that compiles to tzcnt, beyond the baseline.
  if ((mFrameBytes & (mFrameBytes - 1)) == 0)
    for (mFrameShift = 0; (1u << mFrameShift) != mFrameBytes;) ++mFrameShift;
}

std::unique_ptr<Instance> Instance::load(const std::string& path, const ChannelFormat& format, int& code) {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    code = BASS_ERROR_FILEOPEN;
    return nullptr;
  }
  std::unique_ptr<Instance> self(new Instance(format));
  FpuGuard fpu;
  std::string error;
  vst2::host::LoadOptions options;
  // Many plug-ins keep threads or exit handlers that outlive their last
  // instance; their code must stay mapped.
  options.keepModuleLoaded = true;
  self->mPlugin = vst2::host::Plugin::load(path, self->mHost, error, options);
  if (!self->mPlugin) {
    code = BASS_ERROR_FILEFORM;
    return nullptr;
  }
  vst2::host::Plugin& p = *self->mPlugin;
  p.setup(float(format.rate), VstInt32(kBlockFrames));
  askArrangement(p, format.channels);
  const int ins = std::max(p.numInputs(), 0), outs = std::max(p.numOutputs(), 0);
  if (ins > 256 || outs > 256 || p.numParams() < 0 || p.numParams() > 100000) {
    code = BASS_ERROR_FILEFORM;  // an effect record no host can trust
    return nullptr;
  }
  // Room for the channel's count too, so a plug-in that later grows to match
  // the channel keeps being served.
  const std::size_t planesIn = std::max<std::size_t>(std::size_t(ins), format.channels);
  const std::size_t planesOut = std::max<std::size_t>(std::size_t(outs), format.channels);
  self->mInPlanes = planesIn;
  self->mOutPlanes = planesOut;
  self->mPlanes.assign((planesIn + planesOut) * kPlaneStride + kLineFloats, 0.0f);
  const auto start = reinterpret_cast<std::uintptr_t>(self->mPlanes.data());
  const std::uintptr_t line = kLineFloats * sizeof(float);
  self->mPlaneBase = reinterpret_cast<float*>((start + line - 1) / line * line);
  for (std::size_t c = 0; c < planesIn + planesOut; ++c)
    (c < planesIn ? self->mInPtr : self->mOutPtr).push_back(self->mPlaneBase + c * kPlaneStride);
  self->mStereo = stereoPlanes();
  // A plug-in without inputs or outputs still gets a valid pointer array.
  self->mInPtr.push_back(nullptr);
  self->mOutPtr.push_back(nullptr);
  for (int i = 0; i < p.numParams(); ++i) self->defaults.push_back(p.getParameter(i));
  p.resume(true);
  return self;
}

Instance::~Instance() {
  FpuGuard fpu;
  mPlugin.reset();
}

void Instance::processBlock(float* f32, int16_t* s16, uint32_t n, uint32_t ins, uint32_t used, uint32_t back) {
  const uint32_t chans = mFormat.channels;
  float* const* in = mInPtr.data();
  float* const* out = mOutPtr.data();
  // A mono float channel is its own plane: the plug-in reads it in place
  // (the outputs are separate planes, copied back over it).
  const bool monoInPlace = f32 && chans == 1 && used == 1 && back == 1;
  if (monoInPlace) {
    mInPtr[0] = f32;
  } else if (f32 && chans == 2 && used == 2) {
    mStereo.split(f32, in[0], in[1], n);
  } else {
    for (uint32_t c = 0; c < used; ++c) {
      float* __restrict p = in[c];
      if (f32)
        for (uint32_t i = 0; i < n; ++i) p[i] = f32[std::size_t(i) * chans + c];
      else
        for (uint32_t i = 0; i < n; ++i) p[i] = detail::intSampleToFloat(s16[std::size_t(i) * chans + c], 16);
    }
  }
  // Inputs the channel cannot fill get silence (a plug-in may have written
  // into its inputs during the last block).
  for (uint32_t c = used; c < ins; ++c) std::fill(in[c], in[c] + n, 0.0f);
  mHost.advance(mFramesDone);
  mPlugin->process(mInPtr.data(), mOutPtr.data(), VstInt32(n));
  if (monoInPlace) mInPtr[0] = mPlaneBase;
  if (f32 && chans == 2 && back == 2) {
    mStereo.join(out[0], out[1], f32, n);
  } else if (f32 && chans == 1 && back == 1) {
    std::memcpy(f32, out[0], std::size_t(n) * sizeof(float));
  } else {
    for (uint32_t c = 0; c < back; ++c) {
      const float* __restrict p = out[c];
      if (f32)
        for (uint32_t i = 0; i < n; ++i) f32[std::size_t(i) * chans + c] = p[i];
      else
        for (uint32_t i = 0; i < n; ++i) s16[std::size_t(i) * chans + c] = int16_t(detail::floatToIntSample(p[i], 16));
    }
  }
  mFramesDone += n;
}

void Instance::processStereo(float* f32, uint32_t frames) {
  float* const* in = mInPtr.data();
  float* const* out = mOutPtr.data();
  AEffect* const effect = mPlugin->effect();
  // What Plugin::process does per call, once per block: the host calls a
  // plug-in makes without its effect record still find this instance.
  vst2::host::EntryScope scope(&mHost);
  // One call per block up to the size the plug-in was told. Cutting a block
  // into 1024-frame calls kept a cheap plug-in's planes in the level-1 cache,
  // but a framework's bookkeeping per call (wrenfold's is some 0.2 us) then
  // cost more than the copies saved.
  while (frames > 0) {
    const uint32_t n = std::min(frames, kBlockFrames);
    mStereo.split(f32, in[0], in[1], n);
    mHost.advance(mFramesDone);
    effect->processReplacing(effect, mInPtr.data(), mOutPtr.data(), VstInt32(n));
    mStereo.join(out[0], out[1], f32, n);
    mFramesDone += n;
    f32 += std::size_t(n) * 2;
    frames -= n;
  }
}

void Instance::process(void* buffer, uint32_t length) {
  const uint32_t chans = mFormat.channels;
  // A shift for the usual frame sizes: a 64-bit division by a count known
  // only at run time cost more than the rest of a small block's bookkeeping.
  uint32_t frames = mFrameShift >= 0 ? length >> mFrameShift : length / mFrameBytes;
  // A plug-in may change its counts later (audioMasterIOChanged); buffers are
  // not reallocated on this thread, so more channels than were made for it
  // cannot be served and the block passes unchanged.
  const int nowIns = mPlugin->numInputs(), nowOuts = mPlugin->numOutputs();
  if (nowIns < 0 || nowOuts < 0 || std::size_t(nowIns) > mInPlanes || std::size_t(nowOuts) > mOutPlanes) return;
  const uint32_t ins = uint32_t(nowIns), outs = uint32_t(nowOuts);
  const uint32_t used = std::min(chans, ins), back = std::min(chans, outs);
  auto* f32 = mFormat.isFloat ? static_cast<float*>(buffer) : nullptr;
  auto* s16 = mFormat.isFloat ? nullptr : static_cast<int16_t*>(buffer);
  FpuGuard fpu(true);
  tProcessing = true;
  if (f32 && chans == 2 && ins == 2 && outs == 2) {
    processStereo(f32, frames);
    frames = 0;
  }
  while (frames > 0) {
    const uint32_t n = std::min(frames, kBlockFrames);
    processBlock(f32, s16, n, ins, used, back);
    if (f32)
      f32 += std::size_t(n) * chans;
    else
      s16 += std::size_t(n) * chans;
    frames -= n;
  }
  tProcessing = false;
}

void Instance::CALLBACK_dsp(HDSP, DWORD, void* buffer, DWORD length, void* user) {
  static_cast<Instance*>(user)->process(buffer, length);
}

}  // namespace platform::bass::vst
