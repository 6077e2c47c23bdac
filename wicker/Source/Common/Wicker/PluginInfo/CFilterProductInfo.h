#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"

namespace Wicker::Audio::DSP {

/// A DSP filter's product description with its category code.
class IConstFilterProductInfo : public virtual DataModel::Objects::IConstProductInfo {
public:
  virtual int GetCategory() const = 0;
};

/// Product categories: 0 other effect, 1 instrument, 3 analyzer, 4 dynamics,
/// 6 filter, 7 distortion, 8 delay, 9 reverb, 10 modulation, 12 generator, 14 other.
///
/// Changes of company, version, copyright and category (and CopyFrom) go to
/// its own change event, the one GetEventProvider returns.
class CFilterProductInfo : public DataModel::CObjectInfo, public virtual IConstFilterProductInfo {
public:
  /// Null texts are empty texts; name and description form the description part.
  CFilterProductInfo(const char* company, const char* name, const char* version, const char* copyright,
                     const char* description, int category, const char* shortName);
  explicit CFilterProductInfo(const IConstFilterProductInfo* source);
  CFilterProductInfo(const CFilterProductInfo& other)
      : CFilterProductInfo(static_cast<const IConstFilterProductInfo*>(&other)) {}
  CFilterProductInfo& operator=(const CFilterProductInfo&) = delete;

  const char* GetCompany() const override { return mCompany.CStr(); }
  const char* GetShortName() const override;
  const char* GetVersion() const override { return mVersion.CStr(); }
  const char* GetCopyright() const override { return mCopyright.CStr(); }
  int GetCategory() const override { return mCategory; }
  Core::IEventProvider* GetEventProvider() const override { return &mEvents; }

  /// Each stores and notifies only on a real change.
  void SetCompany(const char* company);
  void SetVersion(const char* version);
  void SetCopyright(const char* copyright);
  void SetCategory(int category);
  using CObjectInfo::CopyFrom;
  /// Silent description copy, each field notified when it changes, then one
  /// more notification.
  void CopyFrom(const IConstFilterProductInfo* source);

private:
  bool Store(Core::CString& field, const char* text);

  Core::CString mCompany;
  Core::CString mShortName;
  Core::CString mVersion;
  Core::CString mCopyright;
  int mCategory = 0;
  mutable Core::CEventProvider mEvents;
};

} // namespace Wicker::Audio::DSP
