#pragma once

// The four kinds of objects a plug-in's filter takes and gives besides its
// parameters: how each is stored in a shared item, copied, compared and
// defaulted. The factories of the plug-in core are written once over these.

#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/TValue.h"
#include "Wicker/Core/TValueFactoryInterfaces.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Math/IFunction.h"

#include <cstring>

namespace Wicker::Audio::Plugin {

/// T: the value type of the capture interfaces; TItem: what one shared item
/// holds; IConstInfo/CInfo: the description interface and class.
template <class T> struct TFactoryKind;

template <> struct TFactoryKind<const char*> {
  using TItem = Core::CCharString;
  using IConstInfo = DataModel::Objects::IConstStringInfo;
  using CInfo = DataModel::Objects::CStringInfo;
  /// Same text: no change.
  static bool Same(const TItem& current, const char* value) {
    return Core::StringEquals()(current.CStr(), value != nullptr ? value : "");
  }
  static TItem* Copy(const char* value) { return new TItem(value); }
  static TItem* Adopt(char* owned) {
    auto* item = new TItem();
    if (owned != nullptr)
      item->Attach(owned);
    return item;
  }
  static const char* View(const TItem& item) { return item.CStr(); }
  static char* CopyOut(const char* value) {
    const std::size_t n = value != nullptr ? std::strlen(value) : 0;
    char* copy = new char[n + 1];
    if (n > 0)
      std::memcpy(copy, value, n);
    copy[n] = 0;
    return copy;
  }
  static const char* Default(const IConstInfo& info) { return info.GetDefaultValue(); }
  static bool HasDefault(const IConstInfo&) { return true; }
};

/// The object kinds share one form: Clone copies, identity or Equals decides.
template <class TObject, class TIConstInfo, class TCInfo, bool ByIdentity> struct TObjectFactoryKind {
  using TItem = TObject;
  using IConstInfo = TIConstInfo;
  using CInfo = TCInfo;
  static bool Same(const TItem& current, const TObject& value) {
    if constexpr (ByIdentity)
      return &current == &value; // a copy with the same content is another curve
    else
      return current.Equals(&value);
  }
  static TItem* Copy(const TObject& value) { return static_cast<TItem*>(value.Clone()); }
  static TItem* Adopt(TObject* owned) { return owned; }
  static const TObject& View(const TItem& item) { return item; }
  static TObject* CopyOut(const TObject& value) { return static_cast<TObject*>(value.Clone()); }
};

template <>
struct TFactoryKind<const Math::IFunction&>
    : TObjectFactoryKind<Math::IFunction, DataModel::Objects::IConstCurveInfo, DataModel::Objects::CCurveInfo, true> {
  static const Math::IFunction* DefaultPtr(const IConstInfo& info) { return info.GetDefaultCurve(); }
};
template <>
struct TFactoryKind<const Math::IBinaryFunction&>
    : TObjectFactoryKind<Math::IBinaryFunction, DataModel::Objects::IConstSurfaceInfo,
                         DataModel::Objects::CSurfaceInfo, true> {
  static const Math::IBinaryFunction* DefaultPtr(const IConstInfo& info) { return info.GetDefaultSurface(); }
};
template <>
struct TFactoryKind<const DataModel::Objects::IDynamicPropertyValue&>
    : TObjectFactoryKind<DataModel::Objects::IDynamicPropertyValue, DataModel::Objects::IConstCustomPropertyInfo,
                         DataModel::Objects::CCustomPropertyInfo, false> {
  static const DataModel::Objects::IDynamicPropertyValue* DefaultPtr(const IConstInfo& info) {
    return info.GetDefaultValue();
  }
};

} // namespace Wicker::Audio::Plugin
