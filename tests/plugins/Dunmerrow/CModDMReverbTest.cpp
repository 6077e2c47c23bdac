// The reverb process: the operator bank's taps, loops and gains from the
// slots, its impulse responses (finite, decaying at the set time), its
// tails under the anti-denormal noise (never subnormal), extreme values,
// rates and blocks, and the agreement of the two processor forms.
#include "CModDMReverb.h"
#include "DMReverbKernels.h"
#include "DunmerrowTestSupport.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <chrono>
#include <complex>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

using processtest::desc;

namespace {

const char* const kSlotNames[] = {"op-count", "vol-ramp",   "delay-ramp", "len-ramp",  "damp-lo",
                                  "damp-hi",  "pre-delay",  "space",      "time",      "width",
                                  "cross-gain", "ramp-type", "makeup-gain"};

double dB(double x) { return std::pow(10.0, x / 20.0); }

/// The default mode with the given stage values.
struct Values {
    double opCount = 24, volRamp = dB(-6), delayRamp = 3, lenRamp = 2.25, dampLo = 20, dampHi = 7000;
    double preDelay = 0.05, space = 0.07, time = 3.0, width = 0.75, crossGain = dB(-10), rampType = 0, makeup = 1;
    std::vector<double> list() const
    {
        return {opCount, volRamp, delayRamp, lenRamp, dampLo, dampHi, preDelay, space, time, width, crossGain,
                rampType, makeup};
    }
};

struct Reverb {
    explicit Reverb(double rate = 44100.0, const Values& v = Values(), int channels = 2)
    {
        dunmerrowtest::registerTags();
        rig.def("audio:modDMReverb");
        const auto values = v.list();
        for (int i = 0; i < 13; ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "%.17g", values[std::size_t(i)]);
            dunmerrowtest::realParam(rig, kSlotNames[i], i, text);
        }
        std::vector<nrv::CAudioChannelDesc> layout;
        for (int c = 0; c < channels; ++c)
            layout.push_back(desc(c));
        EXPECT_EQ(rig.build(rate, layout), "");
        this->rate = rate;
        impulse();
    }
    void impulse()
    {
        rig.g.source.position = 0;
        rig.g.source.signal = [](int, long t) { return t == 0 ? 1.0 : 0.0; };
    }
    void set(int slot, double value) { rig.set(kSlotNames[slot], 0, {value}); }
    nrv::CModDMReverb& node() { return *static_cast<nrv::CModDMReverb*>(rig.node); }
    /// Runs seconds of audio in blocks; the channels appended.
    std::vector<std::vector<double>> run(double seconds, std::int32_t blockSize = 512)
    {
        std::vector<std::vector<double>> out(2);
        const long total = std::lround(seconds * rate);
        for (long done = 0; done < total;) {
            const std::int32_t n = std::int32_t(std::min<long>(blockSize, total - done));
            auto b = rig.block(n);
            for (std::size_t c = 0; c < 2 && c < b.size(); ++c)
                out[c].insert(out[c].end(), b[c].begin(), b[c].end());
            done += n;
        }
        return out;
    }
    moduletest::Rig rig;
    double rate = 44100.0;
};

/// After a count change while audio runs: one block asks for the bank, the
/// build thread builds it, and the next block swaps it in.
void awaitBank(Reverb& r)
{
    r.rig.block(64);
    EXPECT_TRUE(nrv::CDMReverbBankBuilder::instance().settle(20.0));
}

TEST(CModDMReverb, DefaultModeSetsTheDocumentedTapsLoopsAndGains)
{
    Values v;
    v.time = 2.0;
    Reverb r(44100.0, v);
    r.run(0.01);
    auto& n = r.node();
    ASSERT_EQ(n.pairCount(), 24);
    ASSERT_EQ(n.operatorCount(), 48);
    EXPECT_EQ(n.op(0)->outputTap.delay, 2205);
    EXPECT_EQ(n.op(1)->outputTap.delay, 2230);
    // Odd pairs widen the left operator instead.
    EXPECT_EQ(n.op(2)->outputTap.delay, std::lround(0.05 * std::pow(3.0, 1.0 / 24) * 1.01125 * 44100));
    EXPECT_EQ(n.op(3)->outputTap.delay, std::lround(0.05 * std::pow(3.0, 1.0 / 24) * 44100));
    EXPECT_EQ(n.op(0)->feedbackTap.delay, 3087);
    EXPECT_NEAR(n.op(0)->feedbackTap.gain, std::pow(0.001, 0.07 / 3.0), 1e-12);
    EXPECT_NEAR(n.op(0)->feedbackTap.gain, 0.851, 5e-4);
    double sum = 0;
    for (int j = 0; j < 48; ++j)
        sum += n.operatorGain(j);
    EXPECT_NEAR(sum, 2.0 * (1.0 + 24.0 / 24.0) * 1.0, 1e-12);
    EXPECT_NEAR(n.operatorGain(47) / n.operatorGain(0), std::pow(dB(-6), 47.0 / 48.0), 1e-12);
    EXPECT_NEAR(n.crossGain(), dB(-10), 1e-15);
}

TEST(CModDMReverb, LogDownGivesThePreDelaysInReverseOrder)
{
    Values up, down;
    up.width = down.width = 0;
    down.rampType = 1;
    Reverb a(48000.0, up), b(48000.0, down);
    a.run(0.01);
    b.run(0.01);
    for (int i = 0; i < 24; ++i)
        EXPECT_NEAR(a.node().op(2 * i)->outputTap.delay, b.node().op(2 * (23 - i))->outputTap.delay, 1) << i;
    EXPECT_EQ(a.node().op(0)->outputTap.delay, a.node().op(1)->outputTap.delay);
}

TEST(CModDMReverb, MoreOperatorsStartAtOnceWhileTheRunningOnesCrossfade)
{
    Reverb r(44100.0);
    r.run(0.05);
    r.set(0, 51);
    awaitBank(r);
    r.run(200.0 / 44100.0, 200);
    auto& n = r.node();
    ASSERT_EQ(n.operatorCount(), 102);
    EXPECT_FALSE(n.awaitingBank());
    // The first pair keeps its pre-delay and loop; the second one moves.
    EXPECT_FALSE(n.op(0)->outputTap.fading || n.op(0)->feedbackTap.fading);
    EXPECT_TRUE(n.op(2)->outputTap.fading && n.op(2)->feedbackTap.fading);
    EXPECT_FALSE(n.op(60)->outputTap.fading || n.op(60)->feedbackTap.fading);
    // The running crossfades take 441 samples.
    r.run(240.0 / 44100.0, 240);
    EXPECT_TRUE(n.op(2)->outputTap.fading);
    r.run(1.0 / 44100.0, 1);
    EXPECT_FALSE(n.op(2)->outputTap.fading || n.op(2)->feedbackTap.fading);
    r.set(0, 24);
    awaitBank(r);
    r.run(0.01);
    EXPECT_EQ(n.operatorCount(), 48);
}

// A bank swapped in while the running operators crossfade from long delays
// (60 pairs, Log Down: the first pairs' pre-delays near their longest) to a
// count whose own range is far shorter: every new ring still holds every
// delay its taps read or crossfade to, and the bank sounds on, finite.
TEST(CModDMReverb, ABankSwappedInHoldsEveryDelayTheRunningTapsRead)
{
    Values v;
    v.opCount = 60;
    v.rampType = 1;
    v.delayRamp = 5;
    v.lenRamp = 5;
    v.preDelay = 0.15;
    v.space = 0.15;
    Reverb r(44100.0, v);
    r.run(0.05);
    auto& n = r.node();
    ASSERT_EQ(n.pairCount(), 60);
    // The taps start crossfading in the block that asks for the bank, and
    // still do in the block that swaps it in.
    r.set(6, 0.14);
    r.set(7, 0.14);
    r.set(0, 2);
    awaitBank(r);
    r.rig.block(64);
    ASSERT_EQ(n.pairCount(), 2);
    EXPECT_FALSE(n.awaitingBank());
    auto reaches = [&n]() {
        for (std::int32_t j = 0; j < n.operatorCount(); ++j) {
            const nrv::CModDMReverbDelay& o = *n.op(j);
            const std::int32_t reach = o.ringLength - nrv::CDSPModDelayBase::kChunk;
            for (const nrv::CDSPModDelayTap* tap : {&o.outputTap, &o.feedbackTap}) {
                EXPECT_LE(tap->delay, reach) << "operator " << j;
                if (tap->fading) {
                    EXPECT_LE(tap->previousDelay, reach) << "operator " << j;
                    EXPECT_LE(tap->pendingDelay, reach) << "operator " << j;
                }
            }
        }
    };
    ASSERT_TRUE(n.op(0)->outputTap.fading);
    EXPECT_GT(n.op(0)->outputTap.previousDelay, nrv::CModDMReverb::rangeDelay(0, 2, 44100.0));
    reaches();
    const auto out = r.run(0.05, 64);
    for (const auto& channel : out)
        for (double x : channel)
            ASSERT_TRUE(std::isfinite(x));
    reaches();
}

// A reverb destroyed while the bank it asked for is being built leaves the
// job to the build thread, which deletes it and the bank when done.
TEST(CModDMReverb, DestroyedWithABuildInFlightLeavesNothingBehind)
{
    for (int round = 0; round < 8; ++round) {
        Values v;
        v.opCount = 60;
        auto r = std::make_unique<Reverb>(44100.0, v);
        r->run(0.01);
        r->set(0, 59 - round);
        r->rig.block(64);
        EXPECT_TRUE(r->node().awaitingBank());
        r.reset();
    }
    EXPECT_TRUE(nrv::CDMReverbBankBuilder::instance().settle(20.0));
}

// The build thread shows by its name, and sleeps while no request comes.
TEST(CModDMReverb, TheBuildThreadIsNamedAndSleepsWhileIdle)
{
    Reverb r;
    r.run(0.01);
    r.set(0, 12);
    awaitBank(r);
    r.rig.block(64);
    EXPECT_EQ(r.node().pairCount(), 12);
    auto& builder = nrv::CDMReverbBankBuilder::instance();
    ASSERT_TRUE(builder.settle(20.0));
    bool named = false;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        named = named || name == "dunmerrow-bank";
    }
    EXPECT_TRUE(named);
    const std::uint64_t wakes = builder.wakes();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(builder.wakes(), wakes);
}

TEST(CModDMReverb, LoopsShorterThan32SamplesAreRaised)
{
    Values v;
    v.space = 0.001;  // clamped to the module's floor of 1 ms
    Reverb r(8000.0, v);
    r.run(0.01);
    EXPECT_EQ(r.node().op(0)->feedbackTap.delay, 32);
}

TEST(CModDMReverb, ImpulseResponsesDecayAtOneAndAHalfTimesTheSetTime)
{
    // Damping wide open, so the loops' gains alone set the decay.
    for (double time : {0.5, 1.0, 2.0, 4.0}) {
        Values v;
        v.time = time;
        v.dampLo = 5;
        v.dampHi = 21000;
        Reverb r(48000.0, v);
        const auto out = r.run(2.2 * time, 1024);
        ASSERT_TRUE(dunmerrowtest::allFinite(out[0]) && dunmerrowtest::allFinite(out[1]));
        for (int c = 0; c < 2; ++c) {
            // In the octave around 1 kHz, where the wide-open damping takes nothing.
            const double measured = dunmerrowtest::rt60(dunmerrowtest::octaveBand(out[std::size_t(c)], 48000.0, 1000.0), 48000.0);
            EXPECT_NEAR(measured, 1.5 * time, 0.1 * 1.5 * time) << "time " << time << " channel " << c;
        }
        const std::size_t tenth = out[0].size() / 10;
        EXPECT_LT(dunmerrowtest::peak(out[0], 9 * tenth), 0.1 * dunmerrowtest::peak(out[0], 0, 3 * tenth));
    }
}

TEST(CModDMReverb, TheDampingTakesItsShareOnEveryPass)
{
    // One pair, so one loop length: at frequency f a loop of space s falls
    // by 60 s / (1.5 T) dB from its gain plus what the damping band-pass
    // (low-pass at damp-hi, then high-pass at damp-lo) takes at f on every
    // pass. The octave around 1 kHz decays between the rates of its two
    // edges. Short loops and high low-cuts against long times therefore
    // decay well before the time setting.
    struct Case {
        double space, time, dampLo, dampHi;
    };
    const Case cases[] = {{0.07, 2.0, 90, 5500}, {0.05, 6.4, 524, 6500}, {0.01, 10.0, 187, 12156}, {0.1, 3.4, 150, 6000}};
    const double rate = 48000.0, centre = 1000.0;
    for (const Case& c : cases) {
        Values v;
        v.opCount = 1;
        v.width = 0;
        v.space = c.space;
        v.time = c.time;
        v.dampLo = c.dampLo;
        v.dampHi = c.dampHi;
        // The one-pole sections' 3 dB poles, and the loop's decay at f.
        auto coefficient = [&](double hz) {
            const double k = 2.0 - std::cos(2 * M_PI * hz / rate);
            return 1.0 - k + std::sqrt(k * k - 1.0);
        };
        auto decayAt = [&](double f) {
            const std::complex<double> z = std::polar(1.0, -2 * M_PI * f / rate);
            auto lowPass = [&](double a) { return a / (1.0 - (1.0 - a) * z); };
            const double share = std::abs(lowPass(coefficient(c.dampHi)) * (1.0 - lowPass(coefficient(c.dampLo))));
            return 60.0 * c.space / (60.0 * c.space / (1.5 * c.time) - 20.0 * std::log10(share));
        };
        const double edges[2] = {decayAt(centre / std::sqrt(2.0)), decayAt(centre * std::sqrt(2.0))};
        const double low = std::min(edges[0], edges[1]), high = std::max(edges[0], edges[1]);
        Reverb r(rate, v);
        const auto out = r.run(std::min(1.2 * high + 0.5, 1.6 * c.time), 4096);
        const double measured = dunmerrowtest::rt60(dunmerrowtest::octaveBand(out[0], rate, centre), rate);
        EXPECT_GE(measured, 0.95 * low) << "space " << c.space << " time " << c.time;
        EXPECT_LE(measured, 1.05 * high) << "space " << c.space << " time " << c.time;
        if (c.space <= 0.05) {
            EXPECT_LT(measured, 0.5 * c.time);
        }
    }
}

TEST(CModDMReverb, ATailUnderTheAntiDenormalNoiseNeverTurnsSubnormal)
{
    Values v;
    v.time = 0.2;
    v.space = 0.01;
    Reverb r(48000.0, v);
    std::int32_t state = 0;
    r.rig.g.source.signal = [&state](int, long t) {
        state = std::int32_t(std::uint32_t(state) * 30013u + 30011u);
        const double noise = (std::uint32_t(state) & 0x800000u) ? 1e-11 : -1e-11;
        return (t == 0 ? 1.0 : 0.0) + noise;
    };
    const auto out = r.run(4.0, 4096);
    EXPECT_EQ(dunmerrowtest::subnormalCount(out[0]) + dunmerrowtest::subnormalCount(out[1]), 0u);
    // The tail has sunk to the noise floor.
    EXPECT_LT(dunmerrowtest::peak(out[0], out[0].size() - 48000), 1e-9);
}

TEST(CModDMReverb, SilenceAfterPrepareAndSilenceInGivesSilenceOut)
{
    Reverb r(48000.0);
    r.run(0.2);
    r.node().prepare();
    r.rig.g.source.signal = [](int, long) { return 0.0; };
    const auto out = r.run(0.5);
    EXPECT_EQ(dunmerrowtest::peak(out[0]), 0.0);
    EXPECT_EQ(dunmerrowtest::peak(out[1]), 0.0);
}

/// Ring blocks the operators hold, and the slots they could hold.
std::pair<int, int> takenBlocks(Reverb& r)
{
    int taken = 0, slots = 0;
    for (int j = 0; j < r.node().operatorCount(); ++j)
        for (int k = 0; k < r.node().op(j)->slotCount(); ++k) {
            ++slots;
            taken += r.node().op(j)->slot(k) != nullptr;
        }
    return {taken, slots};
}

/// Operators whose rings lie in the reverb's arena (every slot inside the
/// part it uses); -1 when one lies there only in part.
int operatorsInArena(Reverb& r)
{
    const auto* base = static_cast<const double*>(r.node().arena().data());
    const auto* end = base + r.node().arena().used() / sizeof(double);
    int inside = 0;
    for (int j = 0; j < r.node().operatorCount(); ++j) {
        const auto* o = r.node().op(j);
        if (!o->usesStorage())
            continue;
        for (int k = 0; k < o->slotCount(); ++k)
            if (o->slot(k) < base || o->slot(k) + o->blockSize > end)
                return -1;
        ++inside;
    }
    return inside;
}

TEST(CModDMReverb, TheStartUpPassLeavesTheRingsToTheFirstProcessAfterIt)
{
    Reverb r(48000.0);
    r.rig.g.audioEnv.starting = true;
    const auto startUp = r.run(0.01);
    EXPECT_EQ(dunmerrowtest::peak(startUp[0]), 0.0) << "the start-up pass gives silence";
    EXPECT_EQ(dunmerrowtest::peak(startUp[1]), 0.0);
    EXPECT_EQ(r.node().arena().data(), nullptr) << "no arena while starting";
    auto [taken, slots] = takenBlocks(r);
    EXPECT_GT(slots, 48) << "sized while starting";
    EXPECT_EQ(taken, 0) << "no ring block taken while starting";
    r.node().prepare();
    std::tie(taken, slots) = takenBlocks(r);
    EXPECT_EQ(taken, 0) << "prepare while starting takes none";
    EXPECT_EQ(r.node().arena().data(), nullptr);
    r.rig.g.audioEnv.starting = false;
    r.rig.block(1);
    std::tie(taken, slots) = takenBlocks(r);
    EXPECT_EQ(taken, slots) << "the first process after the start-up takes them all";
    EXPECT_EQ(operatorsInArena(r), 48) << "in the arena";
    r.node().prepare();
    std::tie(taken, slots) = takenBlocks(r);
    EXPECT_EQ(taken, slots) << "and so does a prepare after it";
    r.set(0, 30.0);
    r.rig.block(64);
    std::tie(taken, slots) = takenBlocks(r);
    EXPECT_EQ(taken, slots) << "and a new bank";
}

TEST(CModDMReverb, AfterTheStartUpPassItSoundsAsWithoutOne)
{
    struct Case {
        const char* text;
        double startUpSeconds;
        double opCount; // slot 0; 0 keeps the default bank
    };
    const Case cases[] = {{"one sample, default bank", 1.0 / 48000.0, 0.0},
                          {"a few blocks, default bank", 0.03, 0.0},
                          {"a few blocks, a bank of 30", 0.03, 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reverb plain(48000.0), started(48000.0);
        if (c.opCount > 0) {
            plain.set(0, c.opCount);
            started.set(0, c.opCount);
        }
        started.rig.g.audioEnv.starting = true;
        started.run(c.startUpSeconds);
        started.node().prepare();
        started.rig.g.audioEnv.starting = false;
        started.impulse();
        plain.node().prepare();
        const auto expected = plain.run(0.3);
        EXPECT_GT(dunmerrowtest::peak(expected[0]), 0.0) << "the impulse rings";
        EXPECT_EQ(started.run(0.3), expected) << "bit for bit";
    }
}

TEST(CModDMReverb, RingsLieInAnArenaMappedByPrepareAndTheFirstProcessOnly)
{
    Reverb r(48000.0);
    r.run(0.01);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.node().arena().data()) % (std::uintptr_t(2) << 20), 0u);
    EXPECT_EQ(operatorsInArena(r), 48) << "the first process lays the bank out";
    const void* first = r.node().arena().data();
    const std::size_t firstUsed = r.node().arena().used();

    // A bank of another count while audio runs comes with an arena of its
    // own, mapped off the audio thread, every ring laid out in it.
    r.set(0, 30.0);
    awaitBank(r);
    r.rig.block(64);
    EXPECT_EQ(operatorsInArena(r), 60);
    EXPECT_NE(r.node().arena().data(), first);
    auto [taken, slots] = takenBlocks(r);
    EXPECT_EQ(taken, slots);

    r.node().prepare();
    EXPECT_EQ(operatorsInArena(r), 60) << "prepare lays the new bank out in a fresh arena";
    EXPECT_GT(r.node().arena().used(), firstUsed);
    r.rig.g.source.signal = [](int, long) { return 0.0; };
    const auto out = r.run(0.05);
    EXPECT_EQ(dunmerrowtest::peak(out[0]) + dunmerrowtest::peak(out[1]), 0.0) << "the fresh arena is silent";
}

TEST(CModDMReverb, ExtremeAndBrokenValuesStayFiniteAndStable)
{
    const double inf = INFINITY;
    const std::vector<std::vector<double>> sets = {
        {3, dB(-18), 1.1, 1.1, 5, 2000, 0.01, 0.01, 0.2, 0, dB(-36), 0, dB(-12)},
        {60, dB(18), 5, 5, 1000, 21000, 0.15, 0.15, 10, 1, dB(-1), 1, dB(12)},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN},
        {1e9, inf, inf, inf, inf, inf, inf, inf, inf, inf, inf, 1e9, inf},
        {-5, -1, -1, -1, -1e6, -1e6, -1, -1, -1, -1, -1, -1, -1},
    };
    for (const auto& s : sets) {
        Reverb r(44100.0);
        r.rig.g.source.signal = [](int c, long t) { return std::sin(0.01 * double(t) * (c + 1)); };
        for (int i = 0; i < 13; ++i)
            r.rig.set(kSlotNames[i], 0, {s[std::size_t(i)]});
        const auto out = r.run(1.0, 1024);
        ASSERT_TRUE(dunmerrowtest::allFinite(out[0]) && dunmerrowtest::allFinite(out[1])) << s[0];
        EXPECT_LT(dunmerrowtest::peak(out[0]), 1e3) << s[0];
        EXPECT_GE(r.node().pairCount(), 1);
        EXPECT_LE(r.node().pairCount(), 60);
    }
}

TEST(CModDMReverb, AnyRateAndBlockSizeGivesFiniteOutput)
{
    for (double rate : {8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0}) {
        for (std::int32_t block : {1, 37, 512, 8192}) {
            Values v;
            v.opCount = 6;
            Reverb r(rate, v);
            r.rig.g.source.signal = [](int c, long t) { return (t % 997 == 0 ? 1.0 : 0.0) * (c + 1); };
            const double seconds = std::max(0.06, 2.0 * block / rate);
            const auto out = r.run(block == 1 ? 0.01 : seconds, block);
            ASSERT_TRUE(dunmerrowtest::allFinite(out[0]) && dunmerrowtest::allFinite(out[1]))
                << rate << " " << block;
        }
    }
}

TEST(CModDMReverb, ShortLoopsCrossfadeAlikeInBlocksOfAnySize)
{
    // At 8 kHz a 4 ms space makes loops of 32 samples, shorter than the
    // 80-sample crossfade of a delay-line chunk; a change of the loop gains
    // during the tail must not depend on how the host cuts its blocks.
    std::vector<double> reference;
    for (std::int32_t block : {1, 512, 4096}) {
        Values v;
        v.space = 0.004;
        v.opCount = 4;
        Reverb r(8000.0, v);
        std::vector<double> got = r.run(0.25, block)[0];
        r.set(8, 0.4);
        auto more = r.run(0.5, block)[0];
        EXPECT_EQ(r.node().op(0)->feedbackTap.delay, 32);
        got.insert(got.end(), more.begin(), more.end());
        if (reference.empty()) {
            reference = got;
            continue;
        }
        ASSERT_EQ(got.size(), reference.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(got[i], reference[i], 1e-12) << block << " at " << i;
    }
}

TEST(CModDMReverb, AMonoInputFeedsBothSidesOfTheBank)
{
    Reverb r(44100.0, Values(), 1);
    const auto out = r.run(0.2);
    EXPECT_GT(dunmerrowtest::peak(out[0]), 0.0);
    EXPECT_GT(dunmerrowtest::peak(out[1]), 0.0);
}

TEST(CModDMReverb, EightLoopsInStepEqualEachLoopAlone)
{
    // Loops shorter than the run read samples written in the same call.
    constexpr int K = nrv::DMReverbLanes::kCount;
    constexpr int kRun = 256, kRing = 1024;
    std::vector<const nrv::DMReverbKernels*> forms = {&nrv::genericDMReverbKernels()};
    if (nrv::avx2DMReverbKernels())
        forms.push_back(nrv::avx2DMReverbKernels());
    std::vector<double> in[2];
    for (int c = 0; c < 2; ++c)
        for (int t = 0; t < kRun; ++t)
            in[c].push_back(std::sin(0.37 * t * (c + 1)) + (t == 0 ? 1.0 : 0.0));
    for (const nrv::DMReverbKernels* form : forms) {
        std::vector<double> rings[2][K];
        nrv::DMReverbDamping damping[2][K];
        nrv::DMReverbLoopState state[K];
        nrv::DMReverbLanes lanes;
        lanes.in[0] = in[0].data();
        lanes.in[1] = in[1].data();
        for (int k = 0; k < K; ++k) {
            const int loop = 32 + 37 * k;
            for (int copy = 0; copy < 2; ++copy) {
                rings[copy][k].resize(kRing);
                for (int t = 0; t < kRing; ++t)
                    rings[copy][k][std::size_t(t)] = std::cos(0.01 * t * (k + 1));
                damping[copy][k].a = nrv::CModDMReverbDelay::dampCoefficient(3000.0 + 500 * k, 48000.0);
                damping[copy][k].b = nrv::CModDMReverbDelay::dampCoefficient(20.0 + 10 * k, 48000.0);
                damping[copy][k].s1 = 0.1 * k;
                damping[copy][k].s2 = -0.05 * k;
            }
            lanes.dst[k] = rings[0][k].data() + 512;
            lanes.loop[k] = lanes.dst[k] - loop;
            lanes.gain[k] = 0.9 - 0.05 * k;
            state[k] = {damping[0][k].s1, damping[0][k].a, damping[0][k].s2, damping[0][k].b};
            lanes.state[k] = &state[k];
            double* dst = rings[1][k].data() + 512;
            form->writeLoop(&damping[1][k], lanes.gain[k], in[k % 2].data(), dst - loop, dst, kRun);
        }
        form->writeLoops(lanes, kRun);
        for (int k = 0; k < K; ++k) {
            EXPECT_EQ(rings[0][k], rings[1][k]) << "lane " << k;
            EXPECT_EQ(state[k].s1, damping[1][k].s1) << "lane " << k;
            EXPECT_EQ(state[k].s2, damping[1][k].s2) << "lane " << k;
        }
    }
}

TEST(CModDMReverb, SummedTapsEqualTheLanesAccumulatedInTurn)
{
    // Lane counts from one to all, odd lengths (the samples after the last
    // whole vector), taps that overlap; every form against its own
    // accumulate, bit for bit.
    constexpr int K = nrv::DMReverbLanes::kCount;
    std::vector<const nrv::DMReverbKernels*> forms = {&nrv::genericDMReverbKernels()};
    if (nrv::avx2DMReverbKernels())
        forms.push_back(nrv::avx2DMReverbKernels());
    std::vector<double> taps(4096);
    for (std::size_t i = 0; i < taps.size(); ++i)
        taps[i] = std::sin(0.011 * double(i)) * (1.0 + 0.001 * double(i));
    for (const nrv::DMReverbKernels* form : forms)
        for (int count : {1, 2, 5, 8})
            for (int n : {1, 3, 64, 131}) {
                SCOPED_TRACE(testing::Message() << "count " << count << ", n " << n);
                nrv::DMReverbLanes lanes;
                lanes.count = count;
                for (int k = 0; k < K; ++k) {
                    lanes.tap[k] = taps.data() + 97 * k + (k % 3);
                    lanes.tapGain[k] = 0.3 + 0.17 * k;
                }
                std::vector<double> sums[2], expected[2];
                for (int c = 0; c < 2; ++c) {
                    sums[c].assign(std::size_t(n), 0.25 * (c + 1));
                    expected[c] = sums[c];
                }
                lanes.sum[0] = sums[0].data();
                lanes.sum[1] = sums[1].data();
                form->sumTaps(lanes, n);
                for (int k = 0; k < count; ++k)
                    form->accumulate(expected[k % 2].data(), lanes.tapGain[k], lanes.tap[k], n);
                for (int c = 0; c < 2; ++c)
                    for (int t = 0; t < n; ++t)
                        ASSERT_EQ(sums[c][std::size_t(t)], expected[c][std::size_t(t)]) << "side " << c << " at " << t;
            }
}

TEST(CModDMReverb, KeptSpansReadWhatFreshlyLocatedOnesRead)
{
    // Blocks of 61 cross the ring blocks' ends at every offset; a change of
    // the operator count resizes every ring under kept spans (the
    // operators' own write positions lag behind them), a time change
    // crossfades every loop, after which the spans are kept again. One bank
    // drops its kept spans before every block.
    std::vector<double> outs[2];
    for (int fresh = 0; fresh < 2; ++fresh) {
        Reverb r(48000.0);
        r.rig.g.source.signal = [](int c, long t) { return std::sin(0.002 * double(t) * (c + 3)); };
        for (int block = 0; block < 1600; ++block) {
            if (block == 400)
                r.set(0, 5);
            // The bank asked for at block 400 is built: block 401 swaps it
            // in, in both runs.
            if (block == 401) {
                ASSERT_TRUE(nrv::CDMReverbBankBuilder::instance().settle(20.0));
            }
            if (block == 800)
                r.set(8, 1.2);
            if (fresh)
                for (int j = 0; j < r.node().operatorCount(); ++j)
                    r.node().op(j)->forgetSpan();
            auto b = r.rig.block(61);
            outs[fresh].insert(outs[fresh].end(), b[0].begin(), b[0].end());
            outs[fresh].insert(outs[fresh].end(), b[1].begin(), b[1].end());
        }
    }
    ASSERT_EQ(outs[0].size(), outs[1].size());
    for (std::size_t i = 0; i < outs[0].size(); ++i)
        ASSERT_EQ(outs[0][i], outs[1][i]) << "at " << i;
    EXPECT_GT(dunmerrowtest::peak(outs[0]), 0.0);
}

TEST(CModDMReverb, GenericAndFmaFormsAgree)
{
    if (!nrv::avx2DMReverbKernels())
        GTEST_SKIP() << "no AVX2/FMA";
    std::vector<std::vector<double>> outs[2];
    for (int form = 0; form < 2; ++form) {
        lmx::test::forceGenericSimd(form == 0);
        Reverb r(48000.0);
        r.rig.g.source.signal = [](int c, long t) { return std::sin(0.003 * double(t) * (c + 2)); };
        outs[form] = r.run(0.3);
        r.set(5, 3000);  // a damping change crossfades too
        auto more = r.run(0.1);
        outs[form][0].insert(outs[form][0].end(), more[0].begin(), more[0].end());
    }
    lmx::test::forceGenericSimd(false);
    for (std::size_t i = 0; i < outs[0][0].size(); ++i)
        ASSERT_NEAR(outs[0][0][i], outs[1][0][i], 1e-9 * (1.0 + std::fabs(outs[0][0][i]))) << i;
}

} // namespace
