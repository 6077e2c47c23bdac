#pragma once
// "ui:selector-group": a selector with one button per channel group, kept in
// step with a parameter group selector ("group-selector") both ways: a click
// makes the button's group current, a "group-change" activates the
// matching button. A button's group is the number after the last ";" of its
// "real-title", less 1 (a title without ";" is read whole; one that is not
// a number names no group). "group-label" shows "Group" or "No groups".
// Paired with an opposite selector ("group-selector-opposite"): holding the
// right button on a button shows the opposite's same button pushed, and
// releasing it there selects that button in the opposite. UI thread only.
#include "Core/CTarget.h"
#include "UI/Controls/CSelector.h"
#include "UI/Params/CParamGroupSelector.h"

#include <cstdint>

namespace nrv {

class CSelectorGroup : public CSelector {
public:
    static CObject* create();
    /// The selector's tables plus "group-change".
    static void registerHandlers(CClassRecord& record);

    CError* initChilds() override;

    CError* updateActiveButton() override;
    CError* setActiveButton(std::int32_t index, bool fromUser) override;
    CError* onButtonEnter(CAttrMap& args) override;
    CError* onButtonExit(CAttrMap& args) override;
    CError* onButtonCancelledR(CAttrMap& args) override;
    CError* onButtonPressedR(CAttrMap& args) override;
    CError* onButtonReleasedR(CAttrMap& args) override;
    static constexpr int kSelectorGroupHandlersLine = __LINE__;
    virtual CError* onGroupChange(CAttrMap& args);

    /// Activates the first button of that group; none matching changes
    /// nothing; without buttons none is active.
    CError* selectGroup(std::int32_t group, bool fromUser);
    /// The opposite's button at index shows itself pushed (or not).
    CError* setOppositeTempPushed(std::int32_t index, bool pushed);
    /// The group of a title, -1 for none.
    static std::int32_t groupOfTitle(const CTextString& title);

    std::int32_t rightPressedIndex() const { return mRightPressed; }

private:
    std::int32_t mRightPressed = -1;
    CTarget<CView*> mGroupLabel;
    CSelectorGroup* mOpposite = nullptr;
    CTarget<CParamGroupSelector*> mGroupSelector;
};

} // namespace nrv
