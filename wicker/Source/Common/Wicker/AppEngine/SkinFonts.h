#pragma once
// The fonts a skin brings in its folder (LOAD_FONT): added to the process's
// private fonts, so that the skin's texts can name their families, and
// taken away when the skin unloads.

namespace Wicker::AppEngine {

/// Adds the font file once (a file the skin already added is taken out
/// first, so reloading a skin keeps one count). False for a missing file or
/// one that is not a font. UI thread.
bool AddSkinFont(const char* path);
/// Takes the file's fonts away; false when it was not added.
bool RemoveSkinFont(const char* path);

} // namespace Wicker::AppEngine
