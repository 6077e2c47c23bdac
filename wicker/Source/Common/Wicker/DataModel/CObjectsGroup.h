#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CObjectInfo.h"
#include "Wicker/DataModel/IObjectsGroup.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

namespace Wicker::DataModel {

/// The object group: a dictionary of members it does not own, relaying
/// their value changes and counting their captures (the group captures
/// while any member does: one begin when the first starts, one end when the
/// last stops). Members that offer neither IValueChangedEventProvider nor
/// IConstCapture take part only in saving and loading. One thread (the
/// model's); events fire on the thread of the member's event. Members must
/// outlive their membership (Disconnect, or remove them, first).
class CObjectsGroup : public virtual IObjectsGroup {
public:
  CObjectsGroup();
  CObjectsGroup(const CObjectsGroup&) = delete;
  CObjectsGroup& operator=(const CObjectsGroup&) = delete;
  /// Detaches from every remaining member.
  ~CObjectsGroup() override;

  const IConstObjectInfo* GetInfo() const override { return &mInfo; }
  IConstObjectInfo* GetInfo() override { return &mInfo; }
  /// The description to fill (name, comment, metadata).
  CObjectInfo& GetEditableInfo() { return mInfo; }
  const Runtime::IConstDynamicObjectsDictionary* GetConstObjectsDictionary() const override { return &mMembers; }
  Runtime::IDynamicObjectsDictionary* GetObjectsDictionary() override { return &mMembers; }
  bool AddObject(const char* name, Runtime::IDynamicObject* object) override;

  void Disconnect() override { mMembers.Clear(); }

  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return mCaptureCount > 0; }
  /// Begins (ends) a capture on every member that offers ICapture.
  void BeginCapture() override;
  void EndCapture() override;

private:
  using CEntry = Runtime::IConstDynamicObjectsDictionary::Entry;

  void OnMemberAdded(CEntry entry);
  void OnMemberRemoved(CEntry entry);
  void OnMemberChanged() { mValueChanged.Notify(); }
  void OnMemberBegan();
  void OnMemberEnded();
  template <class TMethod> void ForEachCapture(TMethod method);

  CObjectInfo mInfo;
  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  Core::TArgCommand<CObjectsGroup, CEntry> mAddedListener;
  Core::TArgCommand<CObjectsGroup, CEntry> mRemovedListener;
  Core::TCommand<CObjectsGroup> mChangedListener;
  Core::TCommand<CObjectsGroup> mBeganListener;
  Core::TCommand<CObjectsGroup> mEndedListener;
  int mCaptureCount = 0;
  // Last, so that it goes first and its removals still find the listeners.
  Runtime::CDynamicObjectsDictionary mMembers;
};

} // namespace Wicker::DataModel
