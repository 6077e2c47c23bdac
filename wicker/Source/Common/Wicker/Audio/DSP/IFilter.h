#pragma once

#include "Wicker/Audio/DSP/AudioStreamOperations.h"
#include "Wicker/Audio/DSP/IFilterProperties.h"
#include "Wicker/Containers/IConstValueVector.h"
#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/IDirty.h"

#include <cstdint>

namespace Wicker::Serialization {
class ISerializable;
}
namespace Wicker::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
} // namespace Wicker::DataModel::Objects

namespace Wicker::Audio::DSP {

class CFilterProductInfo;
class CProcessInfo;
class IIOConfiguration;

/// What Init takes.
struct CFilterSetup {
  /// Init applies the default values of the input parameters.
  bool ApplyDefaults = false;
  /// Not read by the filters (the entry point passes -1).
  std::int32_t Reserved = -1;
  /// Orders of parameter variation the blocks carry (the plug-in passes 2).
  std::int32_t VariationsCount = 2;
  /// -1: the process description's default configuration.
  std::int32_t IOConfigurationIndex = -1;
  /// -1: all inputs (outputs) of the configuration.
  std::int32_t ConnectedInputs = -1;
  std::int32_t ConnectedOutputs = -1;
};

/// One block for Process and ProcessWithoutInput.
struct CProcessBlock {
  AudioStreams* Inputs = nullptr;  ///< may be null
  AudioStreams* Outputs = nullptr; ///< may be null
  std::int32_t Count = 0;          ///< samples
  /// The parameter movement of the block; null when nothing moves.
  const IConstFilterPropertiesVariations* Variations = nullptr;
  /// Fields of the plug-in core that filters copy unchanged when they pass
  /// a block on.
  void* HostData = nullptr;
  std::int64_t HostPosition = 0;
};

/// Tells the plug-in core when to publish a filter's outputs.
class IOutputDataSync {
public:
  virtual bool IsSyncDue() const = 0;
  virtual void RestartSync() = 0;
  virtual void SetSyncRate(double rate) = 0;
  virtual double GetSyncRate() const = 0;
  virtual ~IOutputDataSync() = default;
};

/// A DSP filter as the plug-in core sees it. The owner serialises every
/// call (processing, parameter input and Init come from its audio path).
/// Vectors returned stay valid while the filter lives. Deleted through this
/// interface.
class IFilter {
public:
  /// A new copy owned by the caller.
  virtual IFilter* Clone() const = 0;
  virtual const CFilterProductInfo& GetProductInfo() const = 0;
  /// Repeatable; allocates when the sample rate grows.
  virtual void Init(double sampleRate, const CFilterSetup* setup) = 0;
  virtual void Suspend() = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetInputStringInfos() const = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetInputCurveInfos() const = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetInputSurfaceInfos() const = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
  GetInputCustomPropertyInfos() const = 0;
  /// Audio thread: no allocation.
  virtual void SetInputValues(const IConstFilterProperties& properties) = 0;
  virtual const CProcessInfo& GetProcessInfo() const = 0;
  virtual const IIOConfiguration& GetIOConfiguration() const = 0;
  /// Samples of output after the input stops; -1: for ever.
  virtual std::int32_t GetTailSize() const = 0;
  virtual std::int32_t GetLatency() const = 0;
  /// Audio thread: no allocation, no lock.
  virtual void Process(const CProcessBlock* block) = 0;
  /// A block without input; true when the outputs hold signal.
  virtual bool ProcessWithoutInput(const CProcessBlock* block) = 0;
  virtual void Reset() = 0;
  virtual bool HandlesBypass() const = 0;
  virtual void SetBypass(bool bypass) = 0;
  /// Null when the filter has no internal state.
  virtual Serialization::ISerializable* GetInternalState() = 0;
  /// Null when the plug-in core's own sync applies.
  virtual IOutputDataSync* GetOutputDataSync() = 0;
  virtual void SyncOutputs() = 0;
  virtual void RefreshOutputs() = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const = 0;
  virtual const Containers::IConstValueVector<double>& GetOutputParamsValues() const = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetPrivateOutputParamInfos() const = 0;
  virtual const Containers::IConstValueVector<double>& GetPrivateOutputParamsValues() const = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringInfos() const = 0;
  virtual const Containers::IConstValueVector<const char*>& GetOutputStringValues() const = 0;
  virtual Containers::IVector<Core::IDirty>& GetOutputStringDirtyFlags() = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurveInfos() const = 0;
  virtual const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurveValues() const = 0;
  virtual Containers::IVector<Core::IDirty>& GetOutputCurveDirtyFlags() = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfaceInfos() const = 0;
  virtual const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaceValues() const = 0;
  virtual Containers::IVector<Core::IDirty>& GetOutputSurfaceDirtyFlags() = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstCustomPropertyInfo>&
  GetOutputCustomPropertyInfos() const = 0;
  virtual const Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue&>&
  GetOutputCustomPropertyValues() const = 0;
  virtual Containers::IVector<Core::IDirty>& GetOutputCustomPropertyDirtyFlags() = 0;
  /// Reserved: 0 for every filter of this framework so far.
  virtual std::int32_t GetReservedValue() const = 0;
  /// Reserved: -1 for every filter of this framework so far.
  virtual std::int32_t GetReservedIndex() const = 0;
  virtual ~IFilter() = default;
};

} // namespace Wicker::Audio::DSP
