/*
 * Forwards each identity query to the plug-in description, so that callers of these functions need
 * not include ViriroDescription.h themselves.
 */
#include "ViriroIdentity.h"

#include "ViriroDescription.h"

namespace PluginsFilters {

int GetViriroUniqueId() { return Wicker::Audio::Plugin::kViriroUniqueId; }
const Wicker::Audio::DSP::IConstFilterProductInfo* GetViriroProduct() {
  return Wicker::Audio::Plugin::GetViriroProductInfo();
}
const Wicker::Audio::Plugin::IPackageInfo* GetViriroPackage() { return Wicker::Audio::Plugin::GetViriroPackageInfo(); }

} // namespace PluginsFilters
