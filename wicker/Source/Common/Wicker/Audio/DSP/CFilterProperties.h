#pragma once

#include "Wicker/Audio/DSP/CParamsValues.h"
#include "Wicker/Audio/DSP/IFilterProperties.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CDirty.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Math/IFunction.h"

#include <memory>
#include <vector>

namespace Wicker::Audio::DSP {

class IFilter;

namespace detail {

/// A vector of shared, reference-counted items seen as a vector of plain
/// pointers (null for an empty slot). Storing shares, never copies.
template <class TItem, class TValue> class TSharedItemVector : public virtual Containers::IConstValueVector<TValue> {
public:
  using Item = std::shared_ptr<const TItem>;
  int GetCount() const override { return static_cast<int>(mItems.size()); }
  TValue GetValue(int index) const override {
    if (index < 0 || index >= GetCount() || !mItems[static_cast<std::size_t>(index)])
      return nullptr;
    return Get(*mItems[static_cast<std::size_t>(index)]);
  }
  /// Existing slots are kept; new ones are empty.
  void Resize(int count) { mItems.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  void SetItem(int index, Item item) {
    if (index >= 0 && index < GetCount())
      mItems[static_cast<std::size_t>(index)] = std::move(item);
  }
  const Item& GetItem(int index) const { return mItems[static_cast<std::size_t>(index)]; }
  /// Empties every slot (releasing each held item); the count stays.
  void Release() {
    for (Item& item : mItems)
      item.reset();
  }

private:
  static TValue Get(const TItem& item) {
    if constexpr (std::is_same_v<TItem, Core::CCharString>)
      return item.CStr();
    else
      return &item;
  }
  std::vector<Item> mItems;
};

/// A collection of change flags seen as IVector and IConstVector of IDirty.
class CChangeFlags : public virtual Containers::IVector<Core::IDirty>,
                     public virtual Containers::IConstVector<Core::IDirty> {
public:
  int GetCount() const override { return static_cast<int>(mFlags.size()); }
  Core::IDirty& GetItem(int index) override { return mFlags[static_cast<std::size_t>(index)]; }
  const Core::IDirty& GetItem(int index) const override { return mFlags[static_cast<std::size_t>(index)]; }
  void Resize(int count) { mFlags.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }
  bool Any() const {
    for (const Core::CDirty& f : mFlags)
      if (f.IsDirty())
        return true;
    return false;
  }
  void ClearAll() {
    for (Core::CDirty& f : mFlags)
      f.ClearDirty();
  }

private:
  std::vector<Core::CDirty> mFlags;
};

} // namespace detail

/// One value of every input of a filter plus a change flag per value: how
/// values travel from the plug-in core to a filter. Strings, curves,
/// surfaces and custom properties are shared by reference count, so copying
/// a block's values costs one reference each. Belongs to the audio thread
/// while handed to a filter; allocates only when counts grow (and for
/// copies of items from a foreign IConstFilterProperties).
class CFilterProperties : public virtual IConstFilterProperties {
public:
  CFilterProperties() = default;
  CFilterProperties(const CFilterProperties&) = delete;
  CFilterProperties& operator=(const CFilterProperties&) = delete;
  ~CFilterProperties() override = default;

  const Containers::IConstValueVector<double>& GetParamsValues() const override { return mParams; }
  const Containers::IConstValueVector<const char*>& GetStringsValues() const override { return mStrings; }
  const Containers::IConstValueVector<const Math::IFunction*>& GetCurvesValues() const override { return mCurves; }
  const Containers::IConstValueVector<const Math::IBinaryFunction*>& GetSurfacesValues() const override {
    return mSurfaces;
  }
  const Containers::IConstValueVector<const DataModel::Objects::IDynamicPropertyValue*>&
  GetCustomPropertiesValues() const override {
    return mCustom;
  }
  const Containers::IConstVector<Core::IDirty>& GetChanges(int kind) const override;
  bool HasChanges(int kind) const override;

  /// Writable views.
  CDynamicParamsValues& GetParamsValuesForWriting() { return mParams; }
  Containers::IVector<Core::IDirty>& GetChangesForWriting(int kind);
  /// Stores a copy of the text (null: an empty slot) and flags it changed.
  void SetString(int index, const char* text);
  /// Takes ownership of the function (may be null) and flags it changed.
  void SetCurve(int index, Math::IFunction* function);
  void SetSurface(int index, Math::IBinaryFunction* function);
  void SetCustomProperty(int index, DataModel::Objects::IDynamicPropertyValue* value);
  /// Sets parameter index and flags it changed.
  void SetParamValue(int index, double value);
  /// Share an item (one more reference, no copy, no allocation) and flag it
  /// changed: how the plug-in core hands its inputs over on the audio thread.
  void ShareString(int index, std::shared_ptr<const Core::CCharString> item);
  void ShareCurve(int index, std::shared_ptr<const Math::IFunction> item);
  void ShareSurface(int index, std::shared_ptr<const Math::IBinaryFunction> item);
  void ShareCustomProperty(int index, std::shared_ptr<const DataModel::Objects::IDynamicPropertyValue> item);
  /// A share of custom property index's item (null for an empty slot or an
  /// index outside the list): one more reference, no copy, no allocation. A
  /// filter that keeps a value past the call holds it this way, so the value
  /// outlives whichever properties handed it over.
  std::shared_ptr<const DataModel::Objects::IDynamicPropertyValue> GetCustomPropertyItem(int index) const {
    if (index < 0 || index >= mCustom.GetCount())
      return nullptr;
    return mCustom.GetItem(index);
  }
  /// For every value flagged in source: take its value (items shared) and
  /// set the flag here. No allocation; counts must match (extra indexes of
  /// either side are skipped).
  void TakeChangesFrom(const CFilterProperties& source);

  /// Sizes every kind to the filter's description counts, stores each
  /// description's default (a copy of the text, a clone of the default
  /// curve, surface or property value) and flags every value changed.
  void InitFromFilter(const IFilter& filter);
  /// Sizes values and flags of each kind to the filter's description counts.
  void SetSizes(const IFilter& filter);
  /// Copies the parameter values, shares every item of the source (copies
  /// them when the source is not a CFilterProperties) and copies the flags.
  void CopyFrom(const IConstFilterProperties& source);
  /// Empties the slots of the four item kinds; counts and parameters stay.
  void ReleaseValues();
  /// Clears every change flag.
  void ClearChanges();

private:
  void SizeKind(int kind, int count);

  CDynamicParamsValues mParams;
  detail::TSharedItemVector<Core::CCharString, const char*> mStrings;
  detail::TSharedItemVector<Math::IFunction, const Math::IFunction*> mCurves;
  detail::TSharedItemVector<Math::IBinaryFunction, const Math::IBinaryFunction*> mSurfaces;
  detail::TSharedItemVector<DataModel::Objects::IDynamicPropertyValue, const DataModel::Objects::IDynamicPropertyValue*>
      mCustom;
  detail::CChangeFlags mChanges[kKindCount];
};

} // namespace Wicker::Audio::DSP
