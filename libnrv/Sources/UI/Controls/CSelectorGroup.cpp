/*
 * Translates between button indices and group numbers, so that a button row and a parameter group
 * selector show the same choice. setActiveButton passes a user's choice on with setGroup, while
 * onGroupChange comes back through selectGroup with fromUser false, so it is not sent out again.
 * The right-button handlers form a separate path: they share mRightPressed, the index of the held
 * button, and act on a partner selector that is looked up on first use.
 */
#include "UI/Controls/CSelectorGroup.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"

#include <string>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CSelectorGroup.h",
                                                          CSelectorGroup::kSelectorGroupHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CSelectorGroup";

// The line has to come from the caller's own __LINE__; taken in here it would name this function
// for every error.
CError* locatedHere(CError* error, int line, const CObject* object)
{
    return passError(error, kSourcePath, line, object->getFullName());
}

} // namespace

CObject* CSelectorGroup::create()
{
    return new CSelectorGroup;
}

void CSelectorGroup::registerHandlers(CClassRecord& record)
{
    CSelector::registerHandlers(record);
    record.addArgEvent("group-change",
                       &argHandlerThunk<CSelectorGroup, &CSelectorGroup::onGroupChange, kHandlerSite<0>>);
}

std::int32_t CSelectorGroup::groupOfTitle(const CTextString& title)
{
    // Always ";", whatever the separator of the shown titles.
    const int at = title.findLast(";");
    // "Bass;3" yields "3" and so group 2, while "Bass" does not parse, leaves n at 0 and gives -1.
    // A negative number gives less than -1, so callers test for group >= 0 instead of comparing
    // with -1.
    const CTextString number = at >= 0 ? title.mid(at + 1) : title;
    std::int32_t n = 0;
    CAttrValue value;
    value.setText(number.trim());
    if (!value.toInteger(n))
        n = 0;
    return n - 1;
}

CError* CSelectorGroup::initChilds()
{
    if (CError* error = CSelector::initChilds())
        return locatedHere(error, __LINE__, this);
    mGroupLabel.init(this, CTextString(), CTextString(), nullptr, CTextString("group-label"));
    mGroupSelector.init(this, CTextString(), CTextString(), nullptr, CTextString("group-selector"));
    // The event keeps its name, the one registerHandlers maps to onGroupChange. It reports later
    // changes, so the group that is current now is fetched once below.
    mGroupSelector.listenTargetEvent(CTextString("group-change"), CTextString("group-change"));
    if (mGroupSelector.resolve())
        if (CError* error = updateActiveButton())
            return locatedHere(error, __LINE__, this);
    return nullptr;
}

CError* CSelectorGroup::selectGroup(std::int32_t group, bool fromUser)
{
    if (mButtons.size() == 0)
        return setActiveButton(-1, false);
    // Without the group >= 0 test a request for group -1 would match the first button whose title
    // holds no number.
    for (std::uint32_t i = 0; i < mButtons.size(); ++i)
        if (groupOfTitle(mButtons[i]->getAttrText(CTextString("real-title"))) == group && group >= 0)
            return setActiveButton(std::int32_t(i), fromUser);
    return nullptr;
}

CError* CSelectorGroup::updateActiveButton()
{
    if (CParamGroupSelector* selector = mGroupSelector.resolve())
        return selectGroup(selector->getGroup(), false);
    return nullptr;
}

CError* CSelectorGroup::setActiveButton(std::int32_t index, bool fromUser)
{
    const std::int32_t before = mActiveIndex;
    if (CError* error = CSelector::setActiveButton(index, fromUser))
        return locatedHere(error, __LINE__, this);
    // setGroup below may bring a "group-change" back in. mActiveIndex is already the new one by
    // then, so the nested call ends here if the button is the first of its group.
    if (mActiveIndex == before)
        return nullptr;
    const std::int32_t group =
        mActiveIndex >= 0 ? groupOfTitle(mButtons[std::uint32_t(mActiveIndex)]->getAttrText(CTextString("real-title")))
                          : -1;
    if (CParamGroupSelector* selector = mGroupSelector.resolve())
        if (fromUser && group >= 0)
            if (CError* error = selector->setGroup(group))
                return locatedHere(error, __LINE__, this);
    if (CView* label = mGroupLabel.resolve())
        if (CError* error =
                label->setAttrText(CTextString("title"), CTextString(mActiveIndex == -1 ? "No groups" : "Group"), true))
            return locatedHere(error, __LINE__, this);
    return nullptr;
}

CError* CSelectorGroup::onGroupChange(CAttrMap& args)
{
    return selectGroup(indexArg(args), false);
}

CError* CSelectorGroup::setOppositeTempPushed(std::int32_t index, bool pushed)
{
    // The partner is kept once found. A failed search is not remembered, so the next call searches
    // and logs again; an empty path means there is no partner and is no error.
    if (!mOpposite) {
        const CTextString path = getAttrText(CTextString("group-selector-opposite"));
        if (path.empty())
            return nullptr;
        mOpposite = dynamic_cast<CSelectorGroup*>(findObject(path));
        if (!mOpposite) {
            std::string line = "Opposite group selector not found: " + path.toUtf8();
            if (!getFullName().empty())
                line += " // " + getFullName().toUtf8();
            logText(line.c_str(), true);
            return nullptr;
        }
    }
    // The two rows need not be equally long: index 5 is dropped without an error when the partner
    // has 4 buttons.
    if (index < 0 || std::uint32_t(index) >= mOpposite->buttonCount())
        return nullptr;
    if (CError* error =
            mOpposite->button(std::uint32_t(index))->setAttrInt(CTextString("is-temp-pushed"), pushed ? 1 : 0))
        return locatedHere(error, __LINE__, this);
    return nullptr;
}

CError* CSelectorGroup::onButtonPressedR(CAttrMap& args)
{
    mRightPressed = indexArg(args);
    return setOppositeTempPushed(mRightPressed, true);
}

CError* CSelectorGroup::onButtonEnter(CAttrMap& args)
{
    const std::int32_t index = indexArg(args);
    // While nothing is held mRightPressed is -1, so an index of -1 would pass the comparison
    // alone.
    return index == mRightPressed && index >= 0 ? setOppositeTempPushed(index, true) : nullptr;
}

CError* CSelectorGroup::onButtonExit(CAttrMap& args)
{
    const std::int32_t index = indexArg(args);
    return index == mRightPressed && index >= 0 ? setOppositeTempPushed(index, false) : nullptr;
}

CError* CSelectorGroup::onButtonCancelledR(CAttrMap& args)
{
    // Cleared before the call, so the held state ends even if the partner's button returns an
    // error.
    mRightPressed = -1;
    return setOppositeTempPushed(indexArg(args), false);
}

CError* CSelectorGroup::onButtonReleasedR(CAttrMap& args)
{
    const std::int32_t index = indexArg(args);
    mRightPressed = -1;
    if (CError* error = setOppositeTempPushed(index, false))
        return error;
    // The call above has already looked the partner up, if there is one. Passing true as fromUser
    // lets the partner hand the choice to its own group selector.
    if (mOpposite)
        if (CError* error = mOpposite->setActiveButton(index, true))
            return locatedHere(error, __LINE__, this);
    return nullptr;
}

} // namespace nrv
