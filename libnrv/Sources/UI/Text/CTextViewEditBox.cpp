// Edit requests of the text view and the result of its edit box.
#include "Core/CDebugLog.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/ViewArea/CViewAreaContext.h"
#include "UI/Text/CTextView.h"

#include <cmath>
#include <cstdio>

namespace nrv {

namespace {

constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

/// Four decimals, halves away from zero.
CTextString fourDecimals(double x)
{
    const double rounded = std::round(x * 10000.0) / 10000.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", rounded == 0 ? 0.0 : rounded);
    return CTextString(buffer);
}

} // namespace

CError* CTextView::showEditBox()
{
    hideEditBox();
    const std::int32_t paragraph = mEditRequestParagraph >= 0 ? mEditRequestParagraph : mEditor->selectedParagraph;
    scrollTargetParagraph = paragraph;
    if (CError* error = scrollToParagraph(0))
        return located(error, __LINE__, this);
    editedParagraph = paragraph;

    CAttrMap attrs;
    auto copied = [&](const char* name, const char* from) {
        attrs.obtain(CTextString(name))->value.setText(getAttrText(CTextString(from)));
    };
    auto inherited = [&](const char* name, const char* from) {
        const CTextString given = getAttrText(CTextString(from));
        attrs.obtain(CTextString(name))->value.setText(given == "inherit" ? getAttrText(CTextString(name)) : given);
    };
    const CTextString self = getFullName();
    copied("accept-chars", "accept-chars");
    // A view that names no keyboard gives its box the standard one (the box
    // opens it only when it allows a keyboard and the user wants one).
    const CTextString keyboard = getAttrText(CTextString("virtual-keyboard-tag"));
    attrs.obtain(CTextString("virtual-keyboard-tag"))
        ->value.setText(keyboard.empty() ? CTextString("ui:virtual-keyboard") : keyboard);
    attrs.obtain(CTextString("max-paragraph-length"))->value.setInteger(mEditor->maxParagraphLength);
    attrs.obtain(CTextString("paragraph-index"))->value.setInteger(paragraph);
    copied("placement", "editbox-placement");
    attrs.obtain(CTextString("placement-match"))->value.setText(self);
    copied("readout-placement", "editbox-readout-placement");
    attrs.obtain(CTextString("readout-placement-match"))->value.setText(self);
    copied("tab-group", "tab-group");
    inherited("text-alignment", "editbox-text-alignment");
    inherited("text-alignment-v", "editbox-text-alignment-v");
    attrs.obtain(CTextString("temp-editbox-owner"))->value.setText(self);
    const CTextString title = mEditor->paragraphText(paragraph);
    attrs.obtain(CTextString("title"))->value.setText(title.empty() ? CTextString(" ") : title);
    attrs.obtain(CTextString("z-index"))->value.setInteger(render().zIndex() + 10000);
    if (getAttrBool(CTextString("is-editbox-full"))) {
        attrs.obtain(CTextString("width"))->value.setText(CTextString("100%"));
        attrs.obtain(CTextString("height"))->value.setText(CTextString("100%"));
    } else {
        const double left = area() ? area()->value(CViewArea::Reg::innerBorderLeft) : 0.0;
        const double top = paragraph >= 0 && paragraph < mEditor->paragraphCount()
                               ? mEditor->paragraph(paragraph).startY / textDisplayScale()
                               : 0.0;
        CTextString border("L");
        border.append(fourDecimals(left));
        border.appendNarrow(" T");
        border.append(fourDecimals(top));
        attrs.obtain(CTextString("outer-border"))->value.setText(border);
        attrs.obtain(CTextString("width"))->value.setText(CTextString("compact"));
        attrs.obtain(CTextString("height"))->value.setText(CTextString("compact"));
    }

    CObject* box = nullptr;
    if (CError* error = createChild(box, getAttrText(CTextString("editbox-popup-tag")), CTextString("temp-editbox"),
                                    true, nullptr, &attrs))
        return located(error, __LINE__, this);
    editBoxName = box->getFullName();
    CTextString readout = editBoxName;
    readout.appendNarrow(".readout");
    listenObject(readout, CTextString("editbox-text-changed"), CTextString("editbox-text-changed"));
    if (CError* error = changeKeyFocus(readout, true))
        return located(error, __LINE__, this);
    mEditor->mouseMoveAt(-1, -1, false);
    invalidate();
    return located(notify(CTextString("editbox-shown")), __LINE__, this);
}

CError* CTextView::openVirtualKeyboard()
{
    CObject* window = findWindow();
    if (window) {
        const CTextString lastName = window->getAttrText(CTextString("last-virtual-keyboard"));
        if (CObject* last = lastName.empty() ? nullptr : findObject(lastName))
            if (CError* error = last->runEvent(CTextString("close-window")))
                return located(error, __LINE__, this);
    }
    CAttrMap args;
    args.obtain(CTextString("popup-tag"))->value.setText(getAttrText(CTextString("virtual-keyboard-tag")));
    args.obtain(CTextString("is-popup-toggle-always-create"))->value.setInteger(1);
    args.obtain(CTextString("window-alignment"))->value.setText(CTextString("bottom-local-center"));
    if (CError* error = runEvent(CTextString("popup-toggle"), args))
        return located(error, __LINE__, this);
    if (window)
        if (CError* error = window->setAttrText(CTextString("last-virtual-keyboard"), localPopupName(), true))
            return located(error, __LINE__, this);
    return nullptr;
}

CError* CTextView::requestEditBox(std::int32_t paragraph, bool renameCheck)
{
    const CTextString renameEvent = getAttrText(CTextString("editbox-can-rename-event"));
    if (renameCheck && !renameEvent.empty()) {
        // The receiver decides, and asks for the edit box itself.
        const CTextString targetName = getAttrText(CTextString("editbox-can-rename-target"));
        CObject* target = targetName.empty() ? nullptr : findObject(targetName);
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
