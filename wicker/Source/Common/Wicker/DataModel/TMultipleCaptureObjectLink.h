#pragma once

#include <list>
#include <memory>
#include <vector>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/IDisconnectAndPause.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"

namespace Wicker::DataModel {

/// Combines any number of sources into one value written to any number of
/// targets (lists in insertion order; owns none of them). An object may be
/// both a source and a target: the update caused by its own change skips it,
/// and the updating flag drops the notifications the link's own writes
/// cause. Captures of a source are forwarded to every other target. Created
/// disabled. No lock: one thread.
template <class TSource, class TTarget> class TMultipleCaptureObjectLink : public virtual Core::IEnable,
                                                                           public virtual IDisconnectAndPause {
public:
  TMultipleCaptureObjectLink() = default;
  TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
  TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;
  ~TMultipleCaptureObjectLink() override {
    if (mCaptureForwarded)
      ForwardEnd(nullptr);
    if (mEnabled) {
      mEnabled = false;
      mEnableChanged.Notify();
    }
    ClearSources();
  }

  using TSourceKind = TSource;
  using TTargetKind = TTarget;

  /// Null is ignored. A running link (enabled, not paused, not limited to
  /// modifications, not inside an update) updates once at once from the
  /// new source.
  void AddSource(TSource* source) {
    if (source == nullptr)
      return;
    auto item = std::make_unique<CSourceItem>(this, source);
    source->GetValueChangedEvent()->AddListener(&item->valueListener);
    source->GetBeginCaptureEvent()->AddListener(&item->beginListener);
    source->GetEndCaptureEvent()->AddListener(&item->endListener);
    mSources.push_back(std::move(item));
    if (IsRunning())
      RunUpdate(source);
  }
  /// Null is ignored; a running link updates every target at once.
  void AddTarget(TTarget* target) {
    if (target == nullptr)
      return;
    mTargets.push_back(target);
    if (IsRunning())
      RunUpdate(nullptr);
  }
  int GetSourceCount() const { return static_cast<int>(mSources.size()); }
  TSource* GetSource(int index) const {
    auto it = mSources.begin();
    std::advance(it, index);
    return (*it)->source;
  }
  const std::vector<TTarget*>& GetTargets() const { return mTargets; }

  void SetTriggerOnModify(bool on) { mTriggerOnModify = on; }
  bool IsTriggerOnModify() const { return mTriggerOnModify; }

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChanged; }
  void SetEnabled(bool enabled) override {
    const bool changed = enabled != mEnabled;
    if (!enabled) {
      if (mCaptureForwarded)
        ForwardEnd(nullptr);
      mEnabled = false;
    } else if (!mEnabled) {
      mEnabled = true;
      for (const auto& item : mSources)
        if (item->source->IsCapturing()) {
          ForwardBegin(nullptr);
          break;
        }
      if (!mTriggerOnModify && !mPaused && !mUpdating)
        RunUpdate(nullptr);
    }
    mEnabled = enabled;
    if (changed)
      mEnableChanged.Notify();
  }
  void Pause(bool paused) override {
    if (paused == mPaused)
      return;
    mPaused = paused;
    if (!paused && mEnabled) {
      SetEnabled(false);
      SetEnabled(true);
    }
  }
  /// Empties the target list, then the source list.
  void Disconnect() override {
    mTargets.clear();
    ClearSources();
  }

protected:
  /// Writes the combined value; changedSource (may be null) is not written.
  virtual void Update(TSource* changedSource) = 0;
  virtual void OnSourcesCleared() {}

  /// Update(null) when enabled and trigger on modify is off: what option
  /// setters run. Under the updating flag too, so that a target that is also
  /// a source does not start a second update from inside this one.
  void UpdateOnOptionChange() {
    if (mEnabled && !mTriggerOnModify && !mUpdating)
      RunUpdate(nullptr);
  }
  bool IsPaused() const { return mPaused; }
  bool IsRunning() const { return mEnabled && !mPaused && !mTriggerOnModify && !mUpdating; }
  bool IsSameObject(const TSource* source, const TTarget* target) const {
    return source != nullptr &&
           static_cast<const void*>(dynamic_cast<const TSource*>(target)) == static_cast<const void*>(source);
  }
  void ClearUpdating() { mUpdating = false; }

private:
  struct CSourceItem {
    CSourceItem(TMultipleCaptureObjectLink* link, TSource* s)
        : owner(link), source(s), valueListener(this, &CSourceItem::OnValue),
          beginListener(this, &CSourceItem::OnBegin), endListener(this, &CSourceItem::OnEnd) {}
    void OnValue() { owner->SourceValueChanged(source); }
    void OnBegin() { owner->ForwardBegin(source); }
    void OnEnd() { owner->ForwardEnd(source); }
    TMultipleCaptureObjectLink* owner;
    TSource* source;
    Core::TCommand<CSourceItem> valueListener;
    Core::TCommand<CSourceItem> beginListener;
    Core::TCommand<CSourceItem> endListener;
  };

  void ClearSources() {
    for (const auto& item : mSources) {
      item->source->GetValueChangedEvent()->RemoveListener(&item->valueListener);
      item->source->GetBeginCaptureEvent()->RemoveListener(&item->beginListener);
      item->source->GetEndCaptureEvent()->RemoveListener(&item->endListener);
    }
    mSources.clear();
    OnSourcesCleared();
  }

  void RunUpdate(TSource* changed) {
    mUpdating = true;
    Update(changed);
    mUpdating = false;
  }

  void SourceValueChanged(TSource* source) {
    if (mEnabled && !mPaused && !mUpdating)
      RunUpdate(source);
  }

  void ForwardBegin(TSource* source) {
    if (mPaused || !mEnabled)
      return;
    mCaptureForwarded = true;
    if (mForwarding)
      return;
    mForwarding = true;
    for (TTarget* target : mTargets)
      if (!IsSameObject(source, target) && !target->IsCapturing())
        target->BeginCapture();
    mForwarding = false;
  }

  void ForwardEnd(TSource* source) {
    if (mPaused || !mEnabled)
      return;
    mCaptureForwarded = false;
    if (mForwarding)
      return;
    mForwarding = true;
    for (TTarget* target : mTargets)
      if (!IsSameObject(source, target) && target->IsCapturing())
        target->EndCapture();
    mForwarding = false;
  }

  std::list<std::unique_ptr<CSourceItem>> mSources;
  std::vector<TTarget*> mTargets;
  bool mEnabled = false;
  bool mPaused = false;
  bool mTriggerOnModify = false;
  bool mUpdating = false;
  bool mForwarding = false;
  Core::CEventProvider mEnableChanged;
  bool mCaptureForwarded = false;
};

} // namespace Wicker::DataModel
