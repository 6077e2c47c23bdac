#pragma once

// The dynamic objects of captured values: how the model's dynamic-object
// builder wraps one read-only or writable capture object (a parameter, a
// curve, a surface, a string or a custom property) into a
// Runtime::CDynamicObject, which interfaces it attaches, under which ids, in
// which order and with which ownership.
//
// Object groups are assembled the same way; their value writer and reader
// write and read the members' values, admitted by the model's persistency
// policy (the builder's context for groups).
//
// A read-only object answers five ids: its read-only capture interface
// (owned when handed over owned), IValueChangedEventProvider, IConstCapture,
// the IConstObjectInfo of its description (these three not owned) and
// IValueSerialize (its value writer, owned). A writable object answers
// those and four more: its writable capture interface, ICapture (not
// owned), IValueSerializable (its value reader and writer, owned, a second
// object beside the read-only writer) and that reader's IValueDeSerialize
// (not owned). The capture object itself is owned by its read-only entry
// alone, so destroying the dynamic object deletes it once.

#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/IDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/IObjectsGroup.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::DataModel {

/// Attaches pointer to object under T's interface id in a TOwnership with
/// the owned flag. False (and the wrapper destroyed at once, deleting
/// pointer only when owned) when the id is already attached or object is
/// null.
template <class T> bool AttachInterface(Runtime::CDynamicObject* object, T* pointer, bool owned) {
  if (object == nullptr) {
    Core::TOwnership<T> drop(pointer, owned);
    return false;
  }
  return object->AddInterfaceOf<T>(pointer, owned);
}

/// The dynamic object of a read-only capture object, new and owned by the
/// caller, with room for extraCount more interfaces. context is the
/// builder's (kept for object groups; unused by these kinds). object not
/// null.
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureParam* object, bool owned, int extraCount,
                                                         const void* context = nullptr);
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureCurve* object, bool owned, int extraCount,
                                                         const void* context = nullptr);
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureSurface* object, bool owned, int extraCount,
                                                         const void* context = nullptr);
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureString* object, bool owned, int extraCount,
                                                         const void* context = nullptr);
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureCustomProperty* object, bool owned,
                                                         int extraCount, const void* context = nullptr);

/// The dynamic object of a writable capture object (the same contract).
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureParam* object, bool owned, int extraCount,
                                                    const void* context = nullptr);
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureCurve* object, bool owned, int extraCount,
                                                    const void* context = nullptr);
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureSurface* object, bool owned, int extraCount,
                                                    const void* context = nullptr);
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureString* object, bool owned, int extraCount,
                                                    const void* context = nullptr);

/// The dynamic objects of a read-only and a writable object group; policy
/// (not owned, may be null: every member admitted) decides which members
/// are saved and restored. group not null.
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstObjectsGroup* group, bool owned, int extraCount,
                                                         const IDataModelPersistencyPolicy* policy = nullptr);
Runtime::CDynamicObject* CreateCaptureDynamicObject(IObjectsGroup* group, bool owned, int extraCount,
                                                    const IDataModelPersistencyPolicy* policy = nullptr);

} // namespace Wicker::DataModel
