#pragma once

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"

namespace Wicker::DataModel::Objects {

/// A read-only parameter whose value is a curve read at an x parameter's
/// value. It re-announces every source change (without comparing values),
/// takes the curve's value axis as its description, and captures while any
/// source captures (overlapping gestures give one begin and one end).
/// Without the curve or the x parameter it reads its description's default.
/// Owns no source. One thread.
class CCaptureCurveValueParam : public virtual IConstCaptureParam, public virtual Core::IDisconnect {
public:
  explicit CCaptureCurveValueParam(IConstCaptureCurve* curve = nullptr, IConstCaptureParam* xParam = nullptr);
  CCaptureCurveValueParam(const CCaptureCurveValueParam&) = delete;
  CCaptureCurveValueParam& operator=(const CCaptureCurveValueParam&) = delete;
  ~CCaptureCurveValueParam() override;

  void SetCurve(IConstCaptureCurve* curve);
  void SetXParam(IConstCaptureParam* param);
  void Disconnect() override;

  double GetValue() const override;
  const IConstParamInfo* GetInfo() const override { return &mInfo; }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return mXCapturing || mCurveCapturing; }

private:
  void Relay() { mValueChanged.Notify(); }
  void RefreshInfo();
  void OnBegin(bool& flag);
  void OnEnd(bool& flag);
  void XBegin() { OnBegin(mXCapturing); }
  void XEnd() { OnEnd(mXCapturing); }
  void CurveBegin() { OnBegin(mCurveCapturing); }
  void CurveEnd() { OnEnd(mCurveCapturing); }

  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  IConstCaptureCurve* mCurve = nullptr;
  IConstCaptureParam* mXParam = nullptr;
  CParamInfo mInfo;
  bool mXCapturing = false;
  bool mCurveCapturing = false;
  Core::TCommand<CCaptureCurveValueParam> mRelay;
  Core::TCommand<CCaptureCurveValueParam> mRefresh;
  Core::ICommand* mListeners[4] = {};
};

} // namespace Wicker::DataModel::Objects
