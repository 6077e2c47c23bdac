/*
 * Keeps a description's default text, with null turned into empty text, and calls Changed() after
 * every set or copy.
 */
#include "Wicker/DataModel/Objects/CStringInfo.h"

namespace Wicker::DataModel::Objects {

CStringInfo::CStringInfo(const char* name, const char* comment, const char* defaultValue)
    : CObjectInfo(name, comment, nullptr), mDefault(defaultValue == nullptr ? "" : defaultValue) {}

CStringInfo::CStringInfo(const IConstStringInfo* source)
    : CObjectInfo(static_cast<const IConstObjectInfo*>(source)), mDefault(source->GetDefaultValue()) {}

void CStringInfo::SetDefaultValue(const char* text) {
  mDefault.Assign(text == nullptr ? "" : text);
  Changed();
}

void CStringInfo::CopyFrom(const IConstStringInfo* source) {
  // A self-copy skips the copying but still reaches Changed(), so it notifies like any other call.
  if (source != this) {
    CopyAll(source);
    mDefault.Assign(source->GetDefaultValue());
  }
  Changed();
}

} // namespace Wicker::DataModel::Objects
