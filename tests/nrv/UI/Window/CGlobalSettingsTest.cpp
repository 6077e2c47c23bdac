// The editor's global settings: the precision factors on their logarithmic
// scales, and the attributes of a definition reaching the fields.
#include "UI/Views/CGlobalSettings.h"
#include "ViewTreeSupport.h"

#include <cmath>

using nrv::CGlobalSettings;

TEST(CGlobalSettings, PrecisionFactors)
{
    struct Case {
        double p, drag, wheel, shift;
    };
    const Case cases[] = {
        {0.0, 0.05, 0.2, 2.0 / 3.0},
        {1.0, 0.001, 0.005, 0.1},
        {0.5, 0.05 * std::sqrt(0.02), 0.2 * std::sqrt(0.025), 1 / (1.5 * std::sqrt(20.0 / 3.0))},
        {0.8, 0.05 * std::pow(0.02, 0.8), 0.2 * std::pow(0.025, 0.8), 1 / (1.5 * std::pow(20.0 / 3.0, 0.8))},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CGlobalSettings::dragFactorOf(c.p), c.drag, 1e-12) << c.p;
        EXPECT_NEAR(CGlobalSettings::wheelFactorOf(c.p), c.wheel, 1e-12) << c.p;
        EXPECT_NEAR(CGlobalSettings::shiftFactorOf(c.p), c.shift, 1e-12) << c.p;
    }
    // The equalizer's defaults.
    EXPECT_NEAR(CGlobalSettings::dragFactorOf(0.8), 0.00219, 5e-6);
    EXPECT_NEAR(CGlobalSettings::wheelFactorOf(0.5), 0.0316, 5e-5);
    EXPECT_NEAR(CGlobalSettings::shiftFactorOf(0.5), 0.258, 5e-4);
}

TEST(CGlobalSettings, AttributesReachTheFields)
{
    viewtest::ViewTree tree("GlobalSettings.xml",
                            R"(<ui:global-settings name="global-settings" drag-precision="1" frames-per-second="40"
        is-curve-drag-adds-points="0" is-mouse-wheel-on-lists="true" mouse-wheel-precision="wide"
        radial-knob-mode="true" shift-key-precision="0" show-knob-labels="1" show-preset-selector="true"
        show-virtual-keyboard="maybe" tablet-mode="true"/>
      <ui:global-settings name="untouched"/>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* s = tree.find<CGlobalSettings>("ui.global-settings");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->dragFactor(), 0.001, 1e-12);
    EXPECT_NEAR(s->wheelFactor(), 0.2, 1e-12); // not a number: precision 0
    EXPECT_NEAR(s->shiftFactor(), 2.0 / 3.0, 1e-12);
    EXPECT_EQ(s->framesPerSecond(), 40);
    EXPECT_FALSE(s->curveDragAddsPoints());
    EXPECT_TRUE(s->mouseWheelOnLists());
    EXPECT_TRUE(s->radialKnobMode());
    EXPECT_TRUE(s->showKnobLabels());
    // A definition's "false" for an absent attribute is dropped on load; the
    // shared attributes set it at run time.
    ASSERT_EQ(nrvtest::message(s->setAttrText(nrv::CTextString("show-knob-labels"), nrv::CTextString("false"), true)),
              "");
    EXPECT_FALSE(s->showKnobLabels());
    EXPECT_TRUE(s->showPresetSelector());
    EXPECT_FALSE(s->showVirtualKeyboard()); // not a boolean: false
    EXPECT_TRUE(s->tabletMode());
    // Before any attribute: the initial values.
    auto* u = tree.find<CGlobalSettings>("ui.untouched");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->dragFactor(), 0.0);
    EXPECT_EQ(u->framesPerSecond(), 0);
    EXPECT_TRUE(u->curveDragAddsPoints());
    EXPECT_TRUE(u->showKnobLabels());
    EXPECT_TRUE(u->showVirtualKeyboard());
    EXPECT_FALSE(u->tabletMode());
}
