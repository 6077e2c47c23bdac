// Byte streams of the interface: a growable stream in memory and a
// read-only window onto part of another stream.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vst3/Object.h"

namespace platform::vst3 {

/// A growable IBStream in memory: reads stop at the end, writes grow it
/// (a write after a seek beyond the end fills the gap with zeros).
class MemoryStream final : public Object<IBStream> {
public:
  /// The largest size the stream grows to; a write beyond it fails.
  static constexpr int64_t kMaxSize = int64_t{1} << 31;

  /// New empty stream, or one holding a copy of bytes, cursor at 0; one
  /// reference for the caller.
  static MemoryStream* create() { return new MemoryStream(); }
  static MemoryStream* create(const void* bytes, std::size_t size);

  /// A negative count is kInvalidArgument; the counts written are the bytes
  /// moved (0 at the end).
  tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override;
  tresult write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) override;
  /// A position before 0 or beyond kMaxSize is kInvalidArgument, and so is an
  /// unknown mode; the cursor stays.
  tresult seek(int64_t pos, int32_t mode, int64_t* result) override;
  tresult tell(int64_t* pos) override;

  const std::vector<uint8_t>& bytes() const { return mBytes; }

private:
  MemoryStream() = default;
  std::vector<uint8_t> mBytes;
  int64_t mCursor = 0;
};

/// Bytes [offset, offset + size) of another stream, read-only, its own
/// cursor from 0. Each read seeks the source first, so several windows may
/// share one source. Holds a reference to the source.
class RegionStream final : public Object<IBStream> {
public:
  static RegionStream* create(IBStream* source, int64_t offset, int64_t size) {
    return new RegionStream(source, offset, size);
  }

  tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override;
  /// Always kNotImplemented.
  tresult write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) override;
  tresult seek(int64_t pos, int32_t mode, int64_t* result) override;
  tresult tell(int64_t* pos) override;

private:
  RegionStream(IBStream* source, int64_t offset, int64_t size);
  Ptr<IBStream> mSource;
  int64_t mOffset;
  int64_t mSize;
  int64_t mCursor = 0;
};

} // namespace platform::vst3
