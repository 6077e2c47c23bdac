// Command objects register with their view at init and leave it at detach.
#include "UI/Views/CViewCommand.h"

#include "UI/Views/CViewBaseState.h"

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewCommand";

} // namespace

CObject* CViewCommand::create()
{
    return new CViewCommand;
}

CError* CViewCommand::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The cast gives null for a missing parent as well as for one of another type, so both end in
    // the same error.
    mParentView = dynamic_cast<CViewBaseState*>(getParent());
    if (!mParentView)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CViewCommand_init_InvalidParent Parent object is not a view."));
    mEvent = getAttrText(CTextString("on-event"));
    mParentView->addCommand(mEvent, this);
    return nullptr;
}

void CViewCommand::detachFromParent()
{
    // The parent is null when init failed before registering or when a detach has already run; the
    // removal is then skipped, and repeating the call does not remove twice.
    if (mParentView)
        mParentView->removeCommand(mEvent, this);
    mParentView = nullptr;
    CObject::detachFromParent();
}

} // namespace nrv
