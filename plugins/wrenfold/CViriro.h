#pragma once

#include "Wicker/Audio/DSP/CBaseCoreDSPFilter.h"
#include "detail/CViriroEngine.h"

namespace PluginsFilters {

/// The mono viriro: one input, one output, a delay line whose delay is
/// swept around its average by a low-frequency oscillator, and a dry/wet
/// mix behind an input gain. Parameters (display units): 0 "Gain" dB, 1
/// "Dry" %, 2 "Wet" %, 3 "Delay" ms, 4 "Depth" %, 5 "Rate" Hz, 6 "Phase" %,
/// 7 "Shape" (0 sine, 1 triangle). No outputs. Reached through IFilter;
/// allocates only when the sample rate grows; before Init it outputs
/// silence.
class CViriro : public Wicker::Audio::DSP::CBaseCoreDSPFilter {
public:
  CViriro();
  CViriro(const CViriro& other);
  CViriro& operator=(const CViriro&) = delete;
  ~CViriro() override = default;

  Wicker::Audio::DSP::IFilter* Clone() const override { return new CViriro(*this); }
  const Wicker::Audio::DSP::CFilterProductInfo& GetProductInfo() const override;
  const Wicker::Audio::DSP::CProcessInfo& GetProcessInfo() const override;
  using CBaseCoreDSPFilter::Process;

  /// The signal side, for inspection.
  const detail::CViriroEngine& GetEngine() const { return mEngine; }

  /// A block of a stereo pair without variations, both channels in one
  /// pass (the same bits as left.Process(left's channel) and then
  /// right.Process(right's)): taken when both collections hold two
  /// stride-1 streams with samples for the whole count, both filters have
  /// their delay lines and neither channel's output overlaps the other's
  /// buffers. Returns false, having changed nothing, for any other block.
  /// Audio thread: no allocation, no lock.
  static bool ProcessPair(CViriro& left, CViriro& right, const Wicker::Audio::DSP::CProcessBlock& block);

  /// Gain in dB -> linear factor through the shared 1024-point table.
  static double DecibelsToGain(double db) { return detail::CViriroEngine::DecibelsToGain(db); }

protected:
  void ApplyParamsValues(const Wicker::Containers::IConstValueVector<double>& values) override;
  void Skip(std::int32_t count) override;
  void OnSampleRateChanged(const Wicker::Audio::DSP::CFilterSetup& setup) override;
  void DoReset() override { mEngine.Reset(); }
  // Nothing happens after a block; ProcessPair relies on it, hence final.
  void OnBlockProcessed(const Wicker::Audio::DSP::CProcessBlock&) final {}
  void Process(Wicker::Audio::DSP::AudioStreams* inputs, Wicker::Audio::DSP::AudioStreams* outputs,
               std::int32_t count, const Wicker::Audio::DSP::IConstFilterPropertiesVariations* variations) override;

private:
  /// Applies the start values and loads the variation vectors into sets 1
  /// and 2; the number of orders in use (at most 2).
  int LoadParamsVariations(const Wicker::Audio::DSP::IConstFilterPropertiesVariations* variations);

  detail::CViriroEngine mEngine;
};

/// The viriro's eight parameter descriptions (a process-wide table).
const Wicker::Audio::DSP::CBaseCoreDSPFilter::ParamInfos& GetViriroParamInfos();

} // namespace PluginsFilters
