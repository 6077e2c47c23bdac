/*
 * Holds clipboard text in process memory, widened when stored and when read, and lets another
 * service take its place.
 */
#include "Core/CClipboard.h"

namespace nrv {

namespace {
CClipboard* gInstalled = nullptr;
}

bool CClipboard::getText(CTextString& out)
{
    if (!mHasText)
        return false;
    out.assign(mText);
    out.widen();
    return true;
}

bool CClipboard::setText(const CTextString& text)
{
    mText.assign(text);
    mText.widen();
    mHasText = true;
    return true;
}

CClipboard& CClipboard::service()
{
    // Outlives a replacement, so its text is back after install(nullptr).
    static CClipboard memory;
    return gInstalled ? *gInstalled : memory;
}

void CClipboard::install(CClipboard* service)
{
    gInstalled = service;
}

} // namespace nrv
