// X keysyms to virtual-key codes (Win32 numbering, Keys.h).
#pragma once

#include <cstdint>

namespace platform::gui::x11 {

/// The virtual key of a keysym (the unshifted one of the key is best: letters
/// map from either case); 0 for keysyms we do not name.
std::uint32_t virtualKeyOf(unsigned long keysym);

} // namespace platform::gui::x11
