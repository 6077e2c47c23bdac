#pragma once

#include "Wicker/System/IClipboard.h"

#include <platform/gui/DragDrop.h>

namespace Wicker::GUI {

/// A drag's data read as a clipboard: formats by their names, each fetched
/// from the source once a session (the session keeps what it fetched).
/// Files dropped by other programs (text/uri-list, or the X11 back end's
/// dropped-files block) also read as the dropped-files block of
/// IClipboard::kFileDropFormat. Read-only.
class CDragDataClipboard : public virtual System::IClipboard {
public:
  static constexpr const char* kUriList = "text/uri-list";

  explicit CDragDataClipboard(platform::gui::DragData& data) : mData(data) {}

  bool Empty() override { return false; }
  bool SetData(const void* data, std::int32_t size, const char* format) override;
  bool IsFormatAvailable(const char* format) override;
  std::uint32_t GetSequenceNumber() override { return 0; }
  Core::IConstBuffer* GetData(const char* format) override;
  Containers::IConstValueIterator<const char*>* CreateFormatsIterator() override;

private:
  platform::gui::DragData& mData;
};

} // namespace Wicker::GUI
