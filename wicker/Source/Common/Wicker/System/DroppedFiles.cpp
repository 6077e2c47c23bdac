/*
 * Extracts the first file name from a dropped-files block taken from the clipboard.
 * GetDroppedFilePath fetches the bytes and hands them to ParseDroppedFilePath, which checks the
 * header and offset, looks for the terminator inside the block and only then builds the string,
 * converting wide names from UTF-16.
 */
#include "Wicker/System/DroppedFiles.h"

#include <memory>

namespace Wicker::System {

namespace {

std::uint32_t ReadUint32(const std::uint8_t* p) {
  // Put together byte by byte, low byte first, so neither the alignment of p nor the host's byte
  // order matters.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | code >> 6);
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | code >> 12);
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | code >> 18);
    out += char(0x80 | (code >> 12 & 0x3F));
    out += char(0x80 | (code >> 6 & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

// UTF-16 units up to (not counting) the terminator at end; unpaired
// surrogates become U+FFFD.
std::string Utf8FromUtf16(const std::uint8_t* p, std::size_t units) {
  std::string out;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t unit = std::uint32_t(p[2 * i]) | std::uint32_t(p[2 * i + 1]) << 8;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
      const std::uint32_t low = std::uint32_t(p[2 * i + 2]) | std::uint32_t(p[2 * i + 3]) << 8;
      if (low >= 0xDC00 && low < 0xE000) {
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of i
        // consumes the low half.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
  }
  return out;
}

} // namespace

bool HasDroppedFiles(IClipboard& clipboard) {
  return clipboard.IsFormatAvailable(IClipboard::kFileDropFormat);
}

bool ParseDroppedFilePath(const std::uint8_t* block, std::size_t size, std::string& path) {
  path.clear();
  if (block == nullptr || size < kDroppedFilesHeaderSize)
    return false;
  const std::size_t offset = ReadUint32(block);
  const bool wide = ReadUint32(block + 16) != 0;
  if (offset >= size)
    return false;
  const std::uint8_t* name = block + offset;
  const std::size_t room = size - offset;
  if (wide) {
    // Both bytes of a unit must lie inside the block, so an odd byte at the end is never read.
    for (std::size_t unit = 0; 2 * unit + 1 < room; ++unit)
      if (name[2 * unit] == 0 && name[2 * unit + 1] == 0) {
        path = Utf8FromUtf16(name, unit);
        return true;
      }
    return false;
  }
  for (std::size_t i = 0; i < room; ++i)
    if (name[i] == 0) {
      path.assign(reinterpret_cast<const char*>(name), i);
      return true;
    }
  return false;
}

bool GetDroppedFilePath(IClipboard& clipboard, std::string& path) {
  path.clear();
  // The caller owns the buffer; it is freed on return, after the name has been copied into path.
  std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData(IClipboard::kFileDropFormat));
  // The size is checked before the cast, as a negative one would turn into a huge std::size_t.
  if (!data || data->GetData() == nullptr || data->GetSize() <= 0)
    return false;
  return ParseDroppedFilePath(static_cast<const std::uint8_t*>(data->GetData()), std::size_t(data->GetSize()), path);
}

} // namespace Wicker::System
