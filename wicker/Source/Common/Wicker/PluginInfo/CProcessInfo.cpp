/*
 * Builds, copies and queries the channel and bus lists of I/O configurations, and derives a
 * process's main configuration from its alternatives. A CProcessInfo is itself a CIOConfiguration,
 * so the lists it inherits are the main ones, while the alternatives sit in mConfigurations.
 * FitChannelsToConfigurations changes the main channels and TakeBusesFromConfigurations the main
 * buses; neither does the other's work. Effective bus counts are worked out from the lists at each
 * call, not stored.
 */
#include "Wicker/PluginInfo/CProcessInfo.h"

namespace Wicker::Audio::DSP {

void CBusInfo::CopyFrom(const IBusInfo* source) {
  CObjectInfo::CopyFrom(static_cast<const IConstObjectInfo*>(source));
  mFirstChannel = source->GetFirstChannel();
  mChannelCount = source->GetChannelCount();
}

// Replaces the list rather than merging: three buses given a source of one end up as one.
void CopyBuses(CBusInfoCollection& buses, const Containers::IConstVector<IBusInfo>& source) {
  // Through a temporary: source may be buses itself.
  CBusInfoCollection copy;
  copy.GetVector().Resize(source.GetCount(), true);
  for (int i = 0; i < source.GetCount(); ++i)
    copy[i].CopyFrom(&source.GetItem(i));
  buses.GetVector().Resize(copy.GetCount(), true);
  for (int i = 0; i < copy.GetCount(); ++i)
    buses[i] = copy[i];
}

// Counts below 0 become 0, so -2 inputs gives an empty list and no input bus.
CIOConfiguration::CIOConfiguration(int inputCount, int outputCount, const char* name, const CInputInfo* inputs,
                                   const COutputInfo* outputs)
    : CObjectInfo(name, nullptr, nullptr), mInputs(inputCount > 0 ? inputCount : 0),
      mOutputs(outputCount > 0 ? outputCount : 0) {
  // The qualified call runs CObjectInfo's own copy, so just that part of each channel description
  // is taken over.
  if (inputs != nullptr)
    for (int i = 0; i < mInputs.GetCount(); ++i)
      mInputs[i].CObjectInfo::CopyFrom(static_cast<const IConstObjectInfo*>(&inputs[i]));
  if (outputs != nullptr)
    for (int i = 0; i < mOutputs.GetCount(); ++i)
      mOutputs[i].CObjectInfo::CopyFrom(static_cast<const IConstObjectInfo*>(&outputs[i]));
  if (mInputs.GetCount() > 0) {
    mInputBuses.GetVector().Resize(1, true);
    mInputBuses[0].SetName("Input");
    mInputBuses[0].SetChannelCount(mInputs.GetCount());
  }
  if (mOutputs.GetCount() > 0) {
    mOutputBuses.GetVector().Resize(1, true);
    mOutputBuses[0].SetName("Output");
    mOutputBuses[0].SetChannelCount(mOutputs.GetCount());
  }
}

// The most derived class constructs virtual bases, so they are named here and default-built; the
// copied data arrives through CObjectInfo and the four lists. A new member must be added here and
// in operator= by hand.
CIOConfiguration::CIOConfiguration(const CIOConfiguration& other)
    : IConstObjectInfo(), IObjectInfo(), IIOConfiguration(), CObjectInfo(other), mInputs(other.mInputs),
      mOutputs(other.mOutputs), mInputBuses(other.mInputBuses), mOutputBuses(other.mOutputBuses) {}

CIOConfiguration& CIOConfiguration::operator=(const CIOConfiguration& other) {
  if (this != &other) {
    Assign(&other);
    mInputs = other.mInputs;
    mOutputs = other.mOutputs;
    mInputBuses = other.mInputBuses;
    mOutputBuses = other.mOutputBuses;
  }
  return *this;
}

namespace {
// Declared buses win over the fallback: (3, 2) gives 3, (0, 2) gives 1 and (0, 0) gives 0.
int EffectiveBusCount(int buses, int channels) { return buses > 0 ? buses : channels > 0 ? 1 : 0; }
} // namespace

int CIOConfiguration::GetEffectiveInputBusCount() const {
  return EffectiveBusCount(mInputBuses.GetCount(), mInputs.GetCount());
}

int CIOConfiguration::GetEffectiveOutputBusCount() const {
  return EffectiveBusCount(mOutputBuses.GetCount(), mOutputs.GetCount());
}

// The two maxima are independent: alternatives of 2 in / 2 out and 1 in / 6 out give 2 in / 6 out,
// a pair neither of them offers.
void CProcessInfo::FitChannelsToConfigurations() {
  int inputs = 0;
  int outputs = 0;
  for (int i = 0; i < mConfigurations.GetCount(); ++i) {
    if (mConfigurations[i].GetInputList().GetCount() > inputs)
      inputs = mConfigurations[i].GetInputList().GetCount();
    if (mConfigurations[i].GetOutputList().GetCount() > outputs)
      outputs = mConfigurations[i].GetOutputList().GetCount();
  }
  GetInputList().GetVector().Resize(inputs, true);
  GetOutputList().GetVector().Resize(outputs, true);
}

void CProcessInfo::TakeBusesFromConfigurations() {
  if (mConfigurations.GetCount() == 0)
    return;
  // Inputs and outputs are judged separately, so the two bus lists may come from different
  // alternatives.
  int bestIn = -1, inBuses = 0, inChannels = 0;
  int bestOut = -1, outBuses = 0, outChannels = 0;
  for (int i = 0; i < mConfigurations.GetCount(); ++i) {
    const CIOConfiguration& c = mConfigurations[i];
    const int ib = c.GetInputBusList().GetCount(), ic = c.GetInputList().GetCount();
    // Strict comparisons keep the earlier one on ties. With buses/channels of 1/6, 2/4 and 2/2 the
    // second wins: 2 buses beat 1, and the third has equal buses but fewer channels.
    if (ib > inBuses || (ib == inBuses && ic > inChannels)) {
      bestIn = i;
      inBuses = ib;
      inChannels = ic;
    }
    const int ob = c.GetOutputBusList().GetCount(), oc = c.GetOutputList().GetCount();
    if (ob > outBuses || (ob == outBuses && oc > outChannels)) {
      bestOut = i;
      outBuses = ob;
      outChannels = oc;
    }
  }
  if (bestOut >= 0)
    CopyBuses(GetOutputBusList(), mConfigurations[bestOut].GetOutputBusList());
  if (bestIn >= 0)
    CopyBuses(GetInputBusList(), mConfigurations[bestIn].GetInputBusList());
}

// The main configuration's count is read through the qualified base call; an unqualified one would
// call this method again without end.
int CProcessInfo::GetEffectiveInputBusCount() const {
  int count = CIOConfiguration::GetEffectiveInputBusCount();
  for (int i = 0; i < mConfigurations.GetCount(); ++i)
    if (mConfigurations[i].GetEffectiveInputBusCount() > count)
      count = mConfigurations[i].GetEffectiveInputBusCount();
  return count;
}

// The result can exceed the main list's own length: a main configuration with no bus but two
// channels counts 1, and an alternative with 3 buses raises it to 3.
int CProcessInfo::GetEffectiveOutputBusCount() const {
  int count = CIOConfiguration::GetEffectiveOutputBusCount();
  for (int i = 0; i < mConfigurations.GetCount(); ++i)
    if (mConfigurations[i].GetEffectiveOutputBusCount() > count)
      count = mConfigurations[i].GetEffectiveOutputBusCount();
  return count;
}

} // namespace Wicker::Audio::DSP
