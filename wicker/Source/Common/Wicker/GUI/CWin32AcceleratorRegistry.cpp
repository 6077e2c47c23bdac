#include "Wicker/GUI/CWin32AcceleratorRegistry.h"

#include <cctype>

namespace Wicker::GUI {

std::uint16_t CWin32AcceleratorRegistry::AddAccelerator(char character, Core::ICommand* command) {
  const auto c = static_cast<unsigned char>(character);
  std::uint8_t fVirt = kVirtKey | kControl;
  if (std::isupper(c))
    fVirt |= kShift;
  // The virtual key of a letter or digit is its upper-case character; other
  // characters have no key and keep their lower-case form (VkKeyScan's 0xFF).
  const unsigned char lower = static_cast<unsigned char>(std::tolower(c));
  const std::uint16_t key = std::isalnum(lower) ? static_cast<std::uint16_t>(std::toupper(lower)) : lower;
  const auto cmd = static_cast<std::uint16_t>(kFirstCommand + mEntries.size());
  mEntries.push_back({fVirt, key, cmd});
  mCommands.push_back(command);
  return cmd;
}

bool CWin32AcceleratorRegistry::ExecuteCommand(int id) {
  const int position = id - kFirstCommand;
  if (position < 0 || position >= static_cast<int>(mCommands.size()) || mCommands[position] == nullptr)
    return false;
  mCommands[position]->Execute();
  return true;
}

void CWin32AcceleratorRegistry::RemoveAccelerator(int position) {
  if (position < 0 || position >= static_cast<int>(mCommands.size()))
    return;
  // Menus hand over ids, not positions: keep every id where it is.
  mCommands[position] = nullptr;
}

} // namespace Wicker::GUI
