/*
 * Wraps model objects of each kind into dynamic objects through which other code can ask for their
 * interfaces. Captures and groups go through shared creation helpers, while actions and
 * collections are put together here by attaching interfaces one by one. Custom properties combine
 * both ways. The wrapped objects are attached without ownership and so must outlive their
 * wrappers.
 */
#include "Wicker/DataModel/CDynamicObjectBuilder.h"

#include "Wicker/DataModel/CCustomPropertyFileLoader.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"

namespace Wicker::DataModel {

CDynamicObjectBuilder::CDynamicObjectBuilder(Serialization::IValueSerializerFactory* factory)
    : mFactory(factory), mPolicy(CDataModelPersistencyPolicy::GetDefault()) {}

// The false says that the wrapper does not own the object, here and in the methods below;
// extraCount is passed on so that the caller can attach more interfaces afterwards.
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildParam(ICaptureParam* object, int extraCount) const {
  return CreateCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstParam(IConstCaptureParam* object, int extraCount) const {
  return CreateConstCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildCurve(ICaptureCurve* object, int extraCount) const {
  return CreateCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstCurve(IConstCaptureCurve* object, int extraCount) const {
  return CreateConstCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildString(ICaptureString* object, int extraCount) const {
  return CreateCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstString(IConstCaptureString* object, int extraCount) const {
  return CreateConstCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildSurface(ICaptureSurface* object, int extraCount) const {
  return CreateCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstSurface(IConstCaptureSurface* object, int extraCount) const {
  return CreateConstCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildCustomProperty(ICaptureCustomProperty* object,
                                                                    int extraCount) const {
  // The stored form of writable custom properties is read through their
  // read-only writer; the writable faces are attached beside it.
  Runtime::CDynamicObject* dynamic =
      CreateConstCaptureDynamicObject(static_cast<IConstCaptureCustomProperty*>(object), false, extraCount + 3);
  // The three attachments from here on use up the 3 added to extraCount above, so the caller's own
  // room stays whole; a further interface here needs a larger number.
  AttachInterface<ICaptureCustomProperty>(dynamic, object, false);
  AttachInterface<Core::ICapture>(dynamic, object, false);
  // Without an init factory the loader gets null and skips the connecting step.
  Objects::ICustomPropertyInit* init = mInitFactory != nullptr ? mInitFactory->CreateInit() : nullptr;
  // Attached with true because the loader is made here and has no other owner. It keeps a plain
  // pointer to the property, which must therefore live as long as the wrapper is used for loading.
  AttachInterface<IFileLoader>(dynamic, new CCustomPropertyFileLoader(object, init), true);
  return dynamic;
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstCustomProperty(IConstCaptureCustomProperty* object,
                                                                         int extraCount) const {
  return CreateConstCaptureDynamicObject(object, false, extraCount);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstAction(Objects::IConstAction* action, int extraCount) const {
  auto* dynamic = new Runtime::CDynamicObject(extraCount + 3);
  AttachInterface<Objects::IConstAction>(dynamic, action, false);
  // The cast only meets the attaching call's parameter type; the description is still offered
  // under its read-only interface. An action without a description gets no such entry.
  if (const Objects::IConstActionInfo* info = action->GetInfo())
    AttachInterface<IConstObjectInfo>(dynamic, const_cast<Objects::IConstActionInfo*>(info), false);
  return dynamic;
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildCollection(ICollection* collection, int extraCount) const {
  // Room for both interfaces is reserved before it is known whether the collection offers the
  // second one.
  auto* dynamic = new Runtime::CDynamicObject(extraCount + 2);
  AttachInterface<IConstCollection>(dynamic, collection, false);
  // The count the model state saves and restores.
  if (auto* counted = dynamic_cast<AppEngine::ICollection*>(collection))
    AttachInterface<AppEngine::ICollection>(dynamic, counted, false);
  return dynamic;
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstCollection(IConstCollection* collection,
                                                                     int extraCount) const {
  auto* dynamic = new Runtime::CDynamicObject(extraCount + 1);
  AttachInterface<IConstCollection>(dynamic, collection, false);
  return dynamic;
}
// Groups are the kind that takes the persistency policy. The pointer is handed over at build time,
// so a later SetPolicy reaches only groups built after it.
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildObjectsGroup(IObjectsGroup* group, int extraCount) const {
  return CreateCaptureDynamicObject(group, false, extraCount, mPolicy);
}
Runtime::CDynamicObject* CDynamicObjectBuilder::BuildConstObjectsGroup(IConstObjectsGroup* group,
                                                                       int extraCount) const {
  return CreateConstCaptureDynamicObject(group, false, extraCount, mPolicy);
}

} // namespace Wicker::DataModel
