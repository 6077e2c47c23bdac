#pragma once
// What a view reads of the user's editor preferences ("ui.global-settings")
// without the window layer: the global settings object implements it, and a
// view finds it by path and asks (a missing object: the view's default).

namespace nrv {

class CViewUserSettings {
public:
    virtual ~CViewUserSettings() = default;
    /// Whether text entry opens the on-screen keyboard.
    virtual bool showVirtualKeyboard() const = 0;
};

} // namespace nrv
