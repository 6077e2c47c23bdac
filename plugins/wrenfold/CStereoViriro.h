#pragma once

#include "CViriro.h"
#include "detail/CHostedInsert.h"

#include "Wicker/Audio/DSP/TStereoModulationFilter.h"

namespace PluginsFilters {

/// The plug-in's filter: two mono viriroes whose oscillators run with
/// opposite phase offsets set by "Spread" (parameter 6; 100 %: half a cycle
/// apart), then the plug-in slot (input custom property 0, "Plug-in Slot"):
/// a hosted plug-in the slot holds runs on the stereo output after the
/// viriro (detail::CHostedInsert says when). Two inputs and two outputs;
/// driven only through IFilter. The latency is the hosted plug-in's at its
/// last block (the core passes a change on to the host).
class CStereoViriro : public Wicker::Audio::DSP::TStereoModulationFilter<CViriro>,
                      public virtual Wicker::Audio::DSP::IFilter {
  using Base = Wicker::Audio::DSP::TStereoModulationFilter<CViriro>;

public:
  CStereoViriro() = default;
  /// The copy's slot is empty until its own core hands it a value.
  CStereoViriro(const CStereoViriro& other) : IFilter(), Base(other), mSlot(other.mSlot) {}
  CStereoViriro& operator=(const CStereoViriro&) = delete;

  Wicker::Audio::DSP::IFilter* Clone() const override { return new CStereoViriro(*this); }
  const Wicker::Audio::DSP::CFilterProductInfo& GetProductInfo() const override;
  const Wicker::Containers::IConstVector<Wicker::DataModel::Objects::IConstCustomPropertyInfo>&
  GetInputCustomPropertyInfos() const override;
  /// Keeps the slot's value, then the parameters as the base does.
  void SetInputValues(const Wicker::Audio::DSP::IConstFilterProperties& properties) override;
  std::int32_t GetLatency() const override { return Base::GetLatency() + mSlot.GetLatency(); }
  /// Blocks without variations run both channels in one pass
  /// (CViriro::ProcessPair); every other block channel by channel; then the
  /// slot.
  void Process(const Wicker::Audio::DSP::CProcessBlock* block) override;
  /// The viriro's tail as the base computes it; a running hosted plug-in
  /// goes on processing (its own tail is its own), and then the outputs
  /// hold signal.
  bool ProcessWithoutInput(const Wicker::Audio::DSP::CProcessBlock* block) override;

  /// The slot, for inspection.
  const detail::CHostedInsert& GetSlot() const { return mSlot; }

private:
  void RunSlot(const Wicker::Audio::DSP::CProcessBlock& block, bool& produced);

  detail::CHostedInsert mSlot;
};

/// The filter's input custom properties: the plug-in slot (a process-wide
/// table; its default is an empty value, an empty slot).
const Wicker::Audio::DSP::CBaseCoreDSPFilter::CustomPropertyInfos& GetViriroCustomPropertyInfos();

/// The plug-in's filter factory: a new CStereoViriro, owned by the caller.
Wicker::Audio::DSP::IFilter* CreateViriroFilter();

} // namespace PluginsFilters
