// The data forms the clipboard and drops carry between programs: file lists
// as text/uri-list and as the frameworks' dropped-files block, text as UTF-8
// and as Latin-1 STRING. Everything here reads bytes from other programs:
// bad input gives nothing or its valid part, never a crash.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gui {

/// Absolute paths from a text/uri-list: lines split at CRLF or LF (the last
/// one may lack it), '#' lines skipped, only file: URIs with an empty or
/// "localhost" host ("file:///a", "file://localhost/a", "file:/a"), percent
/// escapes decoded. URIs of other schemes or hosts, relative paths, names
/// that decode to a NUL byte and bad escapes are left out.
std::vector<std::string> pathsFromUriList(std::string_view uriList);
/// A text/uri-list of absolute paths: "file://" and the path with every byte
/// outside A-Z a-z 0-9 - . _ ~ / percent-escaped, each line ended by CRLF.
/// Paths that are empty, relative or hold a NUL are left out.
std::string uriListFromPaths(std::span<const std::string> paths);

/// The dropped-files block: a 20-byte header (list offset 20, drop point
/// 0, 0, non-client flag 0, wide flag 0), then each name and a NUL, then one
/// more NUL. Names are UTF-8 bytes. Paths holding a NUL are left out.
std::vector<std::uint8_t> droppedFilesBlock(std::span<const std::string> paths);
/// The names of a dropped-files block, as far as it is valid: the list
/// offset must lie inside the block and past the header's 20 bytes; wide
/// blocks (flag not 0) hold UTF-16 names, turned into UTF-8; the list ends
/// at an empty name or at the end of the block (a last name without its NUL
/// is kept).
std::vector<std::string> pathsFromDroppedFiles(std::span<const std::uint8_t> block);

/// Latin-1 STRING text as UTF-8; the bytes that are not Latin-1 text (NUL
/// and the controls 0x80-0x9F, and controls below 0x20 other than tab and
/// line feed and carriage return) are left out.
std::string utf8FromLatin1(std::string_view latin1);
/// UTF-8 as Latin-1: characters above 255 and invalid sequences become '?'.
std::string latin1FromUtf8(std::string_view utf8);

} // namespace platform::gui
