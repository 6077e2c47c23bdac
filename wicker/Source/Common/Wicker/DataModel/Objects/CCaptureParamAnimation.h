#pragma once

#include "Wicker/Core/TIConnect.h"
#include "Wicker/DataModel/Objects/CCaptureParamTimeLink.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"

namespace Wicker::DataModel::Objects {

/// A parameter that drives another one gradually: a value written into the
/// animation is reached by the connected target over the duration, and the
/// animation follows the target whenever anything else changes it. Its
/// description is a copy of the target's, kept up to date. Disabled, it
/// applies new values at once. One thread (the model's); the timer provider
/// is not owned and must outlive the animation.
class CCaptureParamAnimation : public virtual ICaptureParam,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
public:
  explicit CCaptureParamAnimation(ITimerProvider* timers, ICaptureParam* target = nullptr,
                                  const IClock* clock = nullptr);
  CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
  CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;
  ~CCaptureParamAnimation() override;

  double GetValue() const override { return mValue; }
  void SetValue(double value) override;
  const IConstParamInfo* GetInfo() const override { return &mInfo; }
  /// The own description, which a target replaces when it is connected.
  CParamInfo& GetEditableInfo() { return mInfo; }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return mCapturing; }
  void BeginCapture() override;
  void EndCapture() override;

  /// Replaces the target (disconnecting from the previous one first).
  void Connect(ICaptureParam* target) override;
  void Disconnect() override;
  void Pause(bool paused) override { mLink.Pause(paused); }
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChanged; }
  void SetEnabled(bool enabled) override;
  /// Milliseconds.
  void SetDuration(int milliseconds);
  void SetRefreshTime(int milliseconds) override { mLink.SetRefreshTime(milliseconds); }
  int GetRefreshTime() const override { return mLink.GetRefreshTime(); }

  CCaptureParamTimeLink& GetLink() { return mLink; }

private:
  void OnTargetValueChanged();
  void OnTargetInfoChanged();

  CParamInfo mInfo;
  double mValue = 0.0;
  bool mCapturing = false;
  bool mEnabled = true;
  int mDuration = 250;
  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  Core::CEventProvider mEnableChanged;
  CCaptureParamTimeLink mLink;
  Core::TCommand<CCaptureParamAnimation> mTargetValueListener;
  Core::TCommand<CCaptureParamAnimation> mTargetInfoListener;
  bool mSetting = false;
};

} // namespace Wicker::DataModel::Objects
