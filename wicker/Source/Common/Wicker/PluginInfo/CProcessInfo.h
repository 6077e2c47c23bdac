#pragma once

#include "Wicker/PluginInfo/CIOConfiguration.h"

namespace Wicker::Audio::DSP {

/// A processor's I/O: the main configuration and the alternatives.
class IProcessInfo : public virtual IIOConfiguration {
public:
  virtual Containers::IVector<IIOConfiguration>& GetIOConfigurations() = 0;
  /// -1 when none is chosen.
  virtual int GetCurrentIOConfiguration() const = 0;
};

using CIOConfigurationCollection = CoreUtilities::TDynamicCollection<CIOConfiguration, IIOConfiguration>;

/// The process description: itself the main configuration ("Main" when
/// built from counts), plus alternatives and the current index.
class CProcessInfo : public CIOConfiguration, public virtual IProcessInfo {
public:
  CProcessInfo() = default;
  CProcessInfo(int inputCount, int outputCount, const CInputInfo* inputs = nullptr,
               const COutputInfo* outputs = nullptr)
      : CIOConfiguration(inputCount, outputCount, "Main", inputs, outputs) {}
  CProcessInfo(const CProcessInfo& other)
      : IConstObjectInfo(), IObjectInfo(), IIOConfiguration(), IProcessInfo(), CIOConfiguration(other),
        mConfigurations(other.mConfigurations), mCurrent(other.mCurrent) {}

  Containers::IVector<IIOConfiguration>& GetIOConfigurations() override { return mConfigurations; }
  int GetCurrentIOConfiguration() const override { return mCurrent; }
  void SetCurrentIOConfiguration(int index) { mCurrent = index; }
  CIOConfigurationCollection& GetConfigurationList() { return mConfigurations; }

  /// Main inputs and outputs resized (force) to the largest counts of the
  /// alternatives; none empties both.
  void FitChannelsToConfigurations();
  /// Main buses copied from the alternative with the most buses (then the
  /// most channels; the earlier one on ties); lists without one are kept.
  void TakeBusesFromConfigurations();

  /// The larger of the main configuration's and every alternative's.
  int GetEffectiveInputBusCount() const;
  int GetEffectiveOutputBusCount() const;

private:
  CIOConfigurationCollection mConfigurations;
  int mCurrent = -1;
};

} // namespace Wicker::Audio::DSP
