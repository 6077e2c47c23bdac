#pragma once

#include "Wicker/DataModel/CObjectInfo.h"

namespace Wicker::DataModel::Objects {

/// Read side of a string description.
class IConstStringInfo : public virtual IConstObjectInfo {
public:
  /// Never null.
  virtual const char* GetDefaultValue() const = 0;
};

/// Write side.
class IStringInfo : public virtual IConstStringInfo, public virtual IObjectInfo {
public:
  /// Notifies on every call.
  virtual void SetDefaultValue(const char* text) = 0;
  using IObjectInfo::CopyFrom;
  virtual void CopyFrom(const IConstStringInfo* source) = 0;
};

/// A string description: a default text.
class CStringInfo : public CObjectInfo, public virtual IStringInfo {
public:
  /// Null texts give empty texts.
  CStringInfo(const char* name = nullptr, const char* comment = nullptr, const char* defaultValue = nullptr);
  /// source not null.
  explicit CStringInfo(const IConstStringInfo* source);
  CStringInfo(const CStringInfo& other) : CStringInfo(static_cast<const IConstStringInfo*>(&other)) {}
  CStringInfo& operator=(const CStringInfo&) = delete;

  const char* GetDefaultValue() const override { return mDefault.CStr(); }
  void SetDefaultValue(const char* text) override;
  using CObjectInfo::CopyFrom;
  /// Name, comment, metadata and default text; one event.
  void CopyFrom(const IConstStringInfo* source) override;
  void CopyFrom(const CStringInfo* source) { CopyFrom(static_cast<const IConstStringInfo*>(source)); }

private:
  Core::CString mDefault;
};

} // namespace Wicker::DataModel::Objects
