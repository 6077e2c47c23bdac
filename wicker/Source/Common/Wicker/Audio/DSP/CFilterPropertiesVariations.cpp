#include "Wicker/Audio/DSP/CFilterPropertiesVariations.h"

#include "Wicker/Audio/DSP/IFilter.h"

namespace Wicker::Audio::DSP {

const Containers::IConstVector<Containers::IConstValueVector<double>>&
CFilterPropertiesVariations::GetVariations(int kind) const {
  if (kind >= 0 && kind < kKindCount)
    return mLists[kind];
  static const detail::CVariationList none{};
  return none;
}

void CFilterPropertiesVariations::Init(const IFilter& filter, int count) {
  mStart.SetSizes(filter);
  mEnd.SetSizes(filter);
  const int params = filter.GetInputParamInfos().GetCount();
  for (detail::CVariationList& list : mLists)
    list.Resize(count);
  for (int i = 0; i < mLists[kKindParameter].GetCount(); ++i)
    mLists[kKindParameter].At(i).SetCount(params);
}

void CFilterPropertiesVariations::CopyFrom(const IConstFilterPropertiesVariations& other) {
  if (&other == this)
    return;
  mStart.CopyFrom(other.GetStartProperties());
  mEnd.CopyFrom(other.GetEndProperties());
  for (int kind = 0; kind < kKindCount; ++kind) {
    const auto& from = other.GetVariations(kind);
    mLists[kind].Resize(from.GetCount());
    for (int i = 0; i < from.GetCount(); ++i)
      mLists[kind].At(i) = from.GetItem(i);
  }
}

void CFilterPropertiesVariations::ReleaseValues() {
  mStart.ReleaseValues();
  mEnd.ReleaseValues();
}

void CFilterPropertiesVariations::SetLinearParamsRamp(int count) {
  detail::CVariationList& list = mLists[kKindParameter];
  const auto& start = mStart.GetParamsValues();
  const auto& end = mEnd.GetParamsValues();
  for (int order = 0; order < list.GetCount(); ++order) {
    CDynamicParamsValues& v = list.At(order);
    v.SetCount(start.GetCount());
    for (int i = 0; i < start.GetCount(); ++i)
      v.SetValue(i, order == 0 && count > 0 ? (end.GetValue(i) - start.GetValue(i)) / count : 0.0);
  }
}

} // namespace Wicker::Audio::DSP
