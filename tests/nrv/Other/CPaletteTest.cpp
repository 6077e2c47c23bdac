// Palette lookup: named colours, gradient steps "name|k", the default colour.
#include "GraphicsTestSupport.h"
#include "Other/CPalette.h"
#include "Other/CPaletteObject.h"

#include <gtest/gtest.h>

using namespace nrv;

namespace {

// Each colour is told apart by its opacity.
struct PaletteFixture : ::testing::Test {
    // Sets up a gradient with one step, one with four steps at opacities 20 to 23, and a name that
    // is both a colour and a gradient. The default's opacity of -1 is used by no other colour, so
    // a failed lookup is easy to tell.
    PaletteFixture()
    {
        palette.defaultColor.opacity = -1.0;
        palette.setGradient("One", 1);
        palette.obtainColor("One|0").opacity = 10.0;
        palette.setGradient("Fill", 4);
        for (int k = 0; k < 4; ++k)
            palette.obtainColor(gradientStepName("Fill", k)).opacity = 20.0 + k;
        palette.obtainColor("Both").opacity = 30.0;
        palette.setGradient("Both", 2);
        palette.obtainColor("Both|0").opacity = 31.0;
        palette.obtainColor("Both|1").opacity = 32.0;
    }
    CPalette palette;
};

} // namespace

TEST_F(PaletteFixture, LookupTable)
{
    struct Case {
        const char* name;
        double position;
        double opacity;
        const char* logged; // "" when nothing is logged
    };
    // The step is the position times the step count less one, rounded with halves away from zero:
    // 0.5 × 3 = 1.5 gives 2, and 1.5 × 3 = 4.5 gives 5, not 4. Positions outside 0 to 1 are not
    // clamped, so they name a missing step and end at the default colour. A name that already is a
    // colour, such as "Fill|1", ignores the position.
    const Case cases[] = {
        {"One", 0.0, 10.0, ""},
        {"One", 0.7, 10.0, ""},
        {"One", 1.0, 10.0, ""},
        {"Fill", 0.0, 20.0, ""},
        {"Fill", 0.5, 22.0, ""}, // 1.5 rounds to 2
        {"Fill", 1.0, 23.0, ""},
        {"Fill", 0.16, 20.0, ""}, // 0.48 rounds to 0
        {"Fill|1", 0.9, 21.0, ""},
        {"Fill", -0.25, -1.0, "Color not found: 'Fill|-1'"}, // -0.75 rounds to -1
        {"Fill", 1.5, -1.0, "Color not found: 'Fill|5'"},    // 4.5 rounds to 5
        {"Both", 1.0, 30.0, ""},                             // the colour wins over the gradient
        {"Missing", 0.0, -1.0, "Color not found: 'Missing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.position));
        // A new recorder for each case, so that lines logged by an earlier lookup do not count
        // here.
        nrvtest::LogRecorder log;
        EXPECT_DOUBLE_EQ(palette.findColor(c.name, c.position).opacity, c.opacity);
        if (*c.logged)
            EXPECT_EQ(log.lines, std::vector<std::string>{c.logged});
        else
            EXPECT_TRUE(log.lines.empty());
    }
}

TEST(CPalette, StepNamesAreDecimalWithoutLeadingZeros)
{
    EXPECT_EQ(gradientStepName("Fill", 0).toUtf8(), "Fill|0");
    EXPECT_EQ(gradientStepName("Fill", 12).toUtf8(), "Fill|12");
    // Negative steps keep their sign, because a lookup below position 0 forms such a name and logs
    // it.
    EXPECT_EQ(gradientStepName("Fill", -3).toUtf8(), "Fill|-3");
}

TEST(CPaletteObject, HoldsOnePaletteAtATime)
{
    CPaletteObject object;
    EXPECT_EQ(object.palette(), nullptr);
    auto* first = new CPalette();
    first->defaultColor.opacity = 0.5;
    object.setPalette(first);
    EXPECT_EQ(object.palette(), first);
    // Setting the palette that is already held must leave it intact. An object that dropped its
    // old palette before taking the new one would lose it here.
    object.setPalette(first);
    // The palette has no colour "x", so the lookup gives the default colour, whose opacity of 0.5
    // identifies this palette.
    EXPECT_DOUBLE_EQ(object.palette()->findColor("x", 0).opacity, 0.5);
    object.setPalette(new CPalette());
    EXPECT_NE(object.palette(), nullptr);
    object.setPalette(nullptr);
    EXPECT_EQ(object.palette(), nullptr);
}
