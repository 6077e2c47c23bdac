// The IIR filter module over the reverb's filter-generator array: the
// default bands pass the level, gain changes crossfade on the running
// state, a change of kind starts from silent histories, Off and unknown
// kinds pass through, frequencies above half the rate keep the filter.
#include "Audio/Modules/CAudioProcessTerminalBase.h"
#include "CModFilterIIR.h"
#include "DunmerrowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using processtest::desc;

namespace {

// Builds a one-channel rig around the filter node, together with the generator array that its kind
// parameter indexes. Tests change parameters between blocks, then look at the output, its buffer
// address or the module's filter state. A state count of 1 means a filter is running, 0 that the
// input is passed on. Modules are inspected only after a block has run.
struct Band {
    Band(double kind, double freq, double gainDb, double bw, double rate = 48000.0, bool withArray = true)
    {
        dunmerrowtest::registerTags();
        if (withArray) {
            auto& t = rig.tree;
            t.add(nullptr, "audio:fltgen-bypass", "bypass");
            t.add(nullptr, "audio:fltgen-halden", "peak_haldenB", {{"type", "1"}});
            t.add(nullptr, "audio:fltgen-rbj", "ls_rbj", {{"type", "7"}});
            t.add(nullptr, "audio:fltgen-rbj", "hs_rbj", {{"type", "8"}});
            t.add(nullptr, "audio:fltgen-rbj", "lp2_rbj", {{"type", "0"}});
            t.add(nullptr, "audio:fltgen-rbj", "hp2_rbj", {{"type", "1"}});
            nrv::CObject* array = t.add(nullptr, "audio:fltgen-array", "std");
            const char* names[] = {"bypass", "peak_haldenB", "ls_rbj", "hs_rbj", "lp2_rbj", "hp2_rbj"};
            // The position in names is the kind the tests pass: 0 bypass, 1 peak, 2 low shelf, 3
            // high shelf, 4 low-pass, 5 high-pass.
            for (int i = 0; i < 6; ++i)
                t.add(array, "audio:fltgen-array-item", ("item" + std::to_string(i)).c_str(),
                      {{"index", std::to_string(i)}, {"fltgen", names[i]}});
        }
        rig.def("audio:modFilterIIR", {{"gen-array", "std"}, {"xfade-length", "0.015"}});
        dunmerrowtest::realParam(rig, "index", 0, std::to_string(kind), {{"is-smooth-update", "true"}});
        dunmerrowtest::realParam(rig, "freq", 1, std::to_string(freq));
        // The parameter takes a linear factor, so 6 dB goes in as about 1.995 and 0 dB as 1.
        dunmerrowtest::realParam(rig, "gain", 2, std::to_string(std::pow(10.0, gainDb / 20.0)));
        dunmerrowtest::realParam(rig, "bw", 3, std::to_string(bw));
        EXPECT_EQ(rig.build(rate, {desc(0)}), "");
        this->rate = rate;
    }
    // Needs a processed block first. The casts are unchecked, and the single channel makes record
    // 0 the only one of interest.
    nrv::CModFilterIIRModule& module()
    {
        return *static_cast<nrv::CModFilterIIRModule*>(
            static_cast<nrv::CAudioProcessTerminalBase*>(rig.node)->record(0)->current);
    }
    /// The steady gain at f: a sine through the band, its last period's peak.
    double gainAt(double f)
    {
        rig.g.source.position = 0;
        // The lambda keeps this and reads rate for each sample, so the Band has to stay in place
        // while the signal is installed.
        rig.g.source.signal = [this, f](int, long t) { return std::sin(2 * M_PI * f * double(t) / rate); };
        std::vector<double> out;
        // The first 39 blocks let crossfades and transients die away. The last one alone is
        // measured, and its 1024 samples hold a full period even at 50 Hz, which takes 960 at 48
        // kHz.
        for (int i = 0; i < 40; ++i) {
            auto b = rig.block(1024);
            out = b[0];
        }
        return dunmerrowtest::peak(out);
    }
    moduletest::Rig rig;
    double rate;
};

TEST(CModFilterIIR, DefaultBandsPassTheSignalAtItsLevel)
{
    const struct {
        double kind, freq, bw;
    } bands[] = {{2, 121, 2.62}, {1, 641, 4.82}, {3, 3300, 2.62}};
    for (const auto& b : bands) {
        Band band(b.kind, b.freq, 0.0, b.bw);
        band.rig.block(16);
        // A 0 dB band still runs its filter, so the flat response below is measured through it and
        // not through a bypass.
        EXPECT_EQ(band.module().stateCount(), 1u) << b.kind;
        for (double f : {50.0, 641.0, 5000.0})
            EXPECT_NEAR(20 * std::log10(band.gainAt(f)), 0.0, 0.01) << b.kind << " at " << f;
    }
}

TEST(CModFilterIIR, AGainChangeCrossfadesOnTheRunningState)
{
    Band band(1, 641, 0.0, 4.82);
    band.rig.g.source.signal = [](int, long t) { return std::sin(0.1 * double(t)); };
    band.rig.block(256);
    const Vendrel_fltbiqstate* before = band.module().state(0);
    band.rig.set("gain", 0, {std::pow(10.0, 6.0 / 20.0)});
    band.rig.block(1);
    ASSERT_EQ(band.module().stateCount(), 1u);
    // The same state object stays in use, so the signal history survives the gain change.
    EXPECT_EQ(band.module().state(0), before);
    // The one-sample block has taken a single step off a crossfade of 1200 samples.
    EXPECT_EQ(band.module().state(0)->counter, 1200 - 1);
    EXPECT_NEAR(20 * std::log10(band.gainAt(641.0)), 6.0, 0.05);
}

TEST(CModFilterIIR, AChangeOfKindStartsTheNewFilterFromSilence)
{
    Band band(1, 641, 6.0, 4.82);
    band.rig.g.source.signal = [](int, long t) { return std::sin(0.1 * double(t)); };
    band.rig.block(256);
    band.rig.set("index", 0, {4});
    band.rig.block(1);
    EXPECT_EQ(band.module().typeIndex(), 4);
    ASSERT_EQ(band.module().stateCount(), 1u);
    const Vendrel_fltbiqstate* s = band.module().state(0);
    // No crossfade is pending, since the old filter's output is not blended into the new kind.
    EXPECT_EQ(s->counter, 0);
    // A low-pass now (b1 = 2 b0), its history holds one sample's worth only.
    EXPECT_NEAR(s->b1, 2 * s->b0, 1e-15);
    EXPECT_NEAR(band.gainAt(20000.0), 0.0, 0.01);
}

TEST(CModFilterIIR, OffAndUnknownKindsPassTheInputBufferOn)
{
    // The array's indices end at 5, so 6 is the first one past it; 99 and -3 lie far above and
    // below. Kind 0 is the bypass entry.
    for (double kind : {0.0, 6.0, 99.0, -3.0}) {
        Band band(kind, 641, 6.0, 1.0);
        std::vector<const double*> outs, ins;
        band.rig.blockPointers(64, outs, ins);
        ASSERT_EQ(outs.size(), 1u);
        EXPECT_EQ(outs[0], ins[0]) << kind;
        EXPECT_EQ(band.module().stateCount(), 0u);
    }
}

TEST(CModFilterIIR, AFrequencyAboveHalfTheRateKeepsThePreviousFilter)
{
    Band band(3, 3300, 6.0, 2.62, 32000.0);
    band.rig.block(64);
    ASSERT_EQ(band.module().stateCount(), 1u);
    const double b0 = band.module().state(0)->b0;
    // Half of 32000 is 16000, so 21000 cannot be realised. Unchanged b0 and a zero counter show
    // that the coefficients stayed and no crossfade began.
    band.rig.set("freq", 0, {21000});
    band.rig.block(64);
    ASSERT_EQ(band.module().stateCount(), 1u);
    EXPECT_EQ(band.module().state(0)->b0, b0);
    EXPECT_EQ(band.module().state(0)->counter, 0);
    // From the start such a band has nothing to keep: it passes through.
    Band high(3, 21000, 6.0, 2.62, 32000.0);
    high.rig.block(64);
    EXPECT_EQ(high.module().stateCount(), 0u);
}

TEST(CModFilterIIR, WithoutTheArrayTheModuleLogsAndPassesThrough)
{
    // The catcher comes before the Band so that messages logged while the rig is being built are
    // caught as well.
    processtest::LogCatcher log;
    Band band(1, 641, 6.0, 1.0, 48000.0, false);
    std::vector<const double*> outs, ins;
    band.rig.blockPointers(64, outs, ins);
    EXPECT_EQ(outs[0], ins[0]);
    EXPECT_NE(log.lines.find("The 'gen-array' 'std' not found. // node"), std::string::npos) << log.lines;
}

TEST(CModFilterIIR, ExtremeValuesNeverBlowTheFilterUp)
{
    // Each row is kind, frequency, gain, bandwidth. The frequencies include zero, a negative one,
    // 23999 and 24000 around half the rate, and 1e6 far above it.
    const std::vector<std::vector<double>> sets = {
        {1, 20, 48, 0.01}, {1, 21000, -48, 7}, {2, 5, 48, 0.01}, {3, 23999, 48, 7}, {4, 24000, 1, 0.01},
        {5, 1, 1, 7},      {1, 0, 0, 0},       {2, -100, -1, -1}, {1, 1e6, 1e6, 1e6}};
    for (const auto& s : sets) {
        Band band(s[0], 1000, 0.0, 1.0);
        band.rig.set("freq", 0, {s[1]});
        // Gains beyond 1 in magnitude are read as dB, the rest go in raw as linear factors: 48
        // becomes about 251, while 0 and -1 stay as they are. 1e6 overflows to infinity, so that
        // is tried too.
        band.rig.set("gain", 0, {s[2] > 1 || s[2] < -1 ? std::pow(10.0, s[2] / 20.0) : s[2]});
        band.rig.set("bw", 0, {s[3]});
        // The comparison adds a unit impulse every 5000 samples, which excites the whole spectrum
        // on top of the sine.
        band.rig.g.source.signal = [](int, long t) { return std::sin(0.37 * double(t)) + (t % 5000 == 0); };
        double peak = 0;
        for (int i = 0; i < 100; ++i) {
            auto b = band.rig.block(480);
            // This has to come before the peak is updated, because fmax drops a NaN and would hide
            // it.
            ASSERT_TRUE(dunmerrowtest::allFinite(b[0])) << s[0] << " " << s[1] << " " << s[2] << " " << s[3];
            peak = std::fmax(peak, dunmerrowtest::peak(b[0]));
        }
        // Input stays below 2, so a proper 48 dB boost reaches roughly 500 and leaves the limit
        // plenty of room.
        EXPECT_LT(peak, 1e4) << s[0] << " " << s[1];
    }
}

TEST(CModFilterIIR, ASteadyModuleAllocatesNothingFromThePool)
{
    Band band(2, 121, 3.0, 2.62);
    band.rig.g.source.signal = [](int, long t) { return std::sin(0.01 * double(t)); };
    for (int i = 0; i < 4; ++i)
        band.rig.block(512);
    // One gain change runs before counting starts, so whatever a first crossfade needs is already
    // in place.
    band.rig.set("gain", 0, {0.5});
    band.rig.block(512);
    const auto before = band.rig.g.pool.allocationCount();
    const auto calls = band.module().context().freeCalls();
    // Blocks of 512 are shorter than the 1200-sample crossfade, so new gains arrive while an
    // earlier fade is still running.
    for (int i = 0; i < 20; ++i) {
        band.rig.set("gain", 0, {0.5 + 0.01 * i});
        band.rig.block(512);
    }
    EXPECT_EQ(band.rig.g.pool.allocationCount(), before);
    EXPECT_EQ(band.module().context().freeCalls(), calls);
}

} // namespace
