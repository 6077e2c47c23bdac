#pragma once
// What the window tells an object when its shared input state changed under
// it (the pointer moved by the window rather than the user, as a wrap-around
// does). Drags implement it to re-read the pointer. UI thread only.

namespace nrv {

class CHIDInfoUpdateHandler {
public:
    virtual ~CHIDInfoUpdateHandler() = default;
    virtual void onHIDInfoUpdate() = 0;
};

} // namespace nrv
