// A whole graph built from a compiled definition: input router, junction,
// mid/side encoder, a multiband process of gains and the bypass, checked
// against a reference computed sample by sample. And the flat plan of a
// steady graph (routers, a stacked composite of gains, a stacked gain, the
// bypass with its dry link) against the general run of the same graph.
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Process/CAudioFlatPlan.h"
#include "Audio/Process/CAudioProcess.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "ModuleTestSupport.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using processtest::Attrs;
using processtest::desc;

namespace {

Attrs realParam(const char* defValues)
{
    return {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-1e6"},
            {"max-values", "1e6"}, {"def-values", defValues}, {"is-global", "true"}};
}

/// A definition tree, the graph around its composite `comp` (of type Node),
/// and the calls a test drives it with.
template <class Node> struct GraphDriver {
    /// Applies the parameter changes queued so far.
    void flush()
    {
        nrv::CAudioParamPendingList pending;
        g.collector.takePendingList(pending);
        nrv::CAudioParamCollector::applyPendingChanges(pending);
    }
    void set(const char* param, const std::vector<double>& values)
    {
        // The name is the full path, such as main.eq.band.gain. The ASSERT macros leave only this
        // function, so after a failed lookup the failure is recorded and the calling test goes on
        // without the change.
        nrv::CAudioParam* p = g.collector.findParam(nrv::CTextString(param));
        ASSERT_NE(p, nullptr) << param;
        // The change below borrows the format of the current values, so one must exist. Both
        // graphs therefore run a block before their first set(), as the children's parameters are
        // bound there.
        ASSERT_TRUE(p->currentValues().hasFormatSet()) << param;
        nrv::CAudioParamChange change;
        change.count = std::int32_t(values.size());
        change.truncate = true;
        change.format = p->currentValues().getFormat();
        change.values = values.data();
        p->applyChange(change, nullptr, nullptr);
        flush();
    }
    std::vector<std::vector<double>> block(std::int32_t length)
    {
        // The source goes first so that its buffers are ready when the composite runs; the output
        // is collected before the next block can replace them.
        g.source.blockLength = length;
        g.source.process();
        comp->process();
        return moduletest::collectOutput(g, length);
    }

    processtest::DefTree tree;
    processtest::Graph g;
    nrv::CObject* mainDef = nullptr;
    // Passed to instantiate by address, so it is a member and lives as long as the composite. It
    // is also the first part of each parameter path used here.
    nrv::CTextString name{"main"};
    // Deleted by the derived graph's destructor. That body runs before the members of this base
    // are destroyed, so the graph, its pool and the definitions still exist at that point. It
    // stays null when build() fails early.
    Node* comp = nullptr;
};

// Takes three input channels down to two, codes them as mid/side, applies a gain per band and ends
// in a bypass. The parameters that make it do so are set by the test, after build() and one
// warm-up block.
struct EqualizerLikeGraph : GraphDriver<nrv::CAudioProcessBase> {
    EqualizerLikeGraph()
    {
        moduletest::registerModuleTags();
        tree.add(nullptr, "audio:cvt-real", "real");
        // These stand in for the band filters and only add a constant, so the path of a sample can
        // be read from its value: through xhp and then xlp, x becomes x + 100 + 10.
        tree.add(nullptr, "test:pass", "xlp", {{"add", "10"}});
        tree.add(nullptr, "test:pass", "xhp", {{"add", "100"}});
        mainDef = tree.add(nullptr, "audio:process-def", "main", {{"is-auto-links", "true"}});

        nrv::CObject* router = tree.add(mainDef, "audio:modRouter", "modInRouter");
        tree.add(router, "audio:param", "routing", realParam("0"));
        tree.add(router, "audio:param-alloc", "s0", {{"param-name", "routing"}, {"index", "0"}});
        tree.add(router, "audio:param", "grouping", realParam("0"));
        tree.add(router, "audio:param-alloc", "s1", {{"param-name", "grouping"}, {"index", "1"}});

        tree.add(mainDef, "audio:modNode", "modInputNode");

        nrv::CObject* coder = tree.add(mainDef, "audio:modMSCoder", "modMSEncoder");
        tree.add(coder, "audio:param", "pairs", realParam("0"));
        tree.add(coder, "audio:param-alloc", "s0", {{"param-name", "pairs"}, {"index", "0"}});
        tree.add(coder, "audio:param", "mode", realParam("0"));
        tree.add(coder, "audio:param-alloc", "s1", {{"param-name", "mode"}, {"index", "1"}});

        // The attributes name freqs and bands as the parameters that split the signal, so these
        // two get no param-alloc slot of their own, unlike gain.
        nrv::CObject* gains = tree.add(mainDef, "audio:modGain", "gains",
                                       {{"is-multiband", "true"}, {"multiband-freq-param", "freqs"},
                                        {"multiband-count-param", "bands"}, {"multiband-lp", "xlp"},
                                        {"multiband-hp", "xhp"}});
        gainDef = tree.add(gains, "audio:param", "gain", realParam("1"));
        tree.add(gains, "audio:param-alloc", "s0", {{"param-name", "gain"}, {"index", "0"}});
        tree.add(gains, "audio:param", "freqs", realParam("100"));
        tree.add(gains, "audio:param", "bands", realParam("1"));

        nrv::CObject* bypass = tree.add(mainDef, "audio:modBypass", "modBypass");
        tree.add(bypass, "audio:param", "enable", realParam("0"));
        tree.add(bypass, "audio:param-alloc", "s0", {{"param-name", "enable"}, {"index", "0"}});
        // Port 1 of the bypass takes the signal from before the coder, so enabling it gives left
        // and right again rather than mid and side.
        tree.add(mainDef, "audio:process-link", "dry", {{"src", "modInputNode"}, {"dst", "modBypass/1"}});
    }
    ~EqualizerLikeGraph()
    {
        // comp is null if build() failed or was never called. Otherwise it is cut from the source
        // and the output, which live on in g, before it is deleted.
        if (comp) {
            g.source.disconnect(comp, 0, 0);
            comp->disconnectAll();
            delete comp;
            g.main = nullptr;
        }
    }
    // Returns an empty string on success, else a message. The steps build on each other: the tree
    // is finished, the definition instantiated, the band gain parameter given its info, and only
    // then are source and output connected and the format set.
    std::string build()
    {
        std::string e = tree.finish();
        if (!e.empty())
            return e;
        nrv::CAudioProcessBase* slot = nullptr;
        e = processtest::message(static_cast<nrv::CAudioProcessDef*>(mainDef)
                                     ->instantiate(slot, &name, &g.env, 0, 0, &g.pool, false, false));
        // A missing node with an empty message would pass for success, so it gets a text of its
        // own.
        if (!slot)
            return e.empty() ? "no node" : e;
        comp = slot;
        // The band processes read one gain per band (element = band index).
        auto* info = &static_cast<nrv::CAudioParamDef*>(gainDef)->getInfo();
        g.collector.obtainParam(nrv::CTextString("main.gains.mod.gain"))->setInfo(info, nullptr, nullptr);
        flush();
        g.source.connect(comp, 0, 0);
        comp->connect(&g.output, 0, 0);
        g.source.setFormat(48000.0, {desc(0), desc(1), desc(2)});
        return e;
    }

    nrv::CObject* gainDef = nullptr;
};

/// The shape of sorrelgeq's graph on test modules: input router, junction,
/// a stacked composite of gains (the equalizer's place), a stacked output
/// gain, the bypass with its dry link, the output router.
struct PlanGraph : GraphDriver<nrv::CAudioProcess> {
    // The defaults ask for identity routing, a band gain of 0.75, a unity output gain and no
    // bypass, so the band gain is the only stage meant to change samples. Nested definitions give
    // nested paths: band inside eq is reached as main.eq.band.gain.
    PlanGraph()
    {
        moduletest::registerModuleTags();
        tree.add(nullptr, "audio:cvt-real", "real");
        mainDef = tree.add(nullptr, "audio:process-def", "main", {{"is-auto-links", "true"}});
        nrv::CObject* in = tree.add(mainDef, "audio:modRouter", "modInRouter");
        tree.add(in, "audio:param", "routing", realParam("1,2,3"));
        tree.add(in, "audio:param-alloc", "s0", {{"param-name", "routing"}, {"index", "0"}});
        tree.add(in, "audio:param", "grouping", realParam("0,0,1"));
        tree.add(in, "audio:param-alloc", "s1", {{"param-name", "grouping"}, {"index", "1"}});
        tree.add(mainDef, "audio:modNode", "modInputNode");
        nrv::CObject* eq =
            tree.add(mainDef, "audio:process-def", "eq", {{"is-auto-links", "true"}, {"is-stacked", "true"}});
        nrv::CObject* eqGain = tree.add(eq, "audio:modGain", "band");
        tree.add(eqGain, "audio:param", "gain", realParam("0.75"));
        tree.add(eqGain, "audio:param-alloc", "s0", {{"param-name", "gain"}, {"index", "0"}});
        nrv::CObject* out = tree.add(mainDef, "audio:modGain", "modOutGain", {{"is-stacked", "true"}});
        tree.add(out, "audio:param", "gain", realParam("1"));
        tree.add(out, "audio:param-alloc", "s0", {{"param-name", "gain"}, {"index", "0"}});
        nrv::CObject* bypass = tree.add(mainDef, "audio:modBypass", "modBypass");
        tree.add(bypass, "audio:param", "enable", realParam("0"));
        tree.add(bypass, "audio:param-alloc", "s0", {{"param-name", "enable"}, {"index", "0"}});
        nrv::CObject* outRouter = tree.add(mainDef, "audio:modRouter", "modOutRouter", {{"is-output", "true"}});
        tree.add(outRouter, "audio:param", "routing", realParam("1,2,3"));
        tree.add(outRouter, "audio:param-alloc", "s0", {{"param-name", "routing"}, {"index", "0"}});
        tree.add(mainDef, "audio:process-link", "dry", {{"src", "modInputNode"}, {"dst", "modBypass/1"}});
    }
    ~PlanGraph()
    {
        if (comp) {
            g.source.disconnect(comp, 0, 0);
            comp->disconnectAll();
            delete comp;
        }
    }
    std::string build(bool planned)
    {
        std::string e = tree.finish();
        if (!e.empty())
            return e;
        nrv::CAudioProcessBase* slot = nullptr;
        e = processtest::message(static_cast<nrv::CAudioProcessDef*>(mainDef)->instantiate(slot, &name, &g.env, 0, 0,
                                                                                           &g.pool, false, false));
        // instantiate hands back the base type, but the plan calls need CAudioProcess. Any other
        // type gives null here and is reported as a missing composite.
        comp = dynamic_cast<nrv::CAudioProcess*>(slot);
        if (!comp)
            return e.empty() ? "no composite" : e;
        // Set before the first block, so the graph used as the reference never gets a plan, which
        // the comparison test checks before every block.
        comp->setFlatPlanEnabled(planned);
        flush();
        g.source.connect(comp, 0, 0);
        comp->connect(&g.output, 0, 0);
        g.source.setFormat(48000.0, {desc(0), desc(1), desc(2)});
        // The composite builds its children (and binds their parameters) in
        // its first block. Then three channels in two groups, band gains of
        // 0.75, unity output.
        block(16);
        set("main.modInRouter.routing", {1, 2, 3});
        set("main.modInRouter.grouping", {0, 0, 1});
        set("main.modOutRouter.routing", {1, 2, 3});
        set("main.eq.band.gain", {0.75});
        set("main.modOutGain.gain", {1});
        set("main.modBypass.enable", {0});
        return e;
    }
};

// Depends on channel and time alone, so a reference can recompute any sample. The shapes differ by
// channel: two waves, and a ramp that climbs from -0.03 to 0.066 over 97 samples and then falls
// back.
double input(int c, long t)
{
    switch (c) {
    case 0:
        return std::sin(0.05 * double(t));
    case 1:
        return 0.7 * std::cos(0.013 * double(t) + 1.0);
    default:
        return 0.001 * double(t % 97) - 0.03;
    }
}

} // namespace

TEST(ModuleGraph, RouterMidSideMultibandGainsAndBypassMatchTheReference)
{
    for (bool generic : {true, false}) {
        SCOPED_TRACE(generic ? "generic" : "avx2");
        lmx::test::forceGenericSimd(generic);
        EqualizerLikeGraph graph;
        ASSERT_EQ(graph.build(), "");
        graph.g.source.signal = input;
        // The composite builds its children in its first block.
        graph.block(16);
        // Inputs 0 and 2 average into channel 0, input 1 is channel 1; one
        // mid/side pair; three bands with their own gains.
        graph.set("main.modInRouter.routing", {1, 2, 1});
        graph.set("main.modMSEncoder.pairs", {1, 1});
        graph.set("main.gains.freqs", {100, 1000});
        graph.set("main.gains.bands", {3});
        graph.set("main.gains.mod.gain", {0.5, 2.0, -1.0});
        const double gain[3] = {0.5, 2.0, -1.0};
        // The warm-up block has used up samples 0 to 15 of the source.
        long t0 = 16;
        for (int b = 0; b < 6; ++b) {
            // Blocks 0 to 3 carry the band sum, 4 and 5 the dry signal. The change is made once,
            // before block 4, and must hold from that block's first sample, without a fade.
            const bool bypassed = b >= 4;
            if (b == 4)
                graph.set("main.modBypass.enable", {1});
            // Lengths run from 64 to 129 in steps of 13 and so cover each remainder modulo 4, the
            // number of doubles in an AVX2 register.
            const std::int32_t length = 64 + 13 * b;
            const auto out = graph.block(length);
            ASSERT_EQ(out.size(), 2u) << b;
            double worst = 0.0;
            for (std::int32_t i = 0; i < length; ++i) {
                const long t = t0 + i;
                const double l = 0.5 * (input(0, t) + input(2, t));
                const double r = input(1, t);
                const double side = (r - l) * -0.5;
                const double ms[2] = {r + side, side};
                for (int c = 0; c < 2; ++c) {
                    // With these gains the band sum below comes to 0.5 * (x + 10) + 2 * (x + 110)
                    // - (x + 200) = 1.5x + 25, so a missing band or filter shifts the result far
                    // beyond the tolerance.
                    const double x = ms[c];
                    // Band 0: low-pass; band 1: low-pass of the high-pass;
                    // band 2: the high-pass of the high-pass.
                    const double bands = gain[0] * (x + 10) + gain[1] * (x + 110) + gain[2] * (x + 200);
                    const double expected = bypassed ? (c == 0 ? l : r) : bands;
                    worst = std::fmax(worst, std::fabs(out[std::size_t(c)][std::size_t(i)] - expected));
                }
            }
            EXPECT_LT(worst, 1e-12) << "block " << b;
            t0 += length;
        }
    }
    lmx::test::forceGenericSimd(false);
}

TEST(ModuleGraph, FlatPlanGivesTheGeneralRunsBuffersThroughChanges)
{
    struct Change {
        int block;
        const char* param;
        std::vector<double> values;
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        /// Blocks whose plan must be running at their start (steady by then).
        std::vector<int> planned;
    };
    // The planned blocks leave at least one block free after a change. In the last case the swap
    // at block 3 must be planned again by block 5, the mix lasts from 6 to 9, and after the change
    // at 10 the plan is due by 12.
    const Case cases[] = {
        {"steady", {}, {2, 5, 11}},
        {"parameter changes",
         {{3, "main.eq.band.gain", {0.5}}, {5, "main.modOutGain.gain", {1.5}}, {8, "main.modOutGain.gain", {1}}},
         {2, 7, 11}},
        {"bypass on and off", {{3, "main.modBypass.enable", {1}}, {7, "main.modBypass.enable", {0}}}, {2, 5, 9, 11}},
        // Swapped inputs; then two inputs mixed into one channel (a router
        // that mixes keeps the general run); then back.
        {"routing change mid-run",
         {{3, "main.modInRouter.routing", {2, 1, 3}},
          {6, "main.modInRouter.routing", {1, 1, 2}},
          {9, "main.modOutRouter.routing", {2, 1, 3}},
          {10, "main.modInRouter.routing", {1, 2, 3}}},
         {2, 5, 12}},
    };
    for (std::int32_t length : {1, 7, 64, 512})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", blocks of " + std::to_string(length));
            // Both graphs have the same definition and their own source, and both spend 16 samples
            // in build(), so their signals stay in step. Only the plan switch differs.
            PlanGraph planned;
            PlanGraph general;
            ASSERT_EQ(planned.build(true), "");
            ASSERT_EQ(general.build(false), "");
            planned.g.source.signal = input;
            general.g.source.signal = input;
            int plannedBlocks = 0;
            for (int b = 0; b < 14; ++b) {
                for (const Change& change : c.changes)
                    if (change.block == b) {
                        planned.set(change.param, change.values);
                        general.set(change.param, change.values);
                    }
                // Read after this block's changes and before the block runs, so it shows the state
                // of the plan that the block will start with.
                const bool ready = planned.comp->flatPlan().ready();
                for (int expected : c.planned) {
                    if (expected == b) {
                        EXPECT_TRUE(ready) << "block " << b;
                    }
                }
                plannedBlocks += ready ? 1 : 0;
                // Without this the test could compare one plan with another and prove nothing.
                EXPECT_FALSE(general.comp->flatPlan().ready()) << "block " << b;
                const auto a = planned.block(length);
                const auto e = general.block(length);
                ASSERT_EQ(a.size(), e.size()) << "block " << b;
                for (std::size_t ch = 0; ch < a.size(); ++ch) {
                    // collectOutput gives an empty vector for a channel without a buffer. The
                    // sizes are asserted first because memcmp reads length doubles from both
                    // sides.
                    ASSERT_EQ(a[ch].size(), std::size_t(length)) << "block " << b << " channel " << ch;
                    ASSERT_EQ(e[ch].size(), std::size_t(length)) << "block " << b << " channel " << ch;
                    // Bit for bit, not within a tolerance.
                    EXPECT_EQ(std::memcmp(a[ch].data(), e[ch].data(), a[ch].size() * sizeof(double)), 0)
                        << "block " << b << " channel " << ch << " first sample " << a[ch][0] << " vs " << e[ch][0];
                }
            }
            EXPECT_GE(plannedBlocks, int(c.planned.size()));
        }
}

TEST(ModuleGraph, FlatPlanLeavesPassingStagesOutAndReturnsEveryBuffer)
{
    PlanGraph graph;
    ASSERT_EQ(graph.build(true), "");
    graph.g.source.signal = input;
    for (int b = 0; b < 3; ++b)
        graph.block(64);
    const nrv::CAudioFlatPlan& plan = graph.comp->flatPlan();
    ASSERT_TRUE(plan.ready());
    // Only the three band gains of 0.75 compute: the routers at identity,
    // the unity output gain and the bypass that is off leave no step.
    EXPECT_EQ(plan.moduleStepCount(), 3);
    // The free count is taken between blocks: a step that kept a buffer would leave it lower after
    // the four blocks below.
    const std::int32_t before = graph.g.pool.freeCount(0);
    for (int b = 0; b < 4; ++b)
        graph.block(64);
    // The plan must still be ready, or the unchanged buffer count would say nothing about the
    // planned path.
    EXPECT_TRUE(plan.ready());
    EXPECT_EQ(graph.g.pool.freeCount(0), before);
}
