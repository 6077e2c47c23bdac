// Bounds-checked little-endian reads over bytes from outside (image files,
// clipboard data): a read past the end gives 0 and marks the reader failed,
// so a decoder checks once at the end of a header instead of at every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gui::detail {

class ByteReader {
public:
  ByteReader(const void* bytes, std::size_t size) : mBytes(static_cast<const std::uint8_t*>(bytes)), mSize(size) {}

  bool failed() const { return mFailed; }
  std::size_t size() const { return mSize; }
  /// True when [offset, offset + count) lies inside the bytes.
  bool has(std::uint64_t offset, std::uint64_t count) const { return offset <= mSize && count <= mSize - offset; }
  const std::uint8_t* at(std::size_t offset) const { return mBytes + offset; }

  std::uint8_t u8(std::uint64_t offset) {
    if (!has(offset, 1))
      return fail();
    return mBytes[offset];
  }
  std::uint16_t u16(std::uint64_t offset) {
    if (!has(offset, 2))
      return fail();
    return std::uint16_t(mBytes[offset] | (mBytes[offset + 1] << 8));
  }
  std::uint32_t u32(std::uint64_t offset) {
    if (!has(offset, 4))
      return fail();
    return std::uint32_t(mBytes[offset]) | (std::uint32_t(mBytes[offset + 1]) << 8) |
           (std::uint32_t(mBytes[offset + 2]) << 16) | (std::uint32_t(mBytes[offset + 3]) << 24);
  }
  std::int32_t i32(std::uint64_t offset) { return std::int32_t(u32(offset)); }

private:
  std::uint8_t fail() {
    mFailed = true;
    return 0;
  }

  const std::uint8_t* mBytes;
  std::size_t mSize;
  bool mFailed = false;
};

/// The bytes of a file of at most maxBytes; false when it cannot be read or
/// is larger (checked before reading).
bool readFileBytes(const std::string& path, std::uint64_t maxBytes, std::vector<std::uint8_t>& out);

} // namespace platform::gui::detail
