#pragma once
// The value of one data-model object in a named-value stream, with its
// metadata beside it: an object written under "name" has its metadata under
// "name.meta" (a nested object holding each metadata item's value, and an
// item's own metadata nested again in the same way), and an objects group
// is written member by member. At every item the persistency policy decides,
// from the stream's applicative context, what is written and read back.

#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/DataModel/IDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/IObjectsGroup.h"
#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::AppEngine {

/// The id of the first read interface the object offers among parameter,
/// string, curve, surface, custom property and objects group; null for
/// none (and for a null object).
const char* GetObjectDataType(const Runtime::IDynamicObject* object);

/// The value's own entries as one nested object under name.
bool WriteObjectValue(Serialization::IWriteDataStream& stream, const char* name, Serialization::IValueSerialize& value);
/// The nested object under name into the value; false when it is missing
/// or the value refuses it.
bool ReadObjectValue(const Serialization::IReadDataStream& stream, const char* name,
                     Serialization::IValueDeSerialize& value);

/// The object's metadata (when it has some) under name + ".meta", then its
/// value under name when the policy saves it. False only when the object
/// has no value writer or a write fails; a value the policy keeps back is
/// not a failure. policy may be null (everything is written).
bool SaveObjectContent(Serialization::IWriteDataStream& stream, const char* name, Runtime::IDynamicObject* object,
                       const DataModel::IDataModelPersistencyPolicy* policy);
/// The mirror of SaveObjectContent. A missing ".meta" entry reads the
/// metadata items from nothing (unless the stream is partial).
bool LoadObjectContent(const Serialization::IReadDataStream& stream, const char* name, Runtime::IDynamicObject* object,
                       const DataModel::IDataModelPersistencyPolicy* policy);

/// Writes info's metadata under name + ".meta" (nothing without metadata or
/// when the policy keeps every item back); answers whether the policy saves
/// the value that info describes.
bool SaveObjectMetadata(Serialization::IWriteDataStream& stream, const char* name,
                        const DataModel::IConstObjectInfo* info, const DataModel::IDataModelPersistencyPolicy* policy);
/// Reads it back; answers whether the policy restores the value.
bool LoadObjectMetadata(const Serialization::IReadDataStream& stream, const char* name,
                        const DataModel::IConstObjectInfo* info, const DataModel::IDataModelPersistencyPolicy* policy);

/// Every member under its member name, metadata first. True only when each
/// member could be written (a member without a value writer fails).
bool SaveObjectsGroupContent(Serialization::IWriteDataStream& stream, const DataModel::IConstObjectsGroup& group,
                             const DataModel::IDataModelPersistencyPolicy* policy);
bool LoadObjectsGroupContent(const Serialization::IReadDataStream& stream, DataModel::IObjectsGroup& group,
                             const DataModel::IDataModelPersistencyPolicy* policy);

/// A writable parameter to its description's default, a string to the
/// empty text, a custom property to its description's default value; a
/// group member by member. True when something was reset (always for a
/// group).
bool ResetObjectToDefaults(Runtime::IDynamicObject* object);

/// Whether the metadata item "read_only" ("is_reference") is a parameter
/// above 0.
bool IsReadOnlyObject(const DataModel::IConstObjectInfo* info);
bool IsReferenceObject(const DataModel::IConstObjectInfo* info);

} // namespace Wicker::AppEngine
