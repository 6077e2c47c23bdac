#pragma once

#include <vector>

#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/MuxFunctions.h"
#include "Wicker/DataModel/TMultipleCaptureObjectLink.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// Reduces its source parameters with a mux routine, maps the result through
/// a law (normalised: sources on 0..1, result clamped to 0..1 and spread over
/// each target's range; reversed: 1 - result) and writes every target other
/// than the source that changed. An enabled trigger bound ignores source
/// changes outside the trigger range.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                                  public virtual IReverse {
public:
  CMultipleCaptureParamLink();
  ~CMultipleCaptureParamLink() override;

  void SetFunction(const Math::IFunction* function, bool owned);
  void SetResponseCurve(int code);
  /// Null means no update at all.
  void SetMuxFunction(TMuxFunction mux);
  void SetNormalized(bool on);
  void SetReverse(bool reversed) override;
  bool IsReverse() const override { return mReversed; }
  Core::IEventProvider* GetReverseChangedEvent() override { return &mReverseChanged; }
  void SetTriggerMin(double value) { mTriggerMin = value; }
  void SetTriggerMax(double value) { mTriggerMax = value; }
  void SetTriggerMinEnabled(bool on) { mTriggerMinEnabled = on; }
  void SetTriggerMaxEnabled(bool on) { mTriggerMaxEnabled = on; }

  /// The combined value before it is spread over a target's range.
  double ComputeValue();

protected:
  void Update(IConstCaptureParam* changedSource) override;

private:
  bool IsInTriggerRange(IConstCaptureParam* param) const;

  Core::TOwnership<const Math::IFunction> mFunction;
  bool mReversed = false;
  TMuxFunction mMux = MuxMax;
  Core::CEventProvider mReverseChanged;
  bool mNormalized = false;
  double mTriggerMin = 0.0;
  double mTriggerMax = 0.0;
  bool mTriggerMinEnabled = false;
  bool mTriggerMaxEnabled = false;
  std::vector<double> mValues;
};

} // namespace Wicker::DataModel::Objects
