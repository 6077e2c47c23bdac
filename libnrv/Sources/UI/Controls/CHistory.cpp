/*
 * Mirrors the interface client's undo history in a value list, a select button and two step
 * buttons. Data comes in one way: the client's event runs onHistoryChange, which reads position
 * and names, fills the list and then sets the button states. Clicks and popup picks go the other
 * way and only ask the client for an index, so the display stays as it is until the client reports
 * back. The handlers rely on the child pointers and the client target that initChilds sets.
 */
#include "UI/Controls/CHistory.h"
#include "Core/CHandlerThunk.h"

#include "UI/Params/CValueList.h"

namespace nrv {

namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CHistory.h",
                                                          CHistory::kHistoryHandlersLine + 1 + Offset};
constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CHistory";
} // namespace

void CHistory::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    // The site offsets count the declarations below the anchor line in the header: 0 is
    // onHistoryChange, 1 is onRedoClicked, 2 is onUndoClicked. Reordering them there needs the
    // same change here.
    record.addEvent("history-change", &plainHandlerThunk<CHistory, &CHistory::onHistoryChange, kHandlerSite<0>>);
    record.addEvent("redo-clicked", &plainHandlerThunk<CHistory, &CHistory::onRedoClicked, kHandlerSite<1>>);
    record.addEvent("undo-clicked", &plainHandlerThunk<CHistory, &CHistory::onUndoClicked, kHandlerSite<2>>);
}

CError* CHistory::initChilds()
{
    if (CError* error = CView::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = findObjectChecked(CTextString(".button-redo"), mRedoButton))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = findObjectChecked(CTextString(".button-undo"), mUndoButton))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = findObjectChecked(CTextString(".history-list"), mHistoryList))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Without the attribute mSelectButton stays null, and onHistoryChange then skips the selected
    // item.
    if (getAttrBool(CTextString("is-log-enabled")))
        if (CError* error = findObjectChecked(CTextString(".button-select"), mSelectButton))
            return passError(error, kSourcePath, __LINE__, getFullName());
    mInterfaceClient.init(this, CTextString(), CTextString("history-change"), nullptr, CTextString("interface-client"));
    mInterfaceClient.isRequired = true;
    // Listening starts after the child lookups, so the handler finds the list and buttons in
    // place.
    mInterfaceClient.listenTargetEvent(CTextString("undo-history-changed"), CTextString("history-change"));
    return nullptr;
}

CError* CHistory::onHistoryChange()
{
    CAudioInterfaceClient* client = mInterfaceClient.getChecked();
    // The list is looked up after both step buttons, so a list that is set means updateButtons can
    // use them without a check.
    if (!client || !mHistoryList)
        return nullptr;
    const std::int32_t position = client->getUndoPosition();
    const CTextStringArray& names = client->getUndoNames();
    // setValues gives both arrays the names and always notifies "values-changed".
    if (CError* error = mHistoryList->setValues(names))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (mSelectButton)
        if (CError* error = mSelectButton->setAttrInt(CTextString("selected-item"), position))
            return passError(error, kSourcePath, __LINE__, getFullName());
    // A success passed on must stay one: passError would make it an
    // error that has only locations.
    if (CError* error = updateButtons(std::int32_t(names.count()), position))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// With 3 entries, position 2 turns redo off (2 + 1 == 3) and position 0 turns undo off. A single
// entry at position 0 turns both off, as do an empty history and position -1.
CError* CHistory::updateButtons(std::int32_t count, std::int32_t position)
{
    const bool known = count > 0 && position != -1;
    const bool redoOff = !known || position + 1 == count;
    const bool undoOff = !known || position == 0;
    NRV_RETURN_IF_ERROR(mRedoButton->setAttrInt(CTextString("is-disabled"), redoOff ? 1 : 0));
    NRV_RETURN_IF_ERROR(mUndoButton->setAttrInt(CTextString("is-disabled"), undoOff ? 1 : 0));
    return nullptr;
}

CError* CHistory::onRedoClicked()
{
    // The position is read from the client at the click, not from a copy kept here.
    if (CAudioInterfaceClient* client = mInterfaceClient.getChecked())
        client->setUndoHistoryPos(client->getUndoPosition() + 1);
    return nullptr;
}

CError* CHistory::onUndoClicked()
{
    if (CAudioInterfaceClient* client = mInterfaceClient.getChecked())
        client->setUndoHistoryPos(client->getUndoPosition() - 1);
    return nullptr;
}

CError* CHistory::onPopupResult(CAttrMap& args)
{
    // The popup's index is absolute, unlike the relative steps of undo and redo.
    if (CAudioInterfaceClient* client = mInterfaceClient.getChecked())
        client->setUndoHistoryPos(getMapInteger(args, "index"));
    return nullptr;
}

} // namespace nrv
