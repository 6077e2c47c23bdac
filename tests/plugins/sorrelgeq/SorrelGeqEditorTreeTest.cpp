// The equalizer's whole editor in process on the memory back end, joined to
// its plug-in core: the frequency ruler above the band sliders labels each
// band with its frequency, left to right and over its own band, once the
// band layout reaches the editor; the value ruler below labels each band
// with its gain and follows the host's automation.
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "SorrelGeqEditorTree.h"
#include "UI/CViewArea.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using sorrelgeqtest::EqualizerEditor;
using sorrelgeqtest::RulerLabel;

constexpr const char* kFreqRuler = "ui.main-window.c.sliders.ruler-freqs";
constexpr const char* kValueRuler = "ui.main-window.c.sliders.ruler-values";
constexpr const char* kOutValueRuler = "ui.main-window.c.outgain.ruler-values";

std::vector<std::string> texts(const std::vector<RulerLabel>& labels)
{
    std::vector<std::string> out;
    for (const RulerLabel& l : labels)
        out.push_back(l.text);
    return out;
}

// Sixteen bands a ratio of 1000^(1/15) apart from 20 Hz to 20 kHz, as the
// frequency converter writes them: tenths below 100 Hz, whole hertz below
// 1 kHz, kilohertz with three figures above.
const std::vector<std::string> kFrequencies = {"20.0",  "31.7",  "50.2",  "79.6",  "126",   "200",
                                               "317",   "502",   "796",   "1.26k", "2.00k", "3.17k",
                                               "5.02k", "7.96k", "12.6k", "20.0k"};

} // namespace

TEST(SorrelGeqEditorTree, TheFrequencyRulerNamesEveryBandLeftToRight)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << editor.errors[0];
    // The core holds the layout the editor is to show.
    EXPECT_EQ(editor.value("plugin.modMain.modSorrelGEQ.band-count", 0, 0), 16.0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(editor.value("plugin.modMain.modSorrelGEQ.freqs", 0, i), 20.0 * std::pow(1000.0, i / 15.0),
                    1e-6 * (1 << i))
            << i;

    ASSERT_TRUE(editor.runUntil([&] { return editor.labelsOf(kFreqRuler).size() == 16; }))
        << editor.labelsOf(kFreqRuler).size() << " labels";
    const std::vector<RulerLabel> labels = editor.labelsOf(kFreqRuler);
    EXPECT_EQ(texts(labels), kFrequencies);

    // Each label stands over its band: the bands share the surface's plot
    // width evenly, the first at its left edge and the last at its right.
    auto* surface =
        dynamic_cast<nrv::CControlSurfaceVisual*>(editor.find("ui.main-window.c.sliders.control-surface"));
    ASSERT_TRUE(surface && surface->area());
    const double left = surface->area()->totalRect().x + surface->plotLeft;
    const double step = (surface->plotWidth - 1.0) / 15.0;
    ASSERT_GT(step, 20.0);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_NEAR(labels[i].centre, left + step * double(i), 3.0) << labels[i].text;
}

TEST(SorrelGeqEditorTree, TheValueRulersShowTheGainsAndFollowTheHost)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << editor.errors[0];
    const std::vector<std::string> flat(16, "0.0");
    ASSERT_TRUE(editor.runUntil([&] { return texts(editor.labelsOf(kValueRuler)) == flat; }))
        << ::testing::PrintToString(texts(editor.labelsOf(kValueRuler)));
    ASSERT_TRUE(editor.runUntil([&] { return texts(editor.labelsOf(kOutValueRuler)) == std::vector<std::string>{"0.0"}; }))
        << ::testing::PrintToString(texts(editor.labelsOf(kOutValueRuler)));

    // Host automation: band 3 to the top of its range, band 12 to the
    // bottom, the output gain of the first group to the top (host index 17).
    nrv::CAudioExtParamList* host = editor.core->extParams();
    ASSERT_NE(host, nullptr);
    host->at(1 + 3)->setNormalizedValue(1.0);
    host->at(1 + 12)->setNormalizedValue(0.0);
    host->at(17)->setNormalizedValue(1.0);
    std::vector<std::string> moved = flat;
    moved[3] = "12.0";
    moved[12] = "-12.0";
    EXPECT_TRUE(editor.runUntil([&] { return texts(editor.labelsOf(kValueRuler)) == moved; }))
        << ::testing::PrintToString(texts(editor.labelsOf(kValueRuler)));
    EXPECT_TRUE(editor.runUntil([&] { return texts(editor.labelsOf(kOutValueRuler)) == std::vector<std::string>{"12.0"}; }))
        << ::testing::PrintToString(texts(editor.labelsOf(kOutValueRuler)));
    // The frequencies stay where they are.
    EXPECT_EQ(texts(editor.labelsOf(kFreqRuler)), kFrequencies);
}
