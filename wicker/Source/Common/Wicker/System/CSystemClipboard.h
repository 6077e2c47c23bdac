#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <platform/gui/Clipboard.h>

#include "Wicker/System/IClipboard.h"

namespace Wicker::System {

/// The framework's clipboard over the windowing layer's system clipboard:
/// "Wicker::Win32::CF_TEXT" is UTF8_STRING (STRING read when only that is
/// offered; the bytes end with a NUL as the framework's text does, and a
/// NUL given ends the text), "Wicker::Win32::CF_HDROP" is text/uri-list (the
/// dropped-files block both ways), every other name a format of its own
/// name. Each SetData after Empty adds a format to what this process offers.
/// GUI thread only, like the clipboard under it.
class CSystemClipboard : public virtual IClipboard {
public:
  explicit CSystemClipboard(platform::gui::Clipboard& clipboard);

  bool Empty() override;
  bool SetData(const void* data, std::int32_t size, const char* format) override;
  bool IsFormatAvailable(const char* format) override;
  std::uint32_t GetSequenceNumber() override;
  Core::IConstBuffer* GetData(const char* format) override;
  /// Over the names offered now, each once.
  Containers::IConstValueIterator<const char*>* CreateFormatsIterator() override;

  /// Installs a system clipboard as the process's (CClipboard::SetInstance)
  /// for its lifetime; the one before comes back at the end. Made when a
  /// Wicker editor's UI thread starts, on that thread.
  class CInstallation {
  public:
    explicit CInstallation(platform::gui::Clipboard& clipboard);
    ~CInstallation();
    CInstallation(const CInstallation&) = delete;
    CInstallation& operator=(const CInstallation&) = delete;
    CSystemClipboard& Clipboard() { return *mClipboard; }

  private:
    CSystemClipboard* mClipboard;
    IClipboard* mPrevious;
  };

private:
  platform::gui::Clipboard& mClipboard;
  // What this process offers, to add formats to; dropped once another
  // program has taken the clipboard.
  std::vector<platform::gui::ClipboardItem> mOffered;
  std::uint32_t mOfferedSequence = 0;
};

} // namespace Wicker::System
