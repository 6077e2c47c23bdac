// Text as the drawn controls store and show it: stored bytes are kept as
// given (invalid UTF-8, NUL and control characters included); these say
// where its characters start and what is drawn for it, and how labels
// with "&" mnemonics show.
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

/// Labels of buttons, tabs and menu items: "&" marks the next character as
/// the mnemonic (drawn underlined), "&&" shows one "&". The label as shown,
/// and where its mnemonic stands in it (npos when there is none: a single
/// "&" before anything but an ASCII letter or digit marks nothing).
std::string menuLabel(std::string_view text);
std::size_t mnemonicIndex(std::string_view text);

} // namespace platform::gui::controls
