/*
 * Keeps each format as a copy of its bytes in a list under one mutex, and picks the clipboard the
 * process uses. Buffers and name iterators handed out hold copies of their own, so a reader can go
 * on using them without the lock while formats are replaced or emptied. The installed clipboard
 * pointer lies outside that lock.
 */
#include "Wicker/System/CMemClipboard.h"

#include <cstring>

namespace Wicker::System {

namespace {

class CBytes : public Core::IConstBuffer {
public:
  explicit CBytes(std::vector<unsigned char> bytes) : mBytes(std::move(bytes)) {}
  const void* GetData() const override { return mBytes.data(); }
  std::uint64_t GetSize() const override { return mBytes.size(); }

private:
  std::vector<unsigned char> mBytes;
};

class CNames : public Containers::IConstValueIterator<const char*> {
public:
  // Starts at its end, so a caller has to call First before the first name shows.
  explicit CNames(std::vector<std::string> names) : mNames(std::move(names)), mCurrent(mNames.size()) {}
  bool IsEnd() const override { return mCurrent >= mNames.size(); }
  void SetEnd() override { mCurrent = mNames.size(); }
  void First() override { mCurrent = 0; }
  void Next() override {
    if (mCurrent < mNames.size())
      ++mCurrent;
  }
  // The text belongs to this iterator and is gone once the iterator is deleted.
  const char* GetValue() const override { return IsEnd() ? "" : mNames[mCurrent].c_str(); }

private:
  std::vector<std::string> mNames;
  std::size_t mCurrent;
};

IClipboard* gInstalled = nullptr;

} // namespace

bool CMemClipboard::Empty() {
  std::lock_guard<std::mutex> hold(mMutex);
  mFormats.clear();
  ++mSequence;
  return true;
}

bool CMemClipboard::SetData(const void* data, std::int32_t size, const char* format) {
  // A refused call changes neither the formats nor the sequence number.
  if (data == nullptr || size <= 0 || format == nullptr || *format == 0)
    return false;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::lock_guard<std::mutex> hold(mMutex);
  for (CFormat& existing : mFormats)
    if (existing.name == format) {
      // Setting a format again replaces its bytes but keeps its place in the order.
      existing.bytes.assign(bytes, bytes + size);
      ++mSequence;
      return true;
    }
  mFormats.push_back({format, std::vector<unsigned char>(bytes, bytes + size)});
  ++mSequence;
  return true;
}

bool CMemClipboard::IsFormatAvailable(const char* format) {
  if (format == nullptr)
    return false;
  std::lock_guard<std::mutex> hold(mMutex);
  for (const CFormat& existing : mFormats)
    if (existing.name == format)
      return true;
  return false;
}

std::uint32_t CMemClipboard::GetSequenceNumber() {
  std::lock_guard<std::mutex> hold(mMutex);
  return mSequence;
}

Core::IConstBuffer* CMemClipboard::GetData(const char* format) {
  if (format == nullptr)
    return nullptr;
  std::lock_guard<std::mutex> hold(mMutex);
  // Each call makes a new buffer, to which the clipboard keeps no pointer.
  for (const CFormat& existing : mFormats)
    if (existing.name == format)
      return new CBytes(existing.bytes);
  return nullptr;
}

Containers::IConstValueIterator<const char*>* CMemClipboard::CreateFormatsIterator() {
  std::vector<std::string> names;
  {
    // The lock covers only the copying of the names and is released before the iterator is made.
    std::lock_guard<std::mutex> hold(mMutex);
    for (const CFormat& existing : mFormats)
      names.push_back(existing.name);
  }
  return new CNames(std::move(names));
}

IClipboard& CClipboard::GetInstance() {
  static CMemClipboard inProcess;
  return gInstalled != nullptr ? *gInstalled : inProcess;
}

IClipboard* CClipboard::SetInstance(IClipboard* clipboard) {
  IClipboard* previous = gInstalled;
  gInstalled = clipboard;
  // Null here means the in-process clipboard was in use; passing the result back to SetInstance
  // restores the earlier state either way.
  return previous;
}

} // namespace Wicker::System
