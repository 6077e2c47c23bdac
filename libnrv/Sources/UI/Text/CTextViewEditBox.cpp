// Edit requests of the text view and the result of its edit box.
#include "Core/CDebugLog.h"
#include "UI/CViewArea.h"
#include "UI/CViewAreaContext.h"
#include "UI/Text/CTextView.h"

namespace nrv {

namespace {

constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

} // namespace

CError* CTextView::requestEditBox(std::int32_t paragraph, bool renameCheck)
{
    const CTextString renameEvent = getAttrText(CTextString("editbox-can-rename-event"));
    if (renameCheck && !renameEvent.empty()) {
        // The receiver decides, and asks for the edit box itself.
        CObject* target = findObject(getAttrText(CTextString("editbox-can-rename-target")));
        if (!target)
            return nullptr;
        return located(target->runEvent(renameEvent), __LINE__, this);
    }
    mEditRequestParagraph = paragraph;
    mEditRequested = true;
    queueOwnArea();
    return nullptr;
}

CError* CTextView::startClickEditTimer()
{
    CAttrMap initAttrs;
    initAttrs.obtain(CTextString("interval"))->value.setReal(getAttrDouble(CTextString("paragraph-click-edit-delay")));
    CObject* timer = nullptr;
    if (CError* error = createChild(timer, getAttrText(CTextString("interval-timer-tag")), CTextString("editbox-timer"),
                                    true, &initAttrs))
        return located(error, __LINE__, this);
    mEditBoxTimer = timer;
    listenObject(mEditBoxTimer->getFullName(), CTextString("tick"), CTextString("editbox-timer"));
    return nullptr;
}

CError* CTextView::onEditboxTimer()
{
    if (mEditBoxTimer) {
        unlistenObject(mEditBoxTimer->getFullName(), CTextString("tick"));
        // Released through the event bridge: this runs inside its tick.
        releaseBridged(mEditBoxTimer);
        mEditBoxTimer = nullptr;
    }
    return located(requestEditBox(-1, true), __LINE__, this);
}

void CTextView::hideEditBox()
{
    if (!editBoxName.empty())
        if (CObject* box = findObject(editBoxName)) {
            CTextString readout = editBoxName;
            readout.appendNarrow(".readout");
            unlistenObject(readout, CTextString("editbox-text-changed"));
            releaseBridged(box);
        }
    editBoxName = CTextString();
    editedParagraph = -1;
    invalidate();
    if (CError* error = notify(CTextString("editbox-hidden"))) {
        logError(error);
        discardError(error);
    }
}

CError* CTextView::onEditboxTextChanged(CAttrMap& args)
{
    mSkipEditOnRelease = true;
    hideEditBox();
    auto* cancelled = args.find(CTextString("is-cancelled"));
    bool isCancelled = false;
    if (cancelled && cancelled->value.toBoolean(isCancelled) && isCancelled)
        return nullptr;
    CTextString text;
    if (auto* given = args.find(CTextString("text")))
        given->value.toText(text);
    text = text.trim();
    if (text.empty())
        text = getAttrText(CTextString("editbox-empty-value")).trim();
    std::int32_t index = 0;
    if (!mIsEditboxOnSingleclick && !mIsEditboxOnDblclick)
        if (auto* given = args.find(CTextString("paragraph-index")))
            if (!given->value.toInteger(index))
                index = 0;
    if (mEditor->paragraphText(index).trim() == text)
        return nullptr;
    mEditor->setParagraphTextIfChanged(index, text);
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    if (CError* error = notifyTextChanged())
        return located(error, __LINE__, this);
    invalidate();
    if (CError* error = notify(CTextString("update-scroller")))
        return located(error, __LINE__, this);
    CAttrMap changed;
    changed.obtain(CTextString("paragraph-index"))->value.setInteger(index);
    return located(notify(CTextString("paragraph-text-changed"), changed), __LINE__, this);
}

} // namespace nrv
