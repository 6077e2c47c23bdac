#pragma once
// A row of push buttons of which at most one is active, built at run time
// from a list of titles ("button-title-list", a value list; else
// "button-count" buttons titled "?"). Each button comes from the template
// "button-tag" as the child "button<n>", carries "real-title" (the whole
// entry) and "title" (the entry cut before the last "separator-char"), and
// seven view commands that run the selector's "button-…" events with the
// argument "index". "active-button" and clicks choose the active button,
// whose "is-active" is 1 (all others 0). A change of the title list
// rebuilds the buttons, keeping the active position when its key (the text
// after the separator) is unchanged and falling back to the first button
// otherwise.
//
// The base of the frame-rate and group selectors; no tag of its own. The
// UI thread only; no lock.
#include "Core/CClassRecord.h"
#include "Core/CTarget.h"
#include "UI/CView.h"
#include "UI/Params/CValueList.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CSelector : public CView {
public:
    /// The view's tables plus "active-button" and the button events.
    static void registerHandlers(CClassRecord& record);
    ~CSelector() override;

    /// CView's, then the separator and the title list read, the buttons
    /// built and "active-button" applied.
    CError* initChilds() override;

    /// setActiveButton(active index, false): brings the active button in
    /// line with outside state in subclasses.
    virtual CError* updateActiveButton();
    /// The button of index becomes the only active one (none when index is
    /// outside the list); the same index again changes nothing.
    virtual CError* setActiveButton(std::int32_t index, bool fromUser);
    virtual CError* attrActiveButton(CAttrValue* value);
    virtual CError* onButtonEnter(CAttrMap& args);
    virtual CError* onButtonExit(CAttrMap& args);
    virtual CError* onButtonCancelledR(CAttrMap& args);
    virtual CError* onButtonPressedR(CAttrMap& args);
    /// setActiveButton("index", true); -1 without a usable index.
    virtual CError* onButtonReleased(CAttrMap& args);
    virtual CError* onButtonReleasedR(CAttrMap& args);
    virtual CError* onButtonXButton(CAttrMap& args);
    virtual CError* onRebuildButtons();
    /// After a rebuild: the first button becomes active when the key at the
    /// active position differs from the saved title's.
    virtual CError* restoreActiveButton(const CTextString& savedTitle);

    /// Releases the buttons and creates them anew from the titles.
    CError* rebuildButtons();

    std::int32_t activeIndex() const { return mActiveIndex; }
    const std::vector<CObject*>& buttons() const { return mButtons; }
    const CTextString& separator() const { return mSeparator; }

    /// The text before the last separator (all of it without one).
    static CTextString shownTitle(const CTextString& title, const CTextString& separator);
    /// The text after the last separator (all of it without one).
    static CTextString keyOf(const CTextString& title, const CTextString& separator);

protected:
    CError* located(CError* error, int line) const;
    /// Index of the last occurrence of separator in text, -1 when none.
    static int lastIndexOf(const CTextString& text, const CTextString& separator);

    std::int32_t mActiveIndex = -2;
    std::vector<CObject*> mButtons;
    CTarget<CValueList*> mTitleList;
    CTextString mSeparator;
};

} // namespace nrv
