#include "ByteSink.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <platform/os/File.h>

namespace platform::bass::enc {
namespace {

/// A file written through a 64 KiB buffer, so every error (ENOSPC, EIO) is
/// seen by the call that caused it or by close().
class FileSink : public ByteSink {
 public:
  explicit FileSink(os::File file) : mFile(std::move(file)) { mBuffer.reserve(kBufferBytes); }

  bool write(const void* data, std::size_t size) override {
    if (mFailed) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (mBuffer.size() + size > kBufferBytes && !flush()) return false;
    if (size >= kBufferBytes) {
      if (!writeAll(bytes, size)) return false;
    } else {
      mBuffer.insert(mBuffer.end(), bytes, bytes + size);
    }
    mPosition += size;
    return true;
  }

  bool patch(uint64_t offset, const void* data, std::size_t size) override {
    if (mFailed || !flush()) return false;
    // Write at offset, then come back to the end of what was written.
    uint64_t at = 0;
    if (mFile.seek(std::int64_t(offset), os::File::From::Start, at) != 0) return setFailed();
    if (!writeAll(static_cast<const uint8_t*>(data), size)) return false;
    if (mFile.seek(std::int64_t(mPosition), os::File::From::Start, at) != 0) return setFailed();
    return true;
  }

  bool seek(uint64_t offset) override {
    if (mFailed || !flush()) return false;
    uint64_t at = 0;
    if (mFile.seek(std::int64_t(offset), os::File::From::Start, at) != 0) return setFailed();
    mPosition = offset;
    return true;
  }

  uint64_t position() const override { return mPosition; }
  bool seekable() const override { return true; }

  bool close() override {
    if (!mFile.isOpen()) return !mFailed;
    flush();
    // Devices and read-only mounts cannot sync; that is no write error.
    if (!mFailed) {
      const int error = mFile.sync();
      if (error != 0 && error != EINVAL && error != EROFS) setFailed();
    }
    if (mFile.close() != 0) setFailed();
    return !mFailed;
  }

 private:
  static constexpr std::size_t kBufferBytes = 65536;

  bool setFailed() {
    mFailed = true;
    return false;
  }
  bool writeAll(const uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    if (mFile.writeAll(bytes, size, done) != 0 || done != size) return setFailed();
    return true;
  }
  bool flush() {
    if (mFailed) return false;
    if (mBuffer.empty()) return true;
    const bool ok = writeAll(mBuffer.data(), mBuffer.size());
    mBuffer.clear();
    return ok;
  }

  os::File mFile;
  uint64_t mPosition = 0;
  std::vector<uint8_t> mBuffer;
};

}  // namespace

std::unique_ptr<ByteSink> openFileSink(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  os::File file;
  if (const int error = file.open(path, os::File::Mode::Rewrite); error != 0) {
    errno = error;
    return nullptr;
  }
  return std::make_unique<FileSink>(std::move(file));
}

namespace {
constexpr int kChildGraceMs = 30000;
}

int PipeSink::start(const std::vector<std::string>& argv) {
  os::ProcessOptions options;
  options.argv = argv;
  options.pipeStdin = true;
  return mProcess.start(options);
}

bool PipeSink::write(const void* data, std::size_t size) {
  if (mFailed || mClosed) return false;
  if (!mProcess.writeStdin(data, size)) {
    mFailed = true;
    return false;
  }
  mWritten += size;
  return true;
}

bool PipeSink::close() {
  if (mClosed) return !mFailed;
  mClosed = true;
  mProcess.closeStdin();
  // An encoder ends soon after the end of its input; one that does not within
  // kChildGraceMs is killed, so Stop never hangs on a stuck program.
  os::ExitStatus status;
  bool ended = false;
  for (int waited = 0; waited < kChildGraceMs && !(ended = mProcess.tryWait(status)); waited += 10)
    ::usleep(10000);
  if (!ended) {
    mProcess.kill();
    status = mProcess.wait();
  }
  if (!status.succeeded()) mFailed = true;
  return !mFailed;
}

}  // namespace platform::bass::enc
