#pragma once

#include "Wicker/Core/ICommand.h"

#include <cstdint>
#include <vector>

namespace Wicker::GUI {

/// Keyboard accelerators (Ctrl+key, Ctrl+Shift+key for upper case) with
/// command ids from 16200 on. No instance exists in this system: menus and
/// windows find none and skip their accelerator steps.
class CWin32AcceleratorRegistry {
public:
  static constexpr std::uint16_t kFirstCommand = 16200;
  static constexpr std::uint8_t kVirtKey = 0x01;
  static constexpr std::uint8_t kShift = 0x04;
  static constexpr std::uint8_t kControl = 0x08;

  struct CAccel {
    std::uint8_t fVirt;
    std::uint16_t key;
    std::uint16_t cmd;
  };

  /// Null: the toolkit creates none.
  static CWin32AcceleratorRegistry* GetInstance() { return nullptr; }

  /// The command id of the new entry.
  std::uint16_t AddAccelerator(char character, Core::ICommand* command);
  bool ExecuteCommand(int id);
  /// Positions outside the table change nothing; an entry inside is cleared
  /// (its command no longer runs) so later ids keep their positions.
  void RemoveAccelerator(int position);
  const std::vector<CAccel>& GetEntries() const { return mEntries; }

private:
  std::vector<CAccel> mEntries;
  std::vector<Core::ICommand*> mCommands;
};

} // namespace Wicker::GUI
