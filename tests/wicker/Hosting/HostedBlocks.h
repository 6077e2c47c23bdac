// Blocks for the hosted processors' tests: channel buffers as streams,
// Init parameters, one Process call, and a transport that plays.
#pragma once

#include <memory>
#include <vector>

#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/Plugin/ITransportInfo.h"
#include "Wicker/Hosting/IAudioProcessor.h"

namespace lmx::hosting_test {

namespace DSP = Wicker::Audio::DSP;
namespace Plugin = Wicker::Audio::Plugin;
namespace MIDI = Wicker::Audio::MIDI;

/// Channels of one block, each its own buffer (stride 1) or all in one
/// interleaved buffer (stride = channels).
class Streams {
public:
  Streams(int channels, int length, bool interleaved = false) : mLength(length) {
    // The buffer gets its full size before any stream takes a pointer into it. Resizing it later
    // would leave the streams dangling.
    mData.assign(static_cast<std::size_t>(channels) * static_cast<std::size_t>(length), 0.0f);
    for (int c = 0; c < channels; ++c) {
      if (interleaved)
        mStreams.emplace_back(mData.data(), length, c, channels, false);
      else
        mStreams.emplace_back(mData.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(length), length, 0,
                              1, false);
    }
    // Built last, because it is given the address of the stream array, which could still move
    // while streams were being added.
    mView = std::make_unique<DSP::CAudioStreams>(channels, mStreams.data(), false);
  }
  DSP::CAudioStreams& view() { return *mView; }
  // Neither argument is range-checked: channel and k must lie within the counts given to the
  // constructor.
  float& at(int channel, int k) { return mData[index(channel, k)]; }
  void fill(float value) { std::fill(mData.begin(), mData.end(), value); }

private:
  // Maps a channel and sample to a place in mData. With 2 channels of 4 samples, channel 1, sample
  // 2 is 1 * 4 + 2 = 6 in separate buffers and 1 + 2 * 2 = 5 when interleaved.
  std::size_t index(int channel, int k) const {
    const DSP::IAudioStream& s = mStreams[static_cast<std::size_t>(channel)];
    // Stride 1 is read as separate buffers. An interleaved block of one channel has stride 1 too,
    // but its channel 0 starts at 0 either way.
    const std::size_t first = s.GetStride() == 1 ? static_cast<std::size_t>(channel) * static_cast<std::size_t>(mLength)
                                                 : static_cast<std::size_t>(channel);
    return first + static_cast<std::size_t>(k) * static_cast<std::size_t>(s.GetStride());
  }
  int mLength;
  std::vector<float> mData;
  std::vector<DSP::CAudioStream> mStreams;
  std::unique_ptr<DSP::CAudioStreams> mView;
};

inline Plugin::InitParams initParams(int maxBlockSize, int inputs, int outputs) {
  Plugin::InitParams params;
  params.maxBlockSize = maxBlockSize;
  params.inputs = inputs;
  params.outputs = outputs;
  return params;
}

// Runs one block through the processor. A null in or out becomes a null stream pointer in the
// context. The length is passed on unchecked, so it must not exceed that of the given streams. The
// context is a local and ends with this call.
inline void process(Plugin::IAudioProcessor& processor, Streams* in, Streams* out, int length,
                    const MIDI::MIDIEvents* midiIn = nullptr, MIDI::IMIDITarget* midiOut = nullptr,
                    Plugin::ITransportInfo* transport = nullptr) {
  Plugin::ProcessContext context;
  context.inputs = in ? &in->view() : nullptr;
  context.outputs = out ? &out->view() : nullptr;
  context.length = length;
  context.midiIn = midiIn;
  context.midiOut = midiOut;
  context.transport = transport;
  processor.Process(context);
}

// A frozen moment whose numbers agree: at 120 beats per minute, 2.0 seconds are 4.0 quarter notes,
// and 96000 samples make 2.0 seconds at 48 kHz. A 3/8 bar lasts 1.5 quarter notes, so the bar from
// 3.0 to 4.5 contains the position, as does the cycle from 2.0 to 6.0.
class Transport : public Plugin::ITransportInfo {
public:
  double GetTempo() override { return 120.0; }
  std::int32_t GetTimeSignatureNumerator() override { return 3; }
  std::int32_t GetTimeSignatureDenominator() override { return 8; }
  bool IsPlaying() override { return playing; }
  bool IsCycleActive() override { return true; }
  bool IsRecording() override { return false; }
  std::int64_t GetSamplePosition() override { return 96000; }
  double GetTimeInSeconds() override { return 2.0; }
  double GetMusicalPosition() override { return 4.0; }
  double GetBarStart() override { return 3.0; }
  double GetCycleStart() override { return 2.0; }
  double GetCycleEnd() override { return 6.0; }
  std::int32_t GetSMPTEFrameRate() override { return 2; }
  double GetSMPTEOffset() override { return 1.5; }
  // The one value a test can change; the position does not advance while it is true.
  bool playing = true;
};

} // namespace lmx::hosting_test
