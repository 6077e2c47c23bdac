// The FIR filter process: a module per channel designs its filter through a
// generator array (a scripted test generator, and the equalizer's spline
// generator), convolves with the engine, hands later designs over from the
// build thread and crossfades them in; bad set-ups pass audio through.
#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Filters/CAudioFilterGenArray.h"
#include "Audio/Processes/CModFilterFIRDef.h"
#include "Core/CApplication.h"
#include "Core/CClassRecord.h"
#include "ModuleTestSupport.h"

#include "NrvTagRegistration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
using moduletest::Rig;
using processtest::Attrs;
using processtest::desc;

/// "test:fltgen-script": gives the taps and latency the test scripts and
/// records what each call was handed. Runs on the test thread (first design)
/// and on the build thread, so its state is locked; a test can hold the
/// build thread inside generate to show the audio side never waits for it.
class ScriptGen : public nrv::CAudioFilterGen {
public:
    struct Call {
        double rate = 0;
        std::map<std::string, double> values;
        std::vector<double> points;
    };
    struct Script {
        std::mutex lock;
        std::vector<double> taps{1.0};
        std::int32_t latency = 0;
        std::vector<Call> calls;
        std::atomic<bool> hold{false};
        std::atomic<bool> held{false};
        // With gate >= 0, a design on any thread but the test's waits
        // until the gate is above 0 and then takes one pass.
        std::atomic<int> gate{-1};
        std::atomic<bool> gated{false};  ///< a design waited at the gate
        std::thread::id testThread;
        // The tap is the "gain" value scaled by the design rate / 48 kHz.
        bool tapFromGain = false;
    };
    static Script& script()
    {
        static Script s;
        return s;
    }
    static nrv::CObject* create() { return new ScriptGen; }

    void generate(nrv::CAudioFilterGenOutput& output, double rate, const nrv::CAudioFilterGenParams& params,
                  void*) override
    {
        Script& s = script();
        while (s.hold.load()) {
            s.held = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (s.gate.load() >= 0 && std::this_thread::get_id() != s.testThread) {
            for (;;) {
                int open = s.gate.load();
                if (open < 0 || (open > 0 && s.gate.compare_exchange_weak(open, open - 1)))
                    break;
                s.gated = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        std::lock_guard<std::mutex> guard(s.lock);
        Call call;
        call.rate = rate;
        for (const char* name : {"length", "gain", "element-size", "element-count", "element-count2", "points",
                                 "points2"}) {
            double v = 0;
            if (params.getValue(name, &v))
                call.values[name] = v;
        }
        if (params.points)
            call.points.assign(params.points, params.points + params.pointValueCount);
        s.calls.push_back(call);
        auto* r = new nrv::CAudioFilterGenResult;
        if (s.tapFromGain)
            r->numerator.add(call.values["gain"] * rate / 48000.0);
        else
            for (double t : s.taps)
                r->numerator.add(t);
        output.results.add(r);
        output.latency += s.latency;
    }
};

void registerTags()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    moduletest::registerModuleTags();
    ASSERT_EQ(processtest::message(nrv::registerModFilterFIRClass()), "");
    ASSERT_EQ(nrvtest::registerTags({{"audio:fltgen-array", &nrv::CAudioFilterGenArray::create, nullptr},
                                     {"audio:fltgen-array-item", &nrv::CAudioFilterGenArrayItem::create, nullptr},
                                     {"audio:fltgen-firspline", &nrv::CAudioFilterFIRSplineGen::create, nullptr},
                                     {"test:fltgen-script", &ScriptGen::create, nullptr}}),
              "");
}

std::string S(const nrv::CTextString& t)
{
    std::string out;
    for (std::uint32_t i = 0; i < t.length(); ++i)
        out.push_back(char(t.at(i)));
    return out;
}

/// A FIR process over a generator array of one generator (index 0).
struct Fir {
    explicit Fir(const char* generatorTag = "test:fltgen-script", Attrs attrs = {}, bool withArray = true)
    {
        registerTags();
        {
            std::lock_guard<std::mutex> guard(ScriptGen::script().lock);
            ScriptGen::script().calls.clear();
        }
        gen = rig.tree.add(nullptr, generatorTag, "flt");
        nrv::CObject* array = rig.tree.add(nullptr, "audio:fltgen-array", "fltarray");
        rig.tree.add(array, "audio:fltgen-array-item", "item0", {{"fltgen", S(gen->getFullName())}, {"index", "0"}});
        for (auto& [key, value] : attrs)
            if (value == "@generator")
                value = S(gen->getFullName());
        if (withArray)
            attrs.push_back({"gen-array", S(array->getFullName())});
        attrs.push_back({"is-smooth-update", "true"});
        attrs.push_back({"xfade-length", "0.025"});
        rig.def("audio:modFilterFIR", attrs);
    }
    /// A global real parameter of the given range and an alloc slot for it.
    void param(const char* name, int slot, const char* defValues, double lo = -1e6, double hi = 1e6,
               Attrs slotAttrs = {})
    {
        rig.tree.add(rig.definition, "audio:param", name,
                     {{"element-size", "1"}, {"converter", "real"}, {"min-values", std::to_string(lo)},
                      {"max-values", std::to_string(hi)}, {"def-values", defValues}, {"is-global", "true"}});
        slotAttrs.push_back({"param-name", name});
        slotAttrs.push_back({"index", std::to_string(slot)});
        rig.tree.add(rig.definition, "audio:param-alloc", (std::string("slot-") + name).c_str(), slotAttrs);
    }
    std::string build(double rate = 48000.0)
    {
        const std::string e = rig.build(rate, {desc(0)});
        process = dynamic_cast<nrv::CModFilterFIR*>(rig.node);
        return e;
    }
    nrv::CModFilterFIRModule* module() const { return process ? process->module(0) : nullptr; }
    /// Runs blocks of silence-free input until the build thread is done (bounded).
    void waitForBuild()
    {
        for (int i = 0; i < 5000 && process->isBuilding(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(process->isBuilding());
    }
    std::vector<double> run(std::int32_t samples, std::int32_t block = 128)
    {
        std::vector<double> out;
        for (std::int32_t done = 0; done < samples; done += block) {
            auto o = rig.block(block);
            out.insert(out.end(), o[0].begin(), o[0].end());
        }
        return out;
    }
    Rig rig;
    nrv::CObject* gen = nullptr;
    nrv::CModFilterFIR* process = nullptr;
};

std::vector<double> noise(std::size_t n, unsigned seed)
{
    std::vector<double> x(n);
    for (double& v : x) {
        seed = seed * 1664525u + 1013904223u;
        v = double(seed >> 8) / double(1u << 24) - 0.5;
    }
    return x;
}

std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& h, std::size_t n)
{
    std::vector<double> y(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < h.size() && k <= i; ++k)
            y[i] += i - k < x.size() ? h[k] * x[i - k] : 0.0;
    return y;
}

void scriptTaps(std::vector<double> taps, std::int32_t latency)
{
    std::lock_guard<std::mutex> guard(ScriptGen::script().lock);
    ScriptGen::script().taps = std::move(taps);
    ScriptGen::script().latency = latency;
}

} // namespace

TEST(CModFilterFIR, DefaultEqualizerAt48kHzHas575TapsAndLatency415)
{
    Fir f("audio:fltgen-firspline");
    f.param("latency", 2, "7");
    f.param("fixsr", 3, "0");
    f.param("length", 4, "0.012");
    f.param("min-phase", 5, "0");
    f.param("min-freq", 6, "20");
    f.param("max-freq", 7, "20000");
    f.param("precision", 8, "64");
    f.param("points", 9, "1", -1e6, 1e6, {{"use-all-elements", "true"}});
    f.param("point-count", 10, "2");
    ASSERT_EQ(f.build(), "");
    f.rig.set("points", 0, std::vector<double>(16, 1.0));
    f.rig.set("point-count", 0, {16.0});
    // A filter starts as if its first input had always been there: an
    // impulse after a silent first sample.
    f.rig.g.source.signal = [](int, long t) { return t == 1 ? 1.0 : 0.0; };
    // The first design happens in the first block's update, on the spot.
    const std::vector<double> out = f.run(1024);
    if (f.process->isBuilding()) {
        // The parameter changes above reached the module as an update: the
        // set-up design and one handed over, of the same values.
        f.waitForBuild();
    }
    const nrv::CModFilterFIRFilter* filter = f.module()->filter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->tapCount(), 575);
    EXPECT_EQ(filter->addedLatency(), 287 + 128);
    ASSERT_NE(filter->convolver(), nullptr);
    EXPECT_EQ(filter->head(), nullptr);
    ASSERT_EQ(filter->convolver()->segmentCount(), 1);
    EXPECT_EQ(filter->convolver()->segment(0).partitionSize(), 128);
    EXPECT_EQ(filter->convolver()->segment(0).partitionCount(), 5);
    EXPECT_EQ(moduletest::layout(*f.process), (std::vector<std::string>{"0:0:415"}));
    // Flat gains: a unit impulse at the centre, so the impulse leaves 415 samples late.
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR(out[i], i == 416 ? 1.0 : 0.0, 1e-9) << i;
}

TEST(CModFilterFIR, ZeroLatencyBuildsAHeadAndARestThatMatchTheFullConvolution)
{
    struct Case {
        std::int32_t taps;
        std::int32_t headTaps;
        std::int32_t convolverTaps;
    };
    for (const Case c : {Case{40, 40, 0}, Case{1000, 64, 936}}) {
        SCOPED_TRACE(c.taps);
        const std::vector<double> h = noise(std::size_t(c.taps), 7u);
        scriptTaps(h, 3);
        Fir f("test:fltgen-script", {{"is-zero-latency", "true"}});
        f.param("gain", 4, "1");
        ASSERT_EQ(f.build(), "");
        std::vector<double> x = noise(2048, 99u);
        x[0] = 0.0;  // a silent past before the first sample
        f.rig.g.source.signal = [&x](int, long t) { return std::size_t(t) < x.size() ? x[std::size_t(t)] : 0.0; };
        const std::vector<double> out = f.run(2048, 96);
        const nrv::CModFilterFIRFilter* filter = f.module()->filter();
        ASSERT_NE(filter, nullptr);
        ASSERT_NE(filter->head(), nullptr);
        EXPECT_EQ(filter->head()->tapCount(), c.headTaps);
        if (c.convolverTaps == 0) {
            EXPECT_EQ(filter->convolver(), nullptr);
        } else {
            ASSERT_NE(filter->convolver(), nullptr);
            EXPECT_EQ(filter->convolver()->segment(0).partitionSize(), 64);
            std::int32_t covered = 0;
            for (std::int32_t s = 0; s < filter->convolver()->segmentCount(); ++s)
                covered += filter->convolver()->segment(s).partitionSize() *
                           filter->convolver()->segment(s).partitionCount();
            EXPECT_GE(covered, c.convolverTaps);
        }
        // Only the generator's latency: the filter adds no delay of its own.
        EXPECT_EQ(moduletest::layout(*f.process), (std::vector<std::string>{"0:0:3"}));
        const std::vector<double> y = convolve(x, h, out.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], y[i], 1e-12) << i;
    }
}

TEST(CModFilterFIR, DesignRateFollowsFixsrAndTheValuesArriveByName)
{
    for (const double fixsr : {0.0, 1.0}) {
        SCOPED_TRACE(fixsr);
        scriptTaps({1.0}, 0);
        Fir f;
        f.param("fixsr", 3, fixsr ? "1" : "0");
        f.param("length", 4, "0.02");
        f.param("points", 5, "0", -1e6, 1e6, {{"use-all-elements", "true"}});
        f.param("points2", 6, "0", -1e6, 1e6, {{"use-all-elements", "true"}});
        ASSERT_EQ(f.build(), "");
        f.rig.set("points", 0, {1.0, 2.0, 3.0});
        f.rig.set("points2", 0, {4.0, 5.0});
        f.run(128);
        f.waitForBuild();
        std::lock_guard<std::mutex> guard(ScriptGen::script().lock);
        ASSERT_FALSE(ScriptGen::script().calls.empty());
        const ScriptGen::Call& last = ScriptGen::script().calls.back();
        EXPECT_EQ(last.rate, fixsr ? 44100.0 : 48000.0);
        EXPECT_EQ(last.values.at("length"), 0.02);
        EXPECT_EQ(last.values.at("element-size"), 1.0);
        EXPECT_EQ(last.values.at("element-count"), 3.0);
        EXPECT_EQ(last.values.at("element-count2"), 2.0);
        EXPECT_EQ(last.points, (std::vector<double>{1, 2, 3, 4, 5}));
        EXPECT_EQ(f.module()->syntheticCount(), 3);
        EXPECT_EQ(f.module()->generatorParamCount(), 3);
    }
}

TEST(CModFilterFIR, BadSetUpsPassTheInputThroughUnchanged)
{
    struct Case {
        const char* what;
        bool withArray;
        const char* arrayPath;  ///< overrides the array when set
        const char* count;      ///< slot 0 parameter, none when null
        const char* index;      ///< slot 1 parameter, none when null
        bool missingGenParam;
        const char* log;
    };
    const Case cases[] = {
        {"no gen-array", false, nullptr, nullptr, nullptr, false, "The 'gen-array' '' not found. // node"},
        {"gen-array names nothing", false, "nowhere", nullptr, nullptr, false,
         "The 'gen-array' 'nowhere' not found. // node"},
        {"count 0", true, nullptr, "0", nullptr, false, ""},
        {"count negative", true, nullptr, "-3", nullptr, false, ""},
        {"index beyond the items", true, nullptr, nullptr, "4", false, ""},
        {"gen-array names a generator", false, "@generator", nullptr, nullptr, false,
         "of incompatible type."},
        {"generator value without a parameter", true, nullptr, nullptr, nullptr, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        processtest::LogCatcher log;
        scriptTaps({0.5}, 9);
        Attrs attrs;
        if (c.arrayPath)
            attrs.push_back({"gen-array", c.arrayPath});
        Fir f("test:fltgen-script", attrs, c.withArray && !c.arrayPath);
        if (c.count)
            f.param("count", 0, c.count);
        if (c.index)
            f.param("index", 1, c.index);
        f.param("gain", 4, "1");
        if (c.missingGenParam)
            f.rig.tree.add(f.rig.definition, "audio:param-alloc", "slot-ghost", {{"param-name", "ghost"}, {"index", "7"}});
        ASSERT_EQ(f.build(), "");
        std::vector<const double*> outs, ins;
        f.rig.blockPointers(64, outs, ins);
        ASSERT_EQ(outs.size(), 1u);
        EXPECT_EQ(outs[0], ins[0]);
        EXPECT_EQ(f.module()->filter(), nullptr);
        EXPECT_EQ(moduletest::layout(*f.process), (std::vector<std::string>{"0:0:0"}));
        EXPECT_NE(log.lines.find(c.log), std::string::npos) << log.lines;
        if (std::string(c.what) == "gen-array names nothing") {
            EXPECT_NE(log.lines.find("Name attribute 'gen-array' refers to a non-existent object 'nowhere'"),
                      std::string::npos)
                << log.lines;
        }
    }
}

TEST(CModFilterFIR, TwoFirResultsLogTheCombiningLineAndUseTheFirst)
{
    processtest::LogCatcher log;
    scriptTaps({2.0}, 0);
    Fir f;
    f.param("count", 0, "2");
    f.param("latency", 2, "4");
    f.param("gain", 4, "1");
    ASSERT_EQ(f.build(), "");
    f.rig.g.source.signal = [](int, long) { return 1.0; };
    const std::vector<double> out = f.run(64, 64);
    EXPECT_NE(log.lines.find("FIR filter combining was not implemented yet! // node"), std::string::npos)
        << log.lines;
    // One tap of 2 behind the 16-sample first partition (latency level held at 4).
    EXPECT_EQ(moduletest::layout(*f.process), (std::vector<std::string>{"0:0:16"}));
    for (std::size_t i = 16; i < out.size(); ++i)
        EXPECT_NEAR(out[i], 2.0, 1e-12) << i;
}

TEST(CModFilterFIR, AChangeIsBuiltOffTheAudioThreadAndCrossfadedInOver25ms)
{
    scriptTaps({1.0}, 0);
    Fir f("test:fltgen-script", {{"is-zero-latency", "true"}});
    f.param("gain", 4, "1");
    ASSERT_EQ(f.build(), "");
    f.rig.g.source.signal = [](int, long) { return 1.0; };
    f.run(256);
    const nrv::CModFilterFIRFilter* first = f.module()->filter();
    ASSERT_NE(first, nullptr);

    // The build thread is held inside the design: blocks go on with the old filter.
    ScriptGen::script().held = false;
    ScriptGen::script().hold = true;
    scriptTaps({2.0}, 10);
    f.rig.set("gain", 0, {2.0});
    // The audio side keeps running while the build thread gets to the design.
    for (int i = 0; i < 5000 && !ScriptGen::script().held; ++i) {
        f.run(128);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ScriptGen::script().held.load());
    for (double v : f.run(1280))
        ASSERT_EQ(v, 1.0);
    EXPECT_EQ(f.module()->filter(), first);
    EXPECT_TRUE(f.process->isBuilding());
    ScriptGen::script().hold = false;
    f.waitForBuild();

    // The next block takes the new filter, announces its latency and fades
    // over round(0.025 s x 48000) = 1200 samples along a raised cosine.
    const std::vector<double> out = f.run(1280);
    EXPECT_NE(f.module()->filter(), first);
    EXPECT_EQ(moduletest::layout(*f.process), (std::vector<std::string>{"0:0:10"}));
    for (int i : {0, 300, 600, 900, 1199}) {
        const double w = 0.5 - 0.5 * std::cos(M_PI * double(i) / 1200.0);
        EXPECT_NEAR(out[std::size_t(i)], 1.0 + w, 1e-12) << i;
    }
    for (std::size_t i = 1200; i < out.size(); ++i)
        EXPECT_NEAR(out[i], 2.0, 1e-12) << i;
    EXPECT_FALSE(f.module()->isFading());
}

TEST(CModFilterFIR, AModuleThatGoesMidDesignWaitsForItAndIsNeverDesignedAgain)
{
    scriptTaps({1.0}, 0);
    auto f = std::make_unique<Fir>("test:fltgen-script", Attrs{{"is-zero-latency", "true"}});
    f->param("gain", 4, "1");
    ASSERT_EQ(f->build(), "");
    f->run(256);

    ScriptGen::script().held = false;
    ScriptGen::script().hold = true;
    f->rig.set("gain", 0, {2.0});
    for (int i = 0; i < 5000 && !ScriptGen::script().held; ++i) {
        f->run(128);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ScriptGen::script().held.load());

    // The module's generators die with it: it must not go while they are in use.
    std::atomic<bool> gone{false};
    std::thread closer([&] {
        f.reset();
        gone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(gone.load());
    ScriptGen::script().hold = false;
    closer.join();
    EXPECT_TRUE(gone.load());
}

/// The equalizer's spline generator, flat (one point of gain 1), 12 ms at first partition 2^7.
void flatSpline(Fir& f)
{
    f.param("latency", 2, "7");
    f.param("fixsr", 3, "0");
    f.param("length", 4, "0.012");
    f.param("min-phase", 5, "0");
    f.param("min-freq", 6, "20");
    f.param("max-freq", 7, "20000");
    f.param("precision", 8, "64");
    f.param("points", 9, "1", -1e6, 1e6, {{"use-all-elements", "true"}});
    f.param("point-count", 10, "1");
}

TEST(CModFilterFIR, TheFirstBlocksImpulseLeavesAtTheReportedLatency)
{
    // The spline equalizer, flat: a unit impulse at the filter's centre. A
    // new rate must not leave the first blocks after it to the filter of
    // the old rate (or none) while the new latency is reported.
    struct Case {
        double setUpRate;
        double runRate;
        const char* layout;
    };
    for (const Case c : {Case{48000.0, 48000.0, "0:0:415"}, Case{44100.0, 48000.0, "0:0:415"},
                         Case{48000.0, 44100.0, "0:0:392"}}) {
        SCOPED_TRACE(std::to_string(c.setUpRate) + " -> " + std::to_string(c.runRate));
        Fir f("audio:fltgen-firspline");
        flatSpline(f);
        ASSERT_EQ(f.build(c.setUpRate), "");
        long start = 0;
        if (c.runRate != c.setUpRate) {
            // A host that ran a block, then moved the rate (suspend, new rate, resume).
            f.rig.g.source.signal = [](int, long) { return 0.0; };
            f.rig.block(256);
            start = 256;
            f.rig.g.source.setFormat(c.runRate, {desc(0)});
        }
        f.rig.g.source.signal = [start](int, long t) { return t == start + 1 ? 1.0 : 0.0; };
        const std::vector<double> out = f.rig.block(1024)[0];
        const std::vector<std::string> shown = moduletest::layout(*f.process);
        ASSERT_EQ(shown, (std::vector<std::string>{c.layout}));
        const std::size_t latency = std::size_t(std::stoi(shown[0].substr(4)));
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], i == 1 + latency ? 1.0 : 0.0, 1e-9) << i;
    }
}

TEST(CModFilterFIR, TheStartUpPassShowsTheLatencyAndItsDesignWaitsForTheFirstBlockAfter)
{
    // The wrapper's start-up pass at 44.1 kHz: the module shows the latency
    // of a design it has not made; the first block after makes it (same
    // rate) or a full update at the host's rate designs anew.
    struct Case {
        double runRate;
        const char* layout;
    };
    for (const Case c : {Case{44100.0, "0:0:392"}, Case{48000.0, "0:0:415"}}) {
        SCOPED_TRACE(c.runRate);
        Fir f("audio:fltgen-firspline");
        flatSpline(f);
        f.rig.g.audioEnv.starting = true;
        ASSERT_EQ(f.build(44100.0), "");
        f.rig.g.source.signal = [](int, long) { return 0.0; };
        f.rig.block(1);
        ASSERT_TRUE(f.module()->isFirstDesignWaiting());
        EXPECT_EQ(f.module()->filter(), nullptr);
        EXPECT_EQ(moduletest::layout(*f.process), (std::vector<std::string>{"0:0:392"}));
        f.rig.g.audioEnv.starting = false;
        if (c.runRate != 44100.0)
            f.rig.g.source.setFormat(c.runRate, {desc(0)});
        f.rig.g.source.signal = [](int, long t) { return t == 2 ? 1.0 : 0.0; };
        const std::vector<double> out = f.rig.block(1024)[0];
        EXPECT_FALSE(f.module()->isFirstDesignWaiting());
        ASSERT_NE(f.module()->filter(), nullptr);
        const std::vector<std::string> shown = moduletest::layout(*f.process);
        ASSERT_EQ(shown, (std::vector<std::string>{c.layout}));
        const std::size_t latency = std::size_t(std::stoi(shown[0].substr(4)));
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], i == 1 + latency ? 1.0 : 0.0, 1e-9) << i;
    }
}

TEST(CModFilterFIR, AnOfferFromBeforeANewRateNeverFadesIn)
{
    // A design of the old values is in the build thread when the host moves
    // the rate: the module designs anew on the spot, and the build thread's
    // stale offer must not fade in over it until the current design follows.
    ScriptGen::Script& s = ScriptGen::script();
    s.testThread = std::this_thread::get_id();
    s.tapFromGain = true;
    // Opens the gate on every way out, before the module goes (it waits for
    // a design in progress).
    struct Opener {
        ScriptGen::Script& s;
        ~Opener()
        {
            s.gate = -1;
            s.tapFromGain = false;
        }
    };
    Fir f("test:fltgen-script", {{"is-zero-latency", "true"}});
    f.param("gain", 4, "1");
    Opener opener{s};
    ASSERT_EQ(f.build(), "");
    f.rig.g.source.signal = [](int, long) { return 1.0; };
    f.run(256);
    s.gate = 0;  // the build thread waits in its next design
    s.gated = false;
    f.rig.set("gain", 0, {2.0});
    f.run(128);
    for (int i = 0; i < 5000 && !s.gated; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(s.gated.load());
    f.rig.g.source.setFormat(44100.0, {desc(0)});
    const double fresh = 2.0 * 44100.0 / 48000.0;
    for (double v : f.run(256))  // designed on the spot; the old design still waits
        ASSERT_EQ(v, fresh);
    auto calls = [&] {
        std::lock_guard<std::mutex> guard(s.lock);
        return s.calls.size();
    };
    const std::size_t before = calls();
    s.gate = 1;  // the stale design finishes and is offered; the current one waits
    for (int i = 0; i < 5000 && calls() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(calls(), before + 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (double v : f.run(2048))
        ASSERT_EQ(v, fresh);
    s.gate = -1;
    f.waitForBuild();
    for (double v : f.run(2048))
        ASSERT_NEAR(v, fresh, 1e-12);
}

TEST(CModFilterFIR, TheCrossfadeLastsItsTimeAtTheRateTheHostMovedTo)
{
    ScriptGen::Script& s = ScriptGen::script();
    s.tapFromGain = true;
    struct Reset {
        ScriptGen::Script& s;
        ~Reset() { s.tapFromGain = false; }
    } reset{s};
    Fir f("test:fltgen-script", {{"is-zero-latency", "true"}});
    f.param("gain", 4, "1");
    ASSERT_EQ(f.build(), "");
    f.rig.g.source.signal = [](int, long) { return 1.0; };
    f.run(256);
    // 0.025 s at 44100 Hz is round(1102.5) = 1103 samples, not the 1200 of 48 kHz.
    f.rig.g.source.setFormat(44100.0, {desc(0)});
    f.run(256);
    const double from = 44100.0 / 48000.0, to = 2.0 * from;
    f.rig.set("gain", 0, {2.0});
    f.run(128);
    f.waitForBuild();
    const std::vector<double> out = f.run(1280);
    for (int i : {0, 300, 600, 900, 1102}) {
        const double w = 0.5 - 0.5 * std::cos(M_PI * double(i) / 1103.0);
        EXPECT_NEAR(out[std::size_t(i)], from + w * (to - from), 1e-12) << i;
    }
    for (std::size_t i = 1103; i < out.size(); ++i)
        ASSERT_NEAR(out[i], to, 1e-12) << i;
}
