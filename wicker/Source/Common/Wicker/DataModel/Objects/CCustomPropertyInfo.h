#pragma once

#include "Wicker/DataModel/CObjectInfo.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"

namespace Wicker::DataModel::Objects {

/// Read side of a custom property description.
class IConstCustomPropertyInfo : public virtual IConstObjectInfo {
public:
  virtual const IDynamicPropertyValue* GetDefaultValue() const = 0;
};

/// A custom property description; owns its default value (never null).
class CCustomPropertyInfo : public CObjectInfo, public virtual IConstCustomPropertyInfo {
public:
  /// The default value is a new empty value.
  CCustomPropertyInfo(const char* name = nullptr, const char* comment = nullptr,
                      const Runtime::IClonableNamedObjectsFactory* metadata = nullptr);
  /// source not null.
  explicit CCustomPropertyInfo(const IConstCustomPropertyInfo* source);
  CCustomPropertyInfo(const CCustomPropertyInfo& other)
      : CCustomPropertyInfo(static_cast<const IConstCustomPropertyInfo*>(&other)) {}
  CCustomPropertyInfo& operator=(const CCustomPropertyInfo&) = delete;
  ~CCustomPropertyInfo() override;

  const IDynamicPropertyValue* GetDefaultValue() const override { return mDefault; }
  using CObjectInfo::CopyFrom;
  /// Name, comment, metadata and a clone of the default; one event.
  void CopyFrom(const IConstCustomPropertyInfo* source);
  void CopyFrom(const CCustomPropertyInfo* source) { CopyFrom(static_cast<const IConstCustomPropertyInfo*>(source)); }

private:
  IDynamicPropertyValue* mDefault;
};

} // namespace Wicker::DataModel::Objects
