#pragma once
// One icon of the program into one image of an image list, in high quality:
// the icon's data (drawn at the size asked for and held as PNG data, the
// program's icon resources) is decoded with its alpha channel by FreeImage
// and reduced to the list's size with the Lanczos-3 resampler. Without
// FreeImage, or for an unknown name, the image is empty (fully transparent)
// but still added, so the positions of the later images do not move. GUI
// thread.
#include "Bitmap32.h"

#include <QIcon>
#include <QImage>

#include <string>
#include <vector>

namespace lanternmix {

/// A TBitmap32 as an ARGB32 image (and back).
QImage ToImage(const TBitmap32& Bitmap);
TBitmap32 FromImage(const QImage& Image);

/// The image that LoadIconToImageList adds: `Data` decoded and resized to
/// ListSize x ListSize.
QImage IconImage(const QByteArray& Data, int ListSize);
/// Adds the icon resource `Name` asked for at `Size` pixels to `List`, at
/// ListSize x ListSize.
void LoadIconToImageList(const std::string& Name, std::vector<QIcon>& List, int Size, int ListSize);

}  // namespace lanternmix
