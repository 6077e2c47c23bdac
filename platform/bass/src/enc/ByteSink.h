// Where encoded bytes go: a file (buffered, seekable for header patches) or a
// child's standard input. Errors are sticky: after the first failed write
// every later write and close() report failure, so a full disk or a vanished
// child ends an encoder cleanly instead of writing half-files silently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/os/Process.h"

namespace platform::bass::enc {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// All bytes or false. May block (a full pipe). Not for a device thread.
  virtual bool write(const void* data, std::size_t size) = 0;
  /// Overwrites bytes at an absolute offset (header patches); false when not seekable.
  virtual bool patch(uint64_t offset, const void* data, std::size_t size) = 0;
  /// Moves the write position (libraries that rewrite their headers); false when not seekable.
  virtual bool seek(uint64_t offset) = 0;
  virtual uint64_t position() const = 0;
  virtual bool seekable() const = 0;
  /// Flushes and closes; false when anything failed since opening.
  virtual bool close() = 0;
  bool failed() const { return mFailed; }

 protected:
  bool mFailed = false;
};

/// Creates or truncates path. Null (errno set) when it cannot be opened.
std::unique_ptr<ByteSink> openFileSink(const std::string& path);

/// The standard input of a started child; close() ends its input and waits
/// for it, failing when the child did not exit with 0.
class PipeSink : public ByteSink {
 public:
  /// Starts argv with a stdin pipe; the errno value of a failed start, else 0.
  int start(const std::vector<std::string>& argv);
  bool write(const void* data, std::size_t size) override;
  bool patch(uint64_t, const void*, std::size_t) override { return false; }
  bool seek(uint64_t) override { return false; }
  uint64_t position() const override { return mWritten; }
  bool seekable() const override { return false; }
  bool close() override;

 private:
  os::Process mProcess;
  uint64_t mWritten = 0;
  bool mClosed = false;
};

}  // namespace platform::bass::enc
