// Recent levels of the blocks a device moved, for GetLevelEx: the device thread
// records each block's per-channel peak and sum of squares into a ring; any
// thread reads the blocks covering the last `seconds`. Lock-free: a reader that
// races a writer may see one block half-updated, which a level display
// tolerates. No allocation after construction.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace platform::bass::linux_audio {

class LevelMeter {
public:
    static constexpr uint32_t kMaxChannels = 32;
    static constexpr uint32_t kBlocks = 256;

    /// Device thread.
    void record(const float* samples, uint32_t frames, uint32_t channels) noexcept {
        channels = std::min(channels, kMaxChannels);
        const uint32_t head = mHead.load(std::memory_order_relaxed);
        Block& b = mBlocks[head % kBlocks];
        for (uint32_t c = 0; c < channels; ++c) {
            float p = 0.0f;
            double sq = 0.0;
            if (samples)
                for (uint32_t i = 0; i < frames; ++i) {
                    const float v = samples[i * channels + c];
                    p = std::max(p, std::fabs(v));
                    sq += double(v) * v;
                }
            b.peak[c].store(p, std::memory_order_relaxed);
            b.sumSquares[c].store(static_cast<float>(sq), std::memory_order_relaxed);
        }
        b.frames.store(frames, std::memory_order_relaxed);
        mHead.store(head + 1, std::memory_order_release);
    }

    /// Any thread. Peaks (or RMS) per channel of the last `frames` frames
    /// recorded; false when nothing was recorded yet.
    bool read(float* out, uint32_t channels, uint32_t frames, bool rms) const noexcept {
        channels = std::min(channels, kMaxChannels);
        const uint32_t head = mHead.load(std::memory_order_acquire);
        if (head == 0) return false;
        std::array<double, kMaxChannels> acc{};
        uint32_t covered = 0;
        for (uint32_t n = 1; n <= std::min(head, kBlocks - 1) && covered < frames; ++n) {
            const Block& b = mBlocks[(head - n) % kBlocks];
            for (uint32_t c = 0; c < channels; ++c)
                acc[c] = rms ? acc[c] + b.sumSquares[c].load(std::memory_order_relaxed)
                             : std::max<double>(acc[c], b.peak[c].load(std::memory_order_relaxed));
            covered += b.frames.load(std::memory_order_relaxed);
        }
        for (uint32_t c = 0; c < channels; ++c)
            out[c] = static_cast<float>(rms ? std::sqrt(acc[c] / std::max<uint32_t>(covered, 1)) : acc[c]);
        return true;
    }

private:
    struct Block {
        std::atomic<uint32_t> frames{0};
        std::array<std::atomic<float>, kMaxChannels> peak{};
        std::array<std::atomic<float>, kMaxChannels> sumSquares{};
    };
    std::array<Block, kBlocks> mBlocks{};
    std::atomic<uint32_t> mHead{0};
};

}  // namespace platform::bass::linux_audio
