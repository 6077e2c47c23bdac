#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// Presents a constant as a read-only parameter: GetValue evaluates the
/// constant at every call. It never captures and notifies none of its events
/// itself; the object that owns it does. One thread.
class CConstantToCaptureParamAdapter : public virtual IConstCaptureParam {
public:
  /// Without a constant: an owned constant 0.
  explicit CConstantToCaptureParamAdapter(const Math::IConstant* constant = nullptr, bool owned = true);
  CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
  CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

  double GetValue() const override { return mConstant->GetValue(); }
  const IConstParamInfo* GetInfo() const override { return &mInfo; }
  CParamInfo& GetEditableInfo() { return mInfo; }
  bool IsCapturing() const override { return mCapturing; }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  /// The notifying side of the value event, for the owner.
  Core::CEventProvider& GetValueChangedNotifier() { return mValueChanged; }
  void NotifyValueChanged() { mValueChanged.Notify(); }
  void NotifyBeginCapture() { mBeginCapture.Notify(); }
  void NotifyEndCapture() { mEndCapture.Notify(); }

private:
  CParamInfo mInfo;
  Core::TOwnership<const Math::IConstant> mConstant;
  bool mCapturing = false;
  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
};

} // namespace Wicker::DataModel::Objects
