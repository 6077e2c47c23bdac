#pragma once

#include "CViriro.h"

#include "Wicker/Audio/DSP/TStereoModulationFilter.h"

namespace PluginsFilters {

/// The plug-in's filter: two mono viriroes whose oscillators run with
/// opposite phase offsets set by "Spread" (parameter 6; 100 %: half a cycle
/// apart). Two inputs and two outputs; driven only through IFilter.
class CStereoViriro : public Wicker::Audio::DSP::TStereoModulationFilter<CViriro>,
                      public virtual Wicker::Audio::DSP::IFilter {
public:
  CStereoViriro() = default;
  CStereoViriro(const CStereoViriro& other) : IFilter(), TStereoModulationFilter(other) {}
  CStereoViriro& operator=(const CStereoViriro&) = delete;

  Wicker::Audio::DSP::IFilter* Clone() const override { return new CStereoViriro(*this); }
  const Wicker::Audio::DSP::CFilterProductInfo& GetProductInfo() const override;
  /// Blocks without variations run both channels in one pass
  /// (CViriro::ProcessPair); every other block channel by channel.
  void Process(const Wicker::Audio::DSP::CProcessBlock* block) override {
    if (block == nullptr || !CViriro::ProcessPair(GetLeft(), GetRight(), *block))
      TStereoModulationFilter::Process(block);
  }
};

/// The plug-in's filter factory: a new CStereoViriro, owned by the caller.
Wicker::Audio::DSP::IFilter* CreateViriroFilter();

} // namespace PluginsFilters
