#pragma once

#include "Wicker/Audio/DSP/IFilter.h"
#include "Wicker/Audio/DSP/TDescriptionCollection.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"

#include <cstdint>

namespace Wicker::Audio::DSP {

/// The bookkeeping every filter needs: sample rate, tail and latency,
/// bypass flag, connected channel counts, the description collections and
/// the tail state machine of ProcessWithoutInput. Derived filters do the
/// signal work in the protected operations. One thread at a time (the
/// owner serialises all calls).
class CBaseCoreDSPFilter : public virtual IFilter {
public:
  using ParamInfos = TDescriptionCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
  using StringInfos = TDescriptionCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
  using CurveInfos = TDescriptionCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
  using SurfaceInfos = TDescriptionCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;
  using CustomPropertyInfos =
      TDescriptionCollection<DataModel::Objects::CCustomPropertyInfo, DataModel::Objects::IConstCustomPropertyInfo>;

  CBaseCoreDSPFilter() = default;
  CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other) = default;
  CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;
  ~CBaseCoreDSPFilter() override = default;

  /// Stores the configuration and connected counts (negative: all; clamped
  /// to the configuration), the rate, calls OnSampleRateChanged, applies the
  /// default parameter values when asked, then DoReset. A null setup is
  /// taken as the default setup.
  void Init(double sampleRate, const CFilterSetup* setup) override;
  void Suspend() override {}
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const override {
    return mInputParams;
  }
  const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetInputStringInfos() const override {
    return mInputStrings;
  }
  const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetInputCurveInfos() const override {
    return mInputCurves;
  }
  const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetInputSurfaceInfos() const override {
    return mInputSurfaces;
  }
  const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
  GetInputCustomPropertyInfos() const override {
    return mInputCustomProperties;
  }
  /// Applies the parameter values when any is flagged changed.
  void SetInputValues(const IConstFilterProperties& properties) override;
  /// The stored configuration of the process description, else its main one.
  const IIOConfiguration& GetIOConfiguration() const override;
  std::int32_t GetTailSize() const override { return mTailSize; }
  std::int32_t GetLatency() const override { return mLatency; }
  void Process(const CProcessBlock* block) override;
  /// Idles (Skip and silence, false) once tail-size samples of silence
  /// followed the last input, or before any input; else runs the filter on
  /// silent inputs (true).
  bool ProcessWithoutInput(const CProcessBlock* block) override;
  void Reset() override { DoReset(); }
  bool HandlesBypass() const override { return false; }
  void SetBypass(bool bypass) override { mBypass = bypass; }
  Serialization::ISerializable* GetInternalState() override { return nullptr; }
  IOutputDataSync* GetOutputDataSync() override { return nullptr; }
  void SyncOutputs() override {
    UpdateOutputs();
    PublishOutputs();
  }
  void RefreshOutputs() override {}
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const override {
    return mOutputParams;
  }
  const Containers::IConstValueVector<double>& GetOutputParamsValues() const override;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateOutputParamInfos() const override {
    return mPrivateOutputParams;
  }
  const Containers::IConstValueVector<double>& GetPrivateOutputParamsValues() const override;
  const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringInfos() const override {
    return mOutputStrings;
  }
  const Containers::IConstValueVector<const char*>& GetOutputStringValues() const override;
  Containers::IVector<Core::IDirty>& GetOutputStringDirtyFlags() override;
  const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurveInfos() const override {
    return mOutputCurves;
  }
  const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurveValues() const override;
  Containers::IVector<Core::IDirty>& GetOutputCurveDirtyFlags() override;
  const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaceInfos() const override {
    return mOutputSurfaces;
  }
  const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaceValues() const override;
  Containers::IVector<Core::IDirty>& GetOutputSurfaceDirtyFlags() override;
  const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
  GetOutputCustomPropertyInfos() const override {
    return mOutputCustomProperties;
  }
  const Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue&>&
  GetOutputCustomPropertyValues() const override;
  Containers::IVector<Core::IDirty>& GetOutputCustomPropertyDirtyFlags() override;
  std::int32_t GetReservedValue() const override { return 0; }
  std::int32_t GetReservedIndex() const override { return -1; }

  double GetSampleRate() const { return mSampleRate; }
  bool GetBypass() const { return mBypass; }
  std::int32_t GetConnectedInputs() const { return mConnectedInputs; }
  std::int32_t GetConnectedOutputs() const { return mConnectedOutputs; }
  std::int64_t GetSamplesSinceInput() const { return mSamplesSinceInput; }
  bool HasHadInput() const { return mHasHadInput; }

protected:
  /// Reserved own value: 0.
  virtual std::int32_t GetOwnReservedValue() const { return 0; }
  /// A complete set of parameter values in display units.
  virtual void ApplyParamsValues(const Containers::IConstValueVector<double>&) {}
  /// Advances over count samples of silence without computing output.
  virtual void Skip(std::int32_t) {}
  /// First and second output-sync hooks (SyncOutputs calls them in order).
  virtual void UpdateOutputs() {}
  virtual void PublishOutputs() {}
  virtual std::int32_t GetIOConfigurationIndex() const { return mIOConfigurationIndex; }
  virtual void OnSampleRateChanged(const CFilterSetup&) {}
  /// The filter's own reset (IFilter::Reset calls it).
  virtual void DoReset() {}
  virtual void OnBlockProcessed(const CProcessBlock&) {}
  /// The bookkeeping Process(const CProcessBlock*) does for a block with
  /// input of count samples, for a filter whose signal work ran by another
  /// route (a pair of filters processed in one pass); OnBlockProcessed is
  /// the caller's to call.
  void NoteInputBlock(std::int32_t count) {
    mSamplesSinceInput = 0;
    mHasHadInput = mHasHadInput || count > 0;
  }
  virtual bool IsAlwaysActive() const { return false; }
  /// The signal work of one block; inputs and outputs are not null.
  virtual void Process(AudioStreams*, AudioStreams*, std::int32_t, const IConstFilterPropertiesVariations*) {}

  void SetTailSize(std::int32_t samples) { mTailSize = samples; }
  ParamInfos& GetInputParamsCollection() { return mInputParams; }
  StringInfos& GetInputStringsCollection() { return mInputStrings; }
  CurveInfos& GetInputCurvesCollection() { return mInputCurves; }
  SurfaceInfos& GetInputSurfacesCollection() { return mInputSurfaces; }
  CustomPropertyInfos& GetInputCustomPropertiesCollection() { return mInputCustomProperties; }
  ParamInfos& GetOutputParamsCollection() { return mOutputParams; }
  StringInfos& GetOutputStringsCollection() { return mOutputStrings; }

private:
  double mSampleRate = 0.0;
  std::int32_t mTailSize = 0;
  std::int32_t mLatency = 0;
  bool mBypass = false;
  std::int32_t mConnectedInputs = 0;
  std::int32_t mConnectedOutputs = 0;
  ParamInfos mInputParams;
  StringInfos mInputStrings;
  CurveInfos mInputCurves;
  SurfaceInfos mInputSurfaces;
  CustomPropertyInfos mInputCustomProperties;
  ParamInfos mOutputParams;
  ParamInfos mPrivateOutputParams;
  StringInfos mOutputStrings;
  CurveInfos mOutputCurves;
  SurfaceInfos mOutputSurfaces;
  CustomPropertyInfos mOutputCustomProperties;
  std::int64_t mSamplesSinceInput = 0;
  bool mHasHadInput = false;
  std::int32_t mIOConfigurationIndex = -1;
};

} // namespace Wicker::Audio::DSP
