/*
 * Turns key events on the keyboard window into "virtual-keyboard-press" events on its opener. Both
 * handlers funnel into send(), which finds the opener and the caps view by path anew at each
 * press, so no pointer to either is kept between presses.
 */
#include "UI/Views/CWinKeyboard.h"
#include "Core/CHandlerThunk.h"

#include "Core/CClassRecord.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Views/CWinKeyboard.h",
                                                          CWinKeyboard::kWinKeyboardHandlersLine + 1 + Offset};
} // namespace

CObject* CWinKeyboard::create()
{
    return new CWinKeyboard;
}

void CWinKeyboard::registerHandlers(CClassRecord& record)
{
    CWinDrag::registerHandlers(record);
    // The site offsets 0 and 1 follow the declaration order right after the header's anchor line;
    // reordering or spacing out those declarations needs new offsets.
    record.addArgEvent("key-typed", &argHandlerThunk<CWinKeyboard, &CWinKeyboard::onKeyTyped, kHandlerSite<0>>);
    record.addEvent("key-enter", &plainHandlerThunk<CWinKeyboard, &CWinKeyboard::onKeyEnter, kHandlerSite<1>>);
}

CError* CWinKeyboard::onKeyTyped(CAttrMap& args)
{
    send(getMapText(args, "key"));
    return nullptr;
}

CError* CWinKeyboard::onKeyEnter()
{
    send(CTextString("OK"));
    return nullptr;
}

void CWinKeyboard::send(const CTextString& key)
{
    if (key.empty())
        return;
    const CTextString openerName = getAttrText(CTextString("opener"));
    CObject* opener = openerName.empty() ? nullptr : findObject(openerName);
    const CClassRecord* record = opener ? opener->getClassRecord() : nullptr;
    if (!record || !record->events.find(CTextString("virtual-keyboard-press")))
        return;
    const CTextString capsPath = getAttrText(CTextString("caps-button"));
    const CObject* caps = capsPath.empty() ? nullptr : findObject(capsPath);
    CAttrMap press;
    setMapText(press, "key", key);
    // A path that finds nothing sends the same empty text as no path.
    setMapText(press, "caps-button", caps ? caps->getFullName() : CTextString());
    sendBridgedEvent(opener, getFullName(), CTextString("virtual-keyboard-press"), press);
    // Counts presses handed to the bridge; the early returns above leave it unchanged.
    ++mSent;
}

} // namespace nrv
