#pragma once
// The files of a drop or of the clipboard, from the dropped-files block
// another program (or this one) put under "Wicker::Win32::CF_HDROP".

#include <cstddef>
#include <cstdint>
#include <string>

#include "Wicker/System/IClipboard.h"

namespace Wicker::System {

/// The size of the block's header: the list offset (32 bits, byte 0), the
/// drop point, the non-client flag and the wide-text flag (32 bits, byte 16).
inline constexpr std::size_t kDroppedFilesHeaderSize = 20;

/// Whether the clipboard offers dropped files.
bool HasDroppedFiles(IClipboard& clipboard);

/// The first file name of a dropped-files block, as UTF-8 (wide blocks hold
/// UTF-16 names). The block comes from another process: false (path
/// emptied) unless it holds the whole header, its list offset lies inside
/// it and the name ends with its terminator inside it. A block with no name
/// gives true and an empty path.
bool ParseDroppedFilePath(const std::uint8_t* block, std::size_t size, std::string& path);

/// The first dropped file of the clipboard; false when none is offered or
/// its block is damaged.
bool GetDroppedFilePath(IClipboard& clipboard, std::string& path);

} // namespace Wicker::System
