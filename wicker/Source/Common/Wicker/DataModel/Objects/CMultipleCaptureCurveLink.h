#pragma once

#include <memory>

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/TMultipleCaptureObjectLink.h"
#include "Wicker/Math/TFunctionsOperation.h"

namespace Wicker::DataModel::Objects {

/// Combines its source curves into one aggregate function (their sum by
/// default) and gives it to every target other than the changed source (the
/// targets copy it).
class CMultipleCaptureCurveLink : public TMultipleCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
public:
  CMultipleCaptureCurveLink();

  /// The aggregate becomes a copy of prototype (which stays the caller's),
  /// emptied; a prototype that is no IFunctionsAggregate is ignored.
  void SetMuxFunction(const Math::IFunction& prototype);

protected:
  void Update(IConstCaptureCurve* changedSource) override;

private:
  std::unique_ptr<Math::IFunction> mAggregate;
  Math::IFunctionsAggregate* mItems;
};

} // namespace Wicker::DataModel::Objects
