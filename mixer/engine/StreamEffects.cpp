// The two effects every enabled stream carries on its SourceChannel (volume
// with mute and solo, the 11-band peaking equalizer) and the peak routines
// of the level meters.
#include "AudioDevices.h"

#include "bass.h"
#include "bass_fx.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lanternmix {

// Does nothing while there is no volume effect; the fields keep their values for a later call.
void TAudioDeviceStream::ApplyVolume() {
    if (!VolumeFX) return;
    BASS_BFX_VOLUME Params{};
    // 0 selects the effect's global volume rather than single channels.
    Params.lChannel = 0;
    // Mute and solo override the level without changing Volume: at 0.8 a muted stream gets 0.0,
    // and the next call after unmuting sends 0.8 again.
    Params.fVolume = (SoloState == adssSoloMuted || Muted) ? 0.0f : Volume;
    BASS_FXSetParameters(VolumeFX, &Params);
}

void TAudioDeviceStream::ApplyEqualizer() {
    const TEqualizerSettings& S = *EqualizerSettings;
    bool Flat = true;
    // One band other than 0 is enough to need the effect. When all are 0 the equalizer would
    // change nothing, so it is removed and its handle zeroed, which lets a later call create it
    // anew.
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) Flat = Flat && S.Band(b) == 0;
    if (!S.Enabled || Flat) {
        if (EqualizerFX) BASS_ChannelRemoveFX(SourceChannel, EqualizerFX);
        EqualizerFX = 0;
        return;
    }
    if (!EqualizerFX) {
        // Priority -1: after the volume effect (priority 0).
        EqualizerFX = BASS_ChannelSetFX(SourceChannel, BASS_FX_BFX_PEAKEQ, -1);
        if (!EqualizerFX) return;
    }
    BASS_BFX_PEAKEQ Band{};
    Band.lBand = 0;
    Band.fBandwidth = 2.5f;
    Band.fQ = 0.0f;
    Band.fGain = 0.0f;
    Band.lChannel = BASS_BFX_CHANALL;
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) {
        Band.lBand = b;
        // lBand tells the call which band to read; the bandwidth, centre and gain it returns are
        // then replaced from the settings.
        BASS_FXGetParameters(EqualizerFX, &Band);  // a band not made yet leaves the record as it is
        Band.lBand = b;
        Band.fBandwidth = S.Bandwith;
        Band.fCenter = TEqualizerSettings::kCentres[b];
        Band.fGain = static_cast<float>(S.Band(b));
        BASS_FXSetParameters(EqualizerFX, &Band);
    }
}

// `Count` is the number of interleaved channels. Peaks start from zero on each call, also when
// there is no buffer, and an incomplete last frame is ignored: 20 bytes for 2 channels are 5
// samples, so 2 frames are read.
void GetChannelsPeaksFloat(const void* Buffer, std::uint32_t Bytes, float* Peaks, std::size_t Count) {
    for (std::size_t j = 0; j < Count; ++j) Peaks[j] = 0.0f;
    if (!Buffer || Count == 0) return;
    const std::size_t Frames = (Bytes / 4) / Count;
    const auto* P = static_cast<const unsigned char*>(Buffer);
    for (std::size_t f = 0; f < Frames; ++f)
        for (std::size_t j = 0; j < Count; ++j) {
            float V;
            // Copied bytewise because the buffer need not be aligned for a float.
            std::memcpy(&V, P + (f * Count + j) * 4, 4);
            const float A = std::fabs(V);
            if (A > Peaks[j]) Peaks[j] = A;
        }
}

void GetChannelsPeaks16Bit(const void* Buffer, std::uint32_t Bytes, float* Peaks, std::size_t Count) {
    for (std::size_t j = 0; j < Count; ++j) Peaks[j] = 0.0f;
    if (!Buffer || Count == 0) return;
    const std::size_t Frames = (Bytes / 2) / Count;
    const auto* P = static_cast<const unsigned char*>(Buffer);
    for (std::size_t f = 0; f < Frames; ++f)
        for (std::size_t j = 0; j < Count; ++j) {
            std::int16_t V;
            std::memcpy(&V, P + (f * Count + j) * 2, 2);
            // As an integer, so -32768 gives 32768 (a peak just above 1.0).
            const int A = std::abs(static_cast<int>(V));
            // Compared on the integer scale, so the division is done only for a new peak; a sample
            // of 16384 gives about 0.5.
            if (static_cast<double>(A) > static_cast<double>(Peaks[j]) * 32767.0)
                Peaks[j] = static_cast<float>(A / 32767.0);
        }
}

void GetChannelsPeaksFloat(const void* Buffer, std::uint32_t Bytes, TChannelsPeaks& Peaks) {
    GetChannelsPeaksFloat(Buffer, Bytes, Peaks.data(), Peaks.size());
}

void GetChannelsPeaks16Bit(const void* Buffer, std::uint32_t Bytes, TChannelsPeaks& Peaks) {
    GetChannelsPeaks16Bit(Buffer, Bytes, Peaks.data(), Peaks.size());
}

}  // namespace lanternmix
