#include "Wicker/PluginInfo/CFilterProductInfo.h"

#include <cstring>

namespace Wicker::Audio::DSP {

namespace {
const char* OrEmpty(const char* text) { return text == nullptr ? "" : text; }
} // namespace

CFilterProductInfo::CFilterProductInfo(const char* company, const char* name, const char* version,
                                       const char* copyright, const char* description, int category,
                                       const char* shortName)
    : CObjectInfo(name, description, nullptr), mCompany(OrEmpty(company)), mShortName(OrEmpty(shortName)),
      mVersion(OrEmpty(version)), mCopyright(OrEmpty(copyright)), mCategory(category) {}

CFilterProductInfo::CFilterProductInfo(const IConstFilterProductInfo* source)
    : CObjectInfo(), mCompany(""), mShortName(""), mVersion(""), mCopyright("") {
  CopyFrom(source);
}

const char* CFilterProductInfo::GetShortName() const {
  return mShortName.GetLength() > 0 ? mShortName.CStr() : GetName();
}

bool CFilterProductInfo::Store(Core::CString& field, const char* text) {
  text = OrEmpty(text);
  if (field == text)
    return false;
  field.Assign(text);
  mEvents.Notify();
  return true;
}

void CFilterProductInfo::SetCompany(const char* company) { Store(mCompany, company); }
void CFilterProductInfo::SetVersion(const char* version) { Store(mVersion, version); }
void CFilterProductInfo::SetCopyright(const char* copyright) { Store(mCopyright, copyright); }

void CFilterProductInfo::SetCategory(int category) {
  if (category == mCategory)
    return;
  mCategory = category;
  mEvents.Notify();
}

void CFilterProductInfo::CopyFrom(const IConstFilterProductInfo* source) {
  if (source != this) {
    CopyAll(source);
    // Read the source's short name before anything else changes: it falls
    // back to the source's product name.
    Store(mCopyright, source->GetCopyright());
    Store(mCompany, source->GetCompany());
    Store(mShortName, source->GetShortName());
    Store(mVersion, source->GetVersion());
    SetCategory(source->GetCategory());
  }
  mEvents.Notify();
}

} // namespace Wicker::Audio::DSP
