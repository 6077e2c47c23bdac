// Text as the drawn controls store and show it: stored bytes are kept as
// given (invalid UTF-8, NUL and control characters included); these say
// where its characters start and what is drawn for it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gui::controls {

/// Text as it can be drawn: invalid UTF-8, NUL and other control characters
/// become U+FFFD (the stored text is not changed).
std::string drawableText(std::string_view text);
/// Byte offsets of each character start (an invalid byte counts as one
/// character; overlong forms, surrogates and values past U+10FFFF are
/// invalid), with text.size() at the end.
std::vector<std::size_t> characterStarts(std::string_view text);

} // namespace platform::gui::controls
