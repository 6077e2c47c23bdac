// The text view's mouse handlers and the report of a selected paragraph.
#include "UI/Text/CTextView.h"

#include <algorithm>

namespace nrv {

namespace {

// Turns pointer events into calls on mEditor and then runs the matching commands, such as
// "mouse-press". A press may open an edit box; the release settles the selection with
// mouseClickAt, and reportSelection then tells other objects or opens a sub-list popup instead.
// mIsPressActive and mSkipEditOnRelease carry a press over to the moves and the release that
// follow it. mDynListId and mSourceItems, filled from the text source, decide which paragraphs
// have a sub-list and what text a result carries. An error ends the handler and goes back to the
// caller with the place added.
constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";

// Null gives null, so a call's result can be wrapped without testing it first. A real error gains
// one more entry, with the line and the object's full name, at each level it passes through.
CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

} // namespace

void CTextView::setSourceItems(const CTextStringArray& items)
{
    // The old items go first, so that item k lands at index k, the index by which reportSelection
    // looks it up.
    mSourceItems.clear();
    for (std::uint32_t k = 0; k < items.count(); ++k)
        mSourceItems.add(items[k]);
}

CError* CTextView::onMouseEnter()
{
    // The state is set before the command runs, and a failure here keeps the command from running.
    if (CError* error = setStates(CTextString("hover"), false))
        return located(error, __LINE__, this);
    return located(runCommand(CTextString("mouse-enter")), __LINE__, this);
}

CError* CTextView::onMouseExit()
{
    if (CError* error = unsetStates(CTextString("hover"), false))
        return located(error, __LINE__, this);
    if (CError* error = runCommand(CTextString("mouse-exit")))
        return located(error, __LINE__, this);
    // (-1, -1) is a position outside the view, which tells the editor that the pointer is gone;
    // false means that no drag is going on.
    mEditor->mouseMoveAt(-1, -1, false);
    return nullptr;
}

// Unlike onMouseExit, this drops only the pointer position: the "hover" state stays set and no
// command runs.
CError* CTextView::onMouseTopExit()
{
    mEditor->mouseMoveAt(-1, -1, false);
    return nullptr;
}

CError* CTextView::onMouseMove(CAttrMap& args)
{
    // Read before mouseMoveAt, which can change it; the comparison below needs the old value.
    const std::int32_t before = mEditor->hoveredParagraph;
    // A drag needs a press that began in this view as well as the left button held now, so moving
    // in with the button already down selects nothing by dragging.
    const bool dragging = mIsPressActive && getMapBoolean(args, "is-button-l");
    mEditor->mouseMoveAt(getMapReal(args, "x"), getMapReal(args, "y"), dragging);
    // The window hears of a new hovered paragraph only, so moves within one paragraph leave the
    // auto click alone.
    if (mEditor->hoveredParagraph != before)
        if (CObject* window = findWindow())
            if (CError* error = window->runEvent(CTextString("reset-auto-click")))
                return located(error, __LINE__, this);
    return located(runCommand(CTextString("mouse-move"), &args), __LINE__, this);
}

CError* CTextView::onMousePress(CAttrMap& args)
{
    mIsPressActive = true;
    const double x = getMapReal(args, "x"), y = getMapReal(args, "y");
    const bool doubleClick = getMapBoolean(args, "is-double-click");
    // The edit box and double-click handling is for read-only text alone. Here a single click
    // opens the box only with mIsEditboxOnSingleclick, while a double click must also hit an
    // active place.
    if (mEditor->isReadOnly) {
        if (!doubleClick && mIsEditboxOnSingleclick) {
            if (CError* error = requestEditBox(0, true))
                return located(error, __LINE__, this);
        } else if (doubleClick && !mEditor->isInactiveAt(y)) {
            if (mIsEditboxOnDblclick) {
                if (CError* error = requestEditBox(0, true))
                    return located(error, __LINE__, this);
            } else {
                // This double click has its own meaning, so the release that ends it must not
                // start the timer that opens an edit box.
                mSkipEditOnRelease = true;
                if (CError* error = notify(CTextString("paragraph-dbl-clicked")))
                    return located(error, __LINE__, this);
            }
        }
    }
    mEditor->mousePressAt(x, y, doubleClick);
    return located(runCommand(CTextString("mouse-press"), &args), __LINE__, this);
}

CError* CTextView::onMouseRelease(CAttrMap& args)
{
    // Cleared ahead of the early return below, so that a release over an inactive place ends the
    // drag too.
    mIsPressActive = false;
    const double y = getMapReal(args, "y");
    if (mEditor->isInactiveAt(y))
        return nullptr;
    const std::int32_t before = mEditor->selectedParagraph;
    mEditor->mouseClickAt(y);
    const std::int32_t selected = mEditor->selectedParagraph;
    // The hovered index may lie past the last paragraph; -1 keeps it from being used as an index
    // just below.
    if (mEditor->hoveredParagraph >= mEditor->paragraphCount())
        mEditor->hoveredParagraph = -1;
    const std::int32_t hovered = mEditor->hoveredParagraph;
    // True for a click that leaves the selection as it was: with paragraph 2 selected before and
    // after, it holds if the hovered paragraph is enabled; going from 1 to 2 it does not. It is
    // worked out before any notification runs.
    const bool sameClick =
        selected == before && selected >= 0 && hovered >= 0 && !mEditor->paragraph(hovered).isDisabled;
    if (selected != before || mDoSendSameResult)
        if (CError* error = reportSelection(selected))
            return located(error, __LINE__, this);
    // A second click on an item that opens a sub-list keeps the popup open.
    if (sameClick && getAttrBool(CTextString("is-selected-paragraph-click-cancels"))) {
        CDynListObject* list = mDynListTarget.resolve();
        if (!list || list->getChildList(mDynListId, selected) == -1)
            if (CError* error = runEvent(CTextString("close-window")))
                return located(error, __LINE__, this);
    }
    // A timer from an earlier click is dropped on each release that gets this far, so at most one
    // is pending. Listening stops first, while the timer's full name can still be asked for.
    if (mEditBoxTimer) {
        unlistenObject(mEditBoxTimer->getFullName(), CTextString("tick"));
        CObject::destroyTree(mEditBoxTimer);
        mEditBoxTimer = nullptr;
    }
    // The flag is used up here and holds back the edit timer for one release only.
    if (mSkipEditOnRelease) {
        mSkipEditOnRelease = false;
    } else if (sameClick && mIsEditboxOnClick) {
        if (CError* error = startClickEditTimer())
            return located(error, __LINE__, this);
    }
    return located(runCommand(CTextString("mouse-release"), &args), __LINE__, this);
}

// Notifies first, then tries the sub-list, and sends a result only if no popup opened, since the
// choice is then still to be made in the sub-list. The target gets the index as an attribute, and
// a "popup-result" event may go to another object that the target names.
CError* CTextView::reportSelection(std::int32_t index)
{
    if (CError* error = notify(CTextString("selected-paragraph-changed")))
        return located(error, __LINE__, this);
    const CTextString targetName = getAttrText(CTextString("result-target"));
    CObject* target = targetName.empty() ? nullptr : findObject(targetName);
    bool opened = false;
    if (CError* error = openSubListPopup(index, opened))
        return located(error, __LINE__, this);
    if (opened || !target)
        return nullptr;
    const CTextString indexAttr = getAttrText(CTextString("result-target-index-attr"));
    if (!indexAttr.empty())
        if (CError* error = target->setAttrInt(indexAttr, index))
            return located(error, __LINE__, this);
    const CTextString redirect = getAttrText(CTextString("result-target-redirect-attr"));
    if (redirect.empty())
        return nullptr;
    // The redirect is the name of an attribute on the target, and that attribute's text names the
    // receiver. With "original-opener" as redirect, the target's "original-opener" attribute is
    // read and the object of that name gets the event.
    const CTextString receiverName = target->getAttrText(redirect);
    CObject* receiver = receiverName.empty() ? nullptr : findObject(receiverName);
    if (!receiver)
        return nullptr;
    CAttrMap result;
    CDynListObject* list = mDynListTarget.resolve();
    if (list) {
        CAttrMap extra;
        if (CError* error = list->getItemParams(mDynListId, index, extra))
            return located(error, __LINE__, this);
        for (auto* e = extra.first(); e; e = extra.next(e))
            result.obtain(e->key)->value.setText(e->value.getText());
    }
    // Written after the item's own parameters, so "list-id", "index" and "text" win over
    // parameters with the same keys. A list id of -1 tells the receiver that no dynamic list is
    // behind the index.
    result.obtain(CTextString("list-id"))->value.setInteger(list ? mDynListId : -1);
    result.obtain(CTextString("index"))->value.setInteger(index);
    // The source item is preferred because it is uncut: with "|" as separator, "Red|7" is shown as
    // "Red" but sent whole.
    const bool fromSource = index >= 0 && std::uint32_t(index) < mSourceItems.count();
    result.obtain(CTextString("text"))
        ->value.setText(fromSource ? mSourceItems[std::uint32_t(index)] : mEditor->paragraphText(index));
    return located(receiver->runEvent(CTextString("popup-result"), result), __LINE__, this);
}

// With the attribute set, a right click goes through the whole left-button release, so
// "mouse-release" runs before "mouse-release-r".
CError* CTextView::onMouseReleaseR(CAttrMap& args)
{
    if (getAttrBool(CTextString("is-right-click-selects")))
        if (CError* error = onMouseRelease(args))
            return located(error, __LINE__, this);
    return located(runCommand(CTextString("mouse-release-r"), &args), __LINE__, this);
}

CError* CTextView::onMouseWheel(CAttrMap& args)
{
    // Turning the wheel ends the editing of whichever view has the focus.
    setKeyFocusDeadline(0.0);
    if (CError* error = killFocus())
        return located(error, __LINE__, this);
    if (!isScrollable())
        return nullptr;
    if (CError* error = forwardMouseWheel(args))
        return located(error, __LINE__, this);
    // The scrolling has to take effect before the hover is worked out again, or it would be
    // matched against the old position.
    if (CError* error = updateNow())
        return located(error, __LINE__, this);
    // The text moved under a resting pointer: the hover follows it.
    double x = 0, y = 0;
    getMousePosition(x, y, false);
    const CRealRect& rect = area()->totalRect();
    if (x >= 0 && y >= 0 && x < rect.width && y < rect.height)
        mEditor->mouseMoveAt(x, y, false);
    return nullptr;
}

CError* CTextView::validateSelection(bool notifyChange)
{
    const std::int32_t count = mEditor->paragraphCount();
    const std::int32_t current = mEditor->selectedParagraph;
    // An empty text gives -1 and never reaches clamp, whose upper bound would be below its lower
    // one. With 3 paragraphs, 5 becomes 2 and -1 becomes 0.
    const std::int32_t target = count == 0 ? -1 : std::clamp(current, 0, count - 1);
    if (target == current && !mEditor->paragraph(target).isDisabled)
        return nullptr;
    if (notifyChange)
        if (CError* error = notify(CTextString("selected-paragraph-changed")))
            return located(error, __LINE__, this);
    mEditor->selectParagraph(target);
    return nullptr;
}

CError* CTextView::openSubListPopup(std::int32_t paragraph, bool& opened)
{
    opened = false;
    CDynListObject* list = mDynListTarget.resolve();
    if (!list)
        return nullptr;
    // At most one sub-list popup: the open one closes first, also when the
    // new paragraph opens none.
    if (CError* error = runEvent(CTextString("popup-toggle")))
        return located(error, __LINE__, this);
    if (list->getChildList(mDynListId, paragraph) == -1)
        return nullptr;
    // Set before the event is sent, so the caller treats the selection as handled by the popup.
    opened = true;
    const double top =
        paragraph >= 0 && paragraph < mEditor->paragraphCount() ? mEditor->paragraph(paragraph).startY : 0;
    // A scale that is not positive counts as 1, so the division for "shift-y" is defined. A
    // paragraph starting at 60 with scale 2 gives a shift of 30.
    const double scale = textDisplayScale() > 0 ? textDisplayScale() : 1.0;
    CAttrMap args;
    const auto text = [&args](const char* name, const char* value) {
        args.obtain(CTextString(name))->value.setText(CTextString(value));
    };
    const auto integer = [&args](const char* name, std::int32_t value) {
        args.obtain(CTextString(name))->value.setInteger(value);
    };
    text("popup-tag", "ui:window-app-popup-list");
    integer("is-local-popup", 1);
    integer("is-popup-window", 0);
    integer("is-same-width", 0);
    // Expanded when the popup's attributes are set: every level of a
    // cascade reports to the object that opened the first popup.
    text("original-opener", "{original-opener}");
    integer("popup-dynamic-list-parent-id", mDynListId);
    integer("popup-dynamic-list-parent-item", paragraph);
    text("popup-inner-border", "LR6");
    text("popup-result-target-redirect-attr", "original-opener");
    text("popup-text-alignment", "left");
    integer("shift-x", -5);
    args.obtain(CTextString("shift-y"))->value.setReal(top / scale);
    text("window-alignment", "right");
    return located(runEvent(CTextString("popup-toggle"), args), __LINE__, this);
}

// Selects as a click would, but sends no result and no change notification: only the sub-list
// popup follows, and only if the selection moved.
CError* CTextView::onAutoClick(CAttrMap& args)
{
    const std::int32_t before = mEditor->selectedParagraph;
    mEditor->mouseClickAt(getMapReal(args, "y"));
    if (mEditor->selectedParagraph == before)
        return nullptr;
    bool opened = false;
    return located(openSubListPopup(mEditor->selectedParagraph, opened), __LINE__, this);
}

} // namespace nrv
