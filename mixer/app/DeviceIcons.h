#pragma once
// The images of the device trees and the program's icon. The tree images
// come from the program's icon resources ("SOUND" at 48 pixels, "OUTPUT",
// "INPUT", "INPUTACTIVE", "OUTPUTACTIVE" at 128, "RECORD" at 256, "INPUTOFF",
// "OUTPUTOFF" at 128; drawn, held as PNG data) through the icon loader, at
// the DPI-scaled list size (index order of the tree image table: 0 sound,
// 1 output, 2 input, 3 active input, 4 active output, 5 recording, 6 input
// off, 7 output off). GUI thread.
#include <QByteArray>
#include <QIcon>
#include <string>
#include <vector>

namespace lanternmix {

/// The icon resource `Name` at Size x Size pixels as PNG data; empty for an
/// unknown name.
QByteArray IconResource(const std::string& Name, int Size);
/// The tree images at ListSize x ListSize (binds FreeImage first).
std::vector<QIcon> MakeDeviceIcons(int ListSize);
QIcon MakeApplicationIcon();

}  // namespace lanternmix
