#include "ScaleFunctions.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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

namespace {

int gProgramDpi = 0;

}  // namespace

int ProgramDpi() {
    if (gProgramDpi <= 0) gProgramDpi = ReadMonitorDpi();
    return gProgramDpi;
}

void SetProgramDpi(int Dpi) {
    gProgramDpi = Dpi;
}

namespace {

QFont ScaledFont(QFont Font, int Dpi) {
    if (Font.pixelSize() > 0)
        Font.setPixelSize(std::max(1, MulDiv(Font.pixelSize(), Dpi, 96)));
    else if (Font.pointSizeF() > 0)
        Font.setPointSizeF(Font.pointSizeF() * Dpi / 96.0);
    return Font;
}

// The window's fonts are designed in pixels at 96 DPI: the window's own font
// and every font a control sets for itself are scaled; controls without one
// inherit the scaled font of their parent. All sizes are read before any is
// set, so a control's font is scaled from its designed size, not from one its
// parent has already scaled.
void ScaleFonts(QWidget& Window, int Dpi) {
    std::vector<std::pair<QWidget*, QFont>> Fonts;
    Fonts.emplace_back(&Window, ScaledFont(Window.font(), Dpi));
    for (QWidget* Control : Window.findChildren<QWidget*>())
        if (Control->testAttribute(Qt::WA_SetFont)) Fonts.emplace_back(Control, ScaledFont(Control->font(), Dpi));
    for (const auto& [Control, Font] : Fonts) Control->setFont(Font);
}

}  // namespace

int ScaleForm(QWidget& Window, int Dpi) {
    if (Dpi == 96) return 96;
    const int D = FitDpiToMonitor(Window, Dpi);
    Window.resize(MulDiv(Window.width(), D, 96), MulDiv(Window.height(), D, 96));
    ScaleFonts(Window, D);
    if (QScreen* Screen = Window.screen()) Window.move(Screen->geometry().center() - Window.rect().center());
    return D;
}

}  // namespace lanternmix
