#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Wicker/System/IClipboard.h"

namespace Wicker::System {

/// The in-process clipboard: formats in the order they were set, a sequence
/// number raised by every Empty and SetData. What a process uses when no
/// system clipboard is installed, and what tests use. Any thread (one lock).
class CMemClipboard : public virtual IClipboard {
public:
  bool Empty() override;
  bool SetData(const void* data, std::int32_t size, const char* format) override;
  bool IsFormatAvailable(const char* format) override;
  std::uint32_t GetSequenceNumber() override;
  Core::IConstBuffer* GetData(const char* format) override;
  /// Over a snapshot of the names taken now.
  Containers::IConstValueIterator<const char*>* CreateFormatsIterator() override;

private:
  struct CFormat {
    std::string name;
    std::vector<unsigned char> bytes;
  };
  std::mutex mMutex;
  std::vector<CFormat> mFormats;
  std::uint32_t mSequence = 1;
};

/// The process's clipboard: the one installed with SetInstance (the system
/// clipboard of the windowing layer), else a process-wide CMemClipboard.
class CClipboard {
public:
  static IClipboard& GetInstance();
  /// Installs a clipboard (not owned; null goes back to the in-process one);
  /// returns the previous one. Call it while no other thread uses the clipboard.
  static IClipboard* SetInstance(IClipboard* clipboard);
};

} // namespace Wicker::System
