/*
 * Provides memory blocks, medium handling and clipboard format ids from ordinary process memory. A
 * global handle is a pointer to a heap object holding the bytes and a lock count. Duplicated and
 * released media go through GlobalAlloc and GlobalFree, so one atomic counter covers them too.
 * Registered format names sit in a list that only grows, guarded by a mutex, and a name's index
 * gives its id, so an id stays valid for the life of the process.
 */
#include "Wicker/GUI/Win32Com.h"

#include "Wicker/System/IClipboard.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace Wicker::GUI::Win32 {

struct CGlobalBlock {
  std::vector<std::uint8_t> bytes;
  int locks = 0;
};

namespace {

std::atomic<std::size_t> gBlocks{0};

// Registered names (process-wide, as the system's table): ids from 0xC000.
constexpr CLIPFORMAT kFirstRegistered = 0xC000;
constexpr std::size_t kMaxNameLength = 255; // the longest name a name buffer returns

// Function-local statics, built on first use, so names can be registered during static
// initialisation elsewhere.
std::mutex& NamesMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

} // namespace

bool operator==(const GUID& a, const GUID& b) {
  return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
         std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

void* CoTaskMemAlloc(std::size_t size) {
  // malloc(0) may return null, which a caller would take for lack of memory.
  return std::malloc(size == 0 ? 1 : size);
}

void CoTaskMemFree(void* block) {
  std::free(block);
}

HGLOBAL GlobalAlloc(std::size_t size) {
  auto* block = new (std::nothrow) CGlobalBlock;
  if (block == nullptr)
    return nullptr;
  try {
    block->bytes.resize(size);
  } catch (const std::bad_alloc&) {
    delete block;
    return nullptr;
  }
  ++gBlocks;
  return block;
}

// The bytes are never resized once the handle is given out, so nested locks return the same
// address.
void* GlobalLock(HGLOBAL block) {
  if (block == nullptr)
    return nullptr;
  ++block->locks;
  // A block of no bytes still locks to an address (never dereferenced).
  return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

// True means still locked. After two locks the first unlock returns true and the second false; a
// further one returns false without taking the count below zero.
bool GlobalUnlock(HGLOBAL block) {
  if (block == nullptr || block->locks == 0)
    return false;
  return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL block) {
  return block != nullptr ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (block == nullptr)
    return nullptr;
  delete block;
  --gBlocks;
  return nullptr;
}

std::size_t GlobalBlockCount() {
  return gBlocks.load();
}

void* OleDuplicateData(const void* source, CLIPFORMAT format, DWORD tymed) {
  (void)format; // the bytes are copied whatever they hold
  if (source == nullptr || tymed != TYMED_HGLOBAL)
    return nullptr;
  // The untyped source must be a handle from GlobalAlloc. The copy starts unlocked, whatever the
  // source's lock count.
  const auto* from = static_cast<const CGlobalBlock*>(source);
  HGLOBAL copy = GlobalAlloc(from->bytes.size());
  if (copy != nullptr)
    copy->bytes = from->bytes;
  return copy;
}

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr)
    return;
  switch (medium->tymed) {
  case TYMED_HGLOBAL:
    // A release object owns the block: it frees it, not we.
    if (medium->pUnkForRelease == nullptr)
      GlobalFree(medium->hGlobal);
    break;
  case TYMED_ISTREAM:
  case TYMED_ISTORAGE:
    if (medium->object != nullptr)
      medium->object->Release();
    break;
  default:
    break; // handles this system never makes
  }
  if (medium->pUnkForRelease != nullptr)
    medium->pUnkForRelease->Release();
  // Clearing all three fields means a second call finds nothing to release.
  medium->tymed = TYMED_NULL;
  medium->handle = nullptr;
  medium->pUnkForRelease = nullptr;
}

CLIPFORMAT RegisterClipboardFormat(const char* name) {
  if (name == nullptr || *name == '\0')
    return 0;
  if (std::strcmp(name, System::IClipboard::kTextFormat) == 0)
    return CF_TEXT;
  if (std::strcmp(name, System::IClipboard::kFileDropFormat) == 0)
    return CF_HDROP;
  if (std::strlen(name) > kMaxNameLength)
    return 0;
  std::lock_guard<std::mutex> lock(NamesMutex());
  std::vector<std::string>& names = Names();
  // The third name registered gets 0xC002, and registering it again finds the same index.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name)
      return static_cast<CLIPFORMAT>(kFirstRegistered + i);
  // There is room for 0x4000 names, the last with id 0xFFFF; one more would wrap to 0 in 16 bits.
  if (names.size() >= std::size_t(0x10000 - kFirstRegistered))
    return 0; // the table is full
  names.emplace_back(name);
  return static_cast<CLIPFORMAT>(kFirstRegistered + names.size() - 1);
}

std::string ClipboardFormatName(CLIPFORMAT format) {
  if (format == CF_TEXT)
    return System::IClipboard::kTextFormat;
  if (format == CF_HDROP)
    return System::IClipboard::kFileDropFormat;
  if (format < kFirstRegistered)
    return {}; // another predefined format: no name
  std::lock_guard<std::mutex> lock(NamesMutex());
  const std::size_t index = format - kFirstRegistered;
  // The name is copied while the lock is held, as another thread's registration may move the
  // list's storage.
  return index < Names().size() ? Names()[index] : std::string();
}

} // namespace Wicker::GUI::Win32
