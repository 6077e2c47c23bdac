// Gradient animation over a small tree of fake hosts: the phase curve, the
// once-only switch, the flag handed down, the first failing child, and the
// timer's moves, resets and redraws.
#include "UI/Render/CGradientAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The fake records what the animation asks of it. Its children are plain pointers it does not own,
// so the hosts of a test must outlive the calls made through the root.
class Host final : public nrv::CGradientHost {
public:
    double windowClock() const override { return clock; }
    double gradientPhase() const override { return phase; }
    void setGradientPhase(double p) override
    {
        phase = p;
        // Set only through the setter, this flag tells a phase that was stored again from one that
        // was left alone, even when the number is the same.
        dirty = true;
    }
    void listenRender() override { ++listens; }
    void unlistenRender() override { ++unlistens; }
    void invalidate() override { ++invalidations; }
    std::int32_t childViewCount() const override { return std::int32_t(children.size()); }
    nrv::CError* setChildGradientAnimated(std::int32_t i, bool on) override
    {
        Host* child = children[std::size_t(i)];
        // A refusing child returns a new error and leaves its own animation untouched. The error
        // passes up to the caller, who has to discard it.
        if (child->fails)
            return nrv::addError(nullptr, "libnrv/Sources/Core/CObject", 1, nrv::sharedEmptyString(),
                                 "@test_child Child refused.");
        // The child's animation runs with the child as its host, so the flag reaches grandchildren
        // by the same path, one level per call.
        return child->animation.setAnimated(*child, on);
    }

    nrv::CGradientAnimation animation;
    std::vector<Host*> children;
    double clock = 0, phase = 0;
    bool dirty = false, fails = false;
    int listens = 0, unlistens = 0, invalidations = 0;
};

// The phase is 0.5 + 0.5 sin(20t/π − π/2). The shift by π/2 puts the start at the bottom of the
// wave, the top comes when 20t/π = π, at about 0.493, and the wave is back at 0 at about 0.987.
TEST(GradientAnimation, PhaseStartsAtZeroAndPeaksAfterPiSquaredOverTwenty)
{
    EXPECT_DOUBLE_EQ(nrv::gradientPhaseAt(0), 0.0);
    EXPECT_NEAR(nrv::gradientPhaseAt(kPi * kPi / 20), 1.0, 1e-12);
    EXPECT_NEAR(nrv::gradientPhaseAt(kPi * kPi / 10), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(nrv::gradientPhaseAt(0.25), 0.5 + 0.5 * std::sin(5 / kPi - kPi / 2));
}

TEST(GradientAnimation, TurningOnTwiceDoesNothingTheSecondTime)
{
    Host root, child, grandchild;
    root.children = {&child};
    child.children = {&grandchild};
    root.clock = 3.0;
    ASSERT_EQ(root.animation.setAnimated(root, true), nullptr);
    EXPECT_DOUBLE_EQ(root.animation.startTime(), 3.0);
    EXPECT_TRUE(grandchild.animation.isAnimated()) << "through the child's own handler";
    root.clock = 4.0;
    ASSERT_EQ(root.animation.setAnimated(root, true), nullptr);
    // Had the second call gone through, the start time would now be 4.0, the wave would jump back
    // to its beginning, and the listener would be registered twice.
    EXPECT_DOUBLE_EQ(root.animation.startTime(), 3.0);
    EXPECT_EQ(root.listens, 1);
    EXPECT_EQ(grandchild.listens, 1);
}

TEST(GradientAnimation, TheFirstFailingChildEndsThePropagation)
{
    Host root, good, bad, later;
    root.children = {&good, &bad, &later};
    bad.fails = true;
    nrv::CError* error = root.animation.setAnimated(root, true);
    ASSERT_NE(error, nullptr);
    // The child's error arrives with a message and a location, and setAnimated adds one more entry
    // for its own level on the way up.
    EXPECT_EQ(error->count(), 3u) << "message, the child's location and the view's";
    nrv::discardError(error);
    // Children switched on before the failure stay on; nothing is rolled back.
    EXPECT_TRUE(good.animation.isAnimated());
    EXPECT_FALSE(later.animation.isAnimated());
}

TEST(GradientAnimation, TheTimerMovesThePhaseAndResetsItOnceOff)
{
    Host view;
    view.clock = 10.0;
    ASSERT_EQ(view.animation.setAnimated(view, true), nullptr);
    view.animation.onTimer(view);
    EXPECT_FALSE(view.dirty) << "the phase at the start is 0, as stored";
    // The redraw is requested even though the phase did not change and the setter was not called.
    EXPECT_EQ(view.invalidations, 1);
    view.clock = 10.25;
    view.animation.onTimer(view);
    EXPECT_TRUE(view.dirty);
    EXPECT_DOUBLE_EQ(view.phase, nrv::gradientPhaseAt(0.25));
    // Off: the phase stays until the next pass, which resets it and stops.
    view.phase = 0.8;
    // The phase was written straight to the field, past the setter. Clearing the flag makes the
    // next setter call visible.
    view.dirty = false;
    ASSERT_EQ(view.animation.setAnimated(view, false), nullptr);
    // Switching off leaves the phase alone, so the value drawn last stands until the timer runs.
    EXPECT_DOUBLE_EQ(view.phase, 0.8);
    view.animation.onTimer(view);
    EXPECT_DOUBLE_EQ(view.phase, 0.0);
    EXPECT_TRUE(view.dirty);
    EXPECT_EQ(view.unlistens, 1);
    // Off with the phase at 0: not dirty, still unlistens and redraws.
    view.dirty = false;
    const int before = view.invalidations;
    view.animation.onTimer(view);
    EXPECT_FALSE(view.dirty);
    // A pass while off unlistens every time, whether or not an earlier pass already did, so a host
    // has to accept repeated calls.
    EXPECT_EQ(view.unlistens, 2);
    EXPECT_EQ(view.invalidations, before + 1);
}

} // namespace
