#pragma once
// A state of the definition data (tag "ui:view-state"): a child of a view
// that registers under its "state-name" once its own children are ready.
// While the state is active the view takes the values this object gives the
// attributes its "state-attrs" lists; "duration" and "morph-duration"
// (seconds) say how long the attribute and visual morphs take when this
// state decides them. Detaching unregisters the state; the name may stay
// active on the view.
#include "Core/CObject.h"

namespace nrv {

class CViewBaseState;

class CViewState : public CObject {
public:
    static CObject* create();

    /// The object's initChilds, then registration with the parent view; a
    /// parent that is no view or an empty "state-name" fails.
    CError* initChilds() override;
    /// Leaves the parent view's states, then the tree.
    void detachFromParent() override;

    const CTextString& stateName() const { return mStateName; }
    CViewBaseState* parentView() const { return mParentView; }

private:
    CTextString mStateName;
    CViewBaseState* mParentView = nullptr;
};

} // namespace nrv
