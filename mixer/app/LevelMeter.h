#pragma once
// The multi-channel bar meter `TGR32VU`: a fixed-size picture of stippled
// bars (red at the top through yellow and green to dark green), black
// division lines every 1/20 of the bar height, and per bar a black mask at
// alpha 210 from the top down to the held level. The main window feeds it
// every 20 ms. GUI thread.
#include "LevelMeterModel.h"

#include <QImage>
#include <QWidget>

namespace lanternmix {

class TGR32VU : public QWidget {
    Q_OBJECT
public:
    /// A meter of Width x Height pixels with two bars.
    TGR32VU(int Width, int Height, QWidget* Parent = nullptr);
    /// Sets the bar count (below 1: 2), redraws the background and resets the held levels.
    void SetNoOfChannels(int Channels);
    void Initialize();
    /// Raises bar `C` to position `P` (0..1; limited), or ignores a bar it does not have.
    void SetChannel(int C, double P);
    /// One 20 ms tick's fall of every bar.
    void Decay();
    const TLevelMeterModel& Model() const { return mModel; }
    int Channels() const { return mModel.Channels(); }
    /// The picture as shown now (background and masks).
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    TLevelMeterModel mModel;
    int mChannels = 2;
    QImage mBackground;
};

}  // namespace lanternmix
