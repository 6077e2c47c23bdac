/*
 * Builds the dynamic object around a capture object in two layers. The public overloads fix the
 * kind; the writable ones go through Assemble, which creates the reader, lets AssembleConst build
 * the table with the writer and the read-only entries, and then adds the writable entries to that
 * same table. Object groups take the same path, except that their writer and reader also receive
 * the persistency policy, which the other kinds ignore. Ownership is given to a single entry per
 * object, and the remaining entries for it are plain aliases.
 */
#include "CaptureDynamicObjects.h"

#include <new>

#include "Wicker/DataModel/CObjectsGroupContentValueSerializer.h"
#include "Wicker/DataModel/ModelValueSerializers.h"

namespace Wicker::DataModel {

namespace {

// The value writer and reader of each kind.
template <class TObject> struct TValueStorage;
// Read-only interfaces name only a TWriter and writable ones only a TReader, so asking for the
// wrong one does not compile. A writable object still gets its writer, because Assemble passes
// AssembleConst the read-only base.
template <> struct TValueStorage<IConstCaptureParam> {
  using TWriter = ModelValueSerializer<IConstCaptureParam>;
};
template <> struct TValueStorage<IConstCaptureString> {
  using TWriter = ModelValueSerializer<IConstCaptureString>;
};
template <> struct TValueStorage<IConstCaptureCurve> {
  using TWriter = ModelTypedValueSerializer<IConstCaptureCurve>;
};
template <> struct TValueStorage<IConstCaptureSurface> {
  using TWriter = ModelTypedValueSerializer<IConstCaptureSurface>;
};
// This kind has a writer only, and no writable overload below takes it, so a custom property is
// saved but not read back through its dynamic object.
template <> struct TValueStorage<IConstCaptureCustomProperty> {
  using TWriter = ModelTypedValueSerializer<IConstCaptureCustomProperty>;
};
template <> struct TValueStorage<ICaptureParam> {
  using TReader = ModelValueDeSerializer<ICaptureParam>;
};
template <> struct TValueStorage<ICaptureString> {
  using TReader = ModelValueDeSerializer<ICaptureString>;
};
template <> struct TValueStorage<ICaptureCurve> {
  using TReader = ModelTypedValueDeSerializer<ICaptureCurve>;
};
template <> struct TValueStorage<ICaptureSurface> {
  using TReader = ModelTypedValueDeSerializer<ICaptureSurface>;
};

// Creates the value writer (reader) of an object; null when out of memory.
template <class TObject> Serialization::IValueSerialize* MakeWriter(TObject* object, const IDataModelPersistencyPolicy*) {
  return new (std::nothrow) typename TValueStorage<TObject>::TWriter(object);
}
// For an argument of exactly this pointer type the non-template overload wins over the template,
// so groups need no TValueStorage. A pointer to a derived group class would select the template
// instead and fail to compile; the public functions avoid that by converting to the interface
// first.
Serialization::IValueSerialize* MakeWriter(IConstObjectsGroup* group, const IDataModelPersistencyPolicy* policy) {
  return new (std::nothrow) CObjectsGroupContentValueSerializer(group, policy);
}
template <class TObject>
Serialization::IValueSerializable* MakeReader(TObject* object, const IDataModelPersistencyPolicy*) {
  return new (std::nothrow) typename TValueStorage<TObject>::TReader(object);
}
Serialization::IValueSerializable* MakeReader(IObjectsGroup* group, const IDataModelPersistencyPolicy* policy) {
  return new (std::nothrow) CObjectsGroupContentValueDeSerializer(group, policy);
}

// The attach results are ignored: an id attached twice keeps the first.
template <class TConst>
Runtime::CDynamicObject* AssembleConst(TConst* object, bool owned, int extraCount,
                                       const IDataModelPersistencyPolicy* policy = nullptr) {
  // Made before the table, because whether it exists enters the table's size.
  Serialization::IValueSerialize* writer = MakeWriter(object, policy);
  // The 4 stands for the read-only interface, the value-changed provider, the capture state and
  // the description. With extraCount 2 and a writer, the table is created for 2 + 4 + 1 = 7. An
  // object without a description leaves its place unused.
  auto* dynamic = new Runtime::CDynamicObject(extraCount + 4 + (writer != nullptr ? 1 : 0));
  AttachInterface<TConst>(dynamic, object, owned);
  AttachInterface<Core::IValueChangedEventProvider>(dynamic, object, false);
  AttachInterface<Core::IConstCapture>(dynamic, object, false);
  // The description belongs to the object; the table holds pointers
  // without const.
  if (const IConstObjectInfo* info = static_cast<const TConst*>(object)->GetInfo())
    AttachInterface<IConstObjectInfo>(dynamic, const_cast<IConstObjectInfo*>(info), false);
  // Without a writer the object is still usable, but a group that holds it finds no
  // IValueSerialize and leaves it out when saving.
  if (writer != nullptr)
    AttachInterface<Serialization::IValueSerialize>(dynamic, writer, true);
  return dynamic;
}

// TConst has to be named by the caller, while TWritable is deduced from the argument. TConst must
// be a base of TWritable.
template <class TConst, class TWritable>
Runtime::CDynamicObject* Assemble(TWritable* object, bool owned, int extraCount,
                                  const IDataModelPersistencyPolicy* policy = nullptr) {
  Serialization::IValueSerializable* reader = MakeReader(object, policy);
  // The owned flag goes to the read-only layer alone; the entries added below point to the same
  // object and must stay unowned.
  Runtime::CDynamicObject* dynamic = AssembleConst<TConst>(static_cast<TConst*>(object), owned,
                                                           extraCount + 2 + (reader != nullptr ? 1 : 0), policy);
  AttachInterface<TWritable>(dynamic, object, false);
  AttachInterface<Core::ICapture>(dynamic, object, false);
  if (reader != nullptr) {
    // One reader answers two ids, so exactly one of the two entries may own it. Its own writing
    // side is not attached as IValueSerialize, since that id belongs to the writer of the
    // read-only layer.
    AttachInterface<Serialization::IValueSerializable>(dynamic, reader, true);
    AttachInterface<Serialization::IValueDeSerialize>(dynamic, reader, false);
  }
  return dynamic;
}

} // namespace

Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureParam* object, bool owned, int extraCount,
                                                         const void*) {
  return AssembleConst(object, owned, extraCount);
}
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureCurve* object, bool owned, int extraCount,
                                                         const void*) {
  return AssembleConst(object, owned, extraCount);
}
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureSurface* object, bool owned, int extraCount,
                                                         const void*) {
  return AssembleConst(object, owned, extraCount);
}
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureString* object, bool owned, int extraCount,
                                                         const void*) {
  return AssembleConst(object, owned, extraCount);
}
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstCaptureCustomProperty* object, bool owned,
                                                         int extraCount, const void*) {
  return AssembleConst(object, owned, extraCount);
}

// Naming the read-only interface settles both the id it is attached under and, through MakeWriter,
// the type of the writer.
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureParam* object, bool owned, int extraCount, const void*) {
  return Assemble<IConstCaptureParam>(object, owned, extraCount);
}
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureCurve* object, bool owned, int extraCount, const void*) {
  return Assemble<IConstCaptureCurve>(object, owned, extraCount);
}
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureSurface* object, bool owned, int extraCount,
                                                    const void*) {
  return Assemble<IConstCaptureSurface>(object, owned, extraCount);
}
Runtime::CDynamicObject* CreateCaptureDynamicObject(ICaptureString* object, bool owned, int extraCount, const void*) {
  return Assemble<IConstCaptureString>(object, owned, extraCount);
}

// The writer keeps the policy pointer and consults it at each save, so the policy must outlive the
// dynamic object.
Runtime::CDynamicObject* CreateConstCaptureDynamicObject(IConstObjectsGroup* group, bool owned, int extraCount,
                                                         const IDataModelPersistencyPolicy* policy) {
  return AssembleConst(group, owned, extraCount, policy);
}
// Writer and reader both receive the policy, so it is asked separately on saving and on restoring.
Runtime::CDynamicObject* CreateCaptureDynamicObject(IObjectsGroup* group, bool owned, int extraCount,
                                                    const IDataModelPersistencyPolicy* policy) {
  return Assemble<IConstObjectsGroup>(group, owned, extraCount, policy);
}

} // namespace Wicker::DataModel
