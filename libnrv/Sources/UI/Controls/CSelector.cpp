/*
 * Builds a row of button views from a title list and records which one is active by its index.
 * rebuildButtons drives the work: it remembers the active title, releases the old row, gathers the
 * attributes common to all buttons in one map, hands that map to makeButton for each position,
 * then settles the active index through updateActiveButton and restoreActiveButton. A click
 * returns from a button's command as "button-released" with an "index" argument, which indexArg
 * reads and setActiveButton applies. During a rebuild mActiveIndex can name a position that
 * mButtons does not have, so code indexing the row must check the range first.
 */
#include "UI/Controls/CSelector.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "UI/ViewArea/CViewArea.h"

#include <string>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CSelector.h",
                                                          CSelector::kSelectorHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CSelector";

void put(CAttrMap& map, const char* name, const CTextString& text)
{
    map.obtain(CTextString(name))->value.setText(text);
}

/// The text before the last occurrence of separator (all of it without one).
CTextString cutBeforeLast(const CTextString& text, const CTextString& separator)
{
    // The length test also protects the unsigned subtraction below, which would wrap for a text
    // shorter than the separator.
    if (separator.empty() || text.length() < separator.length())
        return text;
    // Scans from the last place the separator fits down to 0, so the first match is the last
    // occurrence: "a/b/c" with "/" tries 4, matches at 3 and gives "a/b".
    for (std::uint32_t i = text.length() - separator.length() + 1; i-- > 0;)
        if (text.mid(i, separator.length()) == separator)
            return text.mid(0, i);
    return text;
}

struct Command {
    const char* name;
    const char* onEvent;
    const char* runEvent;
};
// "cmd-xbutton" has to stay last: makeButton fills one map for all entries, and the forwarding
// attribute it adds for this one would carry over to any entry after it.
constexpr Command kCommands[] = {
    {"cmd-release", "mouse-release", "button-released"},
    {"cmd-cancel", "mouse-cancel-r", "button-cancelled-r"},
    {"cmd-press-r", "mouse-press-r", "button-pressed-r"},
    {"cmd-release-r", "mouse-release-r", "button-released-r"},
    {"cmd-enter", "mouse-enter", "button-enter"},
    {"cmd-exit", "mouse-exit", "button-exit"},
    {"cmd-xbutton", "mouse-xbutton-release", "button-xbutton"},
};

} // namespace

CObject* CSelector::create()
{
    return new CSelector;
}

// Each site number is the distance of the declaration from the line after kSelectorHandlersLine in
// the header, comment lines included. attrActiveButton is 0 and onButtonPressedR 4, then a comment
// takes 5, so onButtonReleased is 6. Adding, moving or removing a line in that block means
// renumbering here.
void CSelector::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addAttrHandler("active-button", &attrHandlerThunk<CSelector, &CSelector::attrActiveButton, kHandlerSite<0>>);
    record.addArgEvent("button-released", &argHandlerThunk<CSelector, &CSelector::onButtonReleased, kHandlerSite<6>>);
    record.addArgEvent("button-enter", &argHandlerThunk<CSelector, &CSelector::onButtonEnter, kHandlerSite<1>>);
    record.addArgEvent("button-exit", &argHandlerThunk<CSelector, &CSelector::onButtonExit, kHandlerSite<2>>);
    record.addArgEvent("button-cancelled-r",
                       &argHandlerThunk<CSelector, &CSelector::onButtonCancelledR, kHandlerSite<3>>);
    record.addArgEvent("button-pressed-r", &argHandlerThunk<CSelector, &CSelector::onButtonPressedR, kHandlerSite<4>>);
    record.addArgEvent("button-released-r",
                       &argHandlerThunk<CSelector, &CSelector::onButtonReleasedR, kHandlerSite<7>>);
    record.addArgEvent("button-xbutton", &argHandlerThunk<CSelector, &CSelector::onButtonXButton, kHandlerSite<8>>);
    record.addEvent("rebuild-buttons", &plainHandlerThunk<CSelector, &CSelector::onRebuildButtons, kHandlerSite<9>>);
}

CError* CSelector::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

std::int32_t CSelector::indexArg(CAttrMap& args)
{
    std::int32_t index = -1;
    if (auto* e = args.find(CTextString("index")))
        if (!e->value.toInteger(index))
            index = -1;
    // Absent and non-numeric values both end as -1, which setActiveButton treats as no button.
    return index;
}

CTextString CSelector::keyOf(const CTextString& title) const
{
    return keyOf(title, mSeparator);
}

CTextString CSelector::keyOf(const CTextString& title, const CTextString& separator)
{
    const CTextString before = cutBeforeLast(title, separator);
    // Equal lengths mean no separator was found, since a match always cuts off at least the
    // separator. For "a/b/c" the part before has 3 characters, so the key starts at 4 and is "c";
    // a title ending in the separator has an empty key.
    if (before.length() == title.length())
        return title;
    return title.mid(before.length() + separator.length(), title.length() - before.length() - separator.length());
}

CTextString CSelector::shownTitle(const CTextString& title, const CTextString& separator)
{
    return cutBeforeLast(title, separator);
}

// The pointers in the copy hold only until the next rebuild releases the buttons.
std::vector<CObject*> CSelector::buttons() const
{
    std::vector<CObject*> all;
    for (std::uint32_t i = 0; i < mButtons.size(); ++i)
        all.push_back(mButtons[i]);
    return all;
}

CError* CSelector::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    // The separator and the title list must be ready before rebuildButtons, which cuts titles with
    // the one and resolves the other. The separator is read once here, not at each rebuild.
    mSeparator = getAttrText(CTextString("separator-char"));
    mTitleList.init(this, CTextString(), CTextString(), nullptr, CTextString("button-title-list"));
    mTitleList.listenTargetEvent(CTextString("values-changed"), CTextString("rebuild-buttons"));
    if (CError* error = rebuildButtons())
        return located(error, __LINE__);
    // Comes after the rebuild because an index can only match a button that exists; on an empty
    // row it would end as -1.
    if (CError* error = setActiveButton(getAttrInt(CTextString("active-button")), false))
        return located(error, __LINE__);
    return nullptr;
}

// With the setActiveButton of this class the call returns at once, as the index is unchanged; the
// new buttons already got their "is-active" from makeButton. An override of either method can do
// more here.
CError* CSelector::updateActiveButton()
{
    return setActiveButton(mActiveIndex, false);
}

CError* CSelector::setActiveButton(std::int32_t index, bool)
{
    // An unchanged index leaves the buttons untouched. A caller that needs the full pass must
    // change mActiveIndex first, as restoreActiveButton does.
    if (index == mActiveIndex)
        return nullptr;
    // Set again only when a position matches. With three buttons, index 7 switches all of them off
    // and ends at -1, and a second request for 7 runs the loop again because 7 differs from -1.
    mActiveIndex = -1;
    for (std::uint32_t i = 0; i < mButtons.size(); ++i) {
        const bool on = std::int32_t(i) == index;
        if (on)
            mActiveIndex = index;
        if (CError* error = mButtons[i]->setAttrInt(CTextString("is-active"), on ? 1 : 0))
            return located(error, __LINE__);
    }
    return nullptr;
}

CError* CSelector::attrActiveButton(CAttrValue* value)
{
    std::int32_t index = -1;
    if (!value || !value->toInteger(index))
        index = -1;
    return setActiveButton(index, false);
}

// Does nothing at this level, but the commands of each button run the event, so an override
// receives it with the button's "index". The other empty handlers below work the same way.
CError* CSelector::onButtonEnter(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonExit(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonCancelledR(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonPressedR(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonReleased(CAttrMap& args)
{
    return setActiveButton(indexArg(args), true);
}

CError* CSelector::onButtonReleasedR(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onButtonXButton(CAttrMap&)
{
    return nullptr;
}

CError* CSelector::onRebuildButtons()
{
    return rebuildButtons();
}

CError* CSelector::makeButton(std::int32_t n, const CTextStringArray& titles, CAttrMap& shared)
{
    // The map is reused for the whole row, so these three attributes are written for every button;
    // otherwise one would inherit the state or title of the button before it.
    shared.obtain(CTextString("is-active"))->value.setInteger(n == mActiveIndex ? 1 : 0);
    if (std::uint32_t(n) < titles.count()) {
        put(shared, "real-title", titles[std::uint32_t(n)]);
        put(shared, "title", cutBeforeLast(titles[std::uint32_t(n)], mSeparator));
    } else {
        put(shared, "real-title", CTextString("?"));
        put(shared, "title", CTextString("?"));
    }
    const std::string name = "button" + std::to_string(n);
    CObject* button = nullptr;
    if (CError* error =
            createChild(button, getAttrText(CTextString("button-tag")), CTextString(name.c_str()), false, &shared))
        return located(error, __LINE__);
    // The parameter node is made before the commands because they refer to it by its full name.
    // Its one entry pairs "index" with n, the value indexArg later reads from the event.
    CObject* params = nullptr;
    if (CError* error = button->createChild(params, getAttrText(CTextString("run-event-params-tag")),
                                            CTextString("run-event-params"), false))
        return located(error, __LINE__);
    CAttrMap entry;
    put(entry, "attr", CTextString("index"));
    put(entry, "value", CTextString(std::to_string(n).c_str()));
    CObject* param = nullptr;
    if (CError* error =
            params->createChild(param, getAttrText(CTextString("param-data-tag")), CTextString("param"), false, &entry))
        return located(error, __LINE__);
    // One list for the seven commands: only the last one forwards.
    CAttrMap command;
    put(command, "run-event-target", getFullName());
    put(command, "run-event-params", params->getFullName());
    for (const Command& c : kCommands) {
        put(command, "on-event", CTextString(c.onEvent));
        put(command, "run-event", CTextString(c.runEvent));
        if (CTextString(c.name) == "cmd-xbutton")
            put(command, "run-event-forward-params", CTextString("xbutton"));
        CObject* made = nullptr;
        // Set before init: a command registers under its "on-event" there.
        if (CError* error = button->createChild(made, getAttrText(CTextString("view-command-tag")), CTextString(c.name),
                                                false, nullptr, &command))
            return located(error, __LINE__);
    }
    mButtons.add(button);
    return nullptr;
}

CError* CSelector::rebuildButtons()
{
    // Read while the old button still exists; restoreActiveButton compares its key with the new
    // row. It stays empty when no valid position is active, which leaves the index alone later.
    CTextString saved;
    if (mActiveIndex >= 0 && std::uint32_t(mActiveIndex) < mButtons.size())
        saved = mButtons[std::uint32_t(mActiveIndex)]->getAttrText(CTextString("real-title"));
    // With an event bridge the old buttons go once the running events are
    // over (one of them may be running now); without one they go at once.
    CObjectEventBridge* bridge = nullptr;
    const bool bridged = findThreadOwner(nullptr, &bridge) && bridge;
    for (CObject* b : mButtons) {
        if (bridged)
            releaseBridged(b);
        else
            destroyTree(b);
    }
    mButtons.clear();
    std::int32_t count = getAttrInt(CTextString("button-count"));
    CTextStringArray titles;
    // A resolved list overrides "button-count" even when it is empty, giving no buttons. Its full
    // values are preferred, and the plain values serve only when there are none.
    if (CValueList* list = mTitleList.resolve()) {
        titles = list->fullValues.count() ? list->fullValues : list->values;
        count = std::int32_t(titles.count());
    }
    // Holds what all buttons share. Inner border, height and colour are passed only when set, so
    // an empty text is never handed to a button for them.
    CAttrMap shared;
    const CTextString innerBorder = getAttrText(CTextString("button-inner-border"));
    if (!innerBorder.empty())
        put(shared, "inner-border", innerBorder);
    shared.obtain(CTextString("is-right-click-allowed"))
        ->value.setInteger(getAttrBool(CTextString("is-right-click-allowed")) ? 1 : 0);
    put(shared, "placement", CTextString("left"));
    put(shared, "width", getAttrText(CTextString("button-width")));
    const CTextString height = getAttrText(CTextString("button-height"));
    if (!height.empty())
        put(shared, "height", height);
    const CTextString color = getAttrText(CTextString("button-color"));
    if (!color.empty())
        put(shared, "color", color);
    for (std::int32_t n = 0; n < count; ++n)
        if (CError* error = makeButton(n, titles, shared))
            return located(error, __LINE__);
    if (area())
        if (CError* error = updateNow())
            return located(error, __LINE__);
    // The index is settled only after the whole row exists, since both steps look at the new
    // buttons.
    if (CError* error = updateActiveButton())
        return located(error, __LINE__);
    if (CError* error = restoreActiveButton(saved))
        return located(error, __LINE__);
    return nullptr;
}

CError* CSelector::restoreActiveButton(const CTextString& saved)
{
    // An empty row has nothing to activate: the index is kept for the
    // titles to come.
    if (mActiveIndex < 0 || saved.empty() || mButtons.size() == 0)
        return nullptr;
    // Fewer buttons than the active position: there is nothing to compare,
    // which counts as another key (never a read past the row).
    const bool gone = std::uint32_t(mActiveIndex) >= mButtons.size();
    // Only the key at the same position counts, not the shown text: with separator "/", "Old/x"
    // replaced by "New/x" keeps the choice. A key that moved to another position is not searched
    // for, and the first button is taken.
    if (!gone && keyOf(saved) == keyOf(mButtons[std::uint32_t(mActiveIndex)]->getAttrText(CTextString("real-title"))))
        return nullptr;
    // Forces the change through: if position 0 was active and its key changed, setActiveButton(0)
    // would otherwise return at its equality test. The value -2 matches neither a position nor the
    // -1 for none.
    mActiveIndex = -2;
    return setActiveButton(0, false);
}

} // namespace nrv
