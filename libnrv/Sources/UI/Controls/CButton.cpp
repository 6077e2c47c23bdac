/*
 * Mouse events, popup events, attribute handlers and parameter changes all end in a few shared
 * helpers that keep the button's flags, its view states and its computed attributes in step. A
 * press or release goes through push and release, which run a view command and then change the
 * look. The toggle state goes through setActive, whether it comes from the attribute or from the
 * bound parameter. List stepping and two-item switching only announce a choice through
 * runPopupResult and leave "selected-item" alone. init must run before the flags, slots and
 * targets mean anything, and errors travel up through located, which adds the place they passed.
 */
#include "UI/Controls/CButton.h"

#include "Core/CHandlerThunk.h"

#include "UI/ViewArea/CViewArea.h"
#include "UI/Params/CDynListValueList.h"
#include "UI/Params/CUIParam.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CButton";

constexpr const char* kHeader = "libnrv/Sources/UI/Controls/CButton.h";

// The line of a handler's declaration is computed, not looked up: Index 0 is the line right after
// the anchor in the header, so Index 4 is anchor + 5, attrSelectedItem. Inserting, removing or
// reordering a declaration there, even adding a comment line between them, shifts the sites unless
// the indexes in registerHandlers follow.
template <int Index> constexpr CHandlerSite kAttrSite{kHeader, CButton::kButtonAttrsLine + 1 + Index};
template <int Index> constexpr CHandlerSite kEventSite{kHeader, CButton::kButtonEventsLine + 1 + Index};

// Handler and index are template arguments, so each pair yields its own plain function pointer for
// the class record. The three variants differ only in what the handler takes: an attribute value,
// nothing, or an argument map.
template <CError* (CButton::*Handler)(CAttrValue*), int Index> constexpr auto attrThunk =
    &attrHandlerThunk<CButton, Handler, kAttrSite<Index>>;
template <CError* (CButton::*Handler)(), int Index> constexpr auto eventThunk =
    &plainHandlerThunk<CButton, Handler, kEventSite<Index>>;
template <CError* (CButton::*Handler)(CAttrMap&), int Index> constexpr auto argEventThunk =
    &argHandlerThunk<CButton, Handler, kEventSite<Index>>;

// A null value and one that does not convert to a boolean both count as false.
bool valueBool(CAttrValue* value)
{
    bool out = false;
    return value && value->toBoolean(out) && out;
}

// Any text other than the two given, the empty one included, yields -1, so a misspelt alignment
// falls back to the near edge without an error.
std::int32_t decodeAlignment(const CTextString& text, const char* centre, const char* far)
{
    if (text == centre)
        return 0;
    if (text == far)
        return 1;
    return -1;
}

} // namespace

CObject* CButton::create()
{
    return new CButton;
}

void CButton::registerHandlers(CClassRecord& record)
{
    // The base tables go in first and the button's entries are added to them. "is-disabled" gets
    // no entry here because attrIsDisabled overrides a handler the base already declares.
    CFrame::registerHandlers(record);
    record.addAttrHandler("image-set-index", attrThunk<&CButton::attrImageSetIndex, 0>);
    record.addAttrHandler("is-item-list-empty", attrThunk<&CButton::attrIsItemListEmpty, 1>);
    record.addAttrHandler("is-active", attrThunk<&CButton::attrIsActive, 2>);
    record.addAttrHandler("is-temp-pushed", attrThunk<&CButton::attrIsTempPushed, 3>);
    record.addAttrHandler("selected-item", attrThunk<&CButton::attrSelectedItem, 4>);
    record.addAttrHandler("title", attrThunk<&CButton::attrTitle, 5>);
    record.addAttrHandler("ui-style-shadow-hidden", attrThunk<&CButton::attrUiStyleShadowHidden, 6>);
    record.addEvent("item-list-updated", eventThunk<&CButton::onItemListUpdated, 0>);
    record.addArgEvent("popup-toggle-check-press", argEventThunk<&CButton::onPopupToggleCheckPress, 1>);
    record.addEvent("popup-toggle-check-release", eventThunk<&CButton::onPopupToggleCheckRelease, 2>);
    record.addEvent("shared-attr-toggle", eventThunk<&CButton::onSharedAttrToggle, 3>);
}

// Callers hand over only non-null errors and return the result at once; setActive and others with
// a plain error variable test it first.
CError* CButton::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CButton::init()
{
    if (CError* error = CFrame::init())
        return located(error, __LINE__);
    mSharedAttribute.init(this, CTextString(), CTextString(), nullptr, CTextString("shared-attribute"));
    mGlobalSettings.init(this, CTextString("ui.global-settings"), CTextString(), nullptr, CTextString());
    mGlobalSettings.isRequired = true;
    // The returned slot number is kept because updateDisabled, setActive and onUIParamChange
    // identify the activity parameter by it.
    mActivitySlot = registerUIParam(CTextString(".ui-param-activity"), false);
    // These flags are copied once. This class registers no handler for the attributes behind them,
    // so a later change of such an attribute does not reach the members.
    mIsMouseWheelDisabled = getAttrBool(CTextString("is-mouse-wheel-disabled"));
    mIsPicture = getAttrBool(CTextString("is-picture"));
    // The definitions' button template sets it "true".
    mIsXButtonAllowed = getAttrBool(CTextString("is-x-button-allowed"));
    if (mIsPicture) {
        // Read only in picture mode; otherwise both alignments stay at -1 and nothing uses them.
        mPicAlignH = decodeAlignment(getAttrText(CTextString("pic-alignment-h")), "center", "right");
        mPicAlignV = decodeAlignment(getAttrText(CTextString("pic-alignment-v")), "center", "bottom");
    }
    mIsInverse = getAttrBool(CTextString("is-inverse"));
    mIsCheckbox = getAttrBool(CTextString("is-checkbox"));
    mIsRightClickAllowed = getAttrBool(CTextString("is-right-click-allowed"));
    // Ties the list to the event that onItemListUpdated handles, so the title state is computed
    // again when the contents change.
    if (CError* error = CDynListValueList::bindTarget(this, mItemList, CTextString("item-list"),
                                                      CTextString("item-list-updated"), false))
        return located(error, __LINE__);
    // Needs the list target bound just above, since it reads the items.
    if (CError* error = updateTitleState())
        return located(error, __LINE__);
    // is-active's handler ran while the definition was read, before
    // is-inverse and is-checkbox were known and before the view had a state
    // record (a view without one ignores its states): its look is applied
    // again, on a record of its own, since a button always drives states.
    ensureStateData();
    if (CError* error = updateShadow(mIsPushed))
        return located(error, __LINE__);
    const CTextString active("active");
    // Applied directly because setActive would return early: the value itself has not changed,
    // only the knowledge of "is-inverse". The state is shown when the two flags differ, so an
    // inactive inverse button (false, true) shows "active" and an active inverse one (true, true)
    // does not.
    CError* error = mIsActive != mIsInverse ? setStates(active, false) : unsetStates(active, false);
    return error ? located(error, __LINE__) : nullptr;
}

// The result separates "no list" from "a list without items": on false the array is left as it
// was, on true it may still be empty. updateTitleState and the popup checks treat the two cases
// differently.
bool CButton::readItems(CTextStringArray& items)
{
    CDynListObject* list = mItemList.resolve();
    if (!list)
        return false;
    list->getItems(0, items);
    return true;
}

bool CButton::isSelectableItem(const CTextString& text)
{
    // The marker counts only at the very start of the text; an item that carries it further on
    // stays selectable.
    return !(text == CDynList::kSeparatorItem) && text.find(CDynList::kNotAvailable) != 0;
}

// ---- state -----------------------------------------------------------------

CError* CButton::updateDisabled(bool isDisabled)
{
    // Starts as connected so that a button without slots, or one whose slots are not active yet,
    // is not disabled on that account.
    bool connected = true;
    if (getHasSlots() && getIsActive())
        if (CUIParam* param = getUIParam(mActivitySlot))
            connected = param->checkConnected();
    // A required slot that is missing keeps the handler inactive; an
    // optional activity slot without a parameter counts as connected.
    const bool disabled = !connected || isDisabled || getAttrBool(CTextString("is-item-list-empty"));
    if (CError* error = setDisabled(disabled))
        return located(error, __LINE__);
    return nullptr;
}

// pushed is an argument rather than mIsPushed because the two can differ: while the pointer is
// outside a held button, the look is released but the flag is still set. An active checkbox that
// is not pushed keeps its shadow, while an ordinary active button loses it.
CError* CButton::updateShadow(bool pushed)
{
    const bool hidden = getAttrBool(CTextString("ui-style-shadow-hidden")) || pushed || (mIsActive && !mIsCheckbox);
    if (CError* error = setAttrInt(CTextString("is-shadow-hidden"), hidden ? 1 : 0))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::setActive(bool value, bool writeParam)
{
    // An equal value ends here, which also stops a change from circling between the attribute and
    // the parameter.
    if (value == mIsActive)
        return nullptr;
    // Stored before the parameter is written: a change notification that comes back through
    // onUIParamChange then finds the state equal and stops.
    mIsActive = value;
    if (CError* error = updateShadow(mIsPushed))
        return located(error, __LINE__);
    if (writeParam && getHasSlots() && getIsActive())
        if (CUIParam* param = getUIParam(mActivitySlot)) {
            // The write is bracketed as one complete edit, since a toggle has no drag phase that
            // would end it later.
            param->beginEdit();
            CUIParam::Values values;
            values.v[0] = mIsActive ? 1.0 : 0.0;
            param->setValues(0, values);
            param->endEdit();
        }
    const CTextString active("active");
    CError* error = mIsActive != mIsInverse ? setStates(active, false) : unsetStates(active, false);
    return error ? located(error, __LINE__) : nullptr;
}

CError* CButton::updateTitleState()
{
    CTextStringArray items;
    const bool resolved = readItems(items);
    // An unresolved list does not count as empty, so a plain button without a list is not disabled
    // for it. With the single item "---" both attributes become 1; with three items and the title
    // "?" only "is-value-undefined" does, and the button stays usable.
    const bool empty = resolved && (items.count() == 0 || (items.count() == 1 && items[0] == "---"));
    const CTextString title = getAttrText(CTextString("title"));
    const bool undefined = title == "---" || title == "?";
    if (CError* error = setAttrInt(CTextString("is-value-undefined"), undefined || empty ? 1 : 0))
        return located(error, __LINE__);
    if (CError* error = setAttrInt(CTextString("is-item-list-empty"), empty ? 1 : 0))
        return located(error, __LINE__);
    return nullptr;
}

// ---- attribute handlers ----------------------------------------------------

CError* CButton::attrImageSetIndex(CAttrValue* value)
{
    // A missing or unconvertible value selects image 0.
    std::int32_t index = 0;
    if (!value || !value->toInteger(index))
        index = 0;
    mImageSetIndex = index;
    // Before init has read "is-picture" the flag is still false, so an early call only stores the
    // index.
    if (!mIsPicture)
        return nullptr;
    // Invalidating alone neither measures nor aligns again when the
    // geometry stays: both are redone here for the new image.
    if (CError* error = updateCompactSize())
        return located(error, __LINE__);
    // Comes after the measuring, so the position is worked out for the image that has just set the
    // compact size.
    render().getAlignedImageCoords(mImageSetIndex, true, mPicAlignH, mPicAlignV, render().totalAreaIndex(), mPictureX,
                                   mPictureY);
    invalidate();
    return nullptr;
}

// The value is ignored because updateDisabled reads "is-item-list-empty" itself. Passing the
// current "is-disabled" keeps a button that was disabled on purpose from being enabled merely
// because its list was filled.
CError* CButton::attrIsItemListEmpty(CAttrValue*)
{
    if (CError* error = updateDisabled(getAttrBool(CTextString("is-disabled"))))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::attrIsActive(CAttrValue* value)
{
    // A change made through the attribute is passed on to the parameter, hence true; the opposite
    // direction, in onUIParamChange, passes false.
    if (CError* error = setActive(valueBool(value), true))
        return located(error, __LINE__);
    return nullptr;
}

// Drives a state of its own: neither mIsPushed nor the shadow is touched, and no command runs.
CError* CButton::attrIsTempPushed(CAttrValue* value)
{
    const bool pushed = valueBool(value);
    if (pushed == mIsTempPushed)
        return nullptr;
    mIsTempPushed = pushed;
    const CTextString state("temp-pushed");
    CError* error = pushed ? setStates(state, false) : unsetStates(state, false);
    return error ? located(error, __LINE__) : nullptr;
}

// The new index itself is not used; the title and the items are read again, as they are when the
// title changes.
CError* CButton::attrSelectedItem(CAttrValue*)
{
    if (CError* error = updateTitleState())
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::attrTitle(CAttrValue*)
{
    if (CError* error = updateTitleState())
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::attrUiStyleShadowHidden(CAttrValue*)
{
    // Uses the current push flag, so changing the style during a press does not bring the shadow
    // back.
    if (CError* error = updateShadow(mIsPushed))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::attrIsDisabled(CAttrValue* value)
{
    // The requested value is only one input: false still leaves the button disabled while its list
    // is empty or its parameter is not connected.
    if (CError* error = updateDisabled(valueBool(value)))
        return located(error, __LINE__);
    return nullptr;
}

// ---- mouse -----------------------------------------------------------------

CError* CButton::push(const char* commands)
{
    // Set before the command runs, because the command can reach onPopupToggle, whose
    // release(nullptr) clears the flag again. Setting it afterwards would leave the button pushed
    // under an open popup.
    mIsPushed = true;
    if (CError* error = runCommand(CTextString(commands)))
        return located(error, __LINE__);
    // A command that opened a popup has ended the push already.
    if (!mIsPushed)
        return nullptr;
    if (CError* error = setStates(CTextString("pushed"), false))
        return located(error, __LINE__);
    if (CError* error = showPushed(true))
        return located(error, __LINE__);
    if (CError* error = updateShadow(true))
        return located(error, __LINE__);
    return nullptr;
}

// A null commands ends the push without running a command, as onPopupToggle needs. The flag is not
// tested first: after a popup has ended the push, the later mouse release still runs its command,
// and taking the look off a second time changes nothing in the flags.
CError* CButton::release(const char* commands)
{
    // Cleared before the command, so whatever the command triggers already sees the button as
    // released.
    mIsPushed = false;
    if (commands)
        if (CError* error = runCommand(CTextString(commands)))
            return located(error, __LINE__);
    if (CError* error = unsetStates(CTextString("pushed"), false))
        return located(error, __LINE__);
    if (CError* error = showPushed(false))
        return located(error, __LINE__);
    if (CError* error = updateShadow(false))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::onMousePress(CAttrMap&)
{
    return push("mouse-press");
}

CError* CButton::onMousePressR(CAttrMap&)
{
    // Without permission the right button is swallowed without an error, and the matching release
    // and cancel test the same flag, so no half of a press is handled alone.
    return mIsRightClickAllowed ? push("mouse-press-r") : nullptr;
}

CError* CButton::onMouseRelease(CAttrMap&)
{
    return release("mouse-release");
}

CError* CButton::onMouseReleaseR(CAttrMap&)
{
    return mIsRightClickAllowed ? release("mouse-release-r") : nullptr;
}

CError* CButton::onMouseCancel()
{
    // Takes the same path as a release; only the command name tells the definition that the press
    // was abandoned.
    return release("mouse-cancel");
}

CError* CButton::onMouseCancelR()
{
    return mIsRightClickAllowed ? release("mouse-cancel-r") : nullptr;
}

CError* CButton::onMouseEnterTop()
{
    if (isDisabledInTree())
        return nullptr;
    // The flag outlives a pointer that leaves during a press, so coming back with the button still
    // held restores the pushed look and hidden shadow, not just the hover.
    if (mIsPushed) {
        if (CError* error = setStates(CTextString("hover pushed"), false))
            return located(error, __LINE__);
        if (CError* error = showPushed(true))
            return located(error, __LINE__);
        if (CError* error = updateShadow(true))
            return located(error, __LINE__);
    } else if (CError* error = setStates(CTextString("hover"), false)) {
        return located(error, __LINE__);
    }
    if (CError* error = runCommand(CTextString("mouse-enter")))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::onMouseExitTop()
{
    if (isDisabledInTree())
        return nullptr;
    // Only the look is taken off. mIsPushed stays set until a release, a cancel or a popup ends
    // the push, and onMouseEnterTop relies on that.
    if (mIsPushed) {
        if (CError* error = unsetStates(CTextString("hover pushed"), false))
            return located(error, __LINE__);
        if (CError* error = showPushed(false))
            return located(error, __LINE__);
        if (CError* error = updateShadow(false))
            return located(error, __LINE__);
    } else if (CError* error = unsetStates(CTextString("hover"), false)) {
        return located(error, __LINE__);
    }
    if (CError* error = runCommand(CTextString("mouse-exit")))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::onMouseWheel(CAttrMap& args)
{
    if (mIsMouseWheelDisabled)
        return nullptr;
    // Without the settings object, or with the setting off, the wheel does nothing.
    CObject* settings = mGlobalSettings.getChecked();
    if (!settings || !settings->getAttrBool(CTextString("is-mouse-wheel-on-lists")))
        return nullptr;
    CAttrMap step;
    // Only the sign of delta is used, so one wheel event moves at most one selectable item however
    // large it is. A delta of 3 becomes button 1, a step of +1; a delta of -3 becomes button 2, a
    // step of -1.
    step.obtain(CTextString("xbutton"))->value.setInteger(getMapReal(args, "delta") > 0 ? 1 : 2);
    return onMouseXButtonRelease(step);
}

CError* CButton::onMouseXButtonRelease(CAttrMap& args)
{
    // The wheel flag blocks the X buttons too, both the command and the stepping.
    if (mIsMouseWheelDisabled)
        return nullptr;
    if (CError* error = runCommand(CTextString("mouse-xbutton-release"), &args))
        return located(error, __LINE__);
    // The command has already run by now; this flag stops only the stepping, and since the wheel
    // arrives here as well, it stops that too.
    if (!mIsXButtonAllowed)
        return nullptr;
    const std::int32_t button = getMapConvertedInteger(args, "xbutton");
    if (button == 1 || button == 2)
        if (CError* error = selectAdjacentItem(button == 1 ? 1 : -1, true))
            return located(error, __LINE__);
    return nullptr;
}

// ---- lists and popups --------------------------------------------------------

CError* CButton::runPopupResult(std::int32_t index, const CTextString* text, bool withCombine, bool combineChanges)
{
    // Optional entries are left out rather than filled with a default, so a receiver can tell a
    // two-item switch, which sends the index alone, from a step through the list.
    CAttrMap args;
    if (withCombine)
        args.obtain(CTextString("combine-changes"))->value.setBoolean(combineChanges);
    args.obtain(CTextString("index"))->value.setInteger(index);
    if (text)
        args.obtain(CTextString("text"))->value.setText(*text);
    if (CError* error = runEvent(CTextString("popup-result"), args))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::selectAdjacentItem(std::int32_t step, bool combineChanges)
{
    CDynListObject* list = mItemList.resolve();
    if (!list)
        return nullptr;
    CTextStringArray items;
    list->getItems(0, items);
    const std::int32_t count = std::int32_t(items.count());
    const std::int32_t current = getAttrInt(CTextString("selected-item"));
    // The availability records are built on demand: if list 0 has none yet, the list is asked to
    // update first.
    if (!list->findItemInfo(0))
        list->updateList(0);
    std::int32_t candidate = current;
    // At most count rounds, so a list with nothing selectable ends without an event and an empty
    // list never enters the loop.
    for (std::int32_t round = 0; round < count; ++round) {
        // With 4 items and item 3 selected, a step of +1 gives 4 and wraps to 0; from item 0, a
        // step of -1 gives -1 and wraps to 3.
        candidate += step;
        if (candidate < 0)
            candidate = count - 1;
        else if (candidate >= count)
            candidate = 0;
        const CDynList::ItemMap* info = list->findItemInfo(0);
        // An item without a record counts as available; its text is still checked.
        const auto* record = info ? info->find(candidate) : nullptr;
        const bool unavailable = record && record->value.isNotAvailable;
        if (unavailable || !isSelectableItem(items[std::uint32_t(candidate)]))
            continue;
        // The search came all the way round: the current item is the only selectable one, so there
        // is nothing to report.
        if (candidate == current)
            return nullptr;
        return runPopupResult(candidate, &items[std::uint32_t(candidate)], true, combineChanges);
    }
    return nullptr;
}

CError* CButton::onPopupToggleCheckPress(CAttrMap& args)
{
    CTextStringArray items;
    // A list that resolves with fewer than three items opens no popup. A list that does not
    // resolve goes on, since the rows may come from a text source.
    if (readItems(items) && items.count() < 3)
        return nullptr;
    // The popup list shows "dropdown-text-source" (a path from the button)
    // unless the arguments name a source: the list lives in another window,
    // so it gets the full name, and "popup-text-sep" cuts its rows.
    const CTextString dropdown = getAttrText(CTextString("dropdown-text-source"));
    if (!dropdown.empty() && !args.find(CTextString("popup-text-source")))
        if (CObject* source = findObject(dropdown)) {
            // The caller's map stays unchanged; its entries are copied and the source and
            // separator are added to the copy. If the source object is not found, the original
            // arguments are used below.
            CAttrMap more;
            for (auto* e = args.first(); e; e = args.next(e))
                more.obtain(e->key)->value.assign(e->value);
            more.obtain(CTextString("popup-text-source"))->value.setText(source->getFullName());
            more.obtain(CTextString("popup-text-sep"))->value.setText(getAttrText(CTextString("popup-text-sep")));
            if (CError* error = runEvent(CTextString("popup-toggle"), more))
                return located(error, __LINE__);
            return nullptr;
        }
    if (CError* error = runEvent(CTextString("popup-toggle"), args))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::onPopupToggleCheckRelease()
{
    CTextStringArray items;
    // Complements the press check: one or two items are handled here, three or more there, and an
    // empty list by neither.
    if (!readItems(items) || items.count() > 2 || items.count() == 0)
        return nullptr;
    const std::int32_t count = std::int32_t(items.count());
    // With two items, selected 0 gives 1, and selected 1 gives 2, which is out of range and
    // becomes 0. With a single item the result is 0 each time, and it is sent even if that item is
    // already selected.
    const std::int32_t after = getAttrInt(CTextString("selected-item")) + 1;
    const std::int32_t next = after >= 0 && after < count ? after : 0;
    // No further item is tried here, unlike in selectAdjacentItem.
    if (!isSelectableItem(items[std::uint32_t(next)]))
        return nullptr;
    return runPopupResult(next, nullptr, false, false);
}

CError* CButton::onPopupToggle(CAttrMap& args)
{
    if (CError* error = CFrame::onPopupToggle(args))
        return located(error, __LINE__);
    // The base has handled the toggle by now; if no popup is open after it, the button keeps its
    // state.
    if (!hasPopup())
        return nullptr;
    if (CError* error = setAttrInt(CTextString("is-active"), 1))
        return located(error, __LINE__);
    // Ends the push without "mouse-release", and push, if it is still running further up, sees the
    // cleared flag and does not apply the pushed look.
    if (CError* error = release(nullptr))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::onPopupClosed()
{
    if (CError* error = CFrame::onPopupClosed())
        return located(error, __LINE__);
    if (CError* error = setAttrInt(CTextString("is-active"), 0))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::onSharedAttrToggle()
{
    CSharedAttribute* shared = mSharedAttribute.resolve();
    if (!shared)
        return nullptr;
    // The shared object names, in "attribute", which of its own attributes holds the boolean; its
    // opposite is stored as text. The button's own active state is not changed here.
    const CTextString name = shared->getAttrText(CTextString("attribute"));
    const bool value = shared->getAttrBool(name);
    if (CError* error = shared->storeString(CTextString(value ? "false" : "true")))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButton::onItemListUpdated()
{
    return updateTitleState();
}

CError* CButton::showPushed(bool)
{
    return nullptr;
}

// ---- the activity parameter ----------------------------------------------------

CError* CButton::onUIParamChange(const Change& change)
{
    // Changes of other slots arrive here as well, for instance those a derived class registers.
    if (change.slot != mActivitySlot || !change.param)
        return nullptr;
    const double first = change.param->getValues(0).v[0];
    // 0.4 gives floor(0.9) = 0, off; 0.5 gives floor(1.0) = 1, on; -0.5 gives -1, which is not
    // zero and so is on too.
    const double rounded = first >= 0 ? std::floor(first + 0.5) : -std::floor(0.5 - first);
    const bool state = rounded != 0;
    if (state == mIsActive)
        return nullptr;
    // Stored without its handler: the change must not echo into the parameter.
    if (CError* error = setAttrText(CTextString("is-active"), CTextString(state ? "true" : "false"), false))
        return located(error, __LINE__);
    // The attribute was stored silently, so the member, the shadow and the view state are updated
    // here, with writeParam false.
    if (CError* error = setActive(state, false))
        return located(error, __LINE__);
    return nullptr;
}

// ---- picture mode -----------------------------------------------------------------

CError* CButton::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CFrame::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__);
    // The aligned position depends on the area, so it is computed again after each area update and
    // kept for drawContent.
    if (mIsPicture)
        render().getAlignedImageCoords(mImageSetIndex, true, mPicAlignH, mPicAlignV, render().totalAreaIndex(),
                                       mPictureX, mPictureY);
    return nullptr;
}

CError* CButton::updateCompactSize()
{
    // In picture mode the image alone decides the compact size; otherwise the frame does.
    if (!mIsPicture)
        return CFrame::updateCompactSize();
    double width = 0, height = 0;
    render().getImageSize(mImageSetIndex, true, false, width, height);
    if (CError* error = setAttrDouble(CTextString("compact-width"), width))
        return located(error, __LINE__);
    if (CError* error = setAttrDouble(CTextString("compact-height"), height))
        return located(error, __LINE__);
    return nullptr;
}

bool CButton::prepareDraw()
{
    if (!mIsPicture)
        return CFrame::prepareDraw();
    // Fills the member before drawing starts, because drawContent may run on several threads and
    // only reads it.
    render().prepareImageColors(mImageSetIndex, true, mPictureColors);
    return true;
}

void CButton::drawContent(CSectorDrawContext& context) const
{
    if (!mIsPicture) {
        CFrame::drawContent(context);
        return;
    }
    if (context.colorRow < 0) {
        render().drawLayers(context, mImageSetIndex, true, mPictureColors, mPictureX, mPictureY,
                            render().totalAreaIndex(), 1.0, false, false, false);
        return;
    }
    // A context with a colour row of its own cannot use the shared member, so its colours are
    // prepared in a local that belongs to this call alone.
    CViewRender::CPreparedColors colors;
    render().prepareImageColors(context, mImageSetIndex, true, colors);
    render().drawLayers(context, mImageSetIndex, true, colors, mPictureX, mPictureY, render().totalAreaIndex(), 1.0,
                        false, false, false);
}

} // namespace nrv
