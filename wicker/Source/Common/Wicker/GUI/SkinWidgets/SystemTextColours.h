#pragma once
// The system colours text widgets start with before a skin sets its own.

#include "Wicker/GUI/Win32WindowFunctions.h"
#include "Wicker/Graphics/DrawUtilities.h"

namespace Wicker::DataModel::GUIWidgets {

inline Graphics::CByteColor SystemTextColour() {
  const GUI::Win32::CColor c = GUI::Win32::GetSystemColor(0);
  return {c.red, c.green, c.blue};
}

inline Graphics::CByteColor SystemWindowColour() {
  const GUI::Win32::CColor c = GUI::Win32::GetSystemColor(3);
  return {c.red, c.green, c.blue};
}

} // namespace Wicker::DataModel::GUIWidgets
