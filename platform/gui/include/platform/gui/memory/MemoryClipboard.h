// The clipboard in process: the contract of Clipboard.h without a display,
// for headless runs and tests. Another program's clipboard is played with
// takeFromOutside.
#pragma once

#include <mutex>

#include <platform/gui/Clipboard.h>

namespace platform::gui {

/// Any thread (one lock).
class MemoryClipboard final : public Clipboard {
public:
  bool set(std::vector<ClipboardItem> items) override;
  bool clear() override;
  std::vector<std::string> formats() override;
  bool get(std::string_view format, std::vector<std::uint8_t>& bytes) override;
  std::uint32_t sequenceNumber() override;

  /// Another program takes the clipboard with these items, as they are.
  void takeFromOutside(std::vector<ClipboardItem> items);
  /// True while the content is ours (set or clear was last).
  bool owned() const;

private:
  mutable std::mutex mMutex;
  std::vector<ClipboardItem> mItems;
  std::uint32_t mSequence = 1;
  bool mOwned = false;
};

} // namespace platform::gui
