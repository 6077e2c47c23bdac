#include "UI/CViewAreaUpdateHandler.h"

#include "Core/CDebugLog.h"

#include <cstdio>

namespace nrv {

CError* CViewAreaUpdateHandler::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (!debug)
        return nullptr;
    CTextString narrowName(name);
    narrowName.narrow();
    CTextString totalText = total.toText();
    CTextString clipText = clip.sameAs(total) ? CTextString("no") : clip.toText();
    char line[1024];
    std::snprintf(line, sizeof line, "handleViewAreaUpdate \"%s\" Total=%s Clip=%s", narrowName.narrowChars(),
                  totalText.narrowChars(), clipText.narrowChars());
    logText(line, false);
    return nullptr;
}

CError* CViewAreaUpdateHandler::updateCompactSize()
{
    return nullptr;
}

} // namespace nrv
