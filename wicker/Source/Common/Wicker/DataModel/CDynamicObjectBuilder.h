#pragma once

#include "Wicker/AppEngine/ModelStateInterfaces.h"
#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/ICollection.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/ICustomPropertyInit.h"

namespace Wicker::Serialization {
class IValueSerializerFactory;
} // namespace Wicker::Serialization

namespace Wicker::DataModel {

/// Wraps model objects into dynamic objects per kind, never owning the
/// object (the caller does): each Build answers a new CDynamicObject owned
/// by the caller, with room for extraCount more interfaces. Holds the
/// persistency policy of object groups (not owned, the process-wide
/// default unless replaced) and the value-serializer factory (not owned,
/// may be null) handed to states.
class CDynamicObjectBuilder {
public:
  explicit CDynamicObjectBuilder(Serialization::IValueSerializerFactory* factory = nullptr);

  Runtime::CDynamicObject* BuildParam(ICaptureParam* object, int extraCount) const;
  Runtime::CDynamicObject* BuildConstParam(IConstCaptureParam* object, int extraCount) const;
  Runtime::CDynamicObject* BuildCurve(ICaptureCurve* object, int extraCount) const;
  Runtime::CDynamicObject* BuildConstCurve(IConstCaptureCurve* object, int extraCount) const;
  Runtime::CDynamicObject* BuildString(ICaptureString* object, int extraCount) const;
  Runtime::CDynamicObject* BuildConstString(IConstCaptureString* object, int extraCount) const;
  Runtime::CDynamicObject* BuildSurface(ICaptureSurface* object, int extraCount) const;
  Runtime::CDynamicObject* BuildConstSurface(IConstCaptureSurface* object, int extraCount) const;
  /// Also IFileLoader: files load into the property through the file-type
  /// loaders of its metadata, each value passing an initialiser of the init
  /// factory's (when one is set).
  Runtime::CDynamicObject* BuildCustomProperty(ICaptureCustomProperty* object, int extraCount) const;
  Runtime::CDynamicObject* BuildConstCustomProperty(IConstCaptureCustomProperty* object, int extraCount) const;
  /// IConstAction, ICommand, IConstEnable and the description.
  Runtime::CDynamicObject* BuildConstAction(Objects::IConstAction* action, int extraCount) const;
  /// IConstCollection, and the model state's ICollection when the
  /// collection offers it.
  Runtime::CDynamicObject* BuildCollection(ICollection* collection, int extraCount) const;
  Runtime::CDynamicObject* BuildConstCollection(IConstCollection* collection, int extraCount) const;
  Runtime::CDynamicObject* BuildObjectsGroup(IObjectsGroup* group, int extraCount) const;
  Runtime::CDynamicObject* BuildConstObjectsGroup(IConstObjectsGroup* group, int extraCount) const;

  Serialization::IValueSerializerFactory* GetValueSerializerFactory() const { return mFactory; }
  /// Answers the previous factory.
  Serialization::IValueSerializerFactory* SetValueSerializerFactory(Serialization::IValueSerializerFactory* factory) {
    Serialization::IValueSerializerFactory* previous = mFactory;
    mFactory = factory;
    return previous;
  }
  const IDataModelPersistencyPolicy* GetPolicy() const { return mPolicy; }
  void SetPolicy(const IDataModelPersistencyPolicy* policy) { mPolicy = policy; }
  /// Not owned, may be null; used by custom properties only.
  Objects::ICustomPropertyInitFactory* GetInitFactory() const { return mInitFactory; }
  void SetInitFactory(Objects::ICustomPropertyInitFactory* factory) { mInitFactory = factory; }

private:
  Serialization::IValueSerializerFactory* mFactory;
  const IDataModelPersistencyPolicy* mPolicy;
  Objects::ICustomPropertyInitFactory* mInitFactory = nullptr;
};

} // namespace Wicker::DataModel
