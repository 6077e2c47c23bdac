#pragma once

// The viriro's identity as the module's entry hands it on.

namespace Wicker::Audio::DSP {
class IConstFilterProductInfo;
}
namespace Wicker::Audio::Plugin {
class IPackageInfo;
}

namespace PluginsFilters {

/// The VST2 unique id 'r049'.
int GetViriroUniqueId();

/// The product the host is told about: "FN Viriro 4 (Stereo)" by
/// "Fennick Audio", version "4.3", category 10 (modulation).
const Wicker::Audio::DSP::IConstFilterProductInfo* GetViriroProduct();
/// The static package record: company, package and variant of the user folders.
const Wicker::Audio::Plugin::IPackageInfo* GetViriroPackage();

} // namespace PluginsFilters
