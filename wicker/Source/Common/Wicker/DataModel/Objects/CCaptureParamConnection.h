#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/IDisconnectAndPause.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// Ties two parameters both ways: a change of either is mapped onto the
/// other (the curve law from first to second, its inverse back), a capture
/// begun on either is begun on the other. The echo of a write stops at the
/// second level; with the constraint on (absolute mode), a side whose value
/// the other could not take is brought back to what the other accepted.
/// Created disabled; owns neither parameter. No lock: one thread.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause {
public:
  explicit CCaptureParamConnection(ICaptureParam* second = nullptr, ICaptureParam* first = nullptr);
  CCaptureParamConnection(const CCaptureParamConnection&) = delete;
  CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
  ~CCaptureParamConnection() override;

  void SetFirstParam(ICaptureParam* param);
  void SetSecondParam(ICaptureParam* param);
  void SetResponseCurve(int code);
  void SetNormalized(bool on);
  void SetDiffMode(bool on);
  bool IsDiffMode() const { return mDiffMode; }
  void SetConstraint(bool on) { mConstraint = on; }

  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChanged; }
  void SetEnabled(bool enabled) override;
  void SetReverse(bool reversed) override;
  bool IsReverse() const override { return mReversed; }
  Core::IEventProvider* GetReverseChangedEvent() override { return &mReverseChanged; }
  void Disconnect() override;
  void Pause(bool paused) override;

protected:
  virtual void OnFirstBeginCapture();
  virtual void OnFirstValueChanged();
  virtual void OnFirstEndCapture();
  virtual void OnSecondBeginCapture();
  virtual void OnSecondValueChanged();
  virtual void OnSecondEndCapture();

private:
  double MapValue(ICaptureParam* from, ICaptureParam* to, double x) const;
  void Propagate(ICaptureParam* from, ICaptureParam* to, double lastFromValue);
  void RemoveListeners();

  ICaptureParam* mFirst = nullptr;
  ICaptureParam* mSecond = nullptr;
  Core::ICommand* mListeners[6] = {};
  bool mEnabled = false;
  const Math::IFunction* mCurve;
  const Math::IFunction* mInverse;
  bool mReversed = false;
  Core::CEventProvider mReverseChanged;
  bool mNormalized = false;
  bool mConstraint = false;
  int mDepth = 0;
  bool mDiffMode = false;
  double mLastFirst = 0.0;
  double mLastSecond = 0.0;
  Core::CEventProvider mEnableChanged;
  bool mPaused = false;
  bool mForwardedToSecond = false;
  bool mForwardedToFirst = false;
};

} // namespace Wicker::DataModel::Objects
