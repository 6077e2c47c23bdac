#pragma once
// The root view of the error window (tag "ui:win-error-message"): a window
// drag whose event "copy-to-clipboard" puts the text of its attribute
// "title-message" (the error text; empty when missing) on the clipboard as
// 16-bit text.
//
// UI thread only.
#include "UI/Views/CWinDrag.h"

namespace nrv {

class CWinErrorMessage : public CWinDrag {
public:
    static CObject* create();
    /// The view tables plus "copy-to-clipboard".
    static void registerHandlers(CClassRecord& record);

    static constexpr int kWinErrorMessageHandlersLine = __LINE__;
    virtual CError* onCopyToClipboard();
};

} // namespace nrv
