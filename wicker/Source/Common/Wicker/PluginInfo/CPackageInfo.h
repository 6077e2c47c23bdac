#pragma once

#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Audio::Plugin {

/// Names of an installed plug-in: the maker's folder, the package's folder
/// and the variant's sub-folder of user skins and presets.
class IPackageInfo {
public:
  virtual const char* GetCompany() const = 0;
  virtual const char* GetPackageName() const = 0;
  virtual const char* GetVariant() const = 0;
  virtual ~IPackageInfo() = default;
};

/// A package description; no events. Null texts are empty texts.
class CPackageInfo : public virtual IPackageInfo {
public:
  CPackageInfo(const char* company = nullptr, const char* packageName = nullptr, const char* variant = nullptr)
      : mCompany(company == nullptr ? "" : company), mPackageName(packageName == nullptr ? "" : packageName),
        mVariant(variant == nullptr ? "" : variant) {}

  const char* GetCompany() const override { return mCompany.CStr(); }
  const char* GetPackageName() const override { return mPackageName.CStr(); }
  const char* GetVariant() const override { return mVariant.CStr(); }
  void CopyFrom(const IPackageInfo* source) {
    mCompany.Assign(source->GetCompany());
    mPackageName.Assign(source->GetPackageName());
    mVariant.Assign(source->GetVariant());
  }

private:
  Core::CString mCompany;
  Core::CString mPackageName;
  Core::CString mVariant;
};

} // namespace Wicker::Audio::Plugin
