#pragma once
// wrenfold's factory default skin with its pictures, and the generic editor
// skin of the slot that the default skin names beside itself, as built into
// the module, for a module that was copied without its data folder: written
// out to a folder of the user's in the data folder's layout, they give the
// editor, and a slotted plug-in without an editor of its own, their skins
// all the same.

#include <string>

namespace PluginsFilters {

/// Writes the embedded files under folder as the data folder lays them out
/// ("Skins/default.xml", its pictures under "Skins/default/1x" and "2x",
/// "Generic Editor/Generic Editor.xml" with its picture), leaving alone
/// each file that already holds the same bytes; every file is written to a
/// temporary name and renamed, so another process never reads half a file.
/// Returns the path of "Skins/default.xml", or "" when a folder or file
/// cannot be written.
std::string InstallEmbeddedDefaultSkin(const std::string& folder);

/// How many files the module writes out (the skins and their pictures).
int EmbeddedSkinFileCount();

} // namespace PluginsFilters
