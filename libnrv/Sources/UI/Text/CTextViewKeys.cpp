// The text view's keyboard focus, keys, clipboard events and the keys of
// the on-screen keyboard.
#include "UI/Text/CTextView.h"

#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewKeyFocusGuard.h"
#include "UI/Views/CViewUserSettings.h"
#include "UI/Views/CViewWindowClock.h"

namespace nrv {

namespace {

constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

CTextString textArg(CAttrMap& args, const char* name)
{
    auto* entry = args.find(CTextString(name));
    CTextString v;
    return entry && entry->value.toText(v) ? v : CTextString();
}

} // namespace

CTextString CTextView::cursorTimerName() const
{
    const CObject* root = rootCView() ? static_cast<const CObject*>(rootCView()) : this;
    return root->resolveFullName(CTextString(".window-renderer.cursor-timer"));
}

bool CTextView::showsVirtualKeyboard()
{
    if (!mIsVirtualKeyboardAllowed)
        return false;
    auto* settings = dynamic_cast<CViewUserSettings*>(mGlobalSettingsTarget.resolve());
    return settings && settings->showVirtualKeyboard();
}

void CTextView::setKeyFocusDeadline(double seconds)
{
    if (auto* guard = dynamic_cast<CViewKeyFocusGuard*>(findWindow()))
        guard->setKeyFocusDeadline(seconds);
}

CError* CTextView::onFocus(CAttrMap& args)
{
    isEditing = true;
    mFocusTitle = mEditor->paragraphText(0);
    listenObject(cursorTimerName(), CTextString("tick"), CTextString("cursor-timer"));
    // The caret and a select-all work on the final layout of the text.
    if (CError* error = updateNow())
        return located(error, __LINE__, this);
    const bool selectAll = mIsSelectAllOnFocus || getMapBoolean(args, "is-tab");
    mEditor->beginEditing(selectAll, mIsSelectAllOnFocus);
    if (showsVirtualKeyboard()) {
        mKeyboardRequested = true;
        // The keyboard's window takes the system focus as it opens: the
        // window keeps the key focus here for that moment.
        if (windowClock())
            setKeyFocusDeadline(windowClock()->windowTime() + 0.2);
        queueOwnArea();
    }
    if (CError* error = runCommand(CTextString("focus")))
        return located(error, __LINE__, this);
    return nullptr;
}

CError* CTextView::onBlur()
{
    // The keyboard popup this view opened closes with the edit.
    if (showsVirtualKeyboard())
        if (CError* error = runEvent(CTextString("popup-toggle")))
            return located(error, __LINE__, this);
    isEditing = false;
    mEditor->resetCaret();
    unlistenObject(cursorTimerName(), CTextString("tick"));
    const bool cancelled = mEditor->escapePressed;
    if (CError* error = runCommand(CTextString("blur")))
        return located(error, __LINE__, this);
    if (cancelled) {
        if (CError* error = setAttrText(CTextString("title"), mFocusTitle, true))
            return located(error, __LINE__, this);
    } else if (CError* error = notifyTextChanged()) {
        return located(error, __LINE__, this);
    }
    CAttrMap args;
    args.obtain(CTextString("text"))->value.setText(mEditor->paragraphText(0));
    args.obtain(CTextString("paragraph-index"))->value.setInteger(getAttrInt(CTextString("paragraph-index")));
    args.obtain(CTextString("is-cancelled"))->value.setInteger(cancelled ? 1 : 0);
    if (CError* error = notify(CTextString("editbox-text-changed"), args))
        return located(error, __LINE__, this);
    return nullptr;
}

CError* CTextView::onKeyPress(CAttrMap& args)
{
    const bool ctrl = getMapBoolean(args, "is-ctrl");
    const bool shift = getMapBoolean(args, "is-shift");
    const std::int32_t code = getMapConvertedInteger(args, "keycode");
    if (mIsAcceptEnter && code == CTextEditor::kEnter)
        return located(changeKeyFocus(CTextString(), false), __LINE__, this);
    if (code == CTextEditor::kTab && !ctrl)
        return located(focusNextInTabGroup(shift), __LINE__, this);
    const bool ends = mEditor->handleKey(code, ctrl, shift);
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    if (ends) {
        // The focus goes at once, keyboard popup or not.
        setKeyFocusDeadline(0.0);
        if (CError* error = killFocus())
            return located(error, __LINE__, this);
    }
    return nullptr;
}

CError* CTextView::changeKeyFocus(const CTextString& viewName, bool isTab)
{
    CObject* window = findWindow();
    if (!window)
        return nullptr;
    CAttrMap args;
    args.obtain(CTextString("key-focus-view"))->value.setText(viewName);
    args.obtain(CTextString("is-tab"))->value.setInteger(isTab ? 1 : 0);
    return located(window->runEvent(CTextString("change-key-focus"), args), __LINE__, this);
}

CError* CTextView::notifyTextChanged()
{
    // A one-line view's text is its title: listeners read the edited text
    // from it (a preset's name, a colour's tone), so it follows the edit.
    if (mEditor->paragraphCount() <= 1)
        if (CError* error = setAttrText(CTextString("title"), mEditor->paragraphText(0), true))
            return located(error, __LINE__, this);
    return located(notify(CTextString("text-changed")), __LINE__, this);
}

CError* CTextView::onCopy()
{
    mEditor->selectAll(false);
    mEditor->copySelection();
    mEditor->collapseSelection(true);
    return nullptr;
}

CError* CTextView::onPaste()
{
    mEditor->beginEditing(true, true);
    mEditor->deleteSelection(true);
    mEditor->paste();
    mEditor->resetCaret();
    return located(notifyTextChanged(), __LINE__, this);
}

CError* CTextView::onCursorTimer()
{
    mEditor->toggleCaretBlink();
    return nullptr;
}

CError* CTextView::onVirtualKeyboardPress(CAttrMap& args)
{
    const CTextString key = textArg(args, "key");
    if (key.empty())
        return nullptr;
    CObject* capsKey = findObject(textArg(args, "caps-button"));
    const bool caps = capsKey && capsKey->getAttrBool(CTextString("is-active"));
    std::int32_t code = 0;
    if (key == "OK") {
        code = CTextEditor::kEnter;
    } else if (key == "Cancel") {
        code = CTextEditor::kEscape;
    } else if (key == "Bkspace") {
        code = CTextEditor::kBackspace;
    } else if (key == "Tab") {
        code = CTextEditor::kTab;
    } else if (key == "CAPS") {
        // Without a caps key there is no state to toggle: the press does
        // nothing (no key code is sent).
        if (!capsKey)
            return nullptr;
        return located(capsKey->setAttrInt(CTextString("is-active"), caps ? 0 : 1), __LINE__, this);
    } else {
        code = std::int32_t(key.at(0));
        if (!caps && code >= 'A' && code <= 'Z')
            code += 32;
    }
    CAttrMap press;
    press.obtain(CTextString("is-ctrl"))->value.setInteger(0);
    press.obtain(CTextString("is-shift"))->value.setInteger(0);
    press.obtain(CTextString("keycode"))->value.setInteger(code);
    // The root view is looked up first: the key may end the edit and take
    // an edit box's read-out (this view) away.
    CView* root = rootCView();
    const CTextString rootName = root ? root->getFullName() : CTextString();
    if (CError* error = runEvent(CTextString("key-press"), press))
        return located(error, __LINE__, this);
    // The keys come from another window (the keyboard's) by the event
    // bridge, after that window's own pass: what they changed is laid out
    // and reaches this window's sectors now, as after a key of its own.
    auto* live = root ? dynamic_cast<CView*>(findObject(rootName)) : nullptr;
    if (live && live->area())
        if (CError* error = live->area()->flushPendingUpdates())
            return located(error, __LINE__, this);
    return nullptr;
}

} // namespace nrv
