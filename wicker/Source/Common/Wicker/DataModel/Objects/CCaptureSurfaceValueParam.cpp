/*
 * Presents the height of a surface at a point given by two parameters as a parameter of its own.
 * The value is not cached: GetValue evaluates on demand, and a change of any of the three sources
 * is passed on through the shared mRelay command. Their captures are merged by OnCapture, so
 * overlapping ones appear as a single capture. The description is a copy, renewed by RefreshInfo
 * when the surface or its description changes.
 */
#include "Wicker/DataModel/Objects/CCaptureSurfaceValueParam.h"

namespace Wicker::DataModel::Objects {

using TListener = Core::TCommand<CCaptureSurfaceValueParam>;

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(IConstCaptureSurface* surface, IConstCaptureParam* xParam,
                                                     IConstCaptureParam* yParam)
    : mRelay(this, &CCaptureSurfaceValueParam::Relay), mRefresh(this, &CCaptureSurfaceValueParam::RefreshInfo) {
  SetSurface(surface);
  SetXParam(xParam);
  SetYParam(yParam);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam() { Disconnect(); }

void CCaptureSurfaceValueParam::Disconnect() {
  SetSurface(nullptr);
  SetXParam(nullptr);
  SetYParam(nullptr);
}

// Listener slots go in pairs, begin then end: source 1 uses slots 2 and 3.
void CCaptureSurfaceValueParam::Listen(Core::IConstCapture* object, int source) {
  // A command calls a method without arguments, so the source number is fixed by the template
  // instance. The table order must match the numbering of the sources.
  static constexpr void (CCaptureSurfaceValueParam::*kBegin[3])() = {
      &CCaptureSurfaceValueParam::Begin<0>, &CCaptureSurfaceValueParam::Begin<1>,
      &CCaptureSurfaceValueParam::Begin<2>};
  static constexpr void (CCaptureSurfaceValueParam::*kEnd[3])() = {
      &CCaptureSurfaceValueParam::End<0>, &CCaptureSurfaceValueParam::End<1>, &CCaptureSurfaceValueParam::End<2>};
  mListeners[2 * source] = new TListener(this, kBegin[source]);
  mListeners[2 * source + 1] = new TListener(this, kEnd[source]);
  object->GetBeginCaptureEvent()->AddListener(mListeners[2 * source]);
  object->GetEndCaptureEvent()->AddListener(mListeners[2 * source + 1]);
}

// Must get the object that Listen was given for this source, since the commands are looked up by
// the source number alone.
void CCaptureSurfaceValueParam::Unlisten(Core::IConstCapture* object, int source) {
  object->GetBeginCaptureEvent()->RemoveListenerSafe(mListeners[2 * source], true);
  object->GetEndCaptureEvent()->RemoveListenerSafe(mListeners[2 * source + 1], true);
}

void CCaptureSurfaceValueParam::SetSurface(IConstCaptureSurface* surface) {
  if (mSurface != nullptr) {
    mSurface->GetValueChangedEvent()->RemoveListener(&mRelay);
    Unlisten(mSurface, 2);
    mSurface->GetInfo()->GetEventProvider()->RemoveListener(&mRefresh);
  }
  mSurface = surface;
  if (mSurface == nullptr)
    return;
  // The description is copied before the listeners are added, so it already fits the new surface
  // when the first event arrives.
  RefreshInfo();
  mSurface->GetValueChangedEvent()->AddListener(&mRelay);
  Listen(mSurface, 2);
  mSurface->GetInfo()->GetEventProvider()->AddListener(&mRefresh);
}

// The slot is a reference to mXParam or mYParam, so the assignment below changes the member
// itself.
void CCaptureSurfaceValueParam::SetParam(IConstCaptureParam*& slot, IConstCaptureParam* param, int source) {
  if (slot != nullptr) {
    slot->GetValueChangedEvent()->RemoveListener(&mRelay);
    Unlisten(slot, source);
  }
  slot = param;
  if (slot == nullptr)
    return;
  slot->GetValueChangedEvent()->AddListener(&mRelay);
  Listen(slot, source);
}

double CCaptureSurfaceValueParam::GetValue() const {
  // With one source missing there is no point to read, so the default from the last copied
  // description stands in.
  if (mSurface == nullptr || mXParam == nullptr || mYParam == nullptr)
    return mInfo.GetDefault();
  return mSurface->GetValue().Evaluate(mXParam->GetValue(), mYParam->GetValue());
}

void CCaptureSurfaceValueParam::RefreshInfo() {
  if (mSurface != nullptr)
    mInfo.CopyFrom(mSurface->GetInfo()->GetZInfo());
}

void CCaptureSurfaceValueParam::OnCapture(int source, bool begins) {
  // Read before the flag changes, to tell the first begin and the last end from those between. If
  // x begins, the surface begins, x ends and the surface ends, listeners hear the first and the
  // last step.
  const bool was = IsCapturing();
  mCapturing[source] = begins;
  if (begins && !was)
    mBeginCapture.Notify();
  if (!begins && was && !IsCapturing())
    mEndCapture.Notify();
}

} // namespace Wicker::DataModel::Objects
