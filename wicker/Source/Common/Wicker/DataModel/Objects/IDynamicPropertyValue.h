#pragma once

#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::DataModel::Objects {

/// The value of a custom property: any serialisable class, created through
/// the registry by (class id, interface id).
class IDynamicPropertyValue : public virtual Runtime::IDynamicObject,
                              public virtual Serialization::ITypeSerializable {
public:
  /// A new equal value owned by the caller.
  virtual IDynamicPropertyValue* Clone() const = 0;
  virtual bool Equals(const IDynamicPropertyValue* other) const = 0;
};

/// The value every new custom property starts with: holds nothing.
class CEmptyDynamicPropertyValue : public virtual IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{161949FE-1A10-44e5-80F6-0B946CA65F5B}"; }

  /// The object itself for the class id only (not for the interface id).
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
  IDynamicPropertyValue* Clone() const override { return new CEmptyDynamicPropertyValue(); }
  /// True when other is an empty value too.
  bool Equals(const IDynamicPropertyValue* other) const override;
};

} // namespace Wicker::DataModel::Objects

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::Objects::IDynamicPropertyValue, "IDynamicPropertyValue",
                         "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}")
