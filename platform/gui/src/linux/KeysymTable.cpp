/*
 * Turns an X keysym into a virtual-key code in two stages: arithmetic for the runs of consecutive
 * keysyms (letters, digits, keypad digits, function keys), then a binary search of a constant
 * table for the rest. The runs are tested first, so their keysyms need no table entry. Several
 * keysyms may share one code, as left and right Shift do, so a code cannot be turned back into its
 * keysym.
 */
#include "KeysymTable.h"

#include "platform/gui/Keys.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::gui::x11 {
namespace {

// Sorted by keysym for a binary search.
constexpr std::pair<unsigned long, std::uint32_t> kTable[] = {
    {XK_space, vk::kSpace},
    {XK_BackSpace, vk::kBack},
    {XK_Tab, vk::kTab},
    {XK_Clear, vk::kClear},
    {XK_Return, vk::kReturn},
    {XK_Pause, vk::kPause},
    {XK_Scroll_Lock, vk::kScroll},
    {XK_Sys_Req, vk::kSnapshot},
    {XK_Escape, vk::kEscape},
    {XK_Home, vk::kHome},
    {XK_Left, vk::kLeft},
    {XK_Up, vk::kUp},
    {XK_Right, vk::kRight},
    {XK_Down, vk::kDown},
    {XK_Prior, vk::kPrior},
    {XK_Next, vk::kNext},
    {XK_End, vk::kEnd},
    {XK_Select, vk::kSelect},
    {XK_Print, vk::kSnapshot},
    {XK_Insert, vk::kInsert},
    {XK_Menu, vk::kApps},
    {XK_Help, vk::kHelp},
    {XK_Num_Lock, vk::kNumLock},
    {XK_KP_Enter, vk::kReturn},
    {XK_KP_Home, vk::kHome},
    {XK_KP_Left, vk::kLeft},
    {XK_KP_Up, vk::kUp},
    {XK_KP_Right, vk::kRight},
    {XK_KP_Down, vk::kDown},
    {XK_KP_Prior, vk::kPrior},
    {XK_KP_Next, vk::kNext},
    {XK_KP_End, vk::kEnd},
    {XK_KP_Begin, vk::kClear},
    {XK_KP_Insert, vk::kInsert},
    {XK_KP_Delete, vk::kDelete},
    {XK_KP_Multiply, vk::kMultiply},
    {XK_KP_Add, vk::kAdd},
    {XK_KP_Separator, vk::kSeparator},
    {XK_KP_Subtract, vk::kSubtract},
    {XK_KP_Decimal, vk::kDecimal},
    {XK_KP_Divide, vk::kDivide},
    {XK_Shift_L, vk::kShift},
    {XK_Shift_R, vk::kShift},
    {XK_Control_L, vk::kControl},
    {XK_Control_R, vk::kControl},
    {XK_Caps_Lock, vk::kCapital},
    {XK_Meta_L, vk::kLWin},
    {XK_Meta_R, vk::kRWin},
    {XK_Alt_L, vk::kMenu},
    {XK_Alt_R, vk::kMenu},
    {XK_Super_L, vk::kLWin},
    {XK_Super_R, vk::kRWin},
    {XK_Delete, vk::kDelete},
};

// Strictly ascending: the >= rejects a duplicate keysym as well as one out of order.
constexpr bool sorted() {
  for (std::size_t i = 1; i < std::size(kTable); ++i)
    if (kTable[i - 1].first >= kTable[i].first)
      return false;
  return true;
}
// An entry added in the wrong place stops the build; otherwise the binary search could miss keys
// without any sign.
static_assert(sorted(), "the keysym table must stay sorted");

} // namespace

std::uint32_t virtualKeyOf(unsigned long keysym) {
  // Both cases give one code: XK_c and XK_C are each 2 past the start of their run, so both return
  // kA + 2.
  if (keysym >= XK_a && keysym <= XK_z)
    return vk::kA + static_cast<std::uint32_t>(keysym - XK_a);
  if (keysym >= XK_A && keysym <= XK_Z)
    return vk::kA + static_cast<std::uint32_t>(keysym - XK_A);
  if (keysym >= XK_0 && keysym <= XK_9)
    return vk::k0 + static_cast<std::uint32_t>(keysym - XK_0);
  // Keypad digits keep codes apart from the top row's; the keypad's navigation keysyms, such as
  // XK_KP_Home, are found in the table.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    return vk::kNumpad0 + static_cast<std::uint32_t>(keysym - XK_KP_0);
  if (keysym >= XK_F1 && keysym <= XK_F24)
    return vk::kF1 + static_cast<std::uint32_t>(keysym - XK_F1);
  const auto* end = std::end(kTable);
  const auto* it = std::lower_bound(std::begin(kTable), end, keysym,
                                    [](const auto& entry, unsigned long k) { return entry.first < k; });
  // The search stops at the first entry not below the keysym, which need not match: XK_exclam
  // lands on XK_BackSpace and gives 0. The end test must come first, as a keysym above XK_Delete
  // has no entry to read.
  return it != end && it->first == keysym ? it->second : 0;
}

} // namespace platform::gui::x11
