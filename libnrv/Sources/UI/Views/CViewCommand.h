#pragma once
// A command of the definition data (tag "ui:view-command"): a child of a view
// that registers under the event its "on-event" names and, when the view
// runs that event, runs an event on other objects, changes states or
// attributes, or resets a shared attribute (CViewBaseState::runCommand reads
// its attributes when it runs, so setting them changes the command).
#include "Core/CObject.h"

namespace nrv {

class CViewBaseState;

class CViewCommand : public CObject {
public:
    static CObject* create();

    /// The object init, then registration with the parent view; a parent
    /// that is not a view fails.
    CError* init() override;
    /// Leaves the parent view's list, then the tree.
    void detachFromParent() override;

    CViewBaseState* parentView() const { return mParentView; }

private:
    CViewBaseState* mParentView = nullptr;
    /// The event registered under at init: a later change of "on-event"
    /// must not leave the command in a list after it is gone.
    CTextString mEvent;
};

} // namespace nrv
