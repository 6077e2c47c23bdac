/*
 * Describes one block of a filter's input as the values at its start, the values at its end and,
 * per kind, a list of increments per sample between them. Prepare or Reset sizes the storage ahead
 * of time. For each block the new values go into the end set with their flags, ComputeVariations
 * derives the increments, and CommitBlock carries the end values over to the start and empties the
 * lists.
 */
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
    // Only the first list entry gets a slope; higher orders are zero, as a straight line needs no
    // more. From 2.0 to 6.0 over a count of 8 the slope is 0.5. Change flags play no part here.
    for (int i = 0; i < start.GetCount(); ++i)
      v.SetValue(i, order == 0 && count > 0 ? (end.GetValue(i) - start.GetValue(i)) / count : 0.0);
  }
}

namespace {
int ItemCount(const IFilter& filter, int kind) {
  switch (kind) {
  case kKindParameter:
    return filter.GetInputParamInfos().GetCount();
  case kKindString:
    return filter.GetInputStringInfos().GetCount();
  case kKindCurve:
    return filter.GetInputCurveInfos().GetCount();
  case kKindSurface:
    return filter.GetInputSurfaceInfos().GetCount();
  default:
    return filter.GetInputCustomPropertyInfos().GetCount();
  }
}
} // namespace

void CFilterPropertiesVariations::Prepare(const IFilter& filter, int slotCount) {
  mStart.SetSizes(filter);
  mEnd.SetSizes(filter);
  for (int kind = 0; kind < kKindCount; ++kind) {
    detail::CVariationList& list = mLists[kind];
    list.Resize(slotCount);
    for (int i = 0; i < list.GetCount(); ++i)
      list.At(i).SetCount(ItemCount(filter, kind));
    list.Resize(0); // the vectors stay allocated
  }
}

void CFilterPropertiesVariations::Reset(const IFilter& filter, int slotCount) {
  mStart.InitFromFilter(filter);
  mEnd.InitFromFilter(filter);
  Prepare(filter, slotCount);
  // The start set keeps all its flags from InitFromFilter, since Prepare only sets the same counts
  // again, while the end set begins with no pending change.
  mEnd.ClearChanges();
}

void CFilterPropertiesVariations::ComputeVariations(int n) {
  const double inc = n > 0 ? 1.0 / n : 0.0;
  for (int kind = 0; kind < kKindCount; ++kind) {
    detail::CVariationList& list = mLists[kind];
    // A list without storage stays empty even if values changed, so Prepare with at least one slot
    // has to come first.
    if (!mEnd.HasChanges(kind) || list.GetStorage() < 1) {
      list.Resize(0);
      continue;
    }
    list.Resize(1);
    CDynamicParamsValues& slot = list.At(0);
    const auto& flags = mEnd.GetChanges(kind);
    const int count = slot.GetCount() < flags.GetCount() ? slot.GetCount() : flags.GetCount();
    for (int i = 0; i < count; ++i) {
      double v = 0.0;
      // With n = 4, a parameter going from 1.0 to 3.0 gives 0.5 per sample, a changed item of
      // another kind gives 0.25, and an unflagged value gives 0.
      if (flags.GetItem(i).IsDirty())
        v = kind == kKindParameter ? (mEnd.GetParamsValues().GetValue(i) - mStart.GetParamsValues().GetValue(i)) * inc
                                   : inc;
      slot.SetValue(i, v);
    }
  }
}

void CFilterPropertiesVariations::CommitBlock(bool clearCurrentFlags) {
  // Folding the next snapshot's changes into the current one and keeping
  // its flags is the swap of the two buffers with the unchanged values
  // brought up to date: both snapshots then hold the same values.
  mStart.ClearChanges();
  // Only flagged values move over, so a value written to the end set without its flag would leave
  // the two sets different. The end flags are cleared after this call because it reads them.
  mStart.TakeChangesFrom(mEnd);
  if (clearCurrentFlags)
    mStart.ClearChanges();
  mEnd.ClearChanges();
  for (detail::CVariationList& list : mLists)
    list.Resize(0);
}

} // namespace Wicker::Audio::DSP
