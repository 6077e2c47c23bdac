#pragma once
// The view class that holds the view's states and per-event command lists
// (its state record, created on first use) and runs the commands the
// definition attaches to an event.
#include "UI/CViewBasePlacement.h"

#include <memory>

namespace nrv {

class CViewCommand;
class CViewStateData;

class CViewBaseState : public CViewBasePlacement {
public:
    CViewBaseState();
    ~CViewBaseState() override;

    // "set-state" and "unset-state" turn on and off the states named in the
    // argument "state"; "timer" continues pending state changes. Declared
    // one a line: the event thunks report the declaration's line.
    static constexpr int kStateEventsLine = __LINE__;
    virtual CError* onSetState(CAttrMap& args);
    virtual CError* onTimer();
    virtual CError* onUnsetState(CAttrMap& args);

    // ---- state record ----------------------------------------------------

    CViewStateData* stateData() const { return mStateData.get(); }
    /// Creates the empty state record when the view has none.
    CViewStateData& ensureStateData();
    /// Turns on (off) each blank-separated name not yet on (still on).
    CError* setStates(const CTextString& names, bool immediate);
    CError* unsetStates(const CTextString& names, bool immediate);
    CError* toggleState(const CTextString& name);
    bool isStateActive(const CTextString& name) const;

    // ---- commands --------------------------------------------------------

    /// Appends the command to the event's list unless it is there already.
    void addCommand(const CTextString& event, CViewCommand* command);
    /// Removes it; an event whose list becomes empty is dropped.
    void removeCommand(const CTextString& event, CViewCommand* command);
    /// Runs every command registered for the event, in order, with the
    /// event's arguments (null for events without). The first error ends the
    /// run. Commands that change the list while it runs are safe: the run
    /// walks a copy and skips commands that left the list meanwhile.
    CError* runCommand(const CTextString& event, CAttrMap* args = nullptr);

private:
    bool holdsCommand(const CTextString& event, const CViewCommand* command) const;
    CError* runOneCommand(CViewCommand* command, const CTextString& event, CAttrMap* args);

    std::unique_ptr<CViewStateData> mStateData;
};

} // namespace nrv
