#pragma once
// The system clipboard as the framework's clipboard text service: the text
// travels as UTF-8 (UTF8_STRING, with the STRING fallback of the platform)
// and inside the framework as 16-bit text, characters beyond the 16-bit
// range as surrogate pairs. The window renderer installs it over its back
// end's clipboard while it has windows (attach/detach count them) and the
// in-memory service returns when the last one goes.
//
// UI thread only, like the platform clipboard.
#include "Core/CClipboard.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gui {
class Clipboard;
}

namespace nrv {

class CSystemClipboard : public CClipboard {
public:
    explicit CSystemClipboard(platform::gui::Clipboard& clipboard) : mClipboard(clipboard) {}
    /// False when the clipboard offers no text or its owner does not answer.
    bool getText(CTextString& out) override;
    /// False when the clipboard cannot be taken (or the text is empty).
    bool setText(const CTextString& text) override;

    /// 16-bit text from UTF-8: stray and cut-off bytes are dropped, a zero
    /// ends the text, codes above 0xFFFF become surrogate pairs.
    static CTextString fromUtf8(const std::uint8_t* bytes, std::size_t size);
    /// UTF-8 of 16-bit text: surrogate pairs joined, lone halves dropped.
    static std::string toUtf8(const CTextString& text);

    /// One more window on a back end with this clipboard (null: none): the
    /// first installs the service.
    static void attach(platform::gui::Clipboard* clipboard);
    /// One window fewer: the last uninstalls the service.
    static void detach();

private:
    platform::gui::Clipboard& mClipboard;
};

} // namespace nrv
