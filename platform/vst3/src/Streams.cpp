/*
 * Provides three streams behind the same read, write, seek and tell calls: one over a growing byte
 * buffer, one read-only window onto another stream, and one over a C file. The first two keep
 * their own cursor and share seekTarget for the arithmetic, while the file stream leaves its
 * position to the C library. Reads and writes set the caller's count to 0 before any check, so it
 * is valid on failure too.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/vst3/FileStream.h"
#include "platform/vst3/MemoryStream.h"

namespace platform::vst3 {

namespace {
// The new position of a seek, or -1 when the mode is unknown or the result
// would overflow.
int64_t seekTarget(int64_t pos, int32_t mode, int64_t cursor, int64_t end) {
  int64_t base = 0;
  switch (mode) {
  case kIBSeekSet:
    base = 0;
    break;
  case kIBSeekCur:
    base = cursor;
    break;
  case kIBSeekEnd:
    base = end;
    break;
  default:
    return -1;
  }
  int64_t target = 0;
  // Checked because pos comes from the caller: a large pos added to a non-zero base could pass the
  // int64_t range, which is undefined for signed numbers.
  if (__builtin_add_overflow(base, pos, &target)) {
    return -1;
  }
  return target;
}
} // namespace

MemoryStream* MemoryStream::create(const void* bytes, std::size_t size) {
  auto* stream = new MemoryStream();
  const auto* p = static_cast<const uint8_t*>(bytes);
  // Null bytes or a size of 0 give an empty stream.
  if (p && size) {
    stream->mBytes.assign(p, p + size);
  }
  return stream;
}

tresult MemoryStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (numBytesRead) {
    *numBytesRead = 0;
  }
  if (numBytes < 0 || (!buffer && numBytes > 0)) {
    return kInvalidArgument;
  }
  const int64_t size = static_cast<int64_t>(mBytes.size());
  // The cursor may lie past the end after a seek, which makes the difference negative; the clamp
  // turns that into a read of 0 bytes. With 10 bytes and the cursor at 8, a request for 5 yields
  // 2. Reaching the end is not an error.
  const int64_t n = std::clamp<int64_t>(size - mCursor, 0, numBytes);
  if (n > 0) {
    std::memcpy(buffer, mBytes.data() + mCursor, static_cast<std::size_t>(n));
    mCursor += n;
  }
  if (numBytesRead) {
    *numBytesRead = static_cast<int32_t>(n);
  }
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  if (numBytesWritten) {
    *numBytesWritten = 0;
  }
  if (numBytes < 0 || (!buffer && numBytes > 0)) {
    return kInvalidArgument;
  }
  // Refused as a whole before anything changes, so there is no partial write.
  if (mCursor + numBytes > kMaxSize) {
    return kOutOfMemory;
  }
  const auto end = static_cast<std::size_t>(mCursor + numBytes);
  // Grows only when the write passes the end; otherwise bytes are overwritten in place. If a seek
  // went past the end, resize fills the gap with zeros: size 10, cursor 15 and 4 bytes give size
  // 19, with 10 to 14 zero.
  if (end > mBytes.size()) {
    mBytes.resize(end);
  }
  if (numBytes > 0) {
    std::memcpy(mBytes.data() + mCursor, buffer, static_cast<std::size_t>(numBytes));
  }
  mCursor += numBytes;
  if (numBytesWritten) {
    *numBytesWritten = numBytes;
  }
  return kResultOk;
}

tresult MemoryStream::seek(int64_t pos, int32_t mode, int64_t* result) {
  const int64_t target = seekTarget(pos, mode, mCursor, static_cast<int64_t>(mBytes.size()));
  // Positions past the end are allowed up to kMaxSize. This bound also keeps the sum in write from
  // overflowing.
  if (target < 0 || target > kMaxSize) {
    return kInvalidArgument;
  }
  mCursor = target;
  if (result) {
    *result = mCursor;
  }
  return kResultOk;
}

tresult MemoryStream::tell(int64_t* pos) {
  if (!pos) {
    return kInvalidArgument;
  }
  *pos = mCursor;
  return kResultOk;
}

// Takes a share in the source, so the source outlives the region. Negative values become 0.
RegionStream::RegionStream(IBStream* source, int64_t offset, int64_t size)
    : mSource(Ptr<IBStream>::share(source)), mOffset(std::max<int64_t>(offset, 0)), mSize(std::max<int64_t>(size, 0)) {}

tresult RegionStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (numBytesRead) {
    *numBytesRead = 0;
  }
  if (numBytes < 0 || (!buffer && numBytes > 0) || !mSource) {
    return kInvalidArgument;
  }
  const int32_t wanted = static_cast<int32_t>(std::clamp<int64_t>(mSize - mCursor, 0, numBytes));
  if (wanted == 0) {
    return kResultOk;
  }
  int64_t at = 0;
  // The source's cursor is shared with its other users, so it is set anew before each read. The
  // reported position is compared as well, so a source that lands elsewhere does not deliver wrong
  // bytes.
  if (mSource->seek(mOffset + mCursor, kIBSeekSet, &at) != kResultOk || at != mOffset + mCursor) {
    return kResultFalse;
  }
  int32_t got = 0;
  const tresult r = mSource->read(buffer, wanted, &got);
  // Keeps a source that reports an impossible count from pushing the cursor out of the region.
  got = std::clamp(got, 0, wanted);
  mCursor += got;
  if (numBytesRead) {
    *numBytesRead = got;
  }
  // The source's result is passed on with the count, so a failed read may still have delivered
  // bytes.
  return r;
}

tresult RegionStream::write(void*, int32_t, int32_t* numBytesWritten) {
  if (numBytesWritten) {
    *numBytesWritten = 0;
  }
  return kNotImplemented;
}

tresult RegionStream::seek(int64_t pos, int32_t mode, int64_t* result) {
  const int64_t target = seekTarget(pos, mode, mCursor, mSize);
  // Unlike MemoryStream, a region cannot be positioned past its end; exactly at the end is
  // allowed.
  if (target < 0 || target > mSize) {
    return kInvalidArgument;
  }
  mCursor = target;
  if (result) {
    *result = mCursor;
  }
  return kResultOk;
}

tresult RegionStream::tell(int64_t* pos) {
  if (!pos) {
    return kInvalidArgument;
  }
  *pos = mCursor;
  return kResultOk;
}

FileStream* FileStream::open(const std::string& path, Mode mode, std::string& error) {
  // Write mode creates the file or empties an existing one.
  std::FILE* file = std::fopen(path.c_str(), mode == Mode::Read ? "rb" : "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  return new FileStream(file, mode);
}

FileStream::~FileStream() {
  close();
}

// Can be called again: later calls, including the destructor's, find no file and repeat the
// outcome. True means that neither a write nor the closing failed.
bool FileStream::close() {
  if (!mFile) {
    return !mFailed;
  }
  // Buffered data may reach the disk only now, so a full disk can show up here after every write
  // succeeded. Callers that save should check close instead of leaving it to the destructor.
  if (std::fclose(mFile) != 0) {
    mFailed = true;
  }
  mFile = nullptr;
  return !mFailed;
}

tresult FileStream::read(void* buffer, int32_t numBytes, int32_t* numBytesRead) {
  if (numBytesRead) {
    *numBytesRead = 0;
  }
  if (numBytes < 0 || (!buffer && numBytes > 0)) {
    return kInvalidArgument;
  }
  if (!mFile || mMode != Mode::Read) {
    return kResultFalse;
  }
  const std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(numBytes), mFile);
  if (numBytesRead) {
    *numBytesRead = static_cast<int32_t>(n);
  }
  // fread returns a short count both at the end of the file and on an error; ferror separates the
  // two, so the end still answers kResultOk.
  return std::ferror(mFile) ? kResultFalse : kResultOk;
}

tresult FileStream::write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) {
  if (numBytesWritten) {
    *numBytesWritten = 0;
  }
  if (numBytes < 0 || (!buffer && numBytes > 0)) {
    return kInvalidArgument;
  }
  if (!mFile || mMode != Mode::Write) {
    return kResultFalse;
  }
  const std::size_t n = std::fwrite(buffer, 1, static_cast<std::size_t>(numBytes), mFile);
  if (numBytesWritten) {
    *numBytesWritten = static_cast<int32_t>(n);
  }
  if (n != static_cast<std::size_t>(numBytes)) {
    mFailed = true;
    return kResultFalse;
  }
  return kResultOk;
}

tresult FileStream::seek(int64_t pos, int32_t mode, int64_t* result) {
  if (!mFile) {
    return kResultFalse;
  }
  const int whence = mode == kIBSeekSet ? SEEK_SET : mode == kIBSeekCur ? SEEK_CUR : mode == kIBSeekEnd ? SEEK_END : -1;
  if (whence < 0 || fseeko(mFile, static_cast<off_t>(pos), whence) != 0) {
    return kInvalidArgument;
  }
  if (result) {
    *result = static_cast<int64_t>(ftello(mFile));
  }
  return kResultOk;
}

tresult FileStream::tell(int64_t* pos) {
  if (!pos) {
    return kInvalidArgument;
  }
  if (!mFile) {
    return kResultFalse;
  }
  *pos = static_cast<int64_t>(ftello(mFile));
  return kResultOk;
}

} // namespace platform::vst3
