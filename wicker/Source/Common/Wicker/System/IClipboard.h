#pragma once

#include <cstdint>

#include "Wicker/Containers/IConstValueIterator.h"
#include "Wicker/Core/IConstBuffer.h"

namespace Wicker::System {

/// A clipboard: formats named by text, each holding a block of bytes. Text
/// is "Wicker::Win32::CF_TEXT", file drops "Wicker::Win32::CF_HDROP"; other
/// names are registered formats. Buffers and iterators returned belong to
/// the caller. Used from the GUI thread.
class IClipboard {
public:
  static constexpr const char* kTextFormat = "Wicker::Win32::CF_TEXT";
  static constexpr const char* kFileDropFormat = "Wicker::Win32::CF_HDROP";

  /// Removes every format; writers call it before SetData.
  virtual bool Empty() = 0;
  /// False for null data, a size that is not positive or a null name.
  virtual bool SetData(const void* data, std::int32_t size, const char* format) = 0;
  virtual bool IsFormatAvailable(const char* format) = 0;
  /// Rises with every change of the content.
  virtual std::uint32_t GetSequenceNumber() = 0;
  /// A copy of the format's bytes, or null.
  virtual Core::IConstBuffer* GetData(const char* format) = 0;
  /// The names of the formats present, or null.
  virtual Containers::IConstValueIterator<const char*>* CreateFormatsIterator() = 0;
  virtual ~IClipboard() = default;
};

} // namespace Wicker::System
