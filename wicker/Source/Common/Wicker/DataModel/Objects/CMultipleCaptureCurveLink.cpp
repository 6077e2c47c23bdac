/*
 * Keeps one function behind two pointers, mAggregate as its owner and mItems as its list
 * interface, fills it with clones of the source curves for an update and empties it again
 * afterwards.
 */
#include "Wicker/DataModel/Objects/CMultipleCaptureCurveLink.h"

namespace Wicker::DataModel::Objects {

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink() {
  auto* sum = new Math::TFunctionsOperation<Math::FunctionsLibrary::Sum>(0, true);
  mAggregate.reset(sum);
  mItems = sum;
}

void CMultipleCaptureCurveLink::SetMuxFunction(const Math::IFunction& prototype) {
  std::unique_ptr<Math::IFunction> copy(prototype.Clone());
  auto* items = dynamic_cast<Math::IFunctionsAggregate*>(copy.get());
  // A prototype that fails the cast leaves here before a member changes, so the old aggregate
  // stays in use and the copy is freed.
  if (items == nullptr)
    return;
  items->SetCount(0);
  mAggregate = std::move(copy);
  mItems = items;
  UpdateOnOptionChange();
}

void CMultipleCaptureCurveLink::Update(IConstCaptureCurve* changedSource) {
  const int sources = GetSourceCount();
  mItems->SetCount(sources);
  for (int i = 0; i < sources; ++i)
    mItems->SetItem(i, GetSource(i)->GetValue().Clone());
  for (ICaptureCurve* target : GetTargets())
    if (!IsSameObject(changedSource, target))
      target->SetValue(*mAggregate);
  // Emptying releases the copies.
  mItems->SetCount(0);
  ClearUpdating();
}

} // namespace Wicker::DataModel::Objects
