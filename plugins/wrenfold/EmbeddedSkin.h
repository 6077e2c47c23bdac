#pragma once
// wrenfold's factory default skin and its pictures as built into the module,
// for a module that was copied without its data folder: written out to a
// folder of the user's, they give the editor its skin all the same.

#include <string>

namespace PluginsFilters {

/// Writes the embedded default skin under folder ("default.xml" and the
/// pictures under "default/1x" and "default/2x"), leaving alone each file
/// that already holds the same bytes; every file is written to a temporary
/// name and renamed, so another process never reads half a file. Returns
/// the path of "default.xml", or "" when a folder or file cannot be written.
std::string InstallEmbeddedDefaultSkin(const std::string& folder);

/// How many files the module carries (the skin and its pictures).
int EmbeddedSkinFileCount();

} // namespace PluginsFilters
