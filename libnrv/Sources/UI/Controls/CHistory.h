#pragma once
// nrv::CHistory ("ui:history"): the undo and redo control. Mirrors the
// interface client's copy of the undo history (entry names and the current
// index, -1 none): the entries go into the value list ".history-list", the
// select button ".button-select" (with "is-log-enabled") shows the current
// entry as its "selected-item", and the undo and redo buttons are disabled
// at the oldest and the newest entry. Undo, redo and a pick in the change
// log only ask the parameter base to move to an index; the new state comes
// back as the client's "undo-history-changed". UI thread.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Core/CTarget.h"
#include "UI/Views/CView.h"

namespace nrv {

class CValueList;

class CHistory : public CView {
public:
    static CObject* create() { return new CHistory; }
    static void registerHandlers(CClassRecord& record);

    CError* initChilds() override;
    /// "index" of the change log's popup: asked for unchanged.
    CError* onPopupResult(CAttrMap& args) override;

    static constexpr int kHistoryHandlersLine = __LINE__;
    virtual CError* onHistoryChange();
    virtual CError* onRedoClicked();
    virtual CError* onUndoClicked();

    CObject* undoButton() const { return mUndoButton; }
    CObject* redoButton() const { return mRedoButton; }
    CObject* selectButton() const { return mSelectButton; }
    CValueList* historyList() const { return mHistoryList; }

private:
    CError* updateButtons(std::int32_t count, std::int32_t position);

    CObject* mUndoButton = nullptr;
    CObject* mSelectButton = nullptr;
    CObject* mRedoButton = nullptr;
    CValueList* mHistoryList = nullptr;
    CTarget<CAudioInterfaceClient*> mInterfaceClient;
};

} // namespace nrv
