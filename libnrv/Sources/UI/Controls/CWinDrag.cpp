/*
 * Lets the user move the window by dragging this view. A press records the mouse and window
 * positions, moves place the window at its start plus the mouse travel, and the release ends the
 * drag and runs "constrain-window". Whether any of this happens is decided once, in init, from the
 * root view.
 */
#include "UI/Controls/CWinDrag.h"

#include "UI/CInputState.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CWinDrag";

} // namespace

CObject* CWinDrag::create()
{
    return new CWinDrag;
}

void CWinDrag::registerHandlers(CClassRecord& record)
{
    CFrame::registerHandlers(record);
}

CError* CWinDrag::init()
{
    if (CError* error = CFrame::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    mIsEnabled = rootCView() && rootCView()->isWindowDraggable();
    mIsDragging = false;
    return nullptr;
}

// The outputs are left untouched when there is no mouse state, so callers must test the result.
bool CWinDrag::mouseOnScreen(double& x, double& y)
{
    CInputState* mouse = getMouseState();
    if (!mouse)
        return false;
    x = mouse->x;
    y = mouse->y;
    return true;
}

CError* CWinDrag::onMousePress(CAttrMap& args)
{
    // The command runs even when window dragging is off; only the drag itself depends on
    // mIsEnabled.
    if (CError* error = runCommand(CTextString("mouse-press"), &args))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (!mIsEnabled)
        return nullptr;
    CObject* window = findWindow();
    if (!window || !mouseOnScreen(mMouseStart[0], mMouseStart[1]))
        return nullptr;
    // Set only once both a window and a mouse position are known, because onMouseMove relies on
    // the recorded start.
    mIsDragging = true;
    mWindowStart[0] = window->getAttrDouble(CTextString("actual-x"));
    mWindowStart[1] = window->getAttrDouble(CTextString("actual-y"));
    return nullptr;
}

CError* CWinDrag::onMouseMove(CAttrMap& args)
{
    if (!mIsDragging || !mIsEnabled)
        return nullptr;
    if (CError* error = runCommand(CTextString("mouse-move"), &args))
        return passError(error, kSourcePath, __LINE__, getFullName());
    CObject* window = findWindow();
    double mx = 0, my = 0;
    if (!window || !mouseOnScreen(mx, my))
        return nullptr;
    // "x" is stored quietly; the handler of "y" moves the window to both.
    CAttrValue x;
    // Measured from the press rather than the last move, so errors do not add up: mouse 500 to 530
    // with the window at 100 gives 130.
    x.setReal(mx - mMouseStart[0] + mWindowStart[0]);
    if (CError* error = window->assignAttr(CTextString("x"), x, false))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = window->setAttrDouble(CTextString("y"), my - mMouseStart[1] + mWindowStart[1]))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CWinDrag::onMouseRelease(CAttrMap& args)
{
    if (CError* error = runCommand(CTextString("mouse-release"), &args))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (!mIsEnabled)
        return nullptr;
    mIsDragging = false;
    // A click without movement is constrained too.
    if (CObject* window = findWindow())
        if (CError* error = window->runEvent(CTextString("constrain-window")))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
