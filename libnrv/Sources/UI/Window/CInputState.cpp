/*
 * Copies pointer, button and modifier state into the shared fields, either from event arguments or
 * from a platform bit mask.
 */
#include "UI/Window/CInputState.h"

#include <platform/gui/Keys.h>

namespace nrv {
void CInputState::readEventArgs(CAttrMap& args)
{
    x = getMapReal(args, "x");
    y = getMapReal(args, "y");
    isButtonL = getMapBoolean(args, "is-button-l");
    isButtonR = getMapBoolean(args, "is-button-r");
    readModifiers(args);
    // Copied after x and y are read, so the distance from the previous position is zero after an
    // event.
    previousX = x;
    previousY = y;
}

void CInputState::readModifiers(CAttrMap& args)
{
    isAlt = getMapBoolean(args, "is-alt");
    isCtrl = getMapBoolean(args, "is-ctrl");
    isShift = getMapBoolean(args, "is-shift");
}

void CInputState::readSystem(std::uint32_t modifiers, const double* position, bool setPrevious)
{
    namespace mods = platform::gui::mods;
    isAlt = (modifiers & mods::kAlt) != 0;
    isCtrl = (modifiers & mods::kControl) != 0;
    isShift = (modifiers & mods::kShift) != 0;
    isButtonL = (modifiers & mods::kLButton) != 0;
    isButtonR = (modifiers & mods::kRButton) != 0;
    // Without a position only the flags change; x, y and the previous position keep their values.
    if (!position)
        return;
    x = position[0];
    y = position[1];
    if (setPrevious) {
        previousX = x;
        previousY = y;
    }
}

} // namespace nrv
