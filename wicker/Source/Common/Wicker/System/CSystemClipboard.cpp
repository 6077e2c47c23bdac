/*
 * Translates between the framework's clipboard formats and those of the system clipboard, in both
 * directions. SetData keeps the items this process offers, adds the new one and sets the whole
 * list again; the sequence number saved after a successful change tells whether that list still
 * stands. Reads go straight to the system clipboard and return heap objects with their own copy of
 * the data, which the caller has to delete. CInstallation puts such a clipboard in place for the
 * process and takes it out again.
 */
#include "Wicker/System/CSystemClipboard.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <platform/gui/ClipboardData.h>

#include "Wicker/System/CMemClipboard.h"

namespace Wicker::System {

namespace clipformat = platform::gui::clipformat;

namespace {

class CBytes : public Core::IConstBuffer {
public:
  explicit CBytes(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}
  const void* GetData() const override { return mBytes.data(); }
  std::uint64_t GetSize() const override { return mBytes.size(); }

private:
  std::vector<std::uint8_t> mBytes;
};

// Iterates over its own copy of the names, so later clipboard changes do not show. It starts at
// the end: First has to be called before the first GetValue, which gives an empty string at the
// end. The pointers last as long as the iterator.
class CNames : public Containers::IConstValueIterator<const char*> {
public:
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)), mCurrent(mNames.size()) {}
  bool IsEnd() const override { return mCurrent >= mNames.size(); }
  void SetEnd() override { mCurrent = mNames.size(); }
  void First() override { mCurrent = 0; }
  void Next() override {
    if (mCurrent < mNames.size())
      ++mCurrent;
  }
  const char* GetValue() const override { return IsEnd() ? "" : mNames[mCurrent].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mCurrent;
};

bool isText(std::string_view name) {
  return name == IClipboard::kTextFormat;
}
bool isFileDrop(std::string_view name) {
  return name == IClipboard::kFileDropFormat;
}

// The framework's name of a format the clipboard offers.
std::string frameworkName(const std::string& target) {
  // Two system formats share the text name, so a clipboard offering both yields it twice;
  // CreateFormatsIterator drops the repeat.
  if (target == clipformat::kUtf8Text || target == clipformat::kLatin1Text)
    return IClipboard::kTextFormat;
  if (target == clipformat::kUriList)
    return IClipboard::kFileDropFormat;
  return target;
}

} // namespace

CSystemClipboard::CSystemClipboard(platform::gui::Clipboard& clipboard) : mClipboard(clipboard) {}

bool CSystemClipboard::Empty() {
  // Forgotten even when the clear below fails, so the next SetData starts a new list.
  mOffered.clear();
  if (!mClipboard.clear())
    return false;
  mOfferedSequence = mClipboard.sequenceNumber();
  return true;
}

bool CSystemClipboard::SetData(const void* data, std::int32_t size, const char* format) {
  if (data == nullptr || size <= 0 || format == nullptr || *format == 0)
    return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  platform::gui::ClipboardItem item;
  if (isText(format)) {
    // The framework's text ends at its NUL.
    const auto* end = std::find(bytes, bytes + size, std::uint8_t(0));
    // The bytes "ab", NUL, "cd" with size 5 give just "ab"; text that starts with a NUL is refused
    // and the clipboard stays as it was.
    if (end == bytes)
      return false;
    item = {std::string(clipformat::kUtf8Text), std::vector<std::uint8_t>(bytes, end)};
  } else if (isFileDrop(format)) {
    const std::string list = platform::gui::uriListFromPaths(
        platform::gui::pathsFromDroppedFiles(std::span<const std::uint8_t>(bytes, std::size_t(size))));
    if (list.empty())
      return false;
    item = {std::string(clipformat::kUriList), std::vector<std::uint8_t>(list.begin(), list.end())};
  } else {
    item = {format, std::vector<std::uint8_t>(bytes, bytes + size)};
  }
  if (mClipboard.sequenceNumber() != mOfferedSequence)
    mOffered.clear(); // another program took the clipboard since our last set
  // A copy, so that a failed set leaves the remembered items as they were.
  std::vector<platform::gui::ClipboardItem> offered = mOffered;
  // Text set again replaces the STRING form made from the earlier text.
  if (item.format == clipformat::kUtf8Text)
    std::erase_if(offered, [](const platform::gui::ClipboardItem& i) { return i.format == clipformat::kLatin1Text; });
  offered.push_back(item);
  if (!mClipboard.set(offered))
    return false;
  mOffered = platform::gui::offeredClipboardItems(std::move(offered));
  std::erase_if(mOffered, [](const platform::gui::ClipboardItem& i) { return i.format == clipformat::kLatin1Text; });
  // Read after our own set, which would otherwise look like another program's change at the next
  // call.
  mOfferedSequence = mClipboard.sequenceNumber();
  return true;
}

// Compares translated names: a clipboard with UTF8_STRING answers to the framework's text name,
// not to UTF8_STRING itself.
bool CSystemClipboard::IsFormatAvailable(const char* format) {
  if (format == nullptr)
    return false;
  for (const std::string& target : mClipboard.formats())
    if (frameworkName(target) == format)
      return true;
  return false;
}

std::uint32_t CSystemClipboard::GetSequenceNumber() {
  return mClipboard.sequenceNumber();
}

Core::IConstBuffer* CSystemClipboard::GetData(const char* format) {
  if (format == nullptr || *format == 0)
    return nullptr;
  std::vector<std::uint8_t> bytes;
  if (isText(format)) {
    if (!mClipboard.get(clipformat::kUtf8Text, bytes))
      return nullptr;
    // Text ends at its first NUL, and with one, as the framework reads it.
    bytes.erase(std::find(bytes.begin(), bytes.end(), std::uint8_t(0)), bytes.end());
    // The size counts this NUL: "ab" gives 3 bytes, and empty text gives 1 byte rather than null.
    bytes.push_back(0);
    return new CBytes(std::move(bytes));
  }
  if (isFileDrop(format)) {
    if (!mClipboard.get(clipformat::kUriList, bytes))
      return nullptr;
    const auto paths =
        platform::gui::pathsFromUriList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // A list that yields no paths gives null, although IsFormatAvailable reports the format.
    if (paths.empty())
      return nullptr;
    return new CBytes(platform::gui::droppedFilesBlock(paths));
  }
  if (!mClipboard.get(format, bytes))
    return nullptr;
  return new CBytes(std::move(bytes));
}

Containers::IConstValueIterator<const char*>* CSystemClipboard::CreateFormatsIterator() {
  std::vector<std::string> names;
  for (const std::string& target : mClipboard.formats()) {
    std::string name = frameworkName(target);
    if (std::find(names.begin(), names.end(), name) == names.end())
      names.push_back(std::move(name));
  }
  return new CNames(std::move(names));
}

CSystemClipboard::CInstallation::CInstallation(platform::gui::Clipboard& clipboard)
    : mClipboard(new CSystemClipboard(clipboard)), mPrevious(CClipboard::SetInstance(mClipboard)) {}

CSystemClipboard::CInstallation::~CInstallation() {
  // Put back before the delete, so that the process's instance does not point to a deleted object.
  // Nested installations must end in reverse order for this to hold.
  CClipboard::SetInstance(mPrevious);
  delete mClipboard;
}

} // namespace Wicker::System
