/*
 * Keeps a name, a comment and a private clone of the metadata, and notifies listeners when they
 * are set or copied. The copying work sits in silent helpers and the public methods add one
 * notification, so a derived description can copy more fields before it notifies.
 */
#include "Wicker/DataModel/CObjectInfo.h"

#include "Wicker/CoreUtilities/CStringUtilities.h"

namespace Wicker::DataModel {

namespace {
const Runtime::IClonableNamedObjectsFactory* CloneOf(const Runtime::IClonableNamedObjectsFactory* metadata) {
  return metadata == nullptr ? nullptr : metadata->Clone();
}
} // namespace

CObjectInfo::CObjectInfo(const char* name, const char* comment,
                         const Runtime::IClonableNamedObjectsFactory* metadata)
    : mName(name == nullptr ? "" : name), mComment(comment == nullptr ? "" : comment),
      mMetadata(CloneOf(metadata), true) {}

CObjectInfo::CObjectInfo(const IConstObjectInfo* source)
    : mName(source->GetName()), mComment(source->GetComment()),
      mMetadata(CloneOf(source->GetMetadata()), true) {}

// The event provider is not copied: listeners stay with the original, and the copy starts without
// them.
CObjectInfo::CObjectInfo(const CObjectInfo& other)
    : IConstObjectInfo(), IObjectInfo(), mName(other.mName.CStr()), mComment(other.mComment.CStr()),
      mMetadata(CloneOf(other.mMetadata.Get()), true) {}

Core::IEventProvider* CObjectInfo::GetEventProvider() const { return &mEvents; }

void CObjectInfo::SetName(const char* name) {
  mName.Assign(name == nullptr ? "" : name);
  Changed();
}

void CObjectInfo::SetComment(const char* comment) {
  mComment.Assign(comment == nullptr ? "" : comment);
  Changed();
}

void CObjectInfo::SetMetadata(const Runtime::IClonableNamedObjectsFactory* metadata) {
  // The clone is made before Set runs, so passing this object's own current metadata works.
  mMetadata.Set(CloneOf(metadata), true);
  Changed();
}

void CObjectInfo::CopyAll(const IConstObjectInfo* source) {
  // Copying from itself would assign the texts from their own buffers, so it stops here; CopyFrom
  // still notifies in that case.
  if (source == this)
    return;
  mName.Assign(source->GetName());
  mComment.Assign(source->GetComment());
  mMetadata.Set(CloneOf(source->GetMetadata()), true);
}

void CObjectInfo::CopyFrom(const IConstObjectInfo* source) {
  CopyAll(source);
  Changed();
}

void CObjectInfo::CopyNameAndCommentSilently(const IConstObjectInfo* source) {
  if (source == this)
    return;
  mName.Assign(source->GetName());
  mComment.Assign(source->GetComment());
}

void CObjectInfo::CopyNameAndComment(const IConstObjectInfo* source) {
  CopyNameAndCommentSilently(source);
  Changed();
}

void CObjectInfo::Assign(const CObjectInfo* other) {
  // The qualified call bypasses overrides of CopyFrom, which keeps derived fields out of the copy.
  CObjectInfo::CopyFrom(static_cast<const IConstObjectInfo*>(other));
}

bool CObjectInfo::HasSameNameAndComment(const IConstObjectInfo* other) const {
  return CoreUtilities::StringsEqual(GetName(), other->GetName()) &&
         CoreUtilities::StringsEqual(GetComment(), other->GetComment());
}

} // namespace Wicker::DataModel
