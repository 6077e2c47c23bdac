#pragma once
// The confirming button (tag "ui:button-ok"): on "show-ok-title" it shows
// "ok-title" in place of its title for "ok-title-timeout" seconds, its width
// frozen in definition units so the shorter or longer text does not resize
// it, and restores title and width on "hide-ok-title", which the tick of a
// timer child ("ok-wait-timer", made from the run-time template that
// "timer-tag" names, "interval" the timeout) runs. A second "show-ok-title"
// while confirming is ignored, so the saved title is never the
// confirmation text and only one timer exists.
//
// UI thread only.
#include "UI/Controls/CButton.h"

namespace nrv {

class CButtonOK : public CButton {
public:
    static CObject* create();
    /// The button's tables plus "show-ok-title" and "hide-ok-title".
    static void registerHandlers(CClassRecord& record);
    ~CButtonOK() override;

    /// Releases the timer, then stores the saved title and width.
    static constexpr int kButtonOKHandlersLine = __LINE__;
    virtual CError* onHideOkTitle();
    /// Saves title and width, freezes the width, shows the confirmation
    /// text and makes the timer.
    virtual CError* onShowOkTitle();

    bool isOkTitleShown() const { return mIsOkTitleShown; }

private:
    bool mIsOkTitleShown = false;
    CTextString mSavedTitle;
    CTextString mSavedWidth;
    // Any object of the template: the button needs no window layer.
    CTarget<CObject*> mOkWaitTimer;
};

} // namespace nrv
