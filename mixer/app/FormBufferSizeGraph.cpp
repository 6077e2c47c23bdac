/*
 * Shows an input's buffer fill as a scrolling graph. On each timer tick UpdateGraph reads the
 * stream's byte count and passes it to UpdateGraphWith, which asks the model for coordinates,
 * shifts the bitmap one pixel to the left and draws the new right-hand column. InitGraph resets
 * the model and the bitmap together, since both must have the same size; it runs on construction,
 * on the reset button and whenever the image control is resized.
 */
#include "FormBufferSizeGraph.h"

#include "AudioDevices.h"
#include "ScaleFunctions.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace lanternmix {

namespace {

constexpr QRgb kBackground = 0xFF000000;
constexpr QRgb kMiddle = 0xFF505050;
constexpr QRgb kGrid = 0xFF303030;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kHintPanel = 0x883F3F3F;

void HLine(QImage& I, int Y, QRgb C) {
    // Callers may pass rows outside the picture; these are skipped, because setPixel needs valid
    // coordinates.
    if (Y < 0 || Y >= I.height()) return;
    for (int X = 0; X < I.width(); ++X) I.setPixel(X, Y, C);
}

void VLine(QImage& I, int X, QRgb C) {
    if (X < 0 || X >= I.width()) return;
    for (int Y = 0; Y < I.height(); ++Y) I.setPixel(X, Y, C);
}

}  // namespace

void TBufferGraphImage::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), Qt::black);
    P.drawImage(0, 0, Bitmap);
    // The hint is laid over the graph at paint time and never drawn into Bitmap, so it stays put
    // while the graph scrolls.
    P.drawImage(16, 16, Hint);
}

TFormBufferSizeGraph::TFormBufferSizeGraph(QWidget* Owner) : QWidget(Owner, Qt::Window) {
    setObjectName("FormBufferSizeGraph");
    setWindowTitle("Input Audio Device Buffer Size");
    // Closing the window deletes the form, so a pointer kept elsewhere must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont F = font();
    F.setFamily("Tahoma");
    F.setPixelSize(11);
    setFont(F);
    auto* L = new QVBoxLayout(this);
    L->setContentsMargins(8, 8, 8, 8);
    auto* Top = new QHBoxLayout;
    TrackBar1 = new QSlider(Qt::Horizontal);
    TrackBar1->setRange(0, 4);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    // Set before valueChanged is connected, so the handler does not run for it. The label text and
    // the timer interval below are therefore set by hand and must match position 2 of
    // kBufferGraphIntervals.
    TrackBar1->setValue(2);
    TrackBar1->setFixedWidth(150);
    LabelUpdateIntervalValue = new QLabel("1 second");
    Button1 = new QPushButton("Reset display");
    Top->addWidget(new QLabel("Update interval:"));
    Top->addWidget(TrackBar1);
    Top->addWidget(LabelUpdateIntervalValue);
    Top->addStretch(1);
    Top->addWidget(Button1);
    L->addLayout(Top);
    Image321 = new TBufferGraphImage;
    Image321->setMinimumSize(1, 1);
    // A new size needs a new bitmap, so each resize clears the graph and its scale.
    Image321->Resized = [this] { InitGraph(); };
    L->addWidget(Image321, 1);
    TimerUpdate = new QTimer(this);
    TimerUpdate->setInterval(1000);
    connect(TimerUpdate, &QTimer::timeout, this, &TFormBufferSizeGraph::UpdateGraph);
    connect(Button1, &QPushButton::clicked, this, &TFormBufferSizeGraph::InitGraph);
    connect(TrackBar1, &QSlider::valueChanged, this, [this](int P) {
        if (P < 0 || P >= int(kBufferGraphIntervals.size())) return;
        TimerUpdate->setInterval(kBufferGraphIntervals[static_cast<std::size_t>(P)].Milliseconds);
        LabelUpdateIntervalValue->setText(kBufferGraphIntervals[static_cast<std::size_t>(P)].Text);
    });
    resize(1150, 562);
    ScaleForm(*this, ProgramDpi());
    // Centred on its owner; as its child window it stays in front of it.
    if (Owner) move(Owner->geometry().center() - QPoint(width() / 2, height() / 2));
    DisplayHint();
    InitGraph();
}

void TFormBufferSizeGraph::DisplayHint() {
    QFont F = font();
    const QFontMetrics M(F);
    const QString Texts[3] = {
        "A completely flat graph is ideal.",
        "Adjust sample rate fine tune if the graph is becoming red or the graph is rising with time.",
        "It's fine if the graph is fluctuating but the buffer needs to keep a constant average."};
    int W = 0;
    for (const QString& T : Texts) W = std::max(W, M.horizontalAdvance(T));
    const int H = M.height();
    // The widest text plus 12 pixels on either side; in height, three lines with 12 above and
    // below and 8 between. At H = 14 the lines start at 12, 34 and 56, the last ends at 70, and
    // the image is 82 high.
    Image321->Hint = QImage(W + 24, 3 * H + 40, QImage::Format_ARGB32);
    Image321->Hint.fill(QColor::fromRgba(kHintPanel));
    QPainter P(&Image321->Hint);
    P.setFont(F);
    P.setPen(Qt::white);
    const int Ys[3] = {12, H + 20, 2 * H + 28};
    for (int i = 0; i < 3; ++i) P.drawText(QRect(12, Ys[i], W + 12, H), Qt::AlignLeft | Qt::AlignTop, Texts[i]);
}

void TFormBufferSizeGraph::InitGraph() {
    // At least 1 x 1, because a QImage with a zero side is null and cannot be drawn on.
    Model.Init(std::max(1, Image321->width()), std::max(1, Image321->height()));
    DrawBackground();
}

void TFormBufferSizeGraph::DrawBackground() {
    const int W = Model.Width, H = Model.Height;
    QImage& B = Image321->Bitmap;
    B = QImage(W, H, QImage::Format_ARGB32);
    B.fill(kBackground);
    const int Half = H / 2;
    HLine(B, Half, kMiddle);
    // With H = 200 the step is 25: rows 75, 50, 25 and 0 above the middle, 125, 150 and 175 below.
    // The eighth, 200, is outside and HLine skips it.
    for (int i = 1; i <= 4; ++i) {
        HLine(B, Half - i * (H / 8), kGrid);
        HLine(B, Half + i * (H / 8), kGrid);
    }
    for (int X = W - 1; X > 0; X -= 100) VLine(B, X, kGrid);
    Image321->update();
}

void TFormBufferSizeGraph::UpdateGraph() {
    // Without a stream the value is 0. Relaxed order is enough, as the count is only displayed and
    // guards no other data.
    UpdateGraphWith(InputAudioDeviceStream ? InputAudioDeviceStream->InputBufferSize.load(std::memory_order_relaxed) : 0);
}

void TFormBufferSizeGraph::UpdateGraphWith(int Value) {
    const TBufferGraphModel::TStep S = Model.Update(Value);
    if (!S.Drawn) return;
    QImage& B = Image321->Bitmap;
    // DrawBackground assigns a new image to the member B refers to, so B stays valid and the line
    // below starts on an empty picture at the new scale.
    if (S.Restarted) DrawBackground();
    const int W = B.width(), H = B.height(), Half = H / 2;
    // Scroll one pixel to the left; the new column starts as background.
    QImage Shifted = B.copy(1, 0, W - 1, H);
    // The old picture is held in a separate copy, since drawing an image onto itself at an offset
    // would overlap.
    B.fill(kBackground);
    {
        // The inner block ends the painter before setPixel changes the same image.
        QPainter P(&B);
        P.drawImage(0, 0, Shifted);
    }
    // The scroll leaves the last column empty, so its middle and grid pixels are put back one by
    // one, at the same rows as in DrawBackground; otherwise the horizontal lines would break off.
    B.setPixel(W - 1, Half, kMiddle);
    for (int i = 1; i <= 4; ++i) {
        if (Half - i * (H / 8) >= 0) B.setPixel(W - 1, Half - i * (H / 8), kGrid);
        if (Half + i * (H / 8) < H) B.setPixel(W - 1, Half + i * (H / 8), kGrid);
    }
    if (S.VerticalLine) VLine(B, W - 1, kGrid);
    {
        QPainter P(&B);
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(QColor::fromRgba(S.Red ? kRed : kYellow));
        // Starts in the column before, where the previous line ended, so the segments join up.
        P.drawLine(QPointF(W - 2, S.Y1), QPointF(W - 1, S.Y2));
    }
    // Y2 can lie outside the picture without a restart: with H = 200 and scale 8, a value of 899
    // gives 899 / 100 = 8, which does not exceed 8, and Y2 = 100 - 112 = -12.
    if (S.Y2 >= 0 && S.Y2 < H) B.setPixel(W - 1, S.Y2, S.Red ? kRed : kYellow);  // the end pixel included
    Image321->update();
}

void TFormBufferSizeGraph::showEvent(QShowEvent* Event) {
    Image321->Bitmap.fill(kBackground);
    // The timer runs from show to hide, so a hidden window takes no samples and its graph has no
    // trace of that time.
    TimerUpdate->start();
    QWidget::showEvent(Event);
}

void TFormBufferSizeGraph::hideEvent(QHideEvent* Event) {
    TimerUpdate->stop();
    QWidget::hideEvent(Event);
}

void TBufferGraphImage::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // The callback is optional; the control also works with none set.
    if (Resized) Resized();
}

}  // namespace lanternmix
