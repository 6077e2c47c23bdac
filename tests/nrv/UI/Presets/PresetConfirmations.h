#pragma once
// The preset manager's commands that a user confirms first, as the test
// editors define them: the button sends "popup-toggle" with the confirmation
// window's template and these arguments; the window shows the title and the
// question, its "Yes" button runs the command on the manager (reached from
// the opening button through "confirm-target") and closes the window, its
// "No" button only closes it. The other buttons run their commands at once;
// the "Add" buttons take a right click too, sending their command with
// "is-insert" "true".
#include "UI/Presets/CPresetManager.h"

namespace presettest {

struct Confirmation {
    nrv::CPresetManager::Button button;
    const char* event;
    const char* title;
    const char* question;
};

inline constexpr Confirmation kConfirmations[] = {
    {nrv::CPresetManager::kBankDelete, "bank-delete", "Delete bank", "Delete the selected bank and all its presets?"},
    {nrv::CPresetManager::kPresetDelete, "preset-delete", "Delete preset", "Delete the selected preset?"},
    {nrv::CPresetManager::kPresetReplace, "preset-replace", "Update preset",
     "Replace the selected preset with the current settings?"},
    {nrv::CPresetManager::kPresetSetDefault, "preset-set-default", "Default preset",
     "Make the selected preset the default preset?"},
};

/// The confirmation of a button, or null when the button runs at once.
inline const Confirmation* confirmationOf(nrv::CPresetManager::Button button)
{
    for (const Confirmation& c : kConfirmations)
        if (c.button == button)
            return &c;
    return nullptr;
}

/// The "Yes" button's command: the confirmed event on the manager, whose
/// path is the opening button's full name, then "confirm-target" (carets
/// up to the manager).
inline constexpr const char* kYesEvent = "{confirm-event}";
inline constexpr const char* kYesTarget = "{opener}.{confirm-target}";

} // namespace presettest
