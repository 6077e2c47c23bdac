// Drops come from other programs: the formats they offer and the bytes of
// each (text/uri-list and dropped-files blocks among them) are outside data.
// The input is split into offered formats with their bytes and read through
// the drag data's clipboard the way drop targets read it.

#include "Wicker/GUI/CDragDataClipboard.h"

#include <platform/gui/ClipboardData.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Entries "name\0bytes" separated by 0xFF 0xFE.
class CFuzzProvider : public platform::gui::DragDataProvider {
public:
  CFuzzProvider(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at < size && mEntries.size() < 16) {
      std::size_t end = at;
      while (end + 1 < size && !(data[end] == 0xFF && data[end + 1] == 0xFE))
        ++end;
      if (end + 1 >= size)
        end = size;
      const std::string entry(reinterpret_cast<const char*>(data) + at, end - at);
      const std::size_t zero = entry.find('\0');
      if (zero != std::string::npos)
        mEntries.push_back({entry.substr(0, zero), entry.substr(zero + 1)});
      else
        mEntries.push_back({entry, std::string()});
      at = end + 2;
    }
  }
  std::vector<std::string> formats() const override {
    std::vector<std::string> names;
    for (const auto& entry : mEntries)
      names.push_back(entry.first);
    return names;
  }
  bool data(std::string_view format, std::vector<std::uint8_t>& bytes) override {
    for (const auto& entry : mEntries) {
      if (entry.first == format) {
        bytes.assign(entry.second.begin(), entry.second.end());
        return true;
      }
    }
    return false;
  }

private:
  std::vector<std::pair<std::string, std::string>> mEntries;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzProvider provider(data, size);
  platform::gui::DragData drag(provider);
  Wicker::GUI::CDragDataClipboard clipboard(drag);
  std::unique_ptr<Wicker::Containers::IConstValueIterator<const char*>> names(clipboard.CreateFormatsIterator());
  for (names->First(); !names->IsEnd(); names->Next()) {
    const char* name = names->GetValue();
    if (!clipboard.IsFormatAvailable(name))
      std::abort(); // every listed format is available
    std::unique_ptr<Wicker::Core::IConstBuffer> bytes(clipboard.GetData(name));
    (void)bytes;
  }
  std::unique_ptr<Wicker::Core::IConstBuffer> files(clipboard.GetData(Wicker::System::IClipboard::kFileDropFormat));
  if (files) {
    const auto* first = static_cast<const std::uint8_t*>(files->GetData());
    const std::vector<std::uint8_t> block(first, first + files->GetSize());
    // A block another program offers (as the toolkit's format or as the
    // back end's dropped-files block) is read as it is (bounded parse); one
    // made here from a uri-list reads back to the same files.
    const auto paths = platform::gui::pathsFromDroppedFiles(block);
    const bool offeredAsBlock =
        drag.has(Wicker::System::IClipboard::kFileDropFormat) || drag.has(platform::gui::dragformat::kDroppedFiles);
    if (!offeredAsBlock && platform::gui::droppedFilesBlock(paths) != block)
      std::abort();
  }
  return 0;
}
