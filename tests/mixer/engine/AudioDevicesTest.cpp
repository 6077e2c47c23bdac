// The stream model without sound servers: constructor defaults, device
// release of a stream never enabled, locks, the ASIO record's counts, the
// VU ring, the peak routines, and the two effects on an output without a
// device (the no-sound device carries it).
#include "AudioDevices.h"
#include "DeviceListing.h"

#include "bass.h"
#include "bass_fx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace lanternmix;

namespace {

// GoogleTest runs SetUp once before the first test and deletes the registered object itself, so
// nothing here may delete it. A fatal failure in SetUp keeps the tests from running, which matters
// because the effect and push stream tests below need an initialised BASS.
class Engine : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(InitializeAudioEngine()) << BASS_ErrorGetCode(); }
};
::testing::Environment* const gEngine = ::testing::AddGlobalTestEnvironment(new Engine);

// DefaultSampleRate is a global, so it is put back to 44100 right after construction and before
// the checks. The stream's 48000 then proves that the value was taken during construction, while
// DeviceRecording starts at 44100 regardless of it.
TEST(AudioDeviceStreamTest, Create_GivesTheDefaults) {
    DefaultSampleRate = 48000;
    TInputAudioDeviceStream in;
    DefaultSampleRate = 44100;
    EXPECT_EQ(in.SampleRate, 48000);
    EXPECT_EQ(in.Channels, 2);
    EXPECT_EQ(in.BitDepth, abd32bitfloat);
    EXPECT_EQ(in.Volume, 1.0f);
    EXPECT_FALSE(in.EqualizerSettings->Enabled);
    EXPECT_EQ(in.EqualizerSettings->Bandwith, 2.0f);
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) EXPECT_EQ(in.EqualizerSettings->Band(b), 0);
    EXPECT_EQ(in.DeviceRecording.SampleRate, 44100);
    EXPECT_EQ(in.DeviceRecording.Channels, 2);
    EXPECT_EQ(in.DeviceRecording.BitDepth, abd32bitfloat);
    EXPECT_EQ(in.DeviceRecording.BitRate, 320);
    EXPECT_EQ(in.DeviceRecording.EncodingPresetType, eptUnknown);
    EXPECT_TRUE(in.VSTDSPs.empty());
    EXPECT_TRUE(in.OutputChannels.empty());
    EXPECT_FALSE(in.GetEnabled());
    TOutputAudioDeviceStreamASIOChannel mono;
    EXPECT_EQ(mono.Channels, 1);
    EXPECT_EQ(mono.Shape(), TStreamShape::Mono);
    EXPECT_FALSE(mono.IsInput());
    TInputAudioDeviceStreamASIO pair;
    EXPECT_EQ(pair.Channels, 2);
    EXPECT_EQ(pair.Shape(), TStreamShape::Pair);
}

// Disable has to tolerate a stream that holds no handles, for each device type. The usage record
// is shared by the inputs' ASIO round and checked after the loop: its counts must still be 0,
// since a release without an earlier enable would take them to -1.
TEST(AudioDeviceStreamTest, DisableNeverEnabled_LeavesEveryHandleZero) {
    TASIODeviceUsage usage;
    for (TDeviceType t : {dtUnknown, dtDS, dtWASAPI, dtASIO, dtNULL}) {
        SCOPED_TRACE(t);
        TInputAudioDeviceStream in;
        in.DeviceType = t;
        in.ASIODeviceUsage = t == dtASIO ? &usage : nullptr;
        in.Disable(nullptr, false);
        EXPECT_EQ(in.Channel, 0u);
        EXPECT_EQ(in.SourceChannel, 0u);
        EXPECT_EQ(in.VolumeFX, 0u);
        TOutputAudioDeviceStream out;
        out.DeviceType = t;
        out.Disable();
        EXPECT_EQ(out.SourceChannel, 0u);
    }
    EXPECT_EQ(usage.RefCount, 0);
    EXPECT_EQ(usage.InChannelRefCount, 0);
}

// Lock counts only when the ASIO device is really open, so the count stays 0 here. UnLock must
// notice that too; a plain decrement would leave -1 and upset later pairs of calls.
TEST(AudioDeviceStreamTest, UnLockAfterLockOfAnUninitialisedAsioDevice_ReleasesNothing) {
    TASIODeviceUsage usage;
    TOutputAudioDeviceStream out;
    out.DeviceType = dtASIO;
    out.DeviceNumber = 7;  // no such driver is open
    out.ASIODeviceUsage = &usage;
    out.Lock();
    EXPECT_EQ(usage.LockCount, 0);
    out.UnLock();
    EXPECT_EQ(usage.LockCount, 0);
}

// A stored route names its output by ID and may have no stream pointer yet. Lookup by ID answers
// the index 0, while lookup by stream answers -1 or null until the pointer is filled in. Even a
// linked route does not count as enabled while the streams are not.
TEST(AudioDeviceStreamTest, RouteQueries_FindStoredRecordsByIdOnly) {
    TInputAudioDeviceStream in;
    TOutputAudioDeviceStream out;
    out.ID = "Output: DS x";
    TOutputChannel stored;
    stored.OutputDeviceID = out.ID;
    in.OutputChannels.push_back(stored);
    EXPECT_EQ(in.GetOutputAssigned(out.ID), 0);
    EXPECT_EQ(in.GetOutputAssigned(&out), -1);
    EXPECT_FALSE(in.IsOutputAssigned(&out));
    EXPECT_EQ(in.GetOutputAssignedRef(&out), nullptr);
    in.OutputChannels[0].OutputAudioDeviceStream = &out;
    EXPECT_TRUE(in.IsOutputAssigned(&out));
    EXPECT_EQ(in.GetOutputAssignedRef(&out), &in.OutputChannels[0]);
    EXPECT_FALSE(in.Enabled(&out));  // not enabled
    // out is destroyed before in, being declared later, so the record pointing to it is dropped
    // while both still exist.
    in.OutputChannels.clear();
}

// An input counts as active through having a route, without being enabled: p1 and m1 have one, p2
// has none and adds nothing. An output counts through its handle, and the one pair o1 then adds 2
// channels.
TEST(ASIODeviceUsageTest, ActiveChannelCounts) {
    TASIODeviceUsage u;
    TInputAudioDeviceStreamASIO p1, p2;
    TInputAudioDeviceStreamASIOChannel m1;
    TOutputAudioDeviceStreamASIO o1;
    u.InputDevices = {&p1, &m1, &p2};
    u.OutputDevices = {&o1};
    p1.OutputChannels.emplace_back();
    m1.OutputChannels.emplace_back();
    EXPECT_EQ(u.GetActiveInputChannelCount(), 2);
    EXPECT_EQ(u.GetActiveInputChannelCountMono(), 1);
    EXPECT_EQ(u.GetActiveOutputChannelCount(), 0);
    // No BASS stream is created; any nonzero handle will do for the count. It goes back to 0
    // before o1 is destroyed.
    o1.Channel = 1;  // counts as enabled
    EXPECT_EQ(u.GetActiveOutputChannelCount(), 2);
    o1.Channel = 0;
    p1.OutputChannels.clear();
    m1.OutputChannels.clear();
}

// The ring has 10 frames of 2 channels. Put on channel 0 stays in the current frame, so Get reads
// the value straight back; Put on channel 1, the last, moves on to the next frame. Channels must
// therefore be put in ascending order.
TEST(VUBufferTest, PutOnTheLastChannelOfFrameNine_WrapsToZero) {
    TVUBuffer vu;
    vu.Initialize(2);
    ASSERT_EQ(vu.Frames.size(), 10u);
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(vu.FramePointer, f);
        vu.Put(0, f + 0.5);
        EXPECT_EQ(vu.Get(0), f + 0.5);
        vu.Put(1, f);
    }
    EXPECT_EQ(vu.FramePointer, 0);
    // Wrapping clears nothing: frame 0 still holds the 0.5 from the first pass. A channel number
    // beyond the frame, such as 5 below, reads as 0.
    EXPECT_EQ(vu.Get(0), 0.5);
    vu.FramePointer = 12;  // past the end: frame 0
    EXPECT_EQ(vu.Get(1), 0.0);
    EXPECT_EQ(vu.Get(5), 0.0);
}

std::vector<unsigned char> Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    return {b, b + n};
}

// Samples are interleaved, so channel 0 has 0.5 and -0.25, and channel 1 has -0.75 and 0.1; the
// peak is the largest magnitude. The initial 9.0 shows that old peaks are replaced, not kept as a
// running maximum.
TEST(ChannelsPeaksTest, FloatAnd16BitEdgeCases) {
    const float block[] = {0.5f, -0.75f, -0.25f, 0.1f};
    TChannelsPeaks peaks(2, 9.0f);
    GetChannelsPeaksFloat(block, sizeof block, peaks);
    EXPECT_EQ(peaks[0], 0.5f);
    EXPECT_EQ(peaks[1], 0.75f);

    // The scale is 32767, so -32768 gives slightly more than 1.0 and is not clamped. Its magnitude
    // does not fit in 16 bits and needs a wider type.
    const std::int16_t s16[] = {-32768, 100, 16384, -32767};
    GetChannelsPeaks16Bit(s16, sizeof s16, peaks);
    EXPECT_EQ(peaks[0], static_cast<float>(32768 / 32767.0));
    EXPECT_EQ(peaks[1], static_cast<float>(32767 / 32767.0));

    // A stereo frame takes 8 bytes as float and 4 as 16-bit, so 7 and 3 bytes each fall one short.
    // The peaks start at 5.0 to show that they are reset even when no frame is read.
    struct Short {
        bool is16;
        std::uint32_t bytes;
    };
    // Shorter than one frame (or a partial frame only): every peak 0.
    for (const Short c : {Short{false, 7}, Short{true, 3}, Short{false, 0}}) {
        SCOPED_TRACE(c.bytes);
        TChannelsPeaks p(2, 5.0f);
        if (c.is16)
            GetChannelsPeaks16Bit(s16, c.bytes, p);
        else
            GetChannelsPeaksFloat(block, c.bytes, p);
        EXPECT_EQ(p[0], 0.0f);
        EXPECT_EQ(p[1], 0.0f);
    }
    // A partial last frame is not read.
    const float three[] = {0.1f, 0.2f, 0.9f};
    // 12 bytes hold one whole frame and half of another; the 0.9 would otherwise become channel
    // 0's peak.
    GetChannelsPeaksFloat(three, sizeof three, peaks);
    EXPECT_EQ(peaks[0], 0.1f);
    (void)Bytes;
}

// Reads the level back from BASS, so the tests check what the effect really applies and not the
// stream's own Volume field.
float VolumeOf(THandle fx) {
    BASS_BFX_VOLUME v{};
    EXPECT_TRUE(BASS_FXGetParameters(fx, &v));
    return v.fVolume;
}

// Mute and solo act on the applied level and leave Volume alone, which is why 0.6 returns without
// being set again.
TEST(StreamEffectsTest, MuteAndSoloGiveLevelZero) {
    TOutputAudioDeviceStream out;
    out.DeviceType = dtNULL;
    out.Enable();
    ASSERT_NE(out.VolumeFX, 0u);
    out.Volume = 0.6f;
    out.ApplyVolume();
    EXPECT_EQ(VolumeOf(out.VolumeFX), 0.6f);
    out.Muted = true;
    out.ApplyVolume();
    EXPECT_EQ(VolumeOf(out.VolumeFX), 0.0f);
    out.Muted = false;
    out.ApplyVolume();
    EXPECT_EQ(VolumeOf(out.VolumeFX), 0.6f);
    out.SoloState = adssSoloMuted;
    out.ApplyVolume();
    EXPECT_EQ(VolumeOf(out.VolumeFX), 0.0f);
    out.SoloState = adssSoloing;
    out.ApplyVolume();
    EXPECT_EQ(VolumeOf(out.VolumeFX), 0.6f);
    out.Disable();
    EXPECT_EQ(out.VolumeFX, 0u);
    out.ApplyVolume();  // no effect: nothing changes, nothing fails
}

// The effect exists only while the equalizer is enabled and some gain is nonzero. ApplyEqualizer
// is called after each change to create, fill or remove it.
TEST(StreamEffectsTest, Equalizer_CreatedOnTheFirstNonZeroBandWithElevenBands_GoneWhenFlatOrDisabled) {
    TOutputAudioDeviceStream out;
    out.DeviceType = dtNULL;
    out.Enable();
    TEqualizerSettings& eq = *out.EqualizerSettings;
    eq.Enabled = true;
    out.ApplyEqualizer();
    EXPECT_EQ(out.EqualizerFX, 0u);  // all gains 0
    eq.Equalizer1K = 3;
    eq.Bandwith = 1.5f;
    out.ApplyEqualizer();
    ASSERT_NE(out.EqualizerFX, 0u);
    // The 1K gain belongs to band 5; the other bands are set up as well, with gain 0, and they
    // share one bandwidth.
    for (int b = 0; b < 11; ++b) {
        SCOPED_TRACE(b);
        BASS_BFX_PEAKEQ band{};
        band.lBand = b;
        ASSERT_TRUE(BASS_FXGetParameters(out.EqualizerFX, &band));
        EXPECT_EQ(band.fCenter, TEqualizerSettings::kCentres[b]);
        EXPECT_EQ(band.fGain, b == 5 ? 3.0f : 0.0f);
        EXPECT_EQ(band.fBandwidth, 1.5f);
    }
    BASS_BFX_PEAKEQ twelfth{};
    twelfth.lBand = 11;
    EXPECT_FALSE(BASS_FXGetParameters(out.EqualizerFX, &twelfth));
    // The old handle is kept to prove that BASS itself has dropped the effect, not just that the
    // field was zeroed.
    const THandle first = out.EqualizerFX;
    eq.Equalizer1K = 0;
    out.ApplyEqualizer();
    EXPECT_EQ(out.EqualizerFX, 0u);
    BASS_BFX_PEAKEQ gone{};
    EXPECT_FALSE(BASS_FXGetParameters(first, &gone));
    // A cut counts as nonzero like a boost, and the effect can be created anew after removal.
    // Disabling then removes it although the gain is still -4.
    eq.Equalizer16K = -4;
    out.ApplyEqualizer();
    EXPECT_NE(out.EqualizerFX, 0u);
    eq.Enabled = false;
    out.ApplyEqualizer();
    EXPECT_EQ(out.EqualizerFX, 0u);
}

// At 48000 Hz in stereo float, two seconds are 768000 bytes. The case of 2.1 s queues 806400 and
// is emptied, leaving just the new block of 3840 bytes (10 ms); 1.9 s queues 729600 and keeps it,
// with the block added.
TEST(WASAPIInputProcTest, AQueueAboveTwoSeconds_IsEmptiedBeforeTheBlockIsQueued) {
    TInputAudioDeviceStream in;
    // A decoding channel is not played, so the queue does not drain by itself and the byte counts
    // stay exact.
    in.SourceChannel = BASS_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr);
    ASSERT_NE(in.SourceChannel, 0u);
    const std::vector<float> block(480 * 2, 0.25f);
    const DWORD blockBytes = static_cast<DWORD>(block.size() * sizeof(float));
    struct Case {
        double queuedSeconds;
        bool emptied;
    };
    for (const Case c : {Case{2.1, true}, Case{1.9, false}}) {
        SCOPED_TRACE(c.queuedSeconds);
        // Setting a push stream to position 0 discards its queue, so the second case does not
        // start with the first one's data.
        BASS_ChannelSetPosition(in.SourceChannel, 0, 0);
        const std::vector<float> fill(static_cast<std::size_t>(48000 * c.queuedSeconds) * 2, 0.1f);
        const DWORD fillBytes = static_cast<DWORD>(fill.size() * sizeof(float));
        ASSERT_EQ(BASS_StreamPutData(in.SourceChannel, fill.data(), fillBytes), fillBytes);
        std::vector<float> copy = block;
        EXPECT_EQ(TInputAudioDeviceStream::WASAPIInputProc(copy.data(), blockBytes, &in), 1u);
        // Putting no data adds nothing and answers the number of bytes queued.
        EXPECT_EQ(BASS_StreamPutData(in.SourceChannel, nullptr, 0), c.emptied ? blockBytes : fillBytes + blockBytes);
    }
    BASS_StreamFree(in.SourceChannel);
    in.SourceChannel = 0;
}

// Indexes count from 0 and texts from 1: pair 1 becomes 3/4 and mono channel 4 becomes 5. The ASIO
// IDs contain the whole tree text, so changing that text changes the IDs too.
TEST(DeviceListingTest, DeviceIDsAndTreeTexts) {
    EXPECT_EQ(DeviceIDDS(true, "hw:1"), "Input: DS hw:1");
    EXPECT_EQ(DeviceIDDS(false, "hw:1"), "Output: DS hw:1");
    EXPECT_EQ(DeviceIDWASAPI(true, "lm_out.monitor"), "Input: WASAPI lm_out.monitor");
    EXPECT_EQ(DeviceIDWASAPI(false, "lm_out"), "Output: WASAPI lm_out");
    const std::string pair = ASIOPairText("JACK", 1, "capture_3");
    EXPECT_EQ(pair, "JACK 3/4 capture_3");
    const std::string mono = ASIOMonoText("JACK", 4, "playback_5");
    EXPECT_EQ(mono, "JACK 5 playback_5");
    EXPECT_EQ(DeviceIDASIO(true, pair, "srv"), "Input: ASIO JACK 3/4 capture_3 srv");
    EXPECT_EQ(DeviceIDASIO(false, pair, "srv"), "Output: ASIO JACK 3/4 capture_3 srv");
    EXPECT_EQ(DeviceIDASIOOutputMono(mono, "srv"), "Input: ASIO JACK 5 playback_5 srv");
}

}  // namespace
