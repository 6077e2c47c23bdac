/*
 * Draws the bar meter as a full-height coloured background that is darkened above each held level.
 * Initialize renders the background from the model's geometry, SetChannel and Decay change the
 * levels in the model and ask for a repaint, and paintEvent shows what Picture composes.
 */
#include "LevelMeter.h"

#include <QPainter>

#include <cmath>

namespace lanternmix {

namespace {

/// The stipple's colour at `T` (0 at the top .. 1 at the bottom): one pass
/// through red, yellow, green and dark green, blended between neighbours.
QRgb StippleColour(double T) {
    static const QRgb kColours[4] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF007F00};
    double Pos = std::clamp(T, 0.0, 1.0) * 3.0;
    const int I = std::min(2, static_cast<int>(Pos));
    const double F = Pos - I;
    const QRgb A = kColours[I], B = kColours[I + 1];
    const auto Mix = [F](int X, int Y) { return static_cast<int>(std::lround(X + (Y - X) * F)); };
    return qRgb(Mix(qRed(A), qRed(B)), Mix(qGreen(A), qGreen(B)), Mix(qBlue(A), qBlue(B)));
}

}  // namespace

TGR32VU::TGR32VU(int Width, int Height, QWidget* Parent) : QWidget(Parent) {
    // The size must be set before SetNoOfChannels, since Initialize takes its geometry from
    // width() and height().
    setFixedSize(Width, Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetNoOfChannels(2);
}

void TGR32VU::SetNoOfChannels(int Channels) {
    mChannels = Channels;
    Initialize();
}

void TGR32VU::Initialize() {
    const int W = width(), H = height();
    mModel.Initialize(mChannels, W, H);
    // The model replaces a count below 1, so the count in use is read back.
    mChannels = mModel.Channels();
    mBackground = QImage(W, H, QImage::Format_ARGB32);
    mBackground.fill(0xFF000000);
    for (int a = 0; a < mModel.Channels(); ++a)
        for (int b = 1; b <= mModel.BarWidth() - 2; ++b) {
            // With bars 10 wide, the first covers columns 3 to 10 and the second starts at 13,
            // which leaves two black columns between them.
            const int X = a * mModel.BarWidth() + b + 2;
            if (X >= W) continue;
            for (int Y = 3; Y < H - 3; ++Y)
                mBackground.setPixel(X, Y, StippleColour(double(Y - 3) / std::max(1, H - 7)));
        }
    for (int Y : mModel.DivisionLines())
        if (Y >= 0 && Y < H)
            for (int X = 1; X < W - 1; ++X) mBackground.setPixel(X, Y, 0xFF000000);
    update();
}

void TGR32VU::SetChannel(int C, double P) {
    const double Before = mModel.Held(C);
    mModel.SetChannel(C, P);
    // The model ignores a level below the held one, so a repaint is asked for only when the bar
    // really rose.
    if (mModel.Held(C) != Before) update();
}

void TGR32VU::Decay() {
    mModel.Decay();
    update();
}

QImage TGR32VU::Picture() const {
    // The masks go onto a copy; painted on mBackground they would pile up from one picture to the
    // next.
    QImage Out = mBackground.copy();
    QPainter P(&Out);
    for (int c = 0; c < mModel.Channels(); ++c) {
        const int Left = mModel.BarLeft(c);
        const QRect Mask(Left, 1, mModel.BarWidth() - 1, std::max(0, mModel.MaskBottom(c) - 1));
        P.fillRect(Mask, QColor(0, 0, 0, 210));
    }
    return Out;
}

void TGR32VU::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.drawImage(0, 0, Picture());
}

}  // namespace lanternmix
