#include "ViriroIdentity.h"

#include "ViriroDescription.h"

namespace PluginsFilters {

int GetViriroUniqueId() { return Wicker::Audio::Plugin::kViriroUniqueId; }
const Wicker::Audio::DSP::IConstFilterProductInfo* GetViriroProduct() {
  return Wicker::Audio::Plugin::GetViriroProductInfo();
}
const char* GetViriroCompany() { return Wicker::Audio::Plugin::GetViriroPackageInfo()->GetCompany(); }
const char* GetViriroPackage() { return Wicker::Audio::Plugin::GetViriroPackageInfo()->GetPackageName(); }
const char* GetViriroVariant() { return Wicker::Audio::Plugin::GetViriroPackageInfo()->GetVariant(); }

} // namespace PluginsFilters
