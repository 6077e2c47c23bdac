#pragma once
// The buffer-size graph's scale rule and scrolling state: `GraphScale` bytes
// per pixel (8 after a reset), the middle at H / 2, a restart at a larger
// scale when a value leaves the picture's range, a vertical grid line every
// 100 updates. All divisions truncate toward zero. No Qt; GUI thread.
#include <array>

namespace lanternmix {

struct TBufferGraphInterval {
    int Milliseconds;
    const char* Text;
};
/// The update interval of each track-bar position 0..4.
extern const std::array<TBufferGraphInterval, 5> kBufferGraphIntervals;

class TBufferGraphModel {
public:
    int Width = 0, Height = 0;
    int GraphScale = 8;
    int LastValue = -1;
    int VerticalGridCounter = 0;

    /// A new picture of W x H: scale 8, no previous value, counter 0.
    void Init(int W, int H);
    int Half() const { return Height / 2; }

    /// What one update draws in the right-hand column.
    struct TStep {
        bool Drawn = false;         ///< false: the picture is under two pixels high; nothing is drawn
        bool Restarted = false;     ///< the picture was cleared for a new scale
        bool VerticalLine = false;  ///< a vertical grid line at x = W - 1
        int Y1 = 0, Y2 = 0;         ///< the value line from (W - 2, Y1) to (W - 1, Y2)
        bool Red = false;           ///< Y2 below the middle
    };
    /// One update with the input buffer's current byte count.
    TStep Update(int Value);
};

}  // namespace lanternmix
