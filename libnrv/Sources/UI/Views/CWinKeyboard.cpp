#include "UI/Views/CWinKeyboard.h"

#include "Core/CClassRecord.h"

namespace nrv {

CObject* CWinKeyboard::create()
{
    return new CWinKeyboard;
}

void CWinKeyboard::registerHandlers(CClassRecord& record)
{
    CWinDrag::registerHandlers(record);
    record.addArgEvent("key-typed",
                       [](CObject* o, CAttrMap& args) { return static_cast<CWinKeyboard*>(o)->onKeyTyped(args); });
    record.addEvent("key-enter", [](CObject* o) { return static_cast<CWinKeyboard*>(o)->onKeyEnter(); });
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
    setMapText(press, "caps-button", caps ? caps->getFullName() : CTextString());
    sendBridgedEvent(opener, getFullName(), CTextString("virtual-keyboard-press"), press);
    ++mSent;
}

} // namespace nrv
