#pragma once
// The images of the device trees and the program's icon, drawn at the DPI-
// scaled list size (index order of the tree image table: 0 sound, 1 output,
// 2 input, 3 active input, 4 active output, 5 recording, 6 input off,
// 7 output off). GUI thread.
#include <QIcon>
#include <vector>

namespace lanternmix {

std::vector<QIcon> MakeDeviceIcons(int Size);
QIcon MakeApplicationIcon();

}  // namespace lanternmix
