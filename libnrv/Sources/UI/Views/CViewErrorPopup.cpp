// The error message popup: a failure the user should see becomes the
// arguments of "popup-toggle" for the popup the view names.
#include "Core/CDebugLog.h"
#include "UI/Views/CView.h"

namespace nrv {

bool CView::showErrorPopup(CView& view, CError* error, const CTextString& title, bool offerCopy)
{
    if (!error)
        return false;
    // Every message when a log file is kept (a developer is looking), else
    // the first one.
    const char* logFile = logFilePath();
    CTextString text;
    errorToText(error, text, logFile && *logFile);
    CAttrMap args;
    args.obtain(CTextString("do-showerror"))->value.setBoolean(false);
    args.obtain(CTextString("is-popup-toggle-always-create"))->value.setBoolean(true);
    args.obtain(CTextString("popup-tag"))->value.setText(view.getAttrText(CTextString("win-error-message-tag")));
    if (!title.empty())
        args.obtain(CTextString("title"))->value.setText(title.trim());
    args.obtain(CTextString("is-copy-to-clipboard-hidden"))->value.setBoolean(!offerCopy);
    args.obtain(CTextString("title-message"))->value.setText(text.trim());
    CView* root = view.rootCView();
    args.obtain(CTextString("owner-window"))->value.setText(root ? root->getFullName() : CTextString());
    if (CError* failed = view.runEvent(CTextString("popup-toggle"), args)) {
        logError(failed);
        discardError(failed);
    }
    return true;
}

} // namespace nrv
