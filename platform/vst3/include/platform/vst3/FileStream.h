// An IBStream over a file.
#pragma once

#include <cstdio>
#include <string>

#include "platform/vst3/Object.h"

namespace platform::vst3 {

class FileStream final : public Object<IBStream> {
public:
  enum class Mode { Read, Write };
  /// Opens path for reading, or creates (truncates) it for writing; null
  /// with error set when it cannot. One reference for the caller; the last
  /// release closes the file.
  static FileStream* open(const std::string& path, Mode mode, std::string& error);

  tresult read(void* buffer, int32_t numBytes, int32_t* numBytesRead) override;
  tresult write(void* buffer, int32_t numBytes, int32_t* numBytesWritten) override;
  tresult seek(int64_t pos, int32_t mode, int64_t* result) override;
  tresult tell(int64_t* pos) override;

  /// Flushes and closes now; false when a write or the close failed (a full
  /// disk shows here). Later calls of the stream fail.
  bool close();

private:
  FileStream(std::FILE* file, Mode mode) : mFile(file), mMode(mode) {}
  ~FileStream() override;
  std::FILE* mFile;
  Mode mMode;
  bool mFailed = false;
};

} // namespace platform::vst3
