#pragma once

// Paths of skins on this system: "/" separates (a "\" written in a skin is
// read as one), names are case-sensitive and a path is absolute when it
// starts with "/". Drive letters and "\\server" forms are plain relative
// names here. Pure text functions: no file-system access, any thread.

#include <string>
#include <string_view>

namespace Wicker::AppEngine::SkinPaths {

/// "\" to "/", "." and empty components dropped, ".." folded into the
/// component before it (above the root of an absolute path it vanishes; a
/// leading ".." of a relative path stays), no trailing "/" (the root stays "/").
std::string Normalize(std::string_view path);
bool IsAbsolute(std::string_view path);
/// folder + "/" + name (no second "/"; the name alone when folder is empty).
std::string Append(std::string_view folder, std::string_view name);
/// Normalised; a relative path joined to folder first.
std::string MakeAbsolute(std::string_view path, std::string_view folder);
/// The text up to and including the last "/"; empty without one.
std::string FolderOf(std::string_view path);
/// The part below folder when the normalised path lies inside it, else the
/// normalised path; inside tells which.
std::string MakeRelative(std::string_view path, std::string_view folder, bool* inside = nullptr);
/// text put before the extension of the last component (nothing when it
/// has no ".").
std::string InsertBeforeExtension(std::string_view path, std::string_view text);
/// True when path (normalised, absolute) is folder itself or lies below it.
bool IsInside(std::string_view path, std::string_view folder);
/// The same place as path seen from folder, seen from companion instead:
/// the part of path below the two's common folders, after one ".." per
/// component of folder beyond them, joined to companion and normalised.
/// Both folders absolute; empty when one of the three is not.
std::string SamePlaceUnder(std::string_view path, std::string_view folder, std::string_view companion);

} // namespace Wicker::AppEngine::SkinPaths
