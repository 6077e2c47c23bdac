#pragma once

#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TBaseCaptureObjectLink.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// Drives one parameter from another through a mapping law: raw or on
/// normalised positions (0..1 of each range), optionally mirrored, absolute
/// or "diff" (the target moves by the change of the mapped source value,
/// kept within its range). Absolute results are not clamped here: the
/// target's SetValue applies its limits. Option setters push at once (also
/// while disabled or paused) unless trigger on modify is set.
class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>, public virtual IReverse {
public:
  explicit CCaptureParamLink(IConstCaptureParam* source = nullptr, ICaptureParam* target = nullptr);
  ~CCaptureParamLink() override;

  /// The previous law is destroyed when owned and different.
  void SetFunction(const Math::IFunction* function, bool owned);
  /// The curve law of a response-curve code, not owned.
  void SetResponseCurve(int code);
  void SetNormalized(bool on);
  bool IsNormalized() const { return mNormalized; }
  void SetDiffMode(bool on);
  bool IsDiffMode() const { return mDiffMode; }

  void SetReverse(bool reversed) override;
  bool IsReverse() const override { return mReversed; }
  Core::IEventProvider* GetReverseChangedEvent() override { return &mReverseChanged; }

  /// The source value x on the target's scale.
  double MapValue(double x) const;

protected:
  void Update() override;
  void OnEnabled() override;
  void BeforeTargetChange() override;
  void AfterTargetChange() override;

private:
  void OnTargetInfoChanged();
  void PushUnlessTriggerOnModify();

  Core::TOwnership<const Math::IFunction> mFunction;
  bool mReversed = false;
  Core::CEventProvider mReverseChanged;
  bool mNormalized = false;
  bool mDiffMode = false;
  double mLastSourceValue = 0.0;
  Core::TCommand<CCaptureParamLink> mTargetInfoListener;
};

} // namespace Wicker::DataModel::Objects
