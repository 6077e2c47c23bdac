#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TDynamicVector.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/IConstObjectInfo.h"

namespace Wicker::DataModel {

/// The base of every description. Plain value owned by its object; no lock:
/// changed and notified on its owner's thread. Setters allocate.
class CObjectInfo : public virtual IObjectInfo, public virtual IConstObjectInfo {
public:
  /// Null texts give empty texts; metadata is cloned when not null.
  CObjectInfo(const char* name = nullptr, const char* comment = nullptr,
              const Runtime::IClonableNamedObjectsFactory* metadata = nullptr);
  /// source not null.
  explicit CObjectInfo(const IConstObjectInfo* source);
  CObjectInfo(const CObjectInfo& other);
  CObjectInfo& operator=(const CObjectInfo&) = delete;
  ~CObjectInfo() override = default;

  const char* GetName() const override { return mName.CStr(); }
  const char* GetComment() const override { return mComment.CStr(); }
  const Runtime::IClonableNamedObjectsFactory* GetMetadata() const override { return mMetadata.Get(); }
  Core::IEventProvider* GetEventProvider() const override;

  void SetName(const char* name) override;
  void SetComment(const char* comment) override;
  void SetMetadata(const Runtime::IClonableNamedObjectsFactory* metadata) override;
  void CopyFrom(const IConstObjectInfo* source) override;

  /// Name and comment only; one notification.
  virtual void CopyNameAndComment(const IConstObjectInfo* source);
  /// CopyFrom of the other as IConstObjectInfo: never the derived fields.
  virtual void Assign(const CObjectInfo* other);
  /// Both texts equal (StringsEqual).
  virtual bool HasSameNameAndComment(const IConstObjectInfo* other) const;

  /// The change event's notifying side, for derived descriptions.
  Core::CEventProvider& GetChangeEvent() const { return mEvents; }

protected:
  /// As CopyFrom without notification.
  void CopyAll(const IConstObjectInfo* source);
  /// Name and comment without notification.
  void CopyNameAndCommentSilently(const IConstObjectInfo* source);
  void Changed() { mEvents.Notify(); }

private:
  mutable Core::CEventProvider mEvents;
  Core::CString mName;
  Core::CString mComment;
  Core::TOwnership<const Runtime::IClonableNamedObjectsFactory> mMetadata;
};

} // namespace Wicker::DataModel
