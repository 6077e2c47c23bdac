#include "Wicker/DataModel/Objects/CProductInfo.h"

#include <cstring>

#include "Wicker/DataModel/Objects/CopyText.h"

namespace Wicker::DataModel::Objects {

CProductInfo::CProductInfo(const char* company, const char* name, const char* version, const char* copyright,
                           const char* comment)
    : CObjectInfo(name, comment, nullptr), mCompany(company == nullptr ? "" : company), mVersion(CopyText(version)),
      mCopyright(CopyText(copyright)), mShortName("") {}

// GetShortName() already falls back to the name, so a source without a short name hands over its
// name, which is stored here as the short name.
CProductInfo::CProductInfo(const IConstProductInfo* source)
    : CObjectInfo(static_cast<const IConstObjectInfo*>(source)), mCompany(source->GetCompany()),
      mVersion(CopyText(source->GetVersion())), mCopyright(CopyText(source->GetCopyright())),
      mShortName(source->GetShortName()) {}

CProductInfo::~CProductInfo() {
  delete[] mVersion;
  delete[] mCopyright;
}

const char* CProductInfo::GetShortName() const { return mShortName.GetLength() > 0 ? mShortName.CStr() : GetName(); }

void CProductInfo::SetVersion(const char* version) {
  // Copied before the delete, as version may point to the current text.
  char* copy = CopyText(version);
  delete[] mVersion;
  mVersion = copy;
  Changed();
}

void CProductInfo::SetCopyright(const char* copyright) {
  char* copy = CopyText(copyright);
  delete[] mCopyright;
  mCopyright = copy;
  Changed();
}

void CProductInfo::CopyFrom(const IConstProductInfo* source) {
  if (source == this) {
    Changed();
    return;
  }
  // Listeners run between the steps and can see a mixture: during SetVersion the company is still
  // the old one. Only the last Changed finds every field copied.
  CopyAll(source);
  SetComment(source->GetComment());
  SetCopyright(source->GetCopyright());
  SetName(source->GetName());
  if (!(mShortName == source->GetShortName())) {
    mShortName.Assign(source->GetShortName());
    Changed();
  }
  SetVersion(source->GetVersion());
  if (!(mCompany == source->GetCompany())) {
    mCompany.Assign(source->GetCompany());
    Changed();
  }
  Changed();
}

} // namespace Wicker::DataModel::Objects
