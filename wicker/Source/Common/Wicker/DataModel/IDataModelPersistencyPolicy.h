#pragma once

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/DataModel/IConstObjectInfo.h"

namespace Wicker::DataModel {

/// Decides, from an object's metadata and the applicative context of a save
/// or load, what is saved and restored. context may be null.
class IDataModelPersistencyPolicy {
public:
  /// Whether the metadata entry name is written when saving.
  virtual bool IsMetadataPersistent(const Containers::IConstNamedAttributes* context,
                                    const Runtime::INamedObjectsFactory* metadata, const char* name) const = 0;
  /// Whether the metadata entry name is restored; forwards to the first form.
  virtual bool IsMetadataRestorable(const Containers::IConstNamedAttributes* context,
                                    const Runtime::INamedObjectsFactory* metadata, const char* name) const = 0;
  virtual bool IsPersistent(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const = 0;
  virtual bool IsRestorable(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const = 0;
  virtual ~IDataModelPersistencyPolicy() = default;

  /// The names the model-state code uses for the same four questions.
  bool IsMetadataItemSaved(const Containers::IConstNamedAttributes* context,
                           const Runtime::INamedObjectsFactory* metadata, const char* name) const {
    return IsMetadataPersistent(context, metadata, name);
  }
  bool IsMetadataItemRestored(const Containers::IConstNamedAttributes* context,
                              const Runtime::INamedObjectsFactory* metadata, const char* name) const {
    return IsMetadataRestorable(context, metadata, name);
  }
  bool IsSaved(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const {
    return IsPersistent(context, info);
  }
  bool IsRestored(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const {
    return IsRestorable(context, info);
  }
};

} // namespace Wicker::DataModel
