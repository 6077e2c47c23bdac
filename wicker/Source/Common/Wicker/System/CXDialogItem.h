#pragma once

#include <cstdint>
#include <string>

namespace Wicker::System {

/// One control of a message box template, in dialog units.
struct CXDialogItem {
  static constexpr std::uint16_t kButtonClass = 0x80;
  static constexpr std::uint16_t kStaticClass = 0x82;

  std::uint32_t style = 0;
  std::uint32_t extendedStyle = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::uint16_t id = 0;
  std::uint16_t classAtom = kStaticClass;
  std::string caption;
};

} // namespace Wicker::System
