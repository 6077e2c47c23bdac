#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/IDisconnectAndPause.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"

namespace Wicker::DataModel {

/// Keeps a target object in step with a source object: source value changes
/// are pushed by Update, source captures are forwarded to the target. Owns
/// neither object. Created disabled; enabling synchronises the target at
/// once unless trigger on modify is set. No lock: runs on the thread on
/// which the source notifies.
///
/// Derived links undo what their own hooks registered in their destructor;
/// the base destructor runs with the base hooks.
template <class TSource, class TTarget>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
  TBaseCaptureObjectLink(TSource* source = nullptr, TTarget* target = nullptr)
      : mValueListener(this, &TBaseCaptureObjectLink::SourceValueChanged),
        mBeginListener(this, &TBaseCaptureObjectLink::SourceBeginCapture),
        mEndListener(this, &TBaseCaptureObjectLink::SourceEndCapture) {
    SetSource(source);
    BeforeTargetChange();
    mTarget = target;
    AfterTargetChange();
    if (!mTriggerOnModify && mTarget != nullptr)
      OnSourceValueChanged();
  }
  TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
  TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;
  ~TBaseCaptureObjectLink() override {
    mTarget = nullptr;
    Unlisten();
    mSource = nullptr;
    mEnabled = false;
  }

  /// Replacing the source passes through disabled and back, so the new source
  /// is synchronised and a running capture on it is forwarded. Null allowed.
  void SetSource(TSource* source) {
    const bool enabled = mEnabled;
    SetEnabled(false);
    Unlisten();
    BeforeSourceChange();
    mSource = source;
    if (mSource != nullptr) {
      mSource->GetValueChangedEvent()->AddListener(&mValueListener);
      mSource->GetBeginCaptureEvent()->AddListener(&mBeginListener);
      mSource->GetEndCaptureEvent()->AddListener(&mEndListener);
    }
    AfterSourceChange();
    SetEnabled(enabled);
  }
  void SetTarget(TTarget* target) {
    BeforeTargetChange();
    mTarget = target;
    AfterTargetChange();
    if (!mTriggerOnModify && mTarget != nullptr)
      OnSourceValueChanged();
  }
  TSource* GetSource() const { return mSource; }
  TTarget* GetTarget() const { return mTarget; }

  /// Set by the creator before enabling: push only on source changes.
  void SetTriggerOnModify(bool on) { mTriggerOnModify = on; }
  bool IsTriggerOnModify() const { return mTriggerOnModify; }
  bool IsCaptureForwarded() const { return mCaptureForwarded; }
  bool IsPaused() const { return mPaused; }

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChanged; }
  void SetEnabled(bool enabled) override {
    if (enabled == mEnabled)
      return;
    ApplyEnabled(enabled);
    mEnableChanged.Notify();
  }

  /// Pausing leaves a forwarded capture open; leaving the pause ends it and
  /// resynchronises as enabling does (no enable-changed notification).
  void Pause(bool paused) override {
    if (paused == mPaused)
      return;
    mPaused = paused;
    if (paused || !mEnabled)
      return;
    if (mSource != nullptr) {
      mEnabled = false;
      EndForwardedCapture();
      OnDisabled();
    }
    mEnabled = false;
    ApplyEnabled(true);
  }

  /// Clears both objects; the enabled flag stays.
  void Disconnect() override {
    BeforeTargetChange();
    mTarget = nullptr;
    AfterTargetChange();
    SetSource(nullptr);
  }

protected:
  /// Pushes the source value into the target.
  virtual void Update() = 0;
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  virtual void BeforeSourceChange() {}
  virtual void AfterSourceChange() {}
  virtual void BeforeTargetChange() {}
  virtual void AfterTargetChange() {}
  virtual void OnSourceBeginCapture() {
    if (mEnabled && !mPaused && mTarget != nullptr) {
      mCaptureForwarded = true;
      mTarget->BeginCapture();
    }
  }
  virtual void OnSourceValueChanged() {
    if (mEnabled && !mPaused)
      Update();
  }
  virtual void OnSourceEndCapture() {
    if (mEnabled && !mPaused && mTarget != nullptr) {
      mCaptureForwarded = false;
      mTarget->EndCapture();
    }
  }

  bool IsLinkActive() const { return mEnabled && !mPaused; }
  void SetCaptureForwarded(bool on) { mCaptureForwarded = on; }

private:
  void SourceValueChanged() { OnSourceValueChanged(); }
  void SourceBeginCapture() { OnSourceBeginCapture(); }
  void SourceEndCapture() { OnSourceEndCapture(); }

  void Unlisten() {
    if (mSource == nullptr)
      return;
    mSource->GetValueChangedEvent()->RemoveListener(&mValueListener);
    mSource->GetBeginCaptureEvent()->RemoveListener(&mBeginListener);
    mSource->GetEndCaptureEvent()->RemoveListener(&mEndListener);
  }

  void EndForwardedCapture() {
    if (!mCaptureForwarded)
      return;
    mCaptureForwarded = false;
    if (mTarget != nullptr)
      mTarget->EndCapture();
  }

  void ApplyEnabled(bool enabled) {
    if (mSource == nullptr || (enabled && mEnabled)) {
      mEnabled = enabled;
      return;
    }
    if (enabled) {
      mEnabled = true;
      if (mSource->IsCapturing())
        OnSourceBeginCapture();
      OnEnabled();
      if (!mTriggerOnModify)
        OnSourceValueChanged();
    } else {
      mEnabled = false;
      EndForwardedCapture();
      OnDisabled();
    }
    mEnabled = enabled;
  }

  TSource* mSource = nullptr;
  TTarget* mTarget = nullptr;
  bool mTriggerOnModify = false;
  bool mCaptureForwarded = false;
  Core::TCommand<TBaseCaptureObjectLink> mValueListener;
  Core::TCommand<TBaseCaptureObjectLink> mBeginListener;
  Core::TCommand<TBaseCaptureObjectLink> mEndListener;
  bool mEnabled = false;
  bool mPaused = false;
  Core::CEventProvider mEnableChanged;
};

/// The one-to-one copy link: the target takes the source value unchanged
/// (reference kinds make their own copy).
template <class TSource, class TTarget> class TCaptureObjectLink : public TBaseCaptureObjectLink<TSource, TTarget> {
public:
  TCaptureObjectLink(TSource* source = nullptr, TTarget* target = nullptr)
      : TBaseCaptureObjectLink<TSource, TTarget>(source, target) {}

protected:
  void Update() override {
    if (this->GetSource() != nullptr && this->GetTarget() != nullptr)
      this->GetTarget()->SetValue(this->GetSource()->GetValue());
  }
};

} // namespace Wicker::DataModel
