/*
 * Keeps a bar meter's geometry and held levels, converts levels to bar positions and readout text,
 * and collects peaks from audio blocks in BASS DSP callbacks. A held level rises at once in
 * SetChannel and falls by a fixed step in Decay. The callbacks get their std::atomic<float>
 * through User and only ever raise it, so it falls only when other code resets it.
 */
#include "LevelMeterModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lanternmix {

void TLevelMeterModel::Initialize(int Channels, int Width, int Height) {
    if (Channels < 1) Channels = 2;
    mPeaks.assign(static_cast<std::size_t>(Channels), 0.0);
    mWidth = std::max(0, Width);
    mHeight = std::max(0, Height);
    // A width of 204 with two channels gives bars of 100 pixels.
    mBarWidth = std::max(0, (mWidth - 4) / Channels);
    mBarHeight = std::max(0, mHeight - 4);
}

void TLevelMeterModel::SetChannel(int C, double Position) {
    if (C < 0 || C >= Channels()) return;
    // Written as a negated comparison because every comparison with NaN is false.
    if (!(Position >= 0.0)) Position = 0.0;  // NaN reads as silence
    Position = std::min(Position, 1.0);
    if (Position > mPeaks[C]) mPeaks[C] = Position;
}

void TLevelMeterModel::Decay() {
    for (double& P : mPeaks) P = std::max(0.0, P - kMeterDecayPerTick);
}

std::vector<int> TLevelMeterModel::DivisionLines() const {
    std::vector<int> Lines;
    if (mHeight <= 4) return Lines;  // no bar, no scale (and no endless loop)
    for (int k = 1;; ++k) {
        // A height of 104 puts the lines at 5, 10, 15 and so on. The first line at or past the
        // height, here 105, is still added before the loop ends, so users of the list must check
        // the range.
        const int Y = static_cast<int>(std::nearbyint((mHeight - 4) / 20.0 * k));
        Lines.push_back(Y);
        if (Y >= mHeight) break;
    }
    return Lines;
}

int TLevelMeterModel::MaskBottom(int C) const {
    // With a bar height of 100, a held level of 0.75 gives 1 + 25 + 1 = 27; full level gives 2 and
    // silence 102.
    return 1 + static_cast<int>(std::lround(mBarHeight * (1.0 - Held(C)))) + 1;
}

double LevelToMeterPosition(float Level) {
    if (!(Level > 0.0f)) return 0.0;
    const float Db = static_cast<float>(20.0 * std::log10(double(Level)));
    // The scale runs from -75 dB at 0 to +25 dB at 1, so 0 dB sits at 0.75. The result can lie
    // outside 0..1; SetChannel limits it.
    return (double(Db) + 75.0) / 100.0;
}

TPeakText PeakReadoutText(float Peak) {
    if (!(Peak > 0.0f)) return {"-inf dB", false};
    const float D = static_cast<float>(20.0 * std::log10(double(Peak)));
    char B[64];
    std::snprintf(B, sizeof B, "%.1f", double(D));
    std::string T = B;
    if (T == "-0.0") T = "0.0";
    // The flag follows the rounded text: a peak of 1.001 is about +0.009 dB, reads "0.0 dB" and is
    // not flagged.
    if (D > 0.0f && T != "0.0") return {"+" + T + " dB", true};
    return {T + " dB", false};
}

namespace {

void Raise(std::atomic<float>& Peak, float M) {
    // Only this block's producer raises it; a reset on the GUI thread that
    // meets a block in progress may be overwritten, which is accepted.
    if (M > Peak.load(std::memory_order_relaxed)) Peak.store(M, std::memory_order_relaxed);
}

}  // namespace

void RaisePeakFloat(const float* Samples, std::size_t Count, std::atomic<float>& Peak) {
    float M = 0.0f;
    for (std::size_t i = 0; i < Count; ++i) M = std::max(M, std::fabs(Samples[i]));
    Raise(Peak, M);
}

void RaisePeak16Bit(const short* Samples, std::size_t Count, std::atomic<float>& Peak) {
    int M = 0;
    // Widening to int first lets abs turn -32768 into 32768, which a short cannot hold.
    for (std::size_t i = 0; i < Count; ++i) M = std::max(M, std::abs(int(Samples[i])));
    Raise(Peak, M / 32767.0f);
}

void PeakDSPProcFloat(HDSP, DWORD, void* Buffer, DWORD Length, void* User) {
    if (!Buffer || !User) return;
    // BASS passes Length in bytes: a float sample takes 4, and a 16-bit one in PeakDSPProc16Bit
    // takes 2.
    RaisePeakFloat(static_cast<const float*>(Buffer), Length / 4, *static_cast<std::atomic<float>*>(User));
}

void PeakDSPProc16Bit(HDSP, DWORD, void* Buffer, DWORD Length, void* User) {
    if (!Buffer || !User) return;
    RaisePeak16Bit(static_cast<const short*>(Buffer), Length / 2, *static_cast<std::atomic<float>*>(User));
}

}  // namespace lanternmix
