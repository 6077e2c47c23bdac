#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "Wicker/Core/CEventProviderWrapper.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/TCaptureObject.h"

namespace Wicker::DataModel {

/// Presents one of several read-only sources, chosen by an index, as if it
/// were that source: value, description, capture state and events follow
/// the selected source and change with the selection. Source is the
/// read-only object interface of the kind, CInfo its concrete description.
///
/// Select clamps the index to -1 .. count-1 (-1: nothing selected) and, on
/// a new selection, moves the three relays and the description listener to
/// the new source, copies its description, then fires begin-capture (when
/// the selector starts capturing), value-changed (always, once) and
/// end-capture (when it stops). Without a selection the value is the own
/// description's default and the description is blank. Sources are
/// borrowed and must stay until Disconnect or destruction. One thread (the
/// skin model's); listeners run inside the source's notification.
template <class Source, class CInfo>
class TConstCaptureObjectSelector : public virtual Source, public virtual Core::IDisconnect {
public:
  using TInfoI = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const Source&>().GetInfo())>>;
  using TValueType = typename TCaptureKind<TInfoI>::TValueType;

  TConstCaptureObjectSelector() : mInfoListener(this, &TConstCaptureObjectSelector::UpdateInfo) {}
  ~TConstCaptureObjectSelector() override { Disconnect(); }
  TConstCaptureObjectSelector(const TConstCaptureObjectSelector&) = delete;
  TConstCaptureObjectSelector& operator=(const TConstCaptureObjectSelector&) = delete;

  /// Appends a candidate (null too: selecting it selects nothing). Fires
  /// nothing and keeps the selection.
  virtual void AddSource(Source* source) { mSources.push_back(source); }

  virtual void Select(int index) {
    const int count = static_cast<int>(mSources.size());
    const int next = index < -1 ? -1 : (index >= count ? count - 1 : index);
    if (next == mSelected)
      return;
    if (Source* old = Selected())
      old->GetInfo()->GetEventProvider()->RemoveListener(&mInfoListener);
    const bool wasCapturing = IsCapturing();
    mSelected = next;
    if (Source* now = Selected()) {
      mBegin.SetSource(now->GetBeginCaptureEvent());
      mEnd.SetSource(now->GetEndCaptureEvent());
      mChanged.SetSource(now->GetValueChangedEvent());
      now->GetInfo()->GetEventProvider()->AddListener(&mInfoListener);
    } else {
      DetachRelays();
    }
    UpdateInfo();
    const bool capturing = IsCapturing();
    if (!wasCapturing && capturing)
      mBegin.Notify();
    mChanged.Notify();
    if (wasCapturing && !capturing)
      mEnd.Notify();
  }

  /// The selected index, -1 when none.
  virtual int GetSelectedIndex() const { return mSelected; }
  int GetSourceCount() const { return static_cast<int>(mSources.size()); }

  TValueType GetValue() const override {
    if (const Source* s = Selected())
      return s->GetValue();
    return TCaptureKind<TInfoI>::Default(mInfo);
  }
  const TInfoI* GetInfo() const override { return &mInfo; }
  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override {
    const Source* s = Selected();
    return s != nullptr && s->IsCapturing();
  }

  /// Leaves every source, forgets them and selects nothing; fires nothing.
  void Disconnect() override {
    DetachRelays();
    if (Source* s = Selected())
      s->GetInfo()->GetEventProvider()->RemoveListener(&mInfoListener);
    mSources.clear();
    mSelected = -1;
  }

private:
  Source* Selected() const { return mSelected >= 0 ? mSources[static_cast<std::size_t>(mSelected)] : nullptr; }
  void DetachRelays() {
    mChanged.SetSource(nullptr);
    mBegin.SetSource(nullptr);
    mEnd.SetSource(nullptr);
  }
  // Also the listener of the selected source's description.
  void UpdateInfo() {
    if (const Source* s = Selected()) {
      mInfo.CopyFrom(s->GetInfo());
    } else {
      const CInfo blank;
      mInfo.CopyFrom(&blank);
    }
  }

  Core::CEventProviderWrapper mChanged;
  Core::CEventProviderWrapper mBegin;
  Core::CEventProviderWrapper mEnd;
  CInfo mInfo;
  Core::TCommand<TConstCaptureObjectSelector> mInfoListener;
  std::vector<Source*> mSources;
  int mSelected = -1;
};

/// The selector the skin model builds for a property-selector element.
using CCustomPropertySelector = TConstCaptureObjectSelector<IConstCaptureCustomProperty, Objects::CCustomPropertyInfo>;

} // namespace Wicker::DataModel
