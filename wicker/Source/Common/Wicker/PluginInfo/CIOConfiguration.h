#pragma once

#include "Wicker/PluginInfo/CBusInfo.h"

namespace Wicker::Audio::DSP {

/// One arrangement of input and output channels and their buses.
class IIOConfiguration : public virtual DataModel::IConstObjectInfo {
public:
  virtual Containers::IVector<IInputInfo>& GetInputs() = 0;
  virtual Containers::IVector<IOutputInfo>& GetOutputs() = 0;
  virtual Containers::IVector<IBusInfo>& GetInputBuses() = 0;
  virtual Containers::IVector<IBusInfo>& GetOutputBuses() = 0;
};

/// A configuration description. Plain value: copies copy every list; list
/// resizing and bus numbers notify nobody.
class CIOConfiguration : public DataModel::CObjectInfo, public virtual IIOConfiguration {
public:
  /// inputs "In" and outputs "Out" (or copies of the given arrays, which hold
  /// at least the counts), one bus "Input" / "Output" over all channels when
  /// there are any. A null name is the empty name.
  CIOConfiguration(int inputCount = 0, int outputCount = 0, const char* name = nullptr,
                   const CInputInfo* inputs = nullptr, const COutputInfo* outputs = nullptr);
  CIOConfiguration(const CIOConfiguration& other);
  CIOConfiguration& operator=(const CIOConfiguration& other);

  Containers::IVector<IInputInfo>& GetInputs() override { return mInputs; }
  Containers::IVector<IOutputInfo>& GetOutputs() override { return mOutputs; }
  Containers::IVector<IBusInfo>& GetInputBuses() override { return mInputBuses; }
  Containers::IVector<IBusInfo>& GetOutputBuses() override { return mOutputBuses; }

  CInputInfoCollection& GetInputList() { return mInputs; }
  COutputInfoCollection& GetOutputList() { return mOutputs; }
  CBusInfoCollection& GetInputBusList() { return mInputBuses; }
  CBusInfoCollection& GetOutputBusList() { return mOutputBuses; }
  const CInputInfoCollection& GetInputList() const { return mInputs; }
  const COutputInfoCollection& GetOutputList() const { return mOutputs; }
  const CBusInfoCollection& GetInputBusList() const { return mInputBuses; }
  const CBusInfoCollection& GetOutputBusList() const { return mOutputBuses; }

  /// Its bus count, or 1 with channels but no bus, or 0.
  int GetEffectiveInputBusCount() const;
  int GetEffectiveOutputBusCount() const;

private:
  CInputInfoCollection mInputs;
  COutputInfoCollection mOutputs;
  CBusInfoCollection mInputBuses;
  CBusInfoCollection mOutputBuses;
};

} // namespace Wicker::Audio::DSP
