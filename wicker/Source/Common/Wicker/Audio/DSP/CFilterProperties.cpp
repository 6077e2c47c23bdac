/*
 * Stores one value per filter input, in five kinds, with a change flag beside each value, so that
 * a receiver can apply only what changed. The counts must be fixed first, by SetSizes,
 * InitFromFilter or CopyFrom, since an item stored at an index beyond them is dropped. The Set and
 * Share calls then store a value and raise its flag, TakeChangesFrom merges the flagged values of
 * another set into this one, and ClearChanges ends the round. Items are held by shared pointers to
 * const, so several sets can refer to the same object.
 */
#include "Wicker/Audio/DSP/CFilterProperties.h"

#include "Wicker/Audio/DSP/IFilter.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/DataModel/Objects/IConstParamInfo.h"

namespace Wicker::Audio::DSP {

namespace {
// The flags of a kind outside 0..4: always empty.
detail::CChangeFlags& NoFlags() {
  // One object serves all callers; nothing here resizes it, so its count stays 0 and it must not
  // be indexed.
  static detail::CChangeFlags none;
  return none;
}
} // namespace

const Containers::IConstVector<Core::IDirty>& CFilterProperties::GetChanges(int kind) const {
  if (kind >= 0 && kind < kKindCount)
    return mChanges[kind];
  return NoFlags();
}

Containers::IVector<Core::IDirty>& CFilterProperties::GetChangesForWriting(int kind) {
  if (kind >= 0 && kind < kKindCount)
    return mChanges[kind];
  return NoFlags();
}

bool CFilterProperties::HasChanges(int kind) const { return kind >= 0 && kind < kKindCount && mChanges[kind].Any(); }

// Gives a kind's values and flags the same count, so one index is valid in both. SetCurve,
// SetSurface and SetCustomProperty check only the value count before they touch the flag.
void CFilterProperties::SizeKind(int kind, int count) {
  switch (kind) {
  case kKindParameter:
    mParams.SetCount(count);
    break;
  case kKindString:
    mStrings.Resize(count);
    break;
  case kKindCurve:
    mCurves.Resize(count);
    break;
  case kKindSurface:
    mSurfaces.Resize(count);
    break;
  case kKindCustomProperty:
    mCustom.Resize(count);
    break;
  // An unknown kind has to leave here, before it would index mChanges below.
  default:
    return;
  }
  mChanges[kind].Resize(count);
}

void CFilterProperties::SetSizes(const IFilter& filter) {
  SizeKind(kKindParameter, filter.GetInputParamInfos().GetCount());
  SizeKind(kKindString, filter.GetInputStringInfos().GetCount());
  SizeKind(kKindCurve, filter.GetInputCurveInfos().GetCount());
  SizeKind(kKindSurface, filter.GetInputSurfaceInfos().GetCount());
  SizeKind(kKindCustomProperty, filter.GetInputCustomPropertyInfos().GetCount());
}

void CFilterProperties::InitFromFilter(const IFilter& filter) {
  SetSizes(filter);
  const auto& params = filter.GetInputParamInfos();
  for (int i = 0; i < params.GetCount(); ++i)
    mParams.SetValue(i, params.GetItem(i).GetDefault());
  const auto& strings = filter.GetInputStringInfos();
  for (int i = 0; i < strings.GetCount(); ++i) {
    const char* text = strings.GetItem(i).GetDefaultValue();
    // A null default still produces a string object, so the slot does not read as null after this;
    // SetString with null, by contrast, leaves the slot empty.
    mStrings.SetItem(i, std::make_shared<const Core::CCharString>(text != nullptr ? text : ""));
  }
  // The descriptions keep their default objects; each value gets a copy.
  const auto& curves = filter.GetInputCurveInfos();
  for (int i = 0; i < curves.GetCount(); ++i) {
    const Math::IFunction* f = curves.GetItem(i).GetDefaultCurve();
    // The shared pointer takes over the fresh clone and deletes it with the last reference. A
    // description without a default curve gives an empty slot, which reads as null.
    mCurves.SetItem(i, f != nullptr ? std::shared_ptr<const Math::IFunction>(f->Clone()) : nullptr);
  }
  const auto& surfaces = filter.GetInputSurfaceInfos();
  for (int i = 0; i < surfaces.GetCount(); ++i) {
    const Math::IBinaryFunction* f = surfaces.GetItem(i).GetDefaultSurface();
    mSurfaces.SetItem(i, f != nullptr ? std::shared_ptr<const Math::IBinaryFunction>(f->Clone()) : nullptr);
  }
  const auto& custom = filter.GetInputCustomPropertyInfos();
  for (int i = 0; i < custom.GetCount(); ++i) {
    const DataModel::Objects::IDynamicPropertyValue* value = custom.GetItem(i).GetDefaultValue();
    mCustom.SetItem(i, value != nullptr ? std::shared_ptr<const DataModel::Objects::IDynamicPropertyValue>(value->Clone())
                                        : nullptr);
  }
  // A receiver that goes by the flags will therefore take the full set of defaults the first time.
  for (detail::CChangeFlags& flags : mChanges)
    for (int i = 0; i < flags.GetCount(); ++i)
      flags.GetItem(i).SetDirty();
}

void CFilterProperties::SetParamValue(int index, double value) {
  mParams.SetValue(index, value);
  if (index >= 0 && index < mChanges[kKindParameter].GetCount())
    mChanges[kKindParameter].GetItem(index).SetDirty();
}

void CFilterProperties::SetString(int index, const char* text) {
  mStrings.SetItem(index, text != nullptr ? std::make_shared<const Core::CCharString>(text) : nullptr);
  if (index >= 0 && index < mChanges[kKindString].GetCount())
    mChanges[kKindString].GetItem(index).SetDirty();
}

void CFilterProperties::SetCurve(int index, Math::IFunction* function) {
  // Ownership passes even when the index is refused: the function is deleted here, so the caller
  // must not use or free it after the call in either case.
  if (index < 0 || index >= mCurves.GetCount()) {
    delete function;
    return;
  }
  mCurves.SetItem(index, std::shared_ptr<const Math::IFunction>(function));
  mChanges[kKindCurve].GetItem(index).SetDirty();
}

void CFilterProperties::SetSurface(int index, Math::IBinaryFunction* function) {
  if (index < 0 || index >= mSurfaces.GetCount()) {
    delete function;
    return;
  }
  mSurfaces.SetItem(index, std::shared_ptr<const Math::IBinaryFunction>(function));
  mChanges[kKindSurface].GetItem(index).SetDirty();
}

void CFilterProperties::SetCustomProperty(int index, DataModel::Objects::IDynamicPropertyValue* value) {
  if (index < 0 || index >= mCustom.GetCount()) {
    delete value;
    return;
  }
  mCustom.SetItem(index, std::shared_ptr<const DataModel::Objects::IDynamicPropertyValue>(value));
  mChanges[kKindCustomProperty].GetItem(index).SetDirty();
}

void CFilterProperties::CopyFrom(const IConstFilterProperties& source) {
  if (&source == this)
    return;
  mParams = source.GetParamsValues();
  // The value getters expose bare pointers, which cannot give a share of ownership. Only a
  // CFilterProperties source lets the shared pointers themselves be copied, without cloning.
  const auto* same = dynamic_cast<const CFilterProperties*>(&source);
  const int strings = source.GetStringsValues().GetCount();
  const int curves = source.GetCurvesValues().GetCount();
  const int surfaces = source.GetSurfacesValues().GetCount();
  const int custom = source.GetCustomPropertiesValues().GetCount();
  // Sizing comes before the items because SetItem silently drops an index outside the current
  // count.
  mStrings.Resize(strings);
  mCurves.Resize(curves);
  mSurfaces.Resize(surfaces);
  mCustom.Resize(custom);
  if (same != nullptr) {
    for (int i = 0; i < strings; ++i)
      mStrings.SetItem(i, same->mStrings.GetItem(i));
    for (int i = 0; i < curves; ++i)
      mCurves.SetItem(i, same->mCurves.GetItem(i));
    for (int i = 0; i < surfaces; ++i)
      mSurfaces.SetItem(i, same->mSurfaces.GetItem(i));
    for (int i = 0; i < custom; ++i)
      mCustom.SetItem(i, same->mCustom.GetItem(i));
  } else {
    // A foreign implementation: its items cannot be shared, so they are copied.
    for (int i = 0; i < strings; ++i) {
      const char* t = source.GetStringsValues().GetValue(i);
      mStrings.SetItem(i, t != nullptr ? std::make_shared<const Core::CCharString>(t) : nullptr);
    }
    for (int i = 0; i < curves; ++i) {
      const Math::IFunction* f = source.GetCurvesValues().GetValue(i);
      mCurves.SetItem(i, f != nullptr ? std::shared_ptr<const Math::IFunction>(f->Clone()) : nullptr);
    }
    for (int i = 0; i < surfaces; ++i) {
      const Math::IBinaryFunction* f = source.GetSurfacesValues().GetValue(i);
      mSurfaces.SetItem(i, f != nullptr ? std::shared_ptr<const Math::IBinaryFunction>(f->Clone()) : nullptr);
    }
    for (int i = 0; i < custom; ++i) {
      const DataModel::Objects::IDynamicPropertyValue* v = source.GetCustomPropertiesValues().GetValue(i);
      mCustom.SetItem(i, v != nullptr ? std::shared_ptr<const DataModel::Objects::IDynamicPropertyValue>(v->Clone())
                                      : nullptr);
    }
  }
  for (int kind = 0; kind < kKindCount; ++kind) {
    const Containers::IConstVector<Core::IDirty>& from = source.GetChanges(kind);
    mChanges[kind].Resize(from.GetCount());
    for (int i = 0; i < from.GetCount(); ++i) {
      // Flags are cleared as well as set, so older marks here do not survive the copy;
      // TakeChangesFrom only adds marks.
      if (from.GetItem(i).IsDirty())
        mChanges[kind].GetItem(i).SetDirty();
      else
        mChanges[kind].GetItem(i).ClearDirty();
    }
  }
}

// The flags are left as they were, so a slot can still be marked changed while it reads as null.
void CFilterProperties::ReleaseValues() {
  mStrings.Release();
  mCurves.Release();
  mSurfaces.Release();
  mCustom.Release();
}

void CFilterProperties::ClearChanges() {
  for (detail::CChangeFlags& flags : mChanges)
    flags.ClearAll();
}

void CFilterProperties::ShareString(int index, std::shared_ptr<const Core::CCharString> item) {
  // Moving the pointer leaves the new item's reference count as it was on entry. The item it
  // replaces loses one reference and is destroyed here, on the calling thread, if that was the
  // last.
  mStrings.SetItem(index, std::move(item));
  if (index >= 0 && index < mChanges[kKindString].GetCount())
    mChanges[kKindString].GetItem(index).SetDirty();
}

void CFilterProperties::ShareCurve(int index, std::shared_ptr<const Math::IFunction> item) {
  mCurves.SetItem(index, std::move(item));
  if (index >= 0 && index < mChanges[kKindCurve].GetCount())
    mChanges[kKindCurve].GetItem(index).SetDirty();
}

void CFilterProperties::ShareSurface(int index, std::shared_ptr<const Math::IBinaryFunction> item) {
  mSurfaces.SetItem(index, std::move(item));
  if (index >= 0 && index < mChanges[kKindSurface].GetCount())
    mChanges[kKindSurface].GetItem(index).SetDirty();
}

void CFilterProperties::ShareCustomProperty(int index,
                                            std::shared_ptr<const DataModel::Objects::IDynamicPropertyValue> item) {
  mCustom.SetItem(index, std::move(item));
  if (index >= 0 && index < mChanges[kKindCustomProperty].GetCount())
    mChanges[kKindCustomProperty].GetItem(index).SetDirty();
}

// Merges instead of replacing: values not flagged in source stay, and flags already set here stay
// set. If one source flags parameter 1 and a later one flags parameter 2, both end up flagged
// here, each with its new value.
void CFilterProperties::TakeChangesFrom(const CFilterProperties& source) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    const detail::CChangeFlags& flags = source.mChanges[kind];
    // With 5 flags in source and 3 here, only indexes 0 to 2 are visited.
    const int n = flags.GetCount() < mChanges[kind].GetCount() ? flags.GetCount() : mChanges[kind].GetCount();
    for (int i = 0; i < n; ++i) {
      if (!flags.GetItem(i).IsDirty())
        continue;
      switch (kind) {
      case kKindParameter:
        if (i < mParams.GetCount() && i < source.mParams.GetCount())
          mParams.SetValue(i, source.mParams.GetValue(i));
        break;
      case kKindString:
        // GetItem does no range check, so source must hold at least as many items as flags, as
        // SizeKind leaves it.
        mStrings.SetItem(i, source.mStrings.GetItem(i));
        break;
      case kKindCurve:
        mCurves.SetItem(i, source.mCurves.GetItem(i));
        break;
      case kKindSurface:
        mSurfaces.SetItem(i, source.mSurfaces.GetItem(i));
        break;
      // The loop passes valid kinds only, so what remains here is the custom property kind.
      default:
        mCustom.SetItem(i, source.mCustom.GetItem(i));
        break;
      }
      mChanges[kind].GetItem(i).SetDirty();
    }
  }
}

} // namespace Wicker::Audio::DSP
