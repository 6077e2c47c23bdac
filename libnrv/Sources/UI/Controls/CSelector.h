#pragma once
// The base of the button-row selectors: one push button per title of the
// value list "button-title-list" (else "button-count" buttons titled "?"),
// made at run time from "button-tag" as "button0", "button1", ... Each
// button shows its title cut before the last "separator-char" ("title") and
// keeps the whole one ("real-title"), and carries seven view commands that
// run the selector's "button-released", "button-cancelled-r",
// "button-pressed-r", "button-released-r", "button-enter", "button-exit"
// and "button-xbutton" with its "index". At most one button is active
// ("is-active" 1). A change of the title list rebuilds the row; when the
// button at the active position then has another key (the text after the
// last separator), the first button becomes active.
//
// Subclasses decide what a choice means (setActiveButton, the button
// events). Never created by itself. UI thread only.
#include "Core/CSmallArray.h"
#include "Core/CTarget.h"
#include "UI/Views/CView.h"
#include "UI/Params/CValueList.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CSelector : public CView {
public:
    static CObject* create();
    /// The view's tables, "active-button" and the eight events.
    static void registerHandlers(CClassRecord& record);

    /// The view's, then the separator, the title list (its "values-changed"
    /// rebuilds), the buttons and the active button of "active-button".
    CError* initChilds() override;

    virtual CError* updateActiveButton();
    /// Sets "is-active" of every button: 1 on index, else 0. An index
    /// outside the row leaves none active (index -1).
    virtual CError* setActiveButton(std::int32_t index, bool fromUser);
    static constexpr int kSelectorHandlersLine = __LINE__;
    virtual CError* attrActiveButton(CAttrValue* value);
    virtual CError* onButtonEnter(CAttrMap& args);
    virtual CError* onButtonExit(CAttrMap& args);
    virtual CError* onButtonCancelledR(CAttrMap& args);
    virtual CError* onButtonPressedR(CAttrMap& args);
    /// setActiveButton with "index" (-1 when absent), from the user.
    virtual CError* onButtonReleased(CAttrMap& args);
    virtual CError* onButtonReleasedR(CAttrMap& args);
    virtual CError* onButtonXButton(CAttrMap& args);
    virtual CError* onRebuildButtons();
    /// After a rebuild: the first button becomes active when the button at
    /// the active position has another key than savedTitle, or when the
    /// row shrank below that position (an empty row keeps the index).
    virtual CError* restoreActiveButton(const CTextString& savedTitle);

    /// Releases the buttons and makes them again from the titles.
    CError* rebuildButtons();
    /// The key of a title: the text after the last separator, or all of it.
    CTextString keyOf(const CTextString& title) const;
    /// The same for any separator.
    static CTextString keyOf(const CTextString& title, const CTextString& separator);
    /// The text before the last separator (all of it without one).
    static CTextString shownTitle(const CTextString& title, const CTextString& separator);

    std::int32_t activeIndex() const { return mActiveIndex; }
    std::uint32_t buttonCount() const { return mButtons.size(); }
    CObject* button(std::uint32_t index) const { return mButtons[index]; }
    /// The buttons in row order (a copy).
    std::vector<CObject*> buttons() const;

protected:
    CError* located(CError* error, int line) const;
    /// "index" of an event, -1 when absent or not a number.
    static std::int32_t indexArg(CAttrMap& args);

    std::int32_t mActiveIndex = -2;
    CSmallArray<CObject*, 8> mButtons;
    CTarget<CValueList*> mTitleList;
    CTextString mSeparator;

private:
    CError* makeButton(std::int32_t n, const CTextStringArray& titles, CAttrMap& shared);
};

} // namespace nrv
