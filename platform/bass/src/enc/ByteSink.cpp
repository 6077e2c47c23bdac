#include "ByteSink.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform::bass::enc {
namespace {

/// A file written through a 64 KiB buffer with write(2), so every error
/// (ENOSPC, EIO) is seen by the call that caused it or by close().
class FileSink : public ByteSink {
 public:
  explicit FileSink(int fd) : mFd(fd) { mBuffer.reserve(kBufferBytes); }
  ~FileSink() override {
    if (mFd >= 0) ::close(mFd);
  }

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
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
      const ssize_t n = ::pwrite(mFd, bytes, size, off_t(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return setFailed();
      bytes += n;
      offset += uint64_t(n);
      size -= std::size_t(n);
    }
    return true;
  }

  bool seek(uint64_t offset) override {
    if (mFailed || !flush()) return false;
    if (::lseek(mFd, off_t(offset), SEEK_SET) < 0) return setFailed();
    mPosition = offset;
    return true;
  }

  uint64_t position() const override { return mPosition; }
  bool seekable() const override { return true; }

  bool close() override {
    if (mFd < 0) return !mFailed;
    flush();
    if (!mFailed && ::fsync(mFd) != 0 && errno != EINVAL && errno != EROFS) setFailed();
    if (::close(mFd) != 0) setFailed();
    mFd = -1;
    return !mFailed;
  }

 private:
  static constexpr std::size_t kBufferBytes = 65536;

  bool setFailed() {
    mFailed = true;
    return false;
  }
  bool writeAll(const uint8_t* bytes, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(mFd, bytes, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return setFailed();
      bytes += n;
      size -= std::size_t(n);
    }
    return true;
  }
  bool flush() {
    if (mFailed) return false;
    if (mBuffer.empty()) return true;
    const bool ok = writeAll(mBuffer.data(), mBuffer.size());
    mBuffer.clear();
    return ok;
  }

  int mFd;
  uint64_t mPosition = 0;
  std::vector<uint8_t> mBuffer;
};

}  // namespace

std::unique_ptr<ByteSink> openFileSink(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<FileSink>(fd);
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
