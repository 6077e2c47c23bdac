/*
 * Keeps one undo id open and lends it to the bridges of the member parameters. Closing a step
 * reads the members' bridges to name it, then takes the id back from them, and then opens the next
 * step.
 */
#include "UI/Params/CUIParamUndoGroup.h"

#include "Audio/Interface/CAudioInterfaceClient.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"

namespace nrv {

namespace {
bool holds(const CTextStringArray& names, const CTextString& name)
{
    for (std::uint32_t i = 0; i < names.count(); ++i)
        if (names[i] == name)
            return true;
    return false;
}
} // namespace

CUIParamUndoGroup::~CUIParamUndoGroup()
{
    // The map stores raw pointers; the arrays belong to this class and are freed by hand before
    // the map is cleared or destroyed.
    for (auto* e = changedNames.first(); e; e = changedNames.next(e))
        delete e->value;
}

void CUIParamUndoGroup::init(CAudioInterfaceClient* newClient)
{
    client = newClient;
    open(false);
}

void CUIParamUndoGroup::open(bool merged)
{
    // Without a client the id stays -1, which finish and cancel take as no open step.
    undoId = client ? client->createUndoData(CTextString(), merged, -1) : -1;
}

void CUIParamUndoGroup::addParam(CUIParam* param)
{
    CParamBridge* bridge = param ? param->getBridge() : nullptr;
    if (!bridge)
        return;
    for (CUIParam* m : members)
        if (m == param)
            return;
    members.add(param);
    // One bridge that is not single-group is enough to have the group names added to the step's
    // name, until resetMembers restores the flag.
    if (!bridge->isSingleGroup())
        isSingleGroup = false;
    bridge->setUndoId(undoId);
}

void CUIParamUndoGroup::finish(const CTextString& name)
{
    for (auto* e = changedNames.first(); e; e = changedNames.next(e))
        delete e->value;
    changedNames.clear();
    if (undoId == -1 || !client)
        return;
    for (CUIParam* m : members) {
        CParamBridge* bridge = m->getBridge();
        if (!bridge || !bridge->hasParamInfo() || !bridge->getHasUndoContent())
            continue;
        auto* entry = changedNames.obtain(client->getGroupName(m->getCurrentGroup()));
        if (!entry->value)
            entry->value = new CTextStringArray;
        // Two members that share a parameter name in one group count as one name, which matters
        // for the count of 1 tested below.
        if (!holds(*entry->value, bridge->getParamInfo()->name))
            entry->value->add(bridge->getParamInfo()->name);
    }
    auto* first = changedNames.first();
    if (!first) {
        client->removeUndoData(undoId);
    } else {
        const CTextStringArray& params = *first->value;
        CTextString composed(name);
        // A sole name in the first group replaces even a given name: "Reset" with only "gain"
        // changed becomes "gain change". With two names there, "Reset" stays, and an empty name
        // takes the first of them.
        if (params.count() > 0 && (name.empty() || params.count() == 1)) {
            composed.assign(params[0]);
            composed.append(CTextString(" change"));
        }
        if (!isSingleGroup) {
            for (auto* e = changedNames.first(); e; e = changedNames.next(e)) {
                composed.append(CTextString(" ("));
                composed.append(e->key);
                composed.append(CTextString(")"));
            }
        }
        client->submitUndoData(undoId, composed);
    }
    undoId = -1;
}

void CUIParamUndoGroup::resetMembers()
{
    for (CUIParam* m : members)
        if (CParamBridge* bridge = m->getBridge())
            bridge->setUndoId(-1);
    members.clear();
    isSingleGroup = true;
}

void CUIParamUndoGroup::submit(const CTextString& name)
{
    // finish needs the members and the old id, so it comes before resetMembers, and open comes
    // last.
    finish(name);
    resetMembers();
    open(false);
}

void CUIParamUndoGroup::restartMerged()
{
    finish(CTextString());
    resetMembers();
    open(true);
}

void CUIParamUndoGroup::cancel()
{
    for (auto* e = changedNames.first(); e; e = changedNames.next(e))
        delete e->value;
    changedNames.clear();
    if (undoId != -1 && client)
        client->removeUndoData(undoId);
    undoId = -1;
    resetMembers();
    open(false);
}

} // namespace nrv
