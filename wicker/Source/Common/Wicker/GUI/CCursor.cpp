#include "Wicker/GUI/CCursor.h"

#include <array>

namespace Wicker::GUI {

namespace {

bool IsSystemCursor(HCURSOR handle) {
  return handle != nullptr && handle->kind >= 0;
}

void DeleteCursor(HCURSOR handle) {
  // Shared system cursors live for the process.
  if (!IsSystemCursor(handle))
    delete handle;
}

} // namespace

CCursor::CCursor(HCURSOR handle) : mRecord(Record::Create(handle, &DeleteCursor)) {}

CCursor::CCursor(Record* shared) : mRecord(shared) {
  mRecord->AddRef();
}

CCursor::~CCursor() {
  mRecord->Release();
}

void CCursor::SetHandle(HCURSOR handle) {
  mRecord->Release();
  mRecord = Record::Create(handle, &DeleteCursor);
}

ICursor* CCursor::Clone() {
  return new CCursor(mRecord);
}

ICursor* CCursor::Clone() const {
  return new CCursor(mRecord);
}

ICursor* CCursor::CreateSystemCursor(int kind) {
  HCURSOR handle = GetSystemCursor(kind);
  return handle != nullptr ? new CCursor(handle) : nullptr;
}

HCURSOR GetSystemCursor(int kind) {
  if (!platform::gui::isCursorKind(kind))
    return nullptr;
  // Made once, thread-safe, kept for the process. The open hand comes from
  // the bytes built into the platform layer, decoded in memory.
  static const std::array<NativeCursor, platform::gui::kCursorKindCount> cursors = [] {
    std::array<NativeCursor, platform::gui::kCursorKindCount> all;
    for (int k = 0; k < platform::gui::kCursorKindCount; ++k)
      all[std::size_t(k)].kind = k;
    const auto bytes = platform::gui::openHandCursorFile();
    all[std::size_t(platform::gui::CursorKind::OpenHand)].image =
        platform::gui::decodeCursorFile(bytes.data(), bytes.size());
    return all;
  }();
  return &cursors[std::size_t(kind)];
}

HCURSOR LoadCursorFile(const char* path) {
  if (path == nullptr || *path == '\0')
    return nullptr;
  platform::gui::CursorImage image = platform::gui::loadCursorFile(path);
  if (image.isEmpty())
    return nullptr;
  return new NativeCursor{-1, std::move(image)};
}

} // namespace Wicker::GUI
