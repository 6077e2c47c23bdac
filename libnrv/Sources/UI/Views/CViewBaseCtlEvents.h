#pragma once
// The view class of input: the five interception flags read by init and the
// mouse, keyboard and focus events in their slot order. The base handlers
// of the keyboard, focus, wheel and extra-button events do nothing; views
// override them.
#include "UI/Views/CViewBaseState.h"

namespace nrv {

class CViewBaseCtlEvents : public CViewBaseState {
public:
    /// CViewBaseState's init, then the five flags (absent means false).
    CError* init() override;
    /// The window clock in seconds; 0 here, CView reads the window's.
    virtual double getTime() const;
    /// Drops the keyboard focus: "focus-lost" on the object the root view's
    /// "window" attribute names (nothing when it names none).
    CError* killFocus();

    // Declared one a line: the thunks report the declaration's line.
    static constexpr int kInputHandlersLine = __LINE__;
    virtual CError* attrIsClickThrough(CAttrValue* value);
    virtual CError* onBlur();
    virtual CError* onFocus(CAttrMap& args);
    virtual CError* onKeyPress(CAttrMap& args);
    virtual CError* onKeyRelease(CAttrMap& args);
    virtual CError* onMouseCancel();
    virtual CError* onMouseCancelR();
    virtual CError* onMouseEnter();
    virtual CError* onMouseEnterTop();
    virtual CError* onMouseExit();
    virtual CError* onMouseExitTop();
    virtual CError* onMouseTopExit();
    virtual CError* onMouseMove(CAttrMap& args);
    virtual CError* onMousePress(CAttrMap& args);
    virtual CError* onMousePressR(CAttrMap& args);
    virtual CError* onMouseRelease(CAttrMap& args);
    virtual CError* onMouseReleaseR(CAttrMap& args);
    virtual CError* onMouseWheel(CAttrMap& args);
    virtual CError* onMouseXButtonPress(CAttrMap& args);
    virtual CError* onMouseXButtonRelease(CAttrMap& args);

    bool isClickThrough() const { return mIsClickThrough; }
    bool isFocusable() const { return mIsFocusable; }
    bool isIntercepting() const { return mIsIntercepting; }
    bool isInterceptingAllowChilds() const { return mIsInterceptingAllowChilds; }
    bool isInterceptingHoverOther() const { return mIsInterceptingHoverOther; }

private:
    /// runCommand for the event, with this class's location on an error.
    CError* runFor(const char* event, CAttrMap* args);

    // Construction state: click-through on until init reads the attributes.
    bool mIsClickThrough = true;
    bool mIsFocusable = false;
    bool mIsIntercepting = false;
    bool mIsInterceptingAllowChilds = false;
    bool mIsInterceptingHoverOther = false;
};

} // namespace nrv
