// Host keys (effEditKeyDown/Up) in the window tree's terms: the VST key
// record as a virtual-key code (Win32 numbering), its character and the
// modifier state of platform/gui's events.
#pragma once

#include <platform/vst2/Vst2Abi.h>

#include <cstdint>

namespace platform::vst2 {

/// A host key (effEditKeyDown/Up) as a virtual-key code and the character it
/// carries: VST virtual keys map through a table, plain characters to their
/// letter or digit keys. vk 0 when the key means nothing to us.
struct HostKey {
  std::uint32_t vk = 0;
  char32_t character = 0;
  std::uint32_t modifiers = 0;
};
HostKey fromVstKeyCode(const VstKeyCode& key);

} // namespace platform::vst2
