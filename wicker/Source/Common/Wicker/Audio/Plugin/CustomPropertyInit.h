#pragma once

// How custom-property values learn where they live: their property's
// metadata, the process's global skin model, the sample rate and the
// processing context, each through an optional interface the value offers.

#include "Wicker/Audio/Plugin/IPluginSkinModel.h"
#include "Wicker/DataModel/Objects/ICustomPropertyInit.h"

#include <cstdint>

namespace Wicker::Audio::Plugin {

/// The optional interfaces of a custom-property value, by id.
namespace CustomPropertyInterfaces {
inline constexpr const char* kMetadata = "{0C7CC0AC-17AF-464C-B487-4463DAC47516}";
inline constexpr const char* kModel = "{E00CA5A9-58FA-4e78-B724-556D1F9F9E2D}";
inline constexpr const char* kSampleRate = "{574C8AD2-6323-4f69-8F26-2E156B5F914C}";
inline constexpr const char* kContext = "{8A9E5CCD-CA2F-4624-9AB6-BFC70768FEBE}";
} // namespace CustomPropertyInterfaces

/// What the core tells values about processing. Before the first
/// preparation: 0.0, 0, -1, -1, 0, 0.
struct CAudioProcessingContext {
  double sampleRate = 0.0;
  std::int32_t maxBlockSize = 0;
  std::int32_t connectedInputs = -1;
  std::int32_t connectedOutputs = -1;
  std::int32_t inputBusses = 0;
  std::int32_t outputBusses = 0;
};

/// The metadata interface: the property's metadata (not owned; null detaches).
class ICustomPropertyMetadataTarget {
public:
  virtual void SetMetadata(const Runtime::IClonableNamedObjectsFactory* metadata) = 0;
  virtual ~ICustomPropertyMetadataTarget() = default;
};
/// The model interface: a factory of the model's named objects, safe from
/// any thread (not owned; null detaches). The factory is valid only during
/// the call; an object it makes is the value's and may be kept until the
/// value is detached (it reads the model, which outlives the values it is
/// told to).
class ICustomPropertyModelTarget {
public:
  virtual void SetModel(const Runtime::INamedObjectsFactory* model) = 0;
  virtual ~ICustomPropertyModelTarget() = default;
};
class ICustomPropertySampleRate {
public:
  virtual void SetSampleRate(double rate) = 0;
  virtual double GetSampleRate() const = 0;
  virtual ~ICustomPropertySampleRate() = default;
};
/// The context interface: the value copies the record.
class ICustomPropertyContextTarget {
public:
  virtual void SetProcessingContext(const CAudioProcessingContext* context) = 0;
  virtual ~ICustomPropertyContextTarget() = default;
};

/// Hands value what it asks for: the description's metadata, the model
/// (through a proxy that runs under the model's lock), the sample rate
/// when it differs, then the context. Every part is optional; null value
/// does nothing.
void InitCustomPropertyValue(DataModel::Objects::IDynamicPropertyValue* value,
                             const DataModel::Objects::IConstCustomPropertyInfo* description,
                             IPluginSkinModel* model, const CAudioProcessingContext* context);

/// Detaches a value from its model and (withMetadata) its metadata.
void DetachCustomPropertyValue(DataModel::Objects::IDynamicPropertyValue* value, bool withMetadata);

/// The initialiser the state reader runs on every value it creates: the
/// connected description, the model source's global model and a context
/// record (not owned).
class CCustomPropertyValuePostCreateCallback : public virtual Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*> {
public:
  CCustomPropertyValuePostCreateCallback(IGlobalModelSource* models, const CAudioProcessingContext* context)
      : mModels(models), mContext(context) {}
  void Connect(const DataModel::Objects::IConstCustomPropertyInfo* description) { mDescription = description; }
  void Execute(DataModel::Objects::IDynamicPropertyValue* value) override {
    if (value != nullptr)
      InitCustomPropertyValue(value, mDescription, mModels != nullptr ? mModels->GetGlobalModel() : nullptr,
                              mContext);
  }

private:
  IGlobalModelSource* mModels;
  const CAudioProcessingContext* mContext;
  const DataModel::Objects::IConstCustomPropertyInfo* mDescription = nullptr;
};

} // namespace Wicker::Audio::Plugin
