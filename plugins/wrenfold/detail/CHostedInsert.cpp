#include "detail/CHostedInsert.h"

#include "Wicker/Audio/DSP/AudioStreamOperations.h"
#include "Wicker/Audio/DSP/CFilterProperties.h"
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"
#include "Wicker/Hosting/IAudioPlugin.h"

#include <algorithm>

namespace PluginsFilters::detail {

using Wicker::Audio::DSP::AudioStreams;
using Wicker::Audio::DSP::IAudioStream;
using Wicker::Audio::DSP::SConstStreamView;
using Wicker::Audio::PluginHost::CAudioPluginPropertyValue;

namespace {

constexpr std::size_t kFrames = static_cast<std::size_t>(CHostedInsert::kMaxFrames);

// frames samples of a stream from offset into dest; what the stream lacks
// reads as silence.
void Read(const IAudioStream& s, std::int32_t offset, std::int32_t frames, float* dest) {
  const SConstStreamView v = s.GetConstView();
  for (std::int32_t k = 0; k < frames; ++k) {
    const std::int32_t at = offset + k;
    dest[k] = v.samples != nullptr && !v.silent && (v.stride == 0 || at < v.length) ? v.samples[at * v.stride] : 0.0f;
  }
}

void Write(IAudioStream& s, std::int32_t offset, std::int32_t frames, const float* source) {
  const std::int32_t stride = s.GetStride();
  const std::int32_t length = s.GetLength();
  if (stride == 0 || offset >= length)
    return; // nothing a piece could be written into
  float* y = s.GetSamples();
  if (y == nullptr)
    return;
  const std::int32_t n = std::min(frames, length - offset);
  for (std::int32_t k = 0; k < n; ++k)
    y[(offset + k) * stride] = source[k];
}

} // namespace

CHostedInsert::CHostedInsert() : mScratch(kFrames * 2 * kChannels, 0.0f) {}

CHostedInsert::CHostedInsert(const CHostedInsert&) : CHostedInsert() {}

void CHostedInsert::Take(const Wicker::Audio::DSP::IConstFilterProperties& properties) {
  // The core's properties and every copy the filters make are
  // CFilterProperties; the cast allocates nothing.
  const auto* shared = dynamic_cast<const Wicker::Audio::DSP::CFilterProperties*>(&properties);
  if (shared == nullptr) {
    mValue.reset();
    return;
  }
  if (shared->GetCustomPropertyItem(0).get() != mValue.get())
    mValue = shared->GetCustomPropertyItem(0);
}

Wicker::Audio::Plugin::IAudioPlugin* CHostedInsert::GetActivePlugin(double sampleRate) const {
  if (mValue == nullptr)
    return nullptr;
  // Every format's value answers the format-neutral class id (a compare of
  // short texts, no allocation); an empty slot's value answers nothing.
  const auto* hosted =
      static_cast<const CAudioPluginPropertyValue*>(mValue->GetInterface(CAudioPluginPropertyValue::GetClassId()));
  if (hosted == nullptr || hosted->GetPlugin() == nullptr)
    return nullptr;
  // Initialised for this rate with a promised block size: the core's
  // preparation and the value's initialiser set it; anything else means the
  // plug-in has not been told what it would be given.
  const auto& config = hosted->GetPluginConfig();
  if (!(config.sampleRate == sampleRate) || config.maxBlockSize <= 0)
    return nullptr;
  // The value is shared and const; the instance it holds is what runs.
  // A bypassed plug-in runs too: its processor then passes the input on
  // delayed by the plug-in's latency, so the output keeps its timing.
  return &hosted->GetPlugin()->Get();
}

bool CHostedInsert::Run(AudioStreams& outputs, std::int32_t count, double sampleRate,
                        Wicker::Audio::Plugin::ITransportInfo* transport) {
  Wicker::Audio::Plugin::IAudioPlugin* plugin = GetActivePlugin(sampleRate);
  if (plugin == nullptr) {
    mLatency.store(0, std::memory_order_relaxed);
    return false;
  }
  Wicker::Audio::Plugin::IAudioProcessor& processor = plugin->GetAudioProcessor();
  const int channels = std::min(outputs.GetCount(), kChannels);
  const int produced = processor.GetIOConfiguration().GetOutputs().GetCount();
  const auto* hosted =
      static_cast<const CAudioPluginPropertyValue*>(mValue->GetInterface(CAudioPluginPropertyValue::GetClassId()));
  const std::int32_t piece = std::min(hosted->GetPluginConfig().maxBlockSize, kMaxFrames);
  float* in[kChannels] = {mScratch.data(), mScratch.data() + kFrames};
  float* out[kChannels] = {mScratch.data() + 2 * kFrames, mScratch.data() + 3 * kFrames};

  Wicker::Audio::Plugin::ProcessContext context;
  context.inputs = &mIn;
  context.outputs = &mOut;
  context.transport = transport;
  for (std::int32_t offset = 0; offset < count && channels > 0; offset += piece) {
    const std::int32_t frames = std::min(piece, count - offset);
    for (int c = 0; c < kChannels; ++c) {
      // A mono pair (one stream) feeds the plug-in's second input silence.
      if (c < channels)
        Read(outputs.GetItem(c), offset, frames, in[c]);
      else
        std::fill_n(in[c], frames, 0.0f);
      mInStreams[static_cast<std::size_t>(c)].Borrow(in[c], frames);
      mOutStreams[static_cast<std::size_t>(c)].Borrow(out[c], frames);
    }
    context.length = frames;
    processor.Process(context);
    if (produced <= 0)
      continue; // nothing came out: the pair stays as it was
    for (int c = 0; c < channels; ++c)
      Write(outputs.GetItem(c), offset, frames, out[produced == 1 ? 0 : c]);
  }
  mLatency.store(std::max(0, processor.GetLatency()), std::memory_order_relaxed);
  return true;
}

} // namespace PluginsFilters::detail
