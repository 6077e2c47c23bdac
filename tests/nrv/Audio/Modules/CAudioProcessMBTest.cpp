/*
 * Checks how a multiband process builds, feeds and drops its bands when the frequency and count
 * parameters change. The filters only add constants to a constant input, so the output sum shows
 * which path each band's signal took. Tests set the parameters, render a block so that the change
 * takes hold, and then look at the bands.
 */
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Modules/CAudioProcessMB.h"
#include "ModuleTestSupport.h"

#include <gtest/gtest.h>

using moduletest::Rig;
using processtest::Attrs;
using processtest::desc;

namespace {

/// A multiband gain over test crossovers: the low-pass adds 10, the
/// high-pass 100, so each band's input tells which filters it went through.
struct Multiband {
    explicit Multiband(bool highPass, int ports = 1)
    {
        // The filters are added before the definition whose attributes name them. Leaving out the
        // high-pass selects the parallel layout instead of the cascade.
        rig.tree.add(nullptr, "test:pass", "lp", {{"add", "10"}});
        if (highPass)
            rig.tree.add(nullptr, "test:pass", "hp", {{"add", "100"}});
        Attrs attrs{{"is-multiband", "true"}, {"multiband-freq-param", "freqs"},
                    {"multiband-count-param", "bands"}, {"multiband-lp", "lp"}};
        if (highPass)
            attrs.push_back({"multiband-hp", "hp"});
        rig.def("audio:modGain", attrs);
        rig.param("gain", 0, "1");
        // The limits are wide on purpose: negative frequencies and ones above half the sample rate
        // must reach the band logic without being clamped by the parameter.
        rig.tree.add(rig.definition, "audio:param", "freqs",
                     {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-1e6"},
                      {"max-values", "1e6"}, {"def-values", "100"}, {"is-global", "true"}});
        rig.tree.add(rig.definition, "audio:param", "bands",
                     {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-1e6"},
                      {"max-values", "1e6"}, {"def-values", "1"}, {"is-global", "true"}});
        std::vector<nrv::CAudioChannelDesc> layout{desc(0)};
        EXPECT_EQ(rig.build(44100.0, layout), "");
        mb = dynamic_cast<nrv::CAudioProcessMB*>(rig.node);
        EXPECT_NE(mb, nullptr);
        // The band processes read the per-band gains as elements of one parameter.
        auto* def = dynamic_cast<nrv::CAudioParamDef*>(rig.definition->findChild(nrv::CTextString("gain")));
        rig.g.collector.obtainParam(nrv::CTextString("node.mod.gain"))->setInfo(&def->getInfo(), nullptr, nullptr);
        // With a constant input of 1, one low-pass gives 11 and one high-pass gives 101.
        rig.g.source.signal = [](int, long) { return 1.0; };
        (void)ports;
    }
    void bands(int count, const std::vector<double>& freqs)
    {
        rig.set("freqs", 0, freqs);
        rig.set("bands", 0, {double(count)});
    }
    // The signal is constant, so one sample stands for the block. The result is -1 when there is
    // no output, which no expected sum can equal.
    double out()
    {
        const auto o = rig.block(8);
        return o.empty() || o[0].empty() ? -1.0 : o[0][3];
    }
    Rig rig;
    nrv::CAudioProcessMB* mb = nullptr;
};

} // namespace

TEST(CAudioProcessMB, BandCountFollowsAscendingFrequenciesBelowNyquist)
{
    struct Case {
        int requested;
        std::vector<double> freqs;
        int bands;
    };
    // Frequencies count up to the first that is not positive, not above the one before, or not
    // below 22050, half the build rate. In the first row 100 and 1000 count and 30000 does not, so
    // two splits give three bands. In {-5, 100} the first entry already ends the list, which
    // leaves one band. The request caps the result, and anything below 1 still gives one band.
    const Case cases[] = {
        {8, {100, 1000, 30000}, 3}, {8, {1000, 500}, 2},  {8, {-5, 100}, 1}, {0, {100, 200}, 1},
        {-3, {100, 200}, 1},        {2, {100, 200}, 2},   {9, {1, 2, 3}, 4}, {1000000, {1, 2, 3}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        Multiband m(false);
        m.bands(c.requested, c.freqs);
        m.out();
        // This is the count after limiting, not the raw parameter: a request of 1000000 with three
        // usable frequencies reads back as 4.
        EXPECT_EQ(m.mb->requestedBands(), c.bands);
        EXPECT_EQ(m.mb->bandCount(), std::uint32_t(c.bands));
    }
}

TEST(CAudioProcessMB, OneBandConnectsTheInputStraightToTheBandProcess)
{
    Multiband m(true);
    // The input arrives unchanged, so neither the 10 nor the 100 was added, although both filters
    // are defined.
    EXPECT_EQ(m.out(), 1.0);
    ASSERT_EQ(m.mb->bandCount(), 1u);
    EXPECT_EQ(m.mb->subProcessCount(), 1u);
    EXPECT_TRUE(m.mb->band(0).lowPassProcesses.empty());
}

TEST(CAudioProcessMB, CascadeFeedsEachBandFromTheHighPassBelow)
{
    Multiband m(true);
    m.bands(3, {100, 1000});
    // The gains differ so that a missing or swapped band changes the sum. The bands carry 11, 111
    // and 201, which gives 11 + 222 + 804 = 1037.
    m.rig.set("mod.gain", 0, {1, 2, 4});
    // Band 0: lp(x); band 1: lp(hp(x)); band 2: hp(hp(x)).
    EXPECT_EQ(m.out(), 1 * 11.0 + 2 * 111.0 + 4 * 201.0);
    ASSERT_EQ(m.mb->bandCount(), 3u);
    // The terms go band by band. Bands 0 and 1 each have a low-pass, a high-pass and a band
    // process; the top band has only its band process, fed by the high-pass below it.
    EXPECT_EQ(m.mb->subProcessCount(), 3u + 3u + 1u); // low-pass, high-pass, band process
    const nrv::CAudioProcessBase* band0 = m.mb->band(0).bandProcess;
    const nrv::CAudioProcessBase* band1 = m.mb->band(1).bandProcess;
    m.bands(2, {100});
    // Bands 2 and 1 go; a new top band 1 takes band 0's high-pass output.
    EXPECT_EQ(m.out(), 1 * 11.0 + 2 * 101.0);
    ASSERT_EQ(m.mb->bandCount(), 2u);
    EXPECT_EQ(m.mb->band(0).bandProcess, band0);
    EXPECT_TRUE(m.mb->band(1).lowPassProcesses.empty());
    (void)band1;
    // Shrinking to one band and growing back must give the same 1037 as before, so nothing may be
    // left over from the earlier layouts.
    m.bands(1, {100});
    EXPECT_EQ(m.out(), 1.0);
    m.bands(3, {100, 1000});
    EXPECT_EQ(m.out(), 1 * 11.0 + 2 * 111.0 + 4 * 201.0);
}

TEST(CAudioProcessMB, ParallelBandsEachFilterTheInput)
{
    Multiband m(false);
    m.rig.set("mod.gain", 0, {1, 2, 4});
    EXPECT_EQ(m.out(), 1.0);
    // The single band's process is rebuilt; its address may be reused, so
    // the sum of the three gains is what shows every band filters the input.
    m.bands(3, {100, 1000});
    EXPECT_EQ(m.out(), 11.0 * (1 + 2 + 4));
    ASSERT_EQ(m.mb->bandCount(), 3u);
    // Here the top band has a low-pass as well, unlike in the cascade, where it takes the
    // high-pass output as it is.
    for (std::uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(m.mb->band(k).lowPassProcesses.size(), 1u);
    const nrv::CAudioProcessBase* band1 = m.mb->band(1).bandProcess;
    // Both frequencies stay usable, so it is the count alone that removes band 2. Band 1 takes its
    // input directly and not from a neighbour, so its process can stay.
    m.bands(2, {100, 1000});
    // Without a high-pass only band 2 goes.
    EXPECT_EQ(m.out(), 11.0 * (1 + 2));
    EXPECT_EQ(m.mb->band(1).bandProcess, band1);
}

TEST(CAudioProcessMB, InitNeedsBothParametersAndALowPassDefinition)
{
    struct Case {
        Attrs attrs;
        const char* error;
    };
    // No parameters named f or b are created, so the first three rows test the attributes alone.
    // In the last row the object exists but is not a process definition, which gives a different
    // message from an empty name.
    const Case cases[] = {
        {{{"multiband-count-param", "b"}, {"multiband-lp", "lp"}}, "No 'multiband-freq-param' attribute defined."},
        {{{"multiband-freq-param", "f"}, {"multiband-lp", "lp"}}, "No 'multiband-count-param' attribute defined."},
        {{{"multiband-freq-param", "f"}, {"multiband-count-param", "b"}},
         "Object name attribute 'multiband-lp' cannot be empty."},
        {{{"multiband-freq-param", "f"}, {"multiband-count-param", "b"}, {"multiband-lp", "plain"}},
         "Name attribute 'multiband-lp' refers to object 'plain' ('plain') of incompatible type."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Rig rig;
        rig.tree.add(nullptr, "core:object", "plain");
        rig.tree.add(nullptr, "test:pass", "lp");
        Attrs attrs = c.attrs;
        attrs.push_back({"is-multiband", "true"});
        rig.def("audio:modGain", attrs);
        const std::string e = rig.build(44100.0, {desc(0)});
        // The text is searched for, not compared whole, so a message may carry more around it.
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
        // The node stays and runs without bands.
        if (rig.node)
            rig.block(8);
    }
}
