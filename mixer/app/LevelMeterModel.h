#pragma once
// The bar meter's model: held levels per channel that fall by a fixed step
// each 20 ms tick, the bar and division-line geometry of a W x H picture, the
// level-to-position scale (0 = -75 dBFS, 0.75 = 0 dBFS, 1 = +25 dBFS), the
// peak read-out's text, and the peak-meter DSP procedures. No Qt.
#include "bass.h"

#include <atomic>
#include <string>
#include <vector>

namespace lanternmix {

/// What one tick takes off every held level (0.9 of the height per second at 20 ms).
constexpr double kMeterDecayPerTick = 0.018;
constexpr int kMeterTickMs = 20;

class TLevelMeterModel {
public:
    /// Sets the channel count (below 1: 2) and the picture size; resets the held levels.
    void Initialize(int Channels, int Width, int Height);
    int Channels() const { return static_cast<int>(mPeaks.size()); }
    int BarWidth() const { return mBarWidth; }
    int BarHeight() const { return mBarHeight; }
    /// Raises channel `C`'s held level to `Position` (limited to 0..1) when higher;
    /// an index at or beyond the channel count is ignored.
    void SetChannel(int C, double Position);
    /// Lowers every held level by kMeterDecayPerTick, not below 0.
    void Decay();
    double Held(int C) const { return C >= 0 && C < Channels() ? mPeaks[C] : 0.0; }
    /// The y of every division line: (H - 4) / 20 · k rounded half to even, k = 1,
    /// 2, ..., up to the first at H or more.
    std::vector<int> DivisionLines() const;
    /// Left edge of bar `C`'s coloured column (x = C·BarWidth + 3 .. + BarWidth - 2).
    int BarLeft(int C) const { return C * mBarWidth + 2; }
    /// The mask over bar `C` covers y from 1 to MaskBottom (exclusive): the
    /// part above the held level.
    int MaskBottom(int C) const;

private:
    std::vector<double> mPeaks;
    int mWidth = 0, mHeight = 0, mBarWidth = 0, mBarHeight = 0;
};

/// The meter position of a linear level: (20·log10(x) + 75) / 100 (a float dB), 0 for x <= 0.
double LevelToMeterPosition(float Level);

/// The peak read-out of a held linear peak: "-inf dB" for 0, else the dB in
/// fixed notation with one decimal, "+" in front above 0; Red for above 0.
struct TPeakText {
    std::string Text;
    bool Red = false;
};
TPeakText PeakReadoutText(float Peak);

/// Peak-meter DSPs (on a stream's source channel, priority -100): raise the
/// float at `user` (a std::atomic<float>) to the block's largest absolute
/// sample. Device or mixer thread; no allocation, no lock. The 16-bit form
/// counts -32768 as 32768 and divides by 32767.
void PeakDSPProcFloat(HDSP Handle, DWORD Channel, void* Buffer, DWORD Length, void* User);
void PeakDSPProc16Bit(HDSP Handle, DWORD Channel, void* Buffer, DWORD Length, void* User);
/// The same on plain arguments (for the procedures and their tests).
void RaisePeakFloat(const float* Samples, std::size_t Count, std::atomic<float>& Peak);
void RaisePeak16Bit(const short* Samples, std::size_t Count, std::atomic<float>& Peak);

}  // namespace lanternmix
