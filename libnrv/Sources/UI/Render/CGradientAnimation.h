#pragma once
// Gradient animation: a view whose gradient is animated makes its colour
// table's gradient phase pulse between 0 and 1 (about once a second) in step
// with its window's rendering passes. The view listens to the window's
// "render" event; each pass sets the phase from the window clock and asks
// for a redraw. The flag is handed down to every child view.
//
// Threads: the flag is set on the user-interface thread; the timer runs on
// the pass's thread inside the "render" notification, before any sector is
// drawn, so the phase it writes is what the pass's colour preparation reads.
#include "Core/CError.h"

#include <cstdint>

namespace nrv {

/// The phase elapsed seconds after the animation was turned on:
/// 0.5 + 0.5 × sin(20 × elapsed / π − π / 2); 0 at the start, 1 after
/// π² / 20 s, repeating every π² / 10 s.
double gradientPhaseAt(double elapsed);

/// What the animation needs of its view.
class CGradientHost {
public:
    /// Seconds on the window clock (refreshed once per pass).
    virtual double windowClock() const = 0;
    virtual double gradientPhase() const = 0;
    /// Stores the colour table's phase and marks the table dirty.
    virtual void setGradientPhase(double phase) = 0;
    /// Registers or removes the view as listener of the window's "render".
    virtual void listenRender() = 0;
    virtual void unlistenRender() = 0;
    virtual void invalidate() = 0;
    /// Child views in child order (plain child objects are not counted).
    virtual std::int32_t childViewCount() const = 0;
    /// Runs the child view's own handler of the flag.
    virtual CError* setChildGradientAnimated(std::int32_t index, bool animated) = 0;

protected:
    ~CGradientHost() = default;
};

class CGradientAnimation {
public:
    /// The handler of "is-gradient-animated": the same value does nothing;
    /// turning on takes the start time and listens; either way the flag goes
    /// to every child view, the first failing child ending it with its error.
    CError* setAnimated(CGradientHost& host, bool animated);
    /// The handler of "gradient-timer", run on every "render" while listening.
    void onTimer(CGradientHost& host);

    bool isAnimated() const { return mAnimated; }
    double startTime() const { return mStartTime; }

private:
    bool mAnimated = false;
    double mStartTime = 0;
};

} // namespace nrv
