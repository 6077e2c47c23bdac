/*
 * Translates a VST key code into the GUI's key form: a listed virtual key takes precedence,
 * otherwise the character decides.
 */
#include <platform/vst2/HostKeys.h>

#include <platform/gui/Keys.h>

#include <array>

namespace platform::vst2 {

namespace vk = platform::gui::vk;
namespace mods = platform::gui::mods;

namespace {

// VST 2.4 virtual keys (VstKeyCode::virt, 1-based) in their ABI order.
constexpr std::array<std::uint8_t, 57> kVstVirtToVk = {
    vk::kBack,   vk::kTab,      vk::kClear,  vk::kReturn,    vk::kPause,    vk::kEscape,  vk::kSpace,   vk::kNext,
    vk::kEnd,    vk::kHome,     vk::kLeft,   vk::kUp,        vk::kRight,    vk::kDown,    vk::kPrior,   vk::kNext,
    vk::kSelect, vk::kPrint,    vk::kReturn, vk::kSnapshot,  vk::kInsert,   vk::kDelete,  vk::kHelp,    0x60,
    0x61,        0x62,          0x63,        0x64,           0x65,          0x66,         0x67,         0x68,
    0x69,        vk::kMultiply, vk::kAdd,    vk::kSeparator, vk::kSubtract, vk::kDecimal, vk::kDivide,  0x70,
    0x71,        0x72,          0x73,        0x74,           0x75,          0x76,         0x77,         0x78,
    0x79,        0x7A,          0x7B,        vk::kNumLock,   vk::kScroll,   vk::kShift,   vk::kControl, vk::kMenu,
    0xBB /* VK_OEM_PLUS: "=" */};

// VstModifierKey bits: shift 1, alternate 2, command 4 (Control on Windows and Linux), control 8.
std::uint32_t modifiersOf(unsigned char m) {
  std::uint32_t out = 0;
  // Bits are tested one by one, so combinations survive: 5 gives shift and control.
  if (m & 1)
    out |= mods::kShift;
  if (m & 2)
    out |= mods::kAlt;
  if (m & 4)
    out |= mods::kControl;
  if (m & 8)
    out |= mods::kMeta;
  return out;
}

} // namespace

HostKey fromVstKeyCode(const VstKeyCode& key) {
  HostKey out;
  out.modifiers = modifiersOf(key.modifier);
  // 0 means no virtual key. 1 reads slot 0 (backspace), 57 the last slot, and larger values fall
  // through to the character.
  if (key.virt >= 1 && key.virt <= kVstVirtToVk.size()) {
    out.vk = kVstVirtToVk[key.virt - 1];
    // Space is the one virtual key here that also yields a character.
    if (out.vk == vk::kSpace)
      out.character = U' ';
    return out;
  }
  const VstInt32 c = key.character;
  // Zero, negative values and anything above Unicode's last code point carry no character.
  if (c <= 0 || c > 0x10FFFF) {
    return out;
  }
  out.character = static_cast<char32_t>(c);
  // Letter keys use the uppercase code: 'a' (97) gives vk 65, while character stays 'a'.
  // Characters other than ASCII letters and digits set no vk.
  if (c >= 'a' && c <= 'z') {
    out.vk = static_cast<std::uint32_t>(c - 'a' + 'A');
  } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
    out.vk = static_cast<std::uint32_t>(c);
  }
  return out;
}

} // namespace platform::vst2
