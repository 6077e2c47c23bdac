#include "UI/Views/CWinErrorMessage.h"

namespace nrv {

CObject* CWinErrorMessage::create()
{
    return new CWinErrorMessage;
}

void CWinErrorMessage::registerHandlers(CClassRecord& record)
{
    CWinDrag::registerHandlers(record);
    record.addEvent("copy-to-clipboard",
                    [](CObject* o) { return static_cast<CWinErrorMessage*>(o)->onCopyToClipboard(); });
}

CError* CWinErrorMessage::onCopyToClipboard()
{
    getAttrText(CTextString("title-message")).copyToClipboard();
    return nullptr;
}

} // namespace nrv
