#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Filters/CAudioParamFilterBypassGroupSolo.h"
#include "Audio/Filters/CAudioParamFilterBypassMS.h"
#include "Audio/Filters/CAudioParamFilterMB.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamFilterMB;

nrv::CTextStringArray names(std::initializer_list<const char*> list)
{
    nrv::CTextStringArray out;
    for (const char* n : list)
        out.add(nrv::CTextString(n));
    return out;
}

struct Fixture {
    Fixture()
    {
        std::string error;
        def = tree.addDef("r", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-100000"},
                                {"max-values", "100000"}, {"def-values", "0"}},
                          &error);
        EXPECT_EQ(error, "");
        collector.setEnv(&env);
    }
    CAudioParam* param(const char* name)
    {
        CAudioParam* p = collector.obtainParam(nrv::CTextString(name));
        p->setInfo(&def->getInfo(), nullptr, nullptr);
        return p;
    }
    void set(CAudioParam* p, std::int32_t group, std::vector<double> values)
    {
        CAudioParamChange c;
        c.group = group;
        c.count = std::int32_t(values.size());
        c.truncate = true;
        c.values = values.data();
        p->applyChange(c, nullptr, nullptr);
    }
    audiotest::ConverterTree tree;
    nrv::CAudioParamDef* def = nullptr;
    nrv::CAudioEnv env;
    nrv::CAudioParamCollector collector;
};

TEST(CAudioParamFilterMB, SixteenBandsOverTheDefaultRange)
{
    Fixture f;
    CAudioParam* count = f.param("band-count");
    CAudioParam* freqs = f.param("freqs");
    CAudioParam* a = f.param("a");
    CAudioParam* b = f.param("b");
    CAudioParam* n = f.param("n");
    auto filter = std::make_unique<CAudioParamFilterMB>();
    ASSERT_EQ(audiotest::message(filter->init(nullptr, &f.collector, names({"band-count"}),
                                              names({"freqs", "a", "b", "n"}))), "");
    filter->attach();
    f.set(count, 0, {16});
    ASSERT_EQ(freqs->currentValues().getElementCount(0), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(freqs->getValue(0, i, -1), 20.0 * std::pow(1000.0, i / 15.0), 1e-9 * (1 + i * 2000)) << i;
    EXPECT_NEAR(freqs->getValue(0, 1, -1), 31.698, 1e-3);
    EXPECT_NEAR(freqs->getValue(0, 14, -1), 12619.147, 1e-3);
    EXPECT_NEAR(a->getValue(0, 0, -1), 1.035383, 1e-6);
    EXPECT_NEAR(b->getValue(0, 0, -1), 0.475426, 1e-6);
    EXPECT_EQ(n->getValue(0, 0, -1), 16.0);
    // Two bands or fewer: one band at the lower frequency.
    f.set(count, 0, {2});
    EXPECT_EQ(freqs->currentValues().getElementCount(0), 1);
    EXPECT_EQ(freqs->getValue(0, 0, -1), 20.0);
    EXPECT_EQ(a->getValue(0, 0, -1), 1.0);
    EXPECT_EQ(b->getValue(0, 0, -1), 1.0);
    EXPECT_EQ(n->getValue(0, 0, -1), 1.0);
}

TEST(CAudioParamFilterMB, Layouts)
{
    struct Case {
        bool iso;
        double countOrIndex, lower, upper;
        std::vector<double> bands;
    };
    const Case cases[] = {
        {true, 6, 20, 20000, {62.5, 250, 1000, 4000, 16000}},
        {true, 4, 20, 20000, {31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000}},
        {true, 6, 20, 900, {62.5, 250}},             // upper below 1000: downward only
        {true, 6, 3000, 20000, {1000, 4000, 16000}}, // lower above 1000 still starts at 1000
        {true, 6, 300, 900, {}},                     // nothing between
        {true, 99, 20, 20000, {31.25, 1000.0 / std::pow(2.0, 2.5), 1000,
                               1000.0 * std::pow(2.0, 2.5)}},  // index held to the last step
        {false, 3, 1000, 1000, {1000, std::sqrt(1000.0 * 1100.0), 1100}},
        {false, 3, 5000, 100, {100, std::sqrt(100.0 * 5000.0), 5000}},
        {true, 6, 0, 20000, {}},                      // lower 0: a bounded downward walk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.countOrIndex) + " " + std::to_string(c.lower) + " " + std::to_string(c.upper));
        std::vector<double> bands(CAudioParamFilterMB::kMaxBands);
        double h = 0, A = 0, B = 0;
        const std::int32_t n = CAudioParamFilterMB::layout(c.iso, c.countOrIndex, c.lower, c.upper, 0, bands.data(),
                                                           h, A, B);
        if (c.lower == 0) {
            EXPECT_LE(n, CAudioParamFilterMB::kMaxBands);
            EXPECT_GT(n, 5);
            continue;
        }
        ASSERT_EQ(n, std::int32_t(c.bands.size()));
        for (std::int32_t i = 0; i < n; ++i)
            EXPECT_NEAR(bands[std::size_t(i)], c.bands[std::size_t(i)], 1e-9 * c.bands[std::size_t(i)]) << i;
        if (n < 2) {
            EXPECT_EQ(A, 1.0);
            EXPECT_EQ(B, 1.0);
        }
    }
    std::vector<double> bands(CAudioParamFilterMB::kMaxBands);
    double h = 0, A = 0, B = 0;
    CAudioParamFilterMB::layout(true, 4, 20, 20000, 0, bands.data(), h, A, B);
    EXPECT_EQ(h, 2.0);
    EXPECT_NEAR(A, 1.527091, 1e-6);
    EXPECT_NEAR(B, 0.516774, 1e-6);
    // The shape kinds give finite coefficients over the usual ratios.
    for (std::int32_t kind = 0; kind <= 4; ++kind)
        for (double count : {3.0, 8.0, 16.0, 31.0, 64.0}) {
            CAudioParamFilterMB::layout(false, count, 20, 20000, kind, bands.data(), h, A, B);
            EXPECT_TRUE(std::isfinite(A) && std::isfinite(B)) << kind << " " << count;
        }
}

TEST(CAudioParamFilterBypassGroupSolo, AnySoloedGroupTurnsTheBypassOff)
{
    Fixture f;
    CAudioParam* solo = f.param("solo");
    CAudioParam* bypass = f.param("bypass");
    nrv::CAudioParamFilterBypassGroupSoloDef def;
    nrv::CAudioParamFilter* filter = def.createFilter();
    ASSERT_EQ(audiotest::message(filter->init(nullptr, &f.collector, names({"solo"}), names({"bypass"}))), "");
    filter->attach();
    f.set(solo, 0, {0});
    EXPECT_EQ(bypass->getValue(0, 0, -1), 1.0);
    f.set(solo, 3, {1});
    EXPECT_EQ(bypass->getValue(0, 0, -1), 0.0);
    f.set(solo, 3, {0.4});
    EXPECT_EQ(bypass->getValue(0, 0, -1), 1.0);
    f.set(solo, 2, {});  // a group with no elements is ignored
    EXPECT_EQ(bypass->getValue(0, 0, -1), 1.0);
    delete filter;
}

TEST(CAudioParamFilterBypassMS, APairUsedTwiceTurnsTheBypassOff)
{
    struct Case {
        std::vector<double> pairs;
        double bypass;
    };
    const Case cases[] = {{{1, 1, 0, 0, 0, 0, 0, 0}, 0.0},
                          {{1, 2, 3, 4, 0, 0, 0, 0}, 1.0},
                          {{0.6, 1.4, 0, 0, 0, 0, 0, 0}, 0.0},
                          {{-1, -1, 0, 0}, 1.0}};
    for (const Case& c : cases) {
        Fixture f;
        CAudioParam* pairs = f.param("pairs");
        CAudioParam* bypass = f.param("bypass");
        nrv::CAudioParamFilterBypassMSDef def;
        nrv::CAudioParamFilter* filter = def.createFilter();
        ASSERT_EQ(audiotest::message(filter->init(nullptr, &f.collector, names({"pairs"}), names({"bypass"}))), "");
        filter->attach();
        f.set(pairs, 1, c.pairs);
        EXPECT_EQ(bypass->getValue(1, 0, -1), c.bypass);
        delete filter;
    }
}
} // namespace
