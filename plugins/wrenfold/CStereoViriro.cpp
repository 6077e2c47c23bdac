/*
 * Runs two mono viriroes on a stereo block and then a hosted plug-in on their output. Process and
 * ProcessWithoutInput both let the viriro finish before they call RunSlot, which first takes any
 * new slot value from the block and then runs the slot on the outputs. SetInputValues hands values
 * to the same slot.
 */
#include "CStereoViriro.h"

#include "Wicker/Audio/Plugin/CAudioProcessContext.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"

namespace PluginsFilters {

using namespace Wicker::Audio::DSP;

const CFilterProductInfo& CStereoViriro::GetProductInfo() const {
  static const CFilterProductInfo info("Fennick Audio", "Viriro (Stereo)", "2.0", "Copyright Fennick Audio",
                                       "Classic Stereo Viriro Effect", 13, "");
  return info;
}

const CBaseCoreDSPFilter::CustomPropertyInfos& GetViriroCustomPropertyInfos() {
  static const CBaseCoreDSPFilter::CustomPropertyInfos infos = [] {
    CBaseCoreDSPFilter::CustomPropertyInfos list;
    list.Add(Wicker::DataModel::Objects::CCustomPropertyInfo(
        "Plug-in Slot", "A hosted VST2 or VST3 plug-in that processes the output after the viriro."));
    return list;
  }();
  return infos;
}

const Wicker::Containers::IConstVector<Wicker::DataModel::Objects::IConstCustomPropertyInfo>&
CStereoViriro::GetInputCustomPropertyInfos() const {
  return GetViriroCustomPropertyInfos();
}

void CStereoViriro::SetInputValues(const IConstFilterProperties& properties) {
  mSlot.Take(properties);
  Base::SetInputValues(properties);
}

void CStereoViriro::RunSlot(const CProcessBlock& block, bool& produced) {
  // The end values are the block's current ones: a value handed over with a
  // block replaces the kept one before anything reads it.
  if (block.Variations != nullptr)
    mSlot.Take(block.Variations->GetEndProperties());
  // A block without outputs or samples has still delivered its slot value above; it only skips the
  // run.
  if (block.Outputs == nullptr || block.Count <= 0)
    return;
  const Wicker::Audio::Plugin::CProcessHostData* host = Wicker::Audio::Plugin::GetProcessHostData(&block);
  if (mSlot.Run(*block.Outputs, block.Count, GetLeft().GetSampleRate(), host != nullptr ? host->transport : nullptr))
    produced = true;
}

void CStereoViriro::Process(const CProcessBlock* block) {
  if (block == nullptr)
    return;
  // ProcessPair returns false when it has not handled the block, and the base then processes it.
  if (!CViriro::ProcessPair(GetLeft(), GetRight(), *block))
    Base::Process(block);
  // Process has no result to report, so the flag is dropped here.
  bool produced = false;
  RunSlot(*block, produced);
}

bool CStereoViriro::ProcessWithoutInput(const CProcessBlock* block) {
  bool produced = Base::ProcessWithoutInput(block);
  // RunSlot only ever raises the flag, so a viriro tail reported by the base is kept even when the
  // slot does not run.
  if (block != nullptr)
    RunSlot(*block, produced);
  return produced;
}

IFilter* CreateViriroFilter() {
  return new CStereoViriro();
}

} // namespace PluginsFilters
