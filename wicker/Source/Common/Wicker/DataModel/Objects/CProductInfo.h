#pragma once

#include "Wicker/DataModel/CObjectInfo.h"

namespace Wicker::DataModel::Objects {

/// Read side of a product description; name and comment are the product
/// name and description.
class IConstProductInfo : public virtual IConstObjectInfo {
public:
  /// Never null.
  virtual const char* GetCompany() const = 0;
  /// The short name when not empty, else GetName().
  virtual const char* GetShortName() const = 0;
  /// May be null (CProductInfo) or never null (filter descriptions).
  virtual const char* GetVersion() const = 0;
  virtual const char* GetCopyright() const = 0;
};

/// The general, editable product description (the about dialog keeps one).
/// Version and copyright tell a text that was not given (null) from an empty one.
class CProductInfo : public CObjectInfo, public virtual IConstProductInfo {
public:
  CProductInfo(const char* company = nullptr, const char* name = nullptr, const char* version = nullptr,
               const char* copyright = nullptr, const char* comment = nullptr);
  explicit CProductInfo(const IConstProductInfo* source);
  CProductInfo(const CProductInfo& other) : CProductInfo(static_cast<const IConstProductInfo*>(&other)) {}
  CProductInfo& operator=(const CProductInfo&) = delete;
  ~CProductInfo() override;

  const char* GetCompany() const override { return mCompany.CStr(); }
  const char* GetShortName() const override;
  const char* GetVersion() const override { return mVersion; }
  const char* GetCopyright() const override { return mCopyright; }

  /// Always notify, even with the same text.
  void SetVersion(const char* version);
  void SetCopyright(const char* copyright);
  using CObjectInfo::CopyFrom;
  /// Several notifications, each after the field it concerns, then one more.
  void CopyFrom(const IConstProductInfo* source);

private:
  Core::CString mCompany;
  char* mVersion = nullptr;
  char* mCopyright = nullptr;
  Core::CString mShortName;
};

} // namespace Wicker::DataModel::Objects
