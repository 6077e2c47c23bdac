/*
 * Hands a dynamic property value what it needs from its surroundings and later takes part of that
 * back. Each piece goes through an interface requested from the value by identifier, and a null
 * answer skips that piece. InitCustomPropertyValue passes metadata, model, sample rate and context
 * in that order; DetachCustomPropertyValue clears the model and, on request, the metadata, but
 * leaves rate and context as they were.
 */
#include "Wicker/Audio/Plugin/CustomPropertyInit.h"

#include "Wicker/DataModel/Objects/CNamedObjectsMTProxyFactory.h"

namespace Wicker::Audio::Plugin {

void InitCustomPropertyValue(DataModel::Objects::IDynamicPropertyValue* value,
                             const DataModel::Objects::IConstCustomPropertyInfo* description,
                             IPluginSkinModel* model, const CAudioProcessingContext* context) {
  namespace ids = CustomPropertyInterfaces;
  if (value == nullptr)
    return;
  if (description != nullptr && description->GetMetadata() != nullptr)
    if (auto* target = static_cast<ICustomPropertyMetadataTarget*>(value->GetInterface(ids::kMetadata)))
      target->SetMetadata(description->GetMetadata());
  if (model != nullptr) {
    // Lives for this call only: the value uses it while it is told.
    DataModel::Objects::CNamedObjectsMTProxyFactory proxy(&model->GetObjects(), &model->GetLock());
    if (auto* target = static_cast<ICustomPropertyModelTarget*>(value->GetInterface(ids::kModel)))
      target->SetModel(&proxy);
  }
  // The proxy is already destroyed here, so the steps below cannot count on it.
  if (context == nullptr)
    return;
  if (auto* rate = static_cast<ICustomPropertySampleRate*>(value->GetInterface(ids::kSampleRate))) {
    // A value at 44100 in a 48000 context is set once; repeating the call then sets nothing.
    const double current = rate->GetSampleRate();
    // Neither less nor greater: equal rates, and NaN on either side, set nothing.
    if (current < context->sampleRate || current > context->sampleRate)
      rate->SetSampleRate(context->sampleRate);
  }
  if (auto* target = static_cast<ICustomPropertyContextTarget*>(value->GetInterface(ids::kContext)))
    target->SetProcessingContext(context);
}

void DetachCustomPropertyValue(DataModel::Objects::IDynamicPropertyValue* value, bool withMetadata) {
  namespace ids = CustomPropertyInterfaces;
  if (value == nullptr)
    return;
  // Implementations must accept null, which InitCustomPropertyValue itself never passes.
  if (auto* target = static_cast<ICustomPropertyModelTarget*>(value->GetInterface(ids::kModel)))
    target->SetModel(nullptr);
  if (withMetadata)
    if (auto* target = static_cast<ICustomPropertyMetadataTarget*>(value->GetInterface(ids::kMetadata)))
      target->SetMetadata(nullptr);
}

} // namespace Wicker::Audio::Plugin
