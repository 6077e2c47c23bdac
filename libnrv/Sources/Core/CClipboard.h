#pragma once
// The clipboard text service behind CTextString::copyToClipboard and
// pasteFromClipboard. The default service keeps the text in process memory
// (the headless twin); the window layer installs the system clipboard.
#include "Core/CTextString.h"

namespace nrv {

class CClipboard : public CCheckedObject {
public:
    virtual ~CClipboard() = default;
    /// The clipboard's text as 16-bit characters; false (out untouched) when
    /// the clipboard cannot be opened or holds no text.
    virtual bool getText(CTextString& out);
    /// Puts the text on the clipboard as 16-bit characters; false when the
    /// clipboard cannot be opened.
    virtual bool setText(const CTextString& text);

    /// The installed service (the in-memory one by default). Main thread.
    static CClipboard& service();
    /// Installs a service (null: back to the in-memory one); not owned.
    static void install(CClipboard* service);

private:
    CTextString mText;
    bool mHasText = false;
};

} // namespace nrv
