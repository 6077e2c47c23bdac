/*
 * Draws the device tree images and the program's icon with QPainter, so no image files are needed.
 * IconResource looks a name up in a table of colours and shapes, has Draw paint it and encodes the
 * result as PNG. MakeDeviceIcons requests the images by name through the icon loader, while
 * MakeApplicationIcon paints its pixmap directly.
 */
#include "DeviceIcons.h"

#include "FreeImageLoader.h"
#include "IconLoaderGR32FIHQ.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace lanternmix {

namespace {

// All coordinates are fractions of Size, so a shape keeps its proportions at 48 or 256 pixels. Dot
// is tested first and wins over Input; with both false the speaker is drawn.
QImage Draw(int Size, QColor Fill, bool Input, bool Dot) {
    QImage Image(Size, Size, QImage::Format_ARGB32);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(Fill.darker(160), Size / 12.0));
    P.setBrush(Fill);
    const qreal M = Size / 8.0;
    if (Dot) {
        P.drawEllipse(QRectF(M, M, Size - 2 * M, Size - 2 * M));
    } else if (Input) {  // a microphone-like capsule
        P.drawRoundedRect(QRectF(Size * 0.3, M, Size * 0.4, Size * 0.6), Size * 0.2, Size * 0.2);
        P.drawLine(QPointF(Size * 0.5, Size * 0.7), QPointF(Size * 0.5, Size - M));
    } else {  // a speaker
        QPolygonF Cone;
        Cone << QPointF(M, Size * 0.35) << QPointF(Size * 0.4, Size * 0.35) << QPointF(Size * 0.75, M)
             << QPointF(Size * 0.75, Size - M) << QPointF(Size * 0.4, Size * 0.65) << QPointF(M, Size * 0.65);
        P.drawPolygon(Cone);
    }
    // Painting ends here so that the image is no longer in use by a painter when it is returned.
    P.end();
    return Image;
}

}  // namespace

QByteArray IconResource(const std::string& Name, int Size) {
    struct TResource {
        const char* Name;
        QColor Fill;
        bool Input, Dot;
    };
    static const TResource kResources[] = {
        {"SOUND", QColor(120, 120, 200), false, true},       {"OUTPUT", QColor(60, 160, 60), false, false},
        {"INPUT", QColor(60, 160, 60), true, false},         {"INPUTACTIVE", QColor(230, 160, 20), true, false},
        {"OUTPUTACTIVE", QColor(230, 160, 20), false, false}, {"RECORD", QColor(210, 30, 30), false, true},
        {"INPUTOFF", QColor(150, 150, 150), true, false},    {"OUTPUTOFF", QColor(150, 150, 150), false, false}};
    QByteArray Data;
    for (const TResource& R : kResources) {
        // An unknown name or a size of 0 or less matches no row, and the empty array is returned.
        if (Name != R.Name || Size <= 0) continue;
        // The buffer writes straight into Data, so the PNG bytes are in place once save returns.
        QBuffer Buffer(&Data);
        Buffer.open(QIODevice::WriteOnly);
        Draw(Size, R.Fill, R.Input, R.Dot).save(&Buffer, "PNG");
    }
    return Data;
}

std::vector<QIcon> MakeDeviceIcons(int ListSize) {
    BindFreeImage();
    std::vector<QIcon> List;
    // The order of these calls is the index order of the tree image table. RECORD stands between
    // the two loops because it has index 5 and its own source size; moving a call would give
    // devices the wrong images.
    LoadIconToImageList("SOUND", List, 48, ListSize);
    for (const char* Name : {"OUTPUT", "INPUT", "INPUTACTIVE", "OUTPUTACTIVE"}) LoadIconToImageList(Name, List, 128, ListSize);
    LoadIconToImageList("RECORD", List, 256, ListSize);
    for (const char* Name : {"INPUTOFF", "OUTPUTOFF"}) LoadIconToImageList(Name, List, 128, ListSize);
    return List;
}

QIcon MakeApplicationIcon() {
    QPixmap Image(64, 64);
    Image.fill(Qt::transparent);
    QPainter P(&Image);
    P.setRenderHint(QPainter::Antialiasing);
    P.setBrush(QColor(240, 170, 40));
    P.setPen(QPen(QColor(120, 70, 10), 4));
    P.drawRoundedRect(QRectF(14, 6, 36, 44), 10, 10);
    P.drawLine(QPointF(22, 58), QPointF(42, 58));
    return QIcon(Image);
}

}  // namespace lanternmix
