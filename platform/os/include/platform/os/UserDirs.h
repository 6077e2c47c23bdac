#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::os {

/// Reads one entry of an XDG user-dirs.dirs text: lines of the form
/// `XDG_MUSIC_DIR="$HOME/Music"` (a value is "$HOME/…" or an absolute path in
/// double quotes, `\` escapes the next character; `#` starts a comment line).
/// Returns the folder with "$HOME" replaced by home and without a trailing "/",
/// or nothing when the key is absent, the line is malformed, the value is
/// relative, or it needs a home that is "". The last valid line of a key wins.
/// Accepts any bytes; pure; allocates.
std::optional<std::string> parseUserDir(std::string_view text, std::string_view key,
                                        std::string_view home);

} // namespace platform::os
