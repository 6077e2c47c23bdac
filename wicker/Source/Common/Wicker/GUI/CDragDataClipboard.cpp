/*
 * Answers format queries from a drag session's data and derives one format on top:
 * kFileDropFormat, taken from a dropped-files block or built from a URI list when the source does
 * not offer that name itself. IsFormatAvailable, GetData and CreateFormatsIterator each apply this
 * fallback on their own, so a change to one has to be matched in the others. Buffers and iterators
 * are handed out as new objects with their own copies, and nothing here keeps a pointer to them.
 */
#include "Wicker/GUI/CDragDataClipboard.h"

#include <platform/gui/ClipboardData.h>

#include <cstring>
#include <string>
#include <vector>

namespace Wicker::GUI {

namespace {

class CBytes : public Core::IConstBuffer {
public:
  explicit CBytes(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}
  const void* GetData() const override { return mBytes.data(); }
  std::uint64_t GetSize() const override { return mBytes.size(); }

private:
  std::vector<std::uint8_t> mBytes;
};

class CNames : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)) {}
  bool IsEnd() const override { return mIndex >= mNames.size(); }
  void SetEnd() override { mIndex = mNames.size(); }
  void First() override { mIndex = 0; }
  void Next() override {
    if (mIndex < mNames.size())
      ++mIndex;
  }
  // Valid only while IsEnd is false, as the index is not checked; the pointer lives no longer than
  // the iterator.
  const char* GetValue() const override { return mNames[mIndex].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mIndex = 0;
};

bool IsFileDrop(const char* format) {
  return std::strcmp(format, System::IClipboard::kFileDropFormat) == 0;
}

// The X11 back end's drops from other programs bring files as the block itself.
const std::string kDroppedFiles(platform::gui::dragformat::kDroppedFiles);

} // namespace

bool CDragDataClipboard::SetData(const void* data, std::int32_t size, const char* format) {
  (void)data, (void)size, (void)format; // a drop only reads
  return false;
}

bool CDragDataClipboard::IsFormatAvailable(const char* format) {
  if (format == nullptr)
    return false;
  // For a URI list this is only a likely yes: the list is not parsed here, so GetData can still
  // return null when it names no file.
  return mData.has(format) || (IsFileDrop(format) && (mData.has(kDroppedFiles) || mData.has(kUriList)));
}

Core::IConstBuffer* CDragDataClipboard::GetData(const char* format) {
  if (format == nullptr)
    return nullptr;
  // An exact name wins, so the source's own kFileDropFormat bytes come before any conversion.
  if (const std::vector<std::uint8_t>* bytes = mData.get(format))
    return new CBytes(*bytes);
  if (!IsFileDrop(format))
    return nullptr;
  if (const std::vector<std::uint8_t>* block = mData.get(kDroppedFiles))
    return new CBytes(*block);
  const std::vector<std::uint8_t>* uris = mData.get(kUriList);
  if (uris == nullptr)
    return nullptr;
  const auto paths =
      platform::gui::pathsFromUriList(std::string_view(reinterpret_cast<const char*>(uris->data()), uris->size()));
  if (paths.empty())
    return nullptr; // no file among them
  return new CBytes(platform::gui::droppedFilesBlock(paths));
}

Containers::IConstValueIterator<const char*>* CDragDataClipboard::CreateFormatsIterator() {
  std::vector<std::string> names = mData.formats();
  bool hasUris = false;
  bool hasFiles = false;
  for (const auto& name : names) {
    // Either name can stand in for the file-drop format, which is appended below only when absent,
    // so it is not listed twice.
    hasUris = hasUris || name == kUriList || name == kDroppedFiles;
    hasFiles = hasFiles || name == System::IClipboard::kFileDropFormat;
  }
  if (hasUris && !hasFiles)
    names.emplace_back(System::IClipboard::kFileDropFormat);
  return new CNames(std::move(names));
}

} // namespace Wicker::GUI
