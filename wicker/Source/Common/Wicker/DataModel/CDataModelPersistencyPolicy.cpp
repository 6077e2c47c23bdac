/*
 * Decides whether a model object, or one item of its metadata, is saved and restored in a given
 * context. The answers come from small items that the metadata creates by name, which are read and
 * given up at once, so nothing is cached between calls. Saving an object looks at persistence
 * alone; restoring it asks the same questions and then looks at the lock. Both end in the same
 * matching of a context name against a list.
 */
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"

#include <cstring>
#include <optional>
#include <string>

#include "Wicker/CoreUtilities/CStringUtilities.h"
#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::DataModel {

namespace {

// Reads one metadata item as interface I and hands the object back.
template <class I, class TValue>
std::optional<TValue> ReadItem(const Runtime::INamedObjectsFactory* metadata, const char* name) {
  if (metadata == nullptr)
    return std::nullopt;
  const char* id = Runtime::TTypeInfo<I>::GetId();
  void* object = metadata->CreateObject(name, id, 0);
  if (object == nullptr)
    return std::nullopt;
  I* item = static_cast<I*>(object);
  // The text is copied before the item is destroyed below; a pointer kept from GetValue could
  // dangle. A null text reads as an empty one, so nullopt is left to mean that the item is absent.
  std::optional<TValue> value = TValue(item->GetValue() == nullptr ? "" : item->GetValue());
  // False is taken to mean that the factory did not destroy the object, so it is deleted here.
  if (!metadata->DestroyObject(object, id))
    delete item;
  return value;
}

// Numbers need their own form because a double has no null to replace. An absent item stays
// distinct from a stored 0, and IsPersistent relies on that difference.
template <>
std::optional<double> ReadItem<IConstCaptureParam, double>(const Runtime::INamedObjectsFactory* metadata,
                                                            const char* name) {
  if (metadata == nullptr)
    return std::nullopt;
  const char* id = Runtime::TTypeInfo<IConstCaptureParam>::GetId();
  void* object = metadata->CreateObject(name, id, 0);
  if (object == nullptr)
    return std::nullopt;
  auto* item = static_cast<IConstCaptureParam*>(object);
  const double value = item->GetValue();
  if (!metadata->DestroyObject(object, id))
    delete item;
  return value;
}

std::optional<double> ReadParam(const Runtime::INamedObjectsFactory* metadata, const char* name) {
  return ReadItem<IConstCaptureParam, double>(metadata, name);
}
std::optional<std::string> ReadString(const Runtime::INamedObjectsFactory* metadata, const char* name) {
  return ReadItem<IConstCaptureString, std::string>(metadata, name);
}

const char* ContextName(const Containers::IConstNamedAttributes* context) {
  return context == nullptr ? nullptr : context->GetValue(CDataModelPersistencyPolicy::kContextAttribute);
}

// Without a context name, or without a list in the metadata, nothing restricts the object and it
// counts as persistent. The name is tested first, which spares creating the metadata item.
bool PersistentInContext(const Containers::IConstNamedAttributes* context,
                         const Runtime::INamedObjectsFactory* metadata) {
  const char* name = ContextName(context);
  if (name == nullptr)
    return true;
  const std::optional<std::string> list = ReadString(metadata, "persistence_context");
  return !list || CDataModelPersistencyPolicy::MatchesContextList(list->c_str(), name);
}

bool LockedInContext(const Containers::IConstNamedAttributes* context, const Runtime::INamedObjectsFactory* metadata) {
  const char* name = ContextName(context);
  if (name == nullptr)
    return false;
  // Unlike the persistence list, an absent list here still restricts: the default takes its place,
  // so a locked object is locked in "Preset" and free in a context named "Session".
  const std::optional<std::string> list = ReadString(metadata, "lock_context");
  return CDataModelPersistencyPolicy::MatchesContextList(
      list ? list->c_str() : CDataModelPersistencyPolicy::kDefaultLockContext, name);
}

} // namespace

const IDataModelPersistencyPolicy* CDataModelPersistencyPolicy::GetDefault() {
  // Built on the first call; the language makes that initialisation happen once even when several
  // threads arrive together.
  static const CDataModelPersistencyPolicy instance;
  return &instance;
}

// A leading "-" inverts the match and "+" is the same as no sign. For the name "Preset", the list
// "-Preset;Session" gives false, while "+Preset;Session" and "Preset;Session" give true. The sign
// counts only at the very start and applies to the whole list.
bool CDataModelPersistencyPolicy::MatchesContextList(const char* list, const char* name) {
  if (list == nullptr)
    list = "";
  if (list[0] == '-')
    return !CoreUtilities::ContainsWord(name, list + 1, ';');
  if (list[0] == '+')
    return CoreUtilities::ContainsWord(name, list + 1, ';');
  return CoreUtilities::ContainsWord(name, list, ';');
}

bool CDataModelPersistencyPolicy::IsMetadataPersistent(const Containers::IConstNamedAttributes* context,
                                                       const Runtime::INamedObjectsFactory* metadata,
                                                       const char* name) const {
  // Only the item named exactly "locked" can be held back, and only where the lock applies; other
  // names, null included, pass.
  return !(name != nullptr && std::strcmp(name, "locked") == 0 && LockedInContext(context, metadata));
}

bool CDataModelPersistencyPolicy::IsMetadataRestorable(const Containers::IConstNamedAttributes* context,
                                                       const Runtime::INamedObjectsFactory* metadata,
                                                       const char* name) const {
  return IsMetadataPersistent(context, metadata, name);
}

bool CDataModelPersistencyPolicy::IsPersistent(const Containers::IConstNamedAttributes* context,
                                               const IConstObjectInfo* info) const {
  const Runtime::INamedObjectsFactory* metadata = info == nullptr ? nullptr : info->GetMetadata();
  if (metadata == nullptr)
    return true;
  const std::optional<double> persistent = ReadParam(metadata, "persistent");
  // Only an exact 0 switches persistence off: an absent item, 1 or 0.5 all go on to the context
  // check.
  if (persistent && *persistent == 0.0)
    return false;
  return PersistentInContext(context, metadata);
}

bool CDataModelPersistencyPolicy::IsRestorable(const Containers::IConstNamedAttributes* context,
                                               const IConstObjectInfo* info) const {
  const Runtime::INamedObjectsFactory* metadata = info == nullptr ? nullptr : info->GetMetadata();
  if (metadata == nullptr)
    return true;
  const std::optional<double> persistent = ReadParam(metadata, "persistent");
  if ((persistent && *persistent == 0.0) || !PersistentInContext(context, metadata))
    return false;
  const std::optional<double> locked = ReadParam(metadata, "locked");
  // Only an exact 1 counts as locked, and even then the object is refused only in contexts the
  // lock covers; without a context name it is restored.
  if (locked && *locked == 1.0)
    return !LockedInContext(context, metadata);
  return true;
}

} // namespace Wicker::DataModel
