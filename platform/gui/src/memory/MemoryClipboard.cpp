/*
 * Keeps clipboard contents in memory as a list of formats with their bytes, guarded by one mutex.
 * Both set and takeFromOutside replace the whole list and advance the sequence number, but only
 * set marks the contents as owned. Readers copy out under the lock.
 */
#include <platform/gui/ClipboardData.h>
#include <platform/gui/memory/MemoryClipboard.h>

namespace platform::gui {

bool MemoryClipboard::set(std::vector<ClipboardItem> items) {
  if (!clipboardItemsValid(items))
    return false;
  // Prepared before locking, so the mutex covers only the field updates.
  std::vector<ClipboardItem> offered = offeredClipboardItems(std::move(items));
  std::lock_guard<std::mutex> hold(mMutex);
  mItems = std::move(offered);
  mOwned = true;
  ++mSequence;
  return true;
}

bool MemoryClipboard::clear() {
  return set({});
}

std::vector<std::string> MemoryClipboard::formats() {
  std::lock_guard<std::mutex> hold(mMutex);
  std::vector<std::string> names;
  for (const ClipboardItem& item : mItems)
    names.push_back(item.format);
  return names;
}

bool MemoryClipboard::get(std::string_view format, std::vector<std::uint8_t>& bytes) {
  std::lock_guard<std::mutex> hold(mMutex);
  for (const ClipboardItem& item : mItems)
    if (item.format == format) {
      bytes = item.bytes;
      return true;
    }
  // Reached only when no item matched exactly, so stored UTF-8 wins whatever the order. Latin-1
  // byte E9 comes back as C3 A9, though formats() won't list UTF-8.
  if (format == clipformat::kUtf8Text)
    for (const ClipboardItem& item : mItems)
      if (item.format == clipformat::kLatin1Text) {
        const std::string utf8 =
            utf8FromLatin1(std::string_view(reinterpret_cast<const char*>(item.bytes.data()), item.bytes.size()));
        bytes.assign(utf8.begin(), utf8.end());
        return true;
      }
  // The caller's bytes are left untouched here.
  return false;
}

std::uint32_t MemoryClipboard::sequenceNumber() {
  std::lock_guard<std::mutex> hold(mMutex);
  return mSequence;
}

void MemoryClipboard::takeFromOutside(std::vector<ClipboardItem> items) {
  std::lock_guard<std::mutex> hold(mMutex);
  // Stored as given, without set's validity check or offeredClipboardItems.
  mItems = std::move(items);
  mOwned = false;
  ++mSequence;
}

bool MemoryClipboard::owned() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mOwned;
}

} // namespace platform::gui
