// The system clipboard as the editors see it: formats named by text, each a
// block of bytes. The X11 form owns the CLIPBOARD selection (x11/X11Clipboard.h);
// the memory form is the same contract in process (memory/MemoryClipboard.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gui {

/// The format names with a meaning of their own; every other name (the
/// frameworks' registered formats) is carried verbatim.
namespace clipformat {
inline constexpr std::string_view kUtf8Text = "UTF8_STRING";
inline constexpr std::string_view kLatin1Text = "STRING";
/// File lists; ClipboardData.h turns them into the dropped-files block.
inline constexpr std::string_view kUriList = "text/uri-list";
inline constexpr std::string_view kPng = "image/png";
} // namespace clipformat

struct ClipboardItem {
  std::string format;
  std::vector<std::uint8_t> bytes;
};

/// UI thread only (the memory form also from any thread).
class Clipboard {
public:
  /// The most one format may hold, either way (64 MiB); more is refused.
  static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

  virtual ~Clipboard() = default;

  /// Takes the clipboard with exactly these formats (a later item of a name
  /// replaces an earlier one); UTF8_STRING text is offered as STRING too
  /// (Latin-1, '?' for what it cannot hold) unless STRING is given. False
  /// when the clipboard cannot be taken or an item is empty, unnamed or
  /// above kMaxBytes; the content is then unchanged.
  virtual bool set(std::vector<ClipboardItem> items) = 0;
  /// Takes the clipboard with no formats.
  virtual bool clear() = 0;
  /// The formats offered now, by us or by another program, without the
  /// protocol's own targets (TARGETS, TIMESTAMP, MULTIPLE, ...). Empty when
  /// the owner does not answer.
  virtual std::vector<std::string> formats() = 0;
  /// The bytes of one format into bytes. False when it is not offered, the
  /// owner does not answer within 1 s, or it sends more than kMaxBytes.
  /// UTF8_STRING falls back to STRING, turned into UTF-8.
  virtual bool get(std::string_view format, std::vector<std::uint8_t>& bytes) = 0;
  /// Rises with every change of owner or content, ours and other programs';
  /// stays while nothing changes.
  virtual std::uint32_t sequenceNumber() = 0;
};

/// True when items may be set: each named, not empty and within kMaxBytes.
bool clipboardItemsValid(const std::vector<ClipboardItem>& items);
/// The items as set() offers them: later names replace earlier ones in
/// place, and STRING is added after UTF8_STRING when missing.
std::vector<ClipboardItem> offeredClipboardItems(std::vector<ClipboardItem> items);

} // namespace platform::gui
