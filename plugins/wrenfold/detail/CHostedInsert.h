#pragma once

#include "Wicker/Audio/DSP/CAudioStream.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/DSP/IFilter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Wicker::DataModel::Objects {
class IDynamicPropertyValue;
}
namespace Wicker::Audio::Plugin {
class IAudioPlugin;
class ITransportInfo;
} // namespace Wicker::Audio::Plugin

namespace PluginsFilters::detail {

/// The viriro's plug-in slot: runs the hosted plug-in of the slot's custom
/// property value in place on the filter's stereo output (a post insert).
///
/// The value is the core's: Take shares it (one more reference, no copy),
/// and the values' factories keep every value they retired until nobody else
/// holds it, then free it on their own thread. So dropping the share when the
/// next value comes never frees a value of the core here, and the audio
/// thread never frees a hosted plug-in. (Properties that own their values
/// alone, as a test's may, are freed wherever the last share goes.) Values
/// of properties other than CFilterProperties are not kept: the slot is
/// empty then.
///
/// The plug-in runs when the value is a hosted plug-in's (any format) that is
/// loaded and was initialised (by the core's preparation or
/// the value's initialiser) for the filter's sample rate with a known block
/// size. Blocks are fed in pieces of at most that size and kMaxFrames. The
/// plug-in reads a copy of the pair and writes scratch that is copied back:
/// inputs it has beyond the pair read silence, outputs beyond the pair are
/// dropped, a single output feeds both channels, and a plug-in without
/// outputs leaves the pair as it was. A bypassed plug-in runs as well: its
/// processor passes the pair on delayed by its latency, which stays
/// reported, so bypassing never shifts the signal in time.
///
/// Audio thread (Take, Run): no allocation, no lock of ours (the
/// hosted processor's own Process may take its MIDI lock only when given a
/// MIDI target, which the insert never gives). GetLatency from any thread.
class CHostedInsert {
public:
  /// Frames of the scratch buffers, per channel.
  static constexpr int kMaxFrames = 4096;
  static constexpr int kChannels = 2;

  CHostedInsert();
  /// A copy has no value: the original's belongs to the original's core.
  CHostedInsert(const CHostedInsert&);
  CHostedInsert& operator=(const CHostedInsert&) = delete;

  /// Shares custom property 0 of properties (none when it has none).
  void Take(const Wicker::Audio::DSP::IConstFilterProperties& properties);
  /// The plug-in that would run for a block at sampleRate, or null.
  Wicker::Audio::Plugin::IAudioPlugin* GetActivePlugin(double sampleRate) const;

  /// Runs the plug-in over the first count frames of outputs' first two
  /// streams; true when it ran. Latency follows the plug-in's.
  bool Run(Wicker::Audio::DSP::AudioStreams& outputs, std::int32_t count, double sampleRate,
           Wicker::Audio::Plugin::ITransportInfo* transport);

  /// The running plug-in's latency at its last block in samples (0 without
  /// one).
  std::int32_t GetLatency() const { return mLatency.load(std::memory_order_relaxed); }
  const Wicker::DataModel::Objects::IDynamicPropertyValue* GetValue() const { return mValue.get(); }

private:
  std::shared_ptr<const Wicker::DataModel::Objects::IDynamicPropertyValue> mValue;
  std::atomic<std::int32_t> mLatency{0};
  std::vector<float> mScratch; // in 0, in 1, out 0, out 1
  std::array<Wicker::Audio::DSP::CAudioStream, kChannels> mInStreams;
  std::array<Wicker::Audio::DSP::CAudioStream, kChannels> mOutStreams;
  Wicker::Audio::DSP::CAudioStreams mIn{kChannels, mInStreams.data(), false};
  Wicker::Audio::DSP::CAudioStreams mOut{kChannels, mOutStreams.data(), false};
};

} // namespace PluginsFilters::detail
