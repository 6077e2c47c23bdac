#pragma once
// The metadata of a model object seen as model objects, so that a nested
// model state captures and applies metadata values (a lock, a context list)
// like any other values.

#include <string>
#include <vector>

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/DataModel/IDataModelPersistencyPolicy.h"
#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::AppEngine {

/// One metadata item of one object as a dynamic object: each interface asked
/// is created once from the metadata (an item proxy sharing the item's
/// value) and kept until the proxy goes. Only the interfaces a model state
/// reads and writes are answered (values, descriptions, serialisation); any
/// other id answers null. The metadata must outlive the proxy. One thread.
class CMetadataItemPersistentProxy : public Runtime::IDynamicObject {
public:
  CMetadataItemPersistentProxy(const Runtime::INamedObjectsFactory& metadata, const char* name);
  CMetadataItemPersistentProxy(const CMetadataItemPersistentProxy&) = delete;
  CMetadataItemPersistentProxy& operator=(const CMetadataItemPersistentProxy&) = delete;
  ~CMetadataItemPersistentProxy() override;

  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;

private:
  struct SFace {
    const char* id; ///< the kind's own id text
    void* object;   ///< null: the item does not offer it
    void (*destroy)(void*);
  };
  const Runtime::INamedObjectsFactory& mMetadata;
  std::string mName;
  // A handful of kinds at most: a list beats a hashed table here.
  mutable std::vector<SFace> mFaces;
};

/// Fills dictionary with one owned proxy per metadata item the policy saves
/// (every item without a policy) that can be written and whose own
/// description the policy saves. True when at least one went in.
bool BuildMetadataProxiesForSave(const Runtime::INamedObjectsFactory& metadata,
                                 Runtime::IDynamicObjectsDictionary& dictionary,
                                 const Containers::IConstNamedAttributes* context,
                                 const DataModel::IDataModelPersistencyPolicy* policy);
/// As for saving, with the policy's restore rule and items that can be read
/// back; descriptions are not asked.
bool BuildMetadataProxiesForRestore(const Runtime::INamedObjectsFactory& metadata,
                                    Runtime::IDynamicObjectsDictionary& dictionary,
                                    const Containers::IConstNamedAttributes* context,
                                    const DataModel::IDataModelPersistencyPolicy* policy);

} // namespace Wicker::AppEngine
