/*
 * Implements a custom property description, which owns one default value, and the empty value it
 * starts with. Copying clones the source's default, so that each description can delete its own.
 */
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"

#include <cstring>

namespace Wicker::DataModel::Objects {

const void* CEmptyDynamicPropertyValue::GetInterface(const char* id) const {
  return id != nullptr && std::strcmp(id, GetClassId()) == 0 ? this : nullptr;
}

void* CEmptyDynamicPropertyValue::GetInterface(const char* id) {
  return id != nullptr && std::strcmp(id, GetClassId()) == 0 ? this : nullptr;
}

// Empty values have no content to compare, so it is enough that the other value answers to this
// class id.
bool CEmptyDynamicPropertyValue::Equals(const IDynamicPropertyValue* other) const {
  return other != nullptr && other->GetInterface(GetClassId()) != nullptr;
}

CCustomPropertyInfo::CCustomPropertyInfo(const char* name, const char* comment,
                                         const Runtime::IClonableNamedObjectsFactory* metadata)
    : CObjectInfo(name, comment, metadata), mDefault(new CEmptyDynamicPropertyValue()) {}

CCustomPropertyInfo::CCustomPropertyInfo(const IConstCustomPropertyInfo* source)
    : CObjectInfo(), mDefault(source->GetDefaultValue()->Clone()) {
  CopyAll(source);
}

CCustomPropertyInfo::~CCustomPropertyInfo() { delete mDefault; }

void CCustomPropertyInfo::CopyFrom(const IConstCustomPropertyInfo* source) {
  if (source != this) {
    CopyAll(source);
    // Cloned before the old default is deleted, so mDefault still points to a live value if Clone
    // throws.
    IDynamicPropertyValue* copy = source->GetDefaultValue()->Clone();
    delete mDefault;
    mDefault = copy;
  }
  Changed();
}

} // namespace Wicker::DataModel::Objects
