#pragma once

// The viriro's product and package names for the module's entry, without
// the package record's type (the plug-in core has a package interface of
// its own under the same name, so the two headers never meet in one file).

namespace Wicker::Audio::DSP {
class IConstFilterProductInfo;
}

namespace PluginsFilters {

/// The VST2 unique id 'r049'.
int GetViriroUniqueId();

/// The product the host is told about: "FN Viriro 4 (Stereo)" by
/// "Fennick Audio", version "4.3", category 10 (modulation).
const Wicker::Audio::DSP::IConstFilterProductInfo* GetViriroProduct();
/// Company, package and variant of the user folders.
const char* GetViriroCompany();
const char* GetViriroPackage();
const char* GetViriroVariant();

} // namespace PluginsFilters
