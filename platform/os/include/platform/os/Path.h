#pragma once

#include <string>
#include <string_view>

/// Paths with "/" as the only separator and case-sensitive names. A path that
/// starts with "/" is absolute. Pure string functions: no file-system access,
/// any thread; those returning std::string allocate.
namespace platform::os::path {

inline constexpr char kSeparator = '/';

/// True when the path starts with "/".
bool isAbsolute(std::string_view path) noexcept;

/// a + "/" + b, without adding a "/" when a already ends in one; b when it is
/// absolute or a is ""; a when b is "".
std::string join(std::string_view a, std::string_view b);

/// The folder part up to and including the last "/" ("" when none): "/x/y.txt" -> "/x/".
std::string_view extractFilePath(std::string_view path) noexcept;
/// The folder part without its trailing "/", except for the root: "/x/y" -> "/x", "/y" -> "/".
std::string_view extractFileDir(std::string_view path) noexcept;
/// The part after the last "/": "/x/y.txt" -> "y.txt".
std::string_view extractFileName(std::string_view path) noexcept;
/// The extension of the name with its dot: "a/b.tar.gz" -> ".gz". "" when the
/// name has no dot or its only dot leads it (".profile" is a name, not an extension).
std::string_view extractFileExt(std::string_view path) noexcept;
/// The path with its extension replaced by ext (which carries its own dot, or is "").
std::string changeFileExt(std::string_view path, std::string_view ext);

/// The path with one trailing "/" ("" stays "").
std::string includeTrailingSeparator(std::string_view path);
/// The path without trailing "/" (the root "/" stays).
std::string_view excludeTrailingSeparator(std::string_view path) noexcept;

/// The stored relative form: path relative to the folder base when it lies
/// inside it ("/a/b" and "/a/b/c/d.txt" give "c/d.txt"), else path unchanged.
/// Matching is by whole names and case-sensitive; the result keeps "/".
std::string makeRelative(std::string_view path, std::string_view base);
/// The inverse: a relative path joined to base; an absolute path unchanged.
std::string makeAbsolute(std::string_view path, std::string_view base);

} // namespace platform::os::path
