#include "ScaleFunctions.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace lanternmix {

int MulDiv(int Number, int Numerator, int Denominator) {
    if (Denominator == 0) return -1;
    return static_cast<int>(std::llround(static_cast<double>(Number) * Numerator / Denominator));
}

int FitDpiToMonitor(int WindowWidth, int WindowHeight, int MonitorWidth, int MonitorHeight, int Dpi) {
    if (WindowWidth <= 0 || WindowHeight <= 0) return Dpi;
    if (MonitorWidth >= MulDiv(WindowWidth, Dpi, 96) && MonitorHeight - 64 >= MulDiv(WindowHeight, Dpi, 96))
        return Dpi;
    const int ByWidth = static_cast<int>(std::trunc(static_cast<double>(MonitorWidth) / WindowWidth * 96));
    const int ByHeight = static_cast<int>(std::trunc(static_cast<double>(MonitorHeight - 64) / WindowHeight * 96));
    return std::min(ByWidth, ByHeight);
}

int FitDpiToMonitor(const QWidget& Window, int Dpi) {
    QScreen* Screen = QGuiApplication::screenAt(QCursor::pos());
    if (!Screen) Screen = QGuiApplication::primaryScreen();
    if (!Screen) return Dpi;
    const QRect Area = Screen->geometry();
    const QRect Frame = Window.frameGeometry();
    return FitDpiToMonitor(Frame.width(), Frame.height(), Area.width(), Area.height(), Dpi);
}

int ReadMonitorDpi() {
    QScreen* Screen = QGuiApplication::primaryScreen();
    if (!Screen) return 96;
    const int Dpi = static_cast<int>(std::lround(std::min(Screen->logicalDotsPerInchX(), Screen->logicalDotsPerInchY())));
    return Dpi > 0 ? Dpi : 96;
}

int ScaleForm(QWidget& Window, int Dpi) {
    if (Dpi == 96) return 96;
    const int D = FitDpiToMonitor(Window, Dpi);
    Window.resize(MulDiv(Window.width(), D, 96), MulDiv(Window.height(), D, 96));
    QFont Font = Window.font();
    if (Font.pointSizeF() > 0) Font.setPointSizeF(Font.pointSizeF() * D / 96.0);
    Window.setFont(Font);
    if (QScreen* Screen = Window.screen()) Window.move(Screen->geometry().center() - Window.rect().center());
    return D;
}

}  // namespace lanternmix
