/*
 * Turns an icon's encoded data into a QIcon of the list's size, by way of a decoded TBitmap32, a
 * resampled one and a QImage.
 */
#include "IconLoaderGR32FIHQ.h"

#include "DeviceIcons.h"
#include "FreeImageLoader.h"
#include "Resampler.h"

#include <QPixmap>

#include <cstring>

namespace lanternmix {

QImage ToImage(const TBitmap32& Bitmap) {
    QImage Image(Bitmap.Width, Bitmap.Height, QImage::Format_ARGB32);
    // Both sides hold 32-bit ARGB pixels, so whole rows can be copied. The copy goes row by row
    // because QImage supplies its own address for each line, while the bitmap's rows follow each
    // other without gaps.
    for (int Y = 0; Y < Bitmap.Height; ++Y)
        std::memcpy(Image.scanLine(Y), Bitmap.Bits.data() + static_cast<std::size_t>(Y) * Bitmap.Width,
                    static_cast<std::size_t>(Bitmap.Width) * 4);
    return Image;
}

TBitmap32 FromImage(const QImage& Image) {
    // The copy below takes 4 bytes per pixel, so other formats have to be converted first.
    const QImage Argb = Image.convertToFormat(QImage::Format_ARGB32);
    TBitmap32 Out;
    Out.SetSize(Argb.width(), Argb.height());
    for (int Y = 0; Y < Out.Height; ++Y)
        std::memcpy(Out.Bits.data() + static_cast<std::size_t>(Y) * Out.Width, Argb.constScanLine(Y),
                    static_cast<std::size_t>(Out.Width) * 4);
    return Out;
}

QImage IconImage(const QByteArray& Data, int ListSize) {
    // Every failure ends in an empty image of the list's size.
    TBitmap32 Decoded, Fitted;
    if (LoadImageFromMemory(Data.constData(), static_cast<std::size_t>(Data.size()), Decoded) &&
        ResampleBitmap(Decoded, ListSize, ListSize, Fitted))
        return ToImage(Fitted);
    // A new QImage has undefined pixels, so it must be filled.
    QImage Empty(ListSize, ListSize, QImage::Format_ARGB32);
    Empty.fill(Qt::transparent);
    return Empty;
}

void LoadIconToImageList(const std::string& Name, std::vector<QIcon>& List, int Size, int ListSize) {
    List.push_back(QIcon(QPixmap::fromImage(IconImage(IconResource(Name, Size), ListSize))));
}

}  // namespace lanternmix
