/*
 * Presents a named set of objects as one capturable whole. Listeners on the dictionary hook each
 * joining member's events and unhook them when it leaves, so membership changes need no extra work
 * from callers. A shared count of capturing members turns their separate begin and end events into
 * one pair for the group.
 */
#include "Wicker/DataModel/CObjectsGroup.h"

#include <memory>
#include <vector>

namespace Wicker::DataModel {

CObjectsGroup::CObjectsGroup()
    : mAddedListener(this, &CObjectsGroup::OnMemberAdded), mRemovedListener(this, &CObjectsGroup::OnMemberRemoved),
      mChangedListener(this, &CObjectsGroup::OnMemberChanged), mBeganListener(this, &CObjectsGroup::OnMemberBegan),
      mEndedListener(this, &CObjectsGroup::OnMemberEnded) {
  mMembers.GetObjectAddedEvent().AddListener(&mAddedListener);
  mMembers.GetObjectRemovedEvent().AddListener(&mRemovedListener);
}

// Cleared while the listeners are still alive, so a removal reported now can still reach
// OnMemberRemoved.
CObjectsGroup::~CObjectsGroup() { mMembers.Clear(); }

bool CObjectsGroup::AddObject(const char* name, Runtime::IDynamicObject* object) {
  if (object == nullptr)
    return false;
  return mMembers.AddObject(name, object, 0);
}

void CObjectsGroup::OnMemberAdded(CEntry entry) {
  if (entry.object == nullptr)
    return;
  // Each interface is optional: a member without it is still held, but sends the group no events
  // of that kind.
  if (auto* changed = Runtime::GetInterface<Core::IValueChangedEventProvider>(entry.object))
    changed->GetValueChangedEvent()->AddListener(&mChangedListener);
  if (auto* capture = Runtime::GetInterface<Core::IConstCapture>(entry.object)) {
    capture->GetBeginCaptureEvent()->AddListener(&mBeganListener);
    capture->GetEndCaptureEvent()->AddListener(&mEndedListener);
    // Its begin event came before the listener was attached, so it is counted by hand; otherwise
    // its end would have no matching begin.
    if (capture->IsCapturing())
      OnMemberBegan();
  }
}

void CObjectsGroup::OnMemberRemoved(CEntry entry) {
  if (entry.object == nullptr)
    return;
  if (auto* changed = Runtime::GetInterface<Core::IValueChangedEventProvider>(entry.object))
    changed->GetValueChangedEvent()->RemoveListener(&mChangedListener);
  if (auto* capture = Runtime::GetInterface<Core::IConstCapture>(entry.object)) {
    capture->GetBeginCaptureEvent()->RemoveListener(&mBeganListener);
    capture->GetEndCaptureEvent()->RemoveListener(&mEndedListener);
    // Its end event will no longer be heard, so it is counted now; otherwise the group would stay
    // capturing.
    if (capture->IsCapturing())
      OnMemberEnded();
  }
}

// With two members capturing, the count goes 1, 2, 1, 0: the group announces its begin at the
// first step and its end at the last.
void CObjectsGroup::OnMemberBegan() {
  if (++mCaptureCount == 1)
    mBeginCapture.Notify();
}

void CObjectsGroup::OnMemberEnded() {
  // An end without a begin (a member that was capturing before it joined
  // and ended after it left) would otherwise leave the group capturing.
  if (mCaptureCount <= 0)
    return;
  if (--mCaptureCount == 0)
    mEndCapture.Notify();
}

template <class TMethod> void CObjectsGroup::ForEachCapture(TMethod method) {
  // Collected first: a member's capture may change the dictionary.
  std::vector<Core::ICapture*> captures;
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> it(mMembers.CreateIterator());
  for (it->First(); !it->IsEnd(); it->Next())
    if (auto* capture = Runtime::GetInterface<Core::ICapture>(it->GetValue()))
      captures.push_back(capture);
  for (Core::ICapture* capture : captures)
    (capture->*method)();
}

// The count is not touched here; it follows from the members' own events.
void CObjectsGroup::BeginCapture() { ForEachCapture(&Core::ICapture::BeginCapture); }
void CObjectsGroup::EndCapture() { ForEachCapture(&Core::ICapture::EndCapture); }

} // namespace Wicker::DataModel
