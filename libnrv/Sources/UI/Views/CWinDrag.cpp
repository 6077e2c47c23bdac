#include "UI/Views/CWinDrag.h"
#include "Core/CHandlerThunk.h"

#include "UI/Window/CInputState.h"

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Views/CWinDrag.h", CWinDrag::kWinDragHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CWinDrag";

} // namespace

CObject* CWinDrag::create()
{
    return new CWinDrag;
}

void CWinDrag::registerHandlers(CClassRecord& record)
{
    CFrame::registerHandlers(record);
    record.addEvent("confirmed", &plainHandlerThunk<CWinDrag, &CWinDrag::onConfirmed, kHandlerSite<0>>);
}

CError* CWinDrag::onConfirmed()
{
    const CTextString event = getAttrText(CTextString("confirm-event"));
    if (event.empty())
        return nullptr;
    // The path is composed here, at the answer: written as a reference in
    // the opener's arguments it would be expanded where the opener lives.
    CTextString path = getAttrText(CTextString("opener"));
    const CTextString relative = getAttrText(CTextString("confirm-target"));
    if (!relative.empty()) {
        path.appendNarrow(".");
        path.append(relative);
    }
    CObject* target = path.empty() ? nullptr : findObject(path);
    if (!target) {
        const CTextString* args[] = {&path};
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CWinDrag_onConfirmed_NoTarget The confirmed command's target '%1' was "
                                    "not found.")
                            .formatArgs(args, 1));
    }
    if (CError* error = target->runEvent(event))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CWinDrag::init()
{
    if (CError* error = CFrame::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    mIsEnabled = rootCView() && rootCView()->isWindowDraggable();
    mIsDragging = false;
    // The attribute lives on the root view, which the renderer gives its
    // name when it opens (possibly after this init): read there at each use.
    if (CView* root = rootCView())
        mWindow.init(root, CTextString(), CTextString(), nullptr, CTextString("window"));
    else
        mWindow.reset();
    return nullptr;
}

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
    if (CError* error = runCommand(CTextString("mouse-press"), &args))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (!mIsEnabled)
        return nullptr;
    CObject* window = mWindow.resolve();
    if (!window || !mouseOnScreen(mMouseStart[0], mMouseStart[1]))
        return nullptr;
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
    CObject* window = mWindow.resolve();
    double mx = 0, my = 0;
    if (!window || !mouseOnScreen(mx, my))
        return nullptr;
    // "x" is stored quietly; the handler of "y" moves the window to both.
    CAttrValue x;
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
    if (CObject* window = mWindow.resolve())
        if (CError* error = window->runEvent(CTextString("constrain-window")))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
