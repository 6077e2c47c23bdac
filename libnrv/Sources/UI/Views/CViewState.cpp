// State objects register with their view once their children are ready and
// leave it at detach.
#include "UI/Views/CViewState.h"

#include "UI/Views/CViewBaseState.h"

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewState";

} // namespace

CObject* CViewState::create()
{
    return new CViewState;
}

CError* CViewState::initChilds()
{
    // The children come first, so the view gets to see this state only once its subtree is ready.
    // A failure here leaves mParentView null, and a later detach then has nothing to unregister.
    if (CError* error = CObject::initChilds())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mParentView = dynamic_cast<CViewBaseState*>(getParent());
    if (!mParentView)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CViewState_initChilds_InvalidParent Parent object is not a view."));
    mStateName = getAttrText(CTextString("state-name"));
    if (mStateName.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CViewState_initChilds_NoStateName State name is empty."));
    if (CError* error = mParentView->registerViewState(mStateName, this))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

void CViewState::detachFromParent()
{
    // Unregistering needs the view pointer and the name, so it precedes the base detach.
    if (mParentView)
        mParentView->unregisterViewState(mStateName);
    // Clearing the pointer makes a repeated detach skip the unregistering and go straight to the
    // base class.
    mParentView = nullptr;
    CObject::detachFromParent();
}

} // namespace nrv
