#pragma once
// The root view of an on-screen keyboard (tag "ui:window-keyboard"): a
// window drag whose keys run "key-typed" on it with the argument "key" (the
// key's name: a character, "OK", "Cancel", "Bkspace", "Tab" or "CAPS"), and
// whose Enter key runs "key-enter" (the key "OK"). Each press goes to the
// object its attribute "opener" names (the text view that opened the
// keyboard) as "virtual-keyboard-press" with "key" and "caps-button" (the
// full name of the view the keyboard's own "caps-button" path names, empty
// without one), through the event bridge: the press may end the edit, and
// the end of the edit closes this window while its key's release handler
// still runs. An opener that is gone or has no such event hears nothing
// (a keyboard opened by a plain button types into nothing).
//
// UI thread only.
#include "UI/Views/CWinDrag.h"

namespace nrv {

class CWinKeyboard : public CWinDrag {
public:
    static CObject* create();
    /// The drag's tables plus "key-typed" (arguments) and "key-enter".
    static void registerHandlers(CClassRecord& record);

    static constexpr int kWinKeyboardHandlersLine = __LINE__;
    virtual CError* onKeyTyped(CAttrMap& args);
    virtual CError* onKeyEnter();

    /// How many presses were sent to the opener (for the tests).
    std::uint32_t sentCount() const { return mSent; }

private:
    /// Sends one key to the opener; an empty key sends nothing.
    void send(const CTextString& key);

    std::uint32_t mSent = 0;
};

} // namespace nrv
