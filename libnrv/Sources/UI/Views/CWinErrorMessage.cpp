#include "UI/Views/CWinErrorMessage.h"
#include "Core/CHandlerThunk.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Views/CWinErrorMessage.h",
                                                          CWinErrorMessage::kWinErrorMessageHandlersLine + 1 + Offset};
} // namespace

CObject* CWinErrorMessage::create()
{
    return new CWinErrorMessage;
}

void CWinErrorMessage::registerHandlers(CClassRecord& record)
{
    // The view tables, not the window drag's: the error window has no
    // confirmation to answer.
    CView::registerHandlers(record);
    record.addEvent("copy-to-clipboard",
                    &plainHandlerThunk<CWinErrorMessage, &CWinErrorMessage::onCopyToClipboard, kHandlerSite<0>>);
}

CError* CWinErrorMessage::onCopyToClipboard()
{
    getAttrText(CTextString("title-message")).copyToClipboard();
    return nullptr;
}

} // namespace nrv
