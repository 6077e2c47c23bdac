/*
 * Turns successive byte counts into line coordinates, keeping the scale, the last value and the
 * grid counter between calls. Init must set the size first; the drawing is left to the caller.
 */
#include "BufferGraphModel.h"

#include <cstdlib>

namespace lanternmix {

const std::array<TBufferGraphInterval, 5> kBufferGraphIntervals = {{
    {33, "33 ms"}, {100, "100 ms"}, {1000, "1 second"}, {10000, "10 seconds"}, {60000, "1 minute"}}};

void TBufferGraphModel::Init(int W, int H) {
    Width = W;
    Height = H;
    GraphScale = 8;
    VerticalGridCounter = 0;
    LastValue = -1;
}

TBufferGraphModel::TStep TBufferGraphModel::Update(int V) {
    TStep S;
    const int H2 = Half();
    // Under two pixels there is no middle to scale against (the rule would divide by 0).
    if (H2 < 1 || Width < 2) return S;
    // -1 marks "no previous value", so the first line is flat.
    if (LastValue == -1) LastValue = V;
    const long long Magnitude = std::llabs(static_cast<long long>(V));
    if (Magnitude / H2 > GraphScale) {
        Init(Width, Height);
        S.Restarted = true;
        // For height 200 and value 2000, 2000 / 100 = 20 exceeds 8, so the scale becomes 40 and Y2
        // is 100 - 50 = 50. Init has put LastValue back to -1, which divides to 0 below, so this
        // line starts at the middle.
        GraphScale = static_cast<int>(Magnitude / H2) * 2;
    }
    // Tested before the increment: the first line comes on update 101 after a reset, then every
    // 100 updates.
    if (VerticalGridCounter == 100) {
        S.VerticalLine = true;
        VerticalGridCounter = 0;
    }
    ++VerticalGridCounter;
    S.Drawn = true;
    S.Y1 = H2 - LastValue / GraphScale;
    S.Y2 = H2 - V / GraphScale;
    S.Red = S.Y2 > H2;
    LastValue = V;
    return S;
}

}  // namespace lanternmix
