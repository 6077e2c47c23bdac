// Virtual-key codes (Win32 numbering) and the modifier state of an event.
// The keysym table that feeds them comes with the X11 back end.
#pragma once

#include <cstdint>

namespace platform::gui {

namespace vk {
// These are code values, not bits: kLButton | kRButton gives 0x03, which is neither button. The
// names shared with mods have other values there, so a code can't be tested against a modifier
// state.
inline constexpr std::uint32_t kLButton = 0x01;
inline constexpr std::uint32_t kRButton = 0x02;
inline constexpr std::uint32_t kMButton = 0x04;
inline constexpr std::uint32_t kBack = 0x08;
inline constexpr std::uint32_t kTab = 0x09;
inline constexpr std::uint32_t kClear = 0x0C;
inline constexpr std::uint32_t kReturn = 0x0D;
// Shift, Control and Alt without a side; the codes from kLShift on tell left from right.
inline constexpr std::uint32_t kShift = 0x10;
inline constexpr std::uint32_t kControl = 0x11;
inline constexpr std::uint32_t kMenu = 0x12; ///< Alt
inline constexpr std::uint32_t kPause = 0x13;
inline constexpr std::uint32_t kCapital = 0x14;
inline constexpr std::uint32_t kEscape = 0x1B;
inline constexpr std::uint32_t kSpace = 0x20;
inline constexpr std::uint32_t kPrior = 0x21;
inline constexpr std::uint32_t kNext = 0x22;
inline constexpr std::uint32_t kEnd = 0x23;
inline constexpr std::uint32_t kHome = 0x24;
inline constexpr std::uint32_t kLeft = 0x25;
inline constexpr std::uint32_t kUp = 0x26;
inline constexpr std::uint32_t kRight = 0x27;
inline constexpr std::uint32_t kDown = 0x28;
inline constexpr std::uint32_t kSelect = 0x29;
inline constexpr std::uint32_t kPrint = 0x2A;
inline constexpr std::uint32_t kSnapshot = 0x2C;
inline constexpr std::uint32_t kInsert = 0x2D;
inline constexpr std::uint32_t kDelete = 0x2E;
inline constexpr std::uint32_t kHelp = 0x2F;
inline constexpr std::uint32_t k0 = 0x30; ///< '0'..'9' are their characters
// Upper case only: 'Q' is 0x51, but 'a' (0x61) equals kNumpad0 + 1, so a lower-case character must
// be raised before it serves as a code.
inline constexpr std::uint32_t kA = 0x41; ///< 'A'..'Z' likewise
inline constexpr std::uint32_t kLWin = 0x5B;
inline constexpr std::uint32_t kRWin = 0x5C;
inline constexpr std::uint32_t kApps = 0x5D;
inline constexpr std::uint32_t kNumpad0 = 0x60; ///< ..kNumpad0 + 9
inline constexpr std::uint32_t kMultiply = 0x6A;
inline constexpr std::uint32_t kAdd = 0x6B;
inline constexpr std::uint32_t kSeparator = 0x6C;
inline constexpr std::uint32_t kSubtract = 0x6D;
inline constexpr std::uint32_t kDecimal = 0x6E;
inline constexpr std::uint32_t kDivide = 0x6F;
// Consecutive, so Fn is kF1 + n - 1: F10 is 0x79.
inline constexpr std::uint32_t kF1 = 0x70; ///< ..kF1 + 23 (F24)
inline constexpr std::uint32_t kNumLock = 0x90;
inline constexpr std::uint32_t kScroll = 0x91;
// Left and right alternate in the order of kShift, kControl, kMenu, so kShift + (code - kLShift) /
// 2 drops the side: kRControl gives 0x10 + 3 / 2 = 0x11.
inline constexpr std::uint32_t kLShift = 0xA0;
inline constexpr std::uint32_t kRShift = 0xA1;
inline constexpr std::uint32_t kLControl = 0xA2;
inline constexpr std::uint32_t kRControl = 0xA3;
inline constexpr std::uint32_t kLMenu = 0xA4;
inline constexpr std::uint32_t kRMenu = 0xA5;
} // namespace vk

/// Modifier and button state carried by input events.
namespace mods {
// Single bits, to be joined with |. They differ from the mk flags (Shift is 1 here, 4 there), so a
// state needs translating before it goes into a wParam.
inline constexpr std::uint32_t kShift = 1u << 0;
inline constexpr std::uint32_t kControl = 1u << 1;
// Neither Alt nor Meta has a counterpart in mk.
inline constexpr std::uint32_t kAlt = 1u << 2;
inline constexpr std::uint32_t kMeta = 1u << 3;
// Buttons run left, middle, right, while mk has right before middle. Shifting down by 8 would turn
// kMButton (0x200) into 0x2, which is mk::kRButton.
inline constexpr std::uint32_t kLButton = 1u << 8;
inline constexpr std::uint32_t kMButton = 1u << 9;
inline constexpr std::uint32_t kRButton = 1u << 10;
inline constexpr std::uint32_t kXButton1 = 1u << 11;
inline constexpr std::uint32_t kXButton2 = 1u << 12;
} // namespace mods

/// The MK_ flags of a mouse message's wParam for a modifier state.
std::uint64_t mkFlags(std::uint32_t modifiers);

} // namespace platform::gui
