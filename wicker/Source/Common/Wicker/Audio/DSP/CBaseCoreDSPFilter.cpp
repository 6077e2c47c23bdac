/*
 * Supplies the common frame around a filter's own processing: setup, choice of the channel
 * configuration, block dispatch and the handling of blocks without input. Init prepares the state
 * and must come before processing. Process marks the arrival of input, and ProcessWithoutInput
 * counts the samples since then to decide whether the filter still has a tail to render or can be
 * skipped. The output getters return shared empty collections.
 */
#include "Wicker/Audio/DSP/CBaseCoreDSPFilter.h"

#include "Wicker/Audio/DSP/CEmptyStreams.h"
#include "Wicker/Audio/DSP/CFilterProperties.h"
#include "Wicker/Audio/DSP/CParamsValues.h"
#include "Wicker/PluginInfo/CProcessInfo.h"

#include <limits>

namespace Wicker::Audio::DSP {

namespace {

using namespace DataModel::Objects;

const CParamsValues& NoParamsValues() {
  static const CParamsValues none(0, nullptr);
  return none;
}

// The four dirty-flag kinds each get their own empty collection, as callers
// may hold them apart.
Containers::IVector<Core::IDirty>& NoFlags(int kind) {
  // Shared by all filters and indexed without a range check, so kind must be 0 to 3.
  static TEmptyVector<Core::IDirty> flags[4];
  return flags[kind];
}

// Channel counts of a configuration. The configuration interfaces hand out
// their lists only in writable form; counting changes nothing.
int InputCount(const IIOConfiguration& io) { return const_cast<IIOConfiguration&>(io).GetInputs().GetCount(); }
int OutputCount(const IIOConfiguration& io) { return const_cast<IIOConfiguration&>(io).GetOutputs().GetCount(); }

} // namespace

void CBaseCoreDSPFilter::Init(double sampleRate, const CFilterSetup* setup) {
  // Stands in for a null setup. It lives only during this call, so OnSampleRateChanged must not
  // keep the reference it is given.
  const CFilterSetup defaults;
  const CFilterSetup& s = setup != nullptr ? *setup : defaults;
  mIOConfigurationIndex = s.IOConfigurationIndex;
  mConnectedInputs = s.ConnectedInputs;
  mConnectedOutputs = s.ConnectedOutputs;
  const IIOConfiguration& io = GetIOConfiguration();
  const int inputs = InputCount(io);
  const int outputs = OutputCount(io);
  // With 2 inputs, a setup value of -1 or 3 becomes 2, while 0 to 2 are kept.
  if (mConnectedInputs < 0 || mConnectedInputs > inputs)
    mConnectedInputs = inputs;
  if (mConnectedOutputs < 0 || mConnectedOutputs > outputs)
    mConnectedOutputs = outputs;

  // Stored before the hook runs, so that the hook can already rely on the member.
  mSampleRate = sampleRate;
  OnSampleRateChanged(s);
  if (s.ApplyDefaults) {
    CFilterProperties defaultsOfInputs;
    defaultsOfInputs.InitFromFilter(*this);
    SetInputValues(defaultsOfInputs);
  }
  // With no input seen yet, ProcessWithoutInput skips the filter until Process has received a
  // non-empty block, unless the tail is negative or the filter is always active.
  mSamplesSinceInput = 0;
  mHasHadInput = false;
  DoReset();
}


void CBaseCoreDSPFilter::SetInputValues(const IConstFilterProperties& properties) {
  // Only parameter values are handled here; changes of other kinds have no effect in this
  // function.
  if (properties.HasChanges(kKindParameter))
    ApplyParamsValues(properties.GetParamsValues());
}

const IIOConfiguration& CBaseCoreDSPFilter::GetIOConfiguration() const {
  CProcessInfo& p = const_cast<CProcessInfo&>(GetProcessInfo());
  const int index = GetIOConfigurationIndex();
  // Only indexes inside the list select one (a negative index other than
  // -1 would otherwise pass the "below the count" test).
  if (index >= 0 && index < p.GetIOConfigurations().GetCount())
    return p.GetIOConfigurations().GetItem(index);
  // Without a valid index the process info itself serves as the configuration.
  return p;
}

void CBaseCoreDSPFilter::Process(const CProcessBlock* block) {
  if (block == nullptr)
    return;
  mSamplesSinceInput = 0;
  // An empty block restarts the tail count above but does not count as a first input.
  mHasHadInput = mHasHadInput || block->Count > 0;
  if (block->Inputs != nullptr && block->Outputs != nullptr)
    Process(block->Inputs, block->Outputs, block->Count, block->Variations);
  // Runs even when the block lacks inputs or outputs and no audio was processed.
  OnBlockProcessed(*block);
}

bool CBaseCoreDSPFilter::ProcessWithoutInput(const CProcessBlock* block) {
  if (block == nullptr || block->Outputs == nullptr)
    return false;
  const std::int32_t count = block->Count > 0 ? block->Count : 0;
  const std::int32_t tail = GetTailSize();
  // A negative tail never lets the filter go idle. With a tail of 1000 and blocks of 512, the
  // first two blocks after input are processed at counts 0 and 512, and the third is skipped at
  // 1024.
  if (tail >= 0 && (mSamplesSinceInput >= tail || !mHasHadInput) && !IsAlwaysActive()) {
    // Start values go in before Skip and end values after it, so parameter changes still reach an
    // idle filter in block order.
    if (block->Variations != nullptr)
      SetInputValues(block->Variations->GetStartProperties());
    Skip(count);
    // Silences the outputs over their whole length, not just count samples.
    SilenceStreams(*block->Outputs);
    // Saturate rather than overflow after very long silences.
    if (mSamplesSinceInput < std::numeric_limits<std::int64_t>::max() - count)
      mSamplesSinceInput += count;
    if (block->Variations != nullptr)
      SetInputValues(block->Variations->GetEndProperties());
    return false;
  }
  if (mSamplesSinceInput < std::numeric_limits<std::int64_t>::max() - count)
    mSamplesSinceInput += count;
  // Lives on the stack, so neither Process nor OnBlockProcessed may keep a pointer to it.
  CEmptyStreams silence(InputCount(GetIOConfiguration()), count);
  // Calls the stream form directly. The block form would set mSamplesSinceInput back to 0 each
  // time, and a finite tail longer than one block would never run out.
  Process(&silence, block->Outputs, block->Count, block->Variations);
  // The caller's block is const, so a copy carries the silent inputs to the hook.
  CProcessBlock onSilence = *block;
  onSilence.Inputs = &silence;
  OnBlockProcessed(onSilence);
  return true;
}

const Containers::IConstValueVector<double>& CBaseCoreDSPFilter::GetOutputParamsValues() const {
  return NoParamsValues();
}
const Containers::IConstValueVector<double>& CBaseCoreDSPFilter::GetPrivateOutputParamsValues() const {
  return NoParamsValues();
}
const Containers::IConstValueVector<const char*>& CBaseCoreDSPFilter::GetOutputStringValues() const {
  return TEmptyValueVector<const char*>::GetInstance();
}
// Each of the four flag getters passes its own number, which keeps the collections distinct
// objects.
Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputStringDirtyFlags() { return NoFlags(0); }
const Containers::IConstValueVector<const Math::IFunction&>& CBaseCoreDSPFilter::GetOutputCurveValues() const {
  return TEmptyValueVector<const Math::IFunction&>::GetInstance();
}
Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputCurveDirtyFlags() { return NoFlags(1); }
const Containers::IConstValueVector<const Math::IBinaryFunction&>&
CBaseCoreDSPFilter::GetOutputSurfaceValues() const {
  return TEmptyValueVector<const Math::IBinaryFunction&>::GetInstance();
}
Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputSurfaceDirtyFlags() { return NoFlags(2); }
const Containers::IConstValueVector<const IDynamicPropertyValue&>&
CBaseCoreDSPFilter::GetOutputCustomPropertyValues() const {
  return TEmptyValueVector<const IDynamicPropertyValue&>::GetInstance();
}
Containers::IVector<Core::IDirty>& CBaseCoreDSPFilter::GetOutputCustomPropertyDirtyFlags() { return NoFlags(3); }

} // namespace Wicker::Audio::DSP
