#pragma once
// What a view needs of its window's shared data ("ui.window-shared-data")
// before the window layer exists: the window clock. The window's shared-data
// object implements it; tests give a clock they drive by hand, so state
// morphs and timers run on a time they choose.

namespace nrv {

class CViewWindowClock {
public:
    virtual ~CViewWindowClock() = default;
    /// Seconds of the window clock (monotonic; its origin is the window's).
    virtual double windowTime() const = 0;
};

} // namespace nrv
