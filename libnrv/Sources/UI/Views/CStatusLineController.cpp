#include "UI/Views/CStatusLineController.h"
#include "UI/ViewArea/CViewArea.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CStatusLineController";

} // namespace

CObject* CStatusLineController::create()
{
    return new CStatusLineController;
}

void CStatusLineController::registerHandlers(CClassRecord& record)
{
    CFrame::registerHandlers(record);
}

CError* CStatusLineController::onMouseEnter()
{
    // A failed enter leaves the placement as it is.
    if (CError* error = CFrame::onMouseEnter())
        return passError(error, kSourcePath, __LINE__, getFullName());
    const bool atBottom = getAttrText(CTextString("placement")) == "bottom";
    if (CError* error = setAttrText(CTextString("placement"), CTextString(atBottom ? "top" : "bottom"), true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Placed now rather than at the next input event: the window paints
    // the line at its new edge in the frame after the entry, also when the
    // mouse then rests.
    if (CViewArea* placed = area())
        if (CError* error = placed->flushPendingUpdates())
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
