/*
 * Fills the input state either from an event's named attributes or from a modifier bit mask with
 * an optional position. The event path ends with the previous position equal to the new one, so it
 * reports no movement.
 */
#include "UI/CInputState.h"

#include <platform/gui/Keys.h>

namespace nrv {
namespace {

bool boolArg(CAttrMap& args, const char* name)
{
    bool value = false;
    // A missing entry gives false, and the reset after a failed conversion discards anything
    // toBoolean may have left in the value.
    if (auto* entry = args.find(CTextString(name)))
        if (!entry->value.toBoolean(value))
            value = false;
    return value;
}

double realArg(CAttrMap& args, const char* name)
{
    double value = 0.0;
    if (auto* entry = args.find(CTextString(name)))
        if (!entry->value.toReal(value))
            value = 0.0;
    return value;
}

} // namespace

void CInputState::readEventArgs(CAttrMap& args)
{
    x = realArg(args, "x");
    y = realArg(args, "y");
    isButtonL = boolArg(args, "is-button-l");
    isButtonR = boolArg(args, "is-button-r");
    readModifiers(args);
    previousX = x;
    previousY = y;
}

void CInputState::readModifiers(CAttrMap& args)
{
    isAlt = boolArg(args, "is-alt");
    isCtrl = boolArg(args, "is-ctrl");
    isShift = boolArg(args, "is-shift");
}

void CInputState::readSystem(std::uint32_t modifiers, const double* position, bool setPrevious)
{
    namespace mods = platform::gui::mods;
    isAlt = (modifiers & mods::kAlt) != 0;
    isCtrl = (modifiers & mods::kControl) != 0;
    isShift = (modifiers & mods::kShift) != 0;
    isButtonL = (modifiers & mods::kLButton) != 0;
    isButtonR = (modifiers & mods::kRButton) != 0;
    // Without a position only the flags change. Both points keep their values.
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
