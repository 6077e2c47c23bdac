/*
 * Settles what a clipboard offer contains: one check refuses unusable items, and another step
 * merges repeated formats and adds a Latin-1 copy of UTF-8 text.
 */
#include <platform/gui/Clipboard.h>
#include <platform/gui/ClipboardData.h>

namespace platform::gui {

bool clipboardItemsValid(const std::vector<ClipboardItem>& items) {
  // An empty list passes, and so does an item of exactly kMaxBytes.
  for (const ClipboardItem& item : items)
    if (item.format.empty() || item.bytes.empty() || item.bytes.size() > Clipboard::kMaxBytes)
      return false;
  return true;
}

std::vector<ClipboardItem> offeredClipboardItems(std::vector<ClipboardItem> items) {
  std::vector<ClipboardItem> offered;
  for (ClipboardItem& item : items) {
    bool replaced = false;
    for (ClipboardItem& existing : offered)
      if (existing.format == item.format) {
        // The last bytes given for a format win, but keep the place of the first.
        existing.bytes = std::move(item.bytes);
        replaced = true;
      }
    if (!replaced)
      offered.push_back(std::move(item));
  }
  const ClipboardItem* utf8 = nullptr;
  bool hasLatin1 = false;
  for (const ClipboardItem& item : offered) {
    if (item.format == clipformat::kUtf8Text)
      utf8 = &item;
    hasLatin1 = hasLatin1 || item.format == clipformat::kLatin1Text;
  }
  // The pointer into offered is read before push_back, which may move the items and leave it
  // dangling.
  if (utf8 != nullptr && !hasLatin1) {
    const std::string latin1 =
        latin1FromUtf8(std::string_view(reinterpret_cast<const char*>(utf8->bytes.data()), utf8->bytes.size()));
    if (!latin1.empty())
      offered.push_back(
          {std::string(clipformat::kLatin1Text), std::vector<std::uint8_t>(latin1.begin(), latin1.end())});
  }
  return offered;
}

} // namespace platform::gui
