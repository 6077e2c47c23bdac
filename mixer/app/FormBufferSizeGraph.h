#pragma once
// `TFormBufferSizeGraph` ("Input Audio Device Buffer Size"): the bytes
// waiting in one ASIO input's capture buffer as a line scrolling from right
// to left, yellow at or above the middle and red below, with a hint panel.
// Driven by a timer at the chosen interval. GUI thread.
#include "BufferGraphModel.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace lanternmix {

class TInputAudioDeviceStream;

/// The picture the graph draws on (the image control).
class TBufferGraphImage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    QImage Bitmap;
    QImage Hint;
    std::function<void()> Resized;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
};

class TFormBufferSizeGraph : public QWidget {
    Q_OBJECT
public:
    explicit TFormBufferSizeGraph(QWidget* Owner = nullptr);

    /// The input drawn (not owned; read on every tick).
    TInputAudioDeviceStream* InputAudioDeviceStream = nullptr;
    TBufferGraphModel Model;
    QSlider* TrackBar1 = nullptr;
    QLabel* LabelUpdateIntervalValue = nullptr;
    QPushButton* Button1 = nullptr;
    TBufferGraphImage* Image321 = nullptr;
    QTimer* TimerUpdate = nullptr;

    void InitGraph();
    void UpdateGraph();
    /// Draws the value of one update (for tests: without a stream).
    void UpdateGraphWith(int Value);
    void DisplayHint();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    /// The empty picture with its middle line and grid at the model's size.
    void DrawBackground();
};

}  // namespace lanternmix
