#pragma once

#include "Wicker/DataModel/IDataModelPersistencyPolicy.h"

namespace Wicker::DataModel {

/// The standard policy, from the metadata items "persistent" and "locked"
/// (parameters) and "persistence_context" and "lock_context" (";" lists of
/// context names; a leading "-" excludes, "+" includes) against the
/// context's "ApplicativeContext". Stateless; any thread.
class CDataModelPersistencyPolicy : public IDataModelPersistencyPolicy {
public:
  static constexpr const char* kContextAttribute = "ApplicativeContext";
  static constexpr const char* kDefaultLockContext = "Preset";

  /// The process-wide instance, never null.
  static const IDataModelPersistencyPolicy* GetDefault();

  bool IsMetadataPersistent(const Containers::IConstNamedAttributes* context,
                            const Runtime::INamedObjectsFactory* metadata, const char* name) const override;
  bool IsMetadataRestorable(const Containers::IConstNamedAttributes* context,
                            const Runtime::INamedObjectsFactory* metadata, const char* name) const override;
  bool IsPersistent(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const override;
  bool IsRestorable(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const override;

  /// Whether name matches a context list.
  static bool MatchesContextList(const char* list, const char* name);
};

} // namespace Wicker::DataModel
