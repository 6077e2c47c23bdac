/*
 * Translates our modifier bits into the MK_ flags of Windows mouse messages; left button with
 * Control gives 0x0009, and Alt is dropped.
 */
#include "platform/gui/Keys.h"

namespace platform::gui {

std::uint64_t mkFlags(std::uint32_t m) {
  std::uint64_t f = 0;
  if (m & mods::kLButton)
    f |= 0x0001;
  if (m & mods::kRButton)
    f |= 0x0002;
  if (m & mods::kShift)
    f |= 0x0004;
  if (m & mods::kControl)
    f |= 0x0008;
  if (m & mods::kMButton)
    f |= 0x0010;
  if (m & mods::kXButton1)
    f |= 0x0020;
  if (m & mods::kXButton2)
    f |= 0x0040;
  return f;
}

} // namespace platform::gui
