#pragma once
// The view class that holds the view's states and per-event command lists
// (its state record, created on first use) and runs the commands the
// definition attaches to an event.
//
// States: the active names choose, through the view's "ui:view-state"
// children, the attribute values the view shows. They apply in ascending
// name order over the view's own values; the colour state and the image
// range change through a visual morph that drawing blends, "opacity",
// "width" and "height" through numeric morphs, every other attribute at
// once. Morphs step on the window's "render" event (handler "timer") and
// measure time on the window clock; once nothing runs the view runs its
// "state-ready" commands and stops listening.
#include "UI/Views/CViewBasePlacement.h"

#include <memory>

namespace nrv {

class CViewCommand;
class CViewState;
class CViewStateData;
struct CViewAttrMorph;
struct CViewVisualState;

class CViewBaseState : public CViewBasePlacement {
public:
    /// The most "state-ready" runs nested inside one another on a thread.
    static constexpr int kMaxStateReadyDepth = 32;

    CViewBaseState();
    ~CViewBaseState() override;

    /// The placement init, then the base colour state and image range
    /// ("color-state", "image-set-range"); with neither and without
    /// "has-view-states" the view keeps no state record.
    CError* init() override;
    /// The object's initChilds, then the first applyStates (not immediate):
    /// every state object of the children has registered by then.
    CError* initChilds() override;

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
    /// Turns on (off) each blank-separated name, then applyStates. A view
    /// without state record, or an empty text, changes nothing. Immediate:
    /// every duration counts as 0.
    CError* setStates(const CTextString& names, bool immediate);
    CError* unsetStates(const CTextString& names, bool immediate);
    /// The whole text looked up as one name: unset when active, else set.
    CError* toggleState(const CTextString& name, bool immediate);
    bool isStateActive(const CTextString& name) const;

    /// Keeps the state object under the name and records the view's own
    /// values of the attributes it sets (a bad "state-attrs" fails and
    /// records nothing; the object stays registered).
    CError* registerViewState(const CTextString& name, CViewState* state);
    /// Forgets the state object; the name may stay active.
    void unregisterViewState(const CTextString& name);
    /// The state object's "duration" and "morph-duration" (reals, 0 when
    /// absent) and the typed values of the attributes its "state-attrs" names.
    CError* addViewState(CViewState* state, CAttrMap& out);
    /// Combines the view's own values with those of the active states in
    /// ascending name order and shows the result (see the file comment).
    CError* applyStates(bool immediate);

    // ---- morphs (the window clock: getTime of the view) -------------------

    CError* startVisualMorph(const CViewVisualState& visual, double duration);
    void stepVisualMorph();
    /// Raised-cosine ease from a to b over t0..t1 at the view's time; b when
    /// the span is not positive.
    double easeValue(double a, double b, double t0, double t1) const;
    CError* startAttrMorph(CViewAttrMorph& morph, const CTextString& name, const CTextString& target, double duration);
    CError* stepAttrMorphs();
    CError* stepAttrMorph(CViewAttrMorph& morph, bool& running);
    /// The window clock in seconds (CViewBaseCtlEvents::getTime).
    double stateTime() const;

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
    /// Listens to (stops listening to) the "render" event of the root
    /// view's window with the handler "timer"; no window, nothing.
    void listenRender();
    void unlistenRender();
    /// After a start operation: listen while a morph runs, else "state-ready".
    CError* settleOrListen();
    /// The "state-ready" commands, nested at most kMaxStateReadyDepth deep.
    CError* runStateReady();
    bool holdsCommand(const CTextString& event, const CViewCommand* command) const;
    CError* runOneCommand(CViewCommand* command, const CTextString& event, CAttrMap* args);

    std::unique_ptr<CViewStateData> mStateData;
};

} // namespace nrv
