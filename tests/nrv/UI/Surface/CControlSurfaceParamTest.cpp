// The surface over UI parameters bound to the real audio side of the test
// definition: points loaded from the gains, count changes, writes back as
// range writes in one undo step, the hold, the current band through
// "ui-param-sel" and the selection key; freeform drawing switched on and
// off over a simple XY list.
#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Filters/CAudioFilterGenOutput.h"
#include "Audio/Filters/CAudioFilterGenParams.h"
#include "AudioTestSupport.h"
#include "SurfaceTestSupport.h"
#include "ParamBindingFixture.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceEvents.h"
#include "UI/Surface/CControlSurfaceLayer.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CControlSurfaceSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

using nrv::CTextString;
using nrv::CUIParam;
using Ref = nrv::CControlSurfaceStructs::CPointRef;
using Move = nrv::CControlSurfaceStructs::CPointMove;

namespace {

// Group 0 of this parameter backs the heights (or x positions) checked below. A dB value maps to a
// position as (dB + 12) / 24, so -12 is 0, 0 is 0.5, 6 is 0.75 and 12 is 1; a move by 0.1 is
// therefore 2.4 dB.
constexpr const char* kGains = "plugin.modMain.gains";
// A real parameter of one element serves as a bridged band count.
constexpr const char* kCount = "plugin.modMain.bypass";

// Wraps a single number for CUIParam::setValues. Just the first slot is written; the others keep
// what a default Values holds.
CUIParam::Values one(double v)
{
    CUIParam::Values r;
    r.v[0] = v;
    return r;
}

/// One editable, vertical, balanced layer whose heights are the three
/// gains (-12..12 dB), counted by a simple UI parameter and with a current
/// band parameter. position names the gains' role ("ui-param-y" as in the
/// equalizer, or "ui-param-x").
struct Bands {
    // countMax matters for the simple count alone. With isCountBridged the count lives in kCount
    // on the audio side, so count changes land in the audio value and its undo history; otherwise
    // use setCount(). tag lets a test put a derived surface class in the same place.
    explicit Bands(const char* position = "ui-param-y", const char* countMax = "64", bool isCountBridged = false,
                   const char* tag = "ui:control-surface")
    {
        // Comes before addChild, which is given the surface's tag by name. It runs again for each
        // Bands built in the process, so it has to tolerate repeated calls.
        surfacetest::registerTags();
        // Created ahead of the gains parameter further down, whose "bridge" attribute refers to it
        // by this name.
        bridge = t.addBridge("gains-bridge", kGains);
        // The surface is driven headless: in the tree, its view never set up.
        nrv::CObject* child = nullptr;
        EXPECT_EQ(audiotest::message(t.ui.root->addChild(child, CTextString(tag), CTextString("surface"), false)), "");
        // The cast also accepts derived surfaces, so s works for the tags "test:pointer-surface"
        // and "test:events-surface" too. Tests that need the derived type cast s again.
        s = dynamic_cast<nrv::CControlSurface*>(child);
        // The tests close their edits with undoGroup.submit(), so the group needs the editor's
        // client before the first commit.
        s->undoGroup.init(t.ui.client);
        EXPECT_EQ(s->switchSelection(), nullptr);
        // The point-count of 0 is just a start: the count parameter below raises it to 3. With
        // is-fixed-x the points spread evenly over 0..1 instead of reading an x from a parameter.
        layer = dynamic_cast<nrv::CControlSurfaceLayer*>(t.add(s, "ui:control-surface-layer", "sliders",
                                                               {{"is-editable", "true"},
                                                                {"is-vertical", "true"},
                                                                {"is-balanced", "true"},
                                                                {"is-fixed-x", "true"},
                                                                {"point-count", "0"}},
                                                               false));
        // The count's bridge has to be there before the parameter that names it is added.
        if (isCountBridged)
            t.addBridge("count-bridge", kCount);
        const audiotest::Attrs counted = {{"bridge", "count-bridge"}};
        // Both variants start with three bands, one per gain. The simple one gets its 3 from the
        // attributes here, the bridged one from the audio value set right after.
        count = dynamic_cast<CUIParam*>(t.add(layer, "ui:ui-param", "ui-param-count",
                                              isCountBridged ? counted
                                                             : audiotest::Attrs{{"is-simple-attr", "true"},
                                                                                {"simple-min-value", "0"},
                                                                                {"simple-max-value", countMax},
                                                                                {"simple-def-value", "3"},
                                                                                {"shared-attribute-value", "3"}}));
        if (isCountBridged)
            t.audio.set(kCount, {3});
        // The value is 1-based and 0 stands for no current band: band index 2 is written as 3.
        // Being a simple parameter, it needs deliver() before the surface sees a new value.
        sel = dynamic_cast<CUIParam*>(t.add(layer, "ui:ui-param", "ui-param-sel",
                                            {{"is-simple-attr", "true"},
                                             {"simple-min-value", "0"},
                                             {"simple-max-value", "999"},
                                             {"simple-def-value", "0"}}));
        // 0 shows the points and 1 hides them.
        hide = dynamic_cast<CUIParam*>(t.add(layer, "ui:ui-param", "ui-param-hide-points",
                                             {{"is-simple-attr", "true"},
                                              {"simple-min-value", "0"},
                                              {"simple-max-value", "1"},
                                              {"shared-attribute-value", "0"}}));
        // The child's name decides the role in which the layer reads the gains. With "ui-param-y"
        // they are heights, with "ui-param-x" or "ui-param-xy" they are positions along x.
        gains = dynamic_cast<CUIParam*>(t.add(layer, "ui:ui-param", position, {{"bridge", "gains-bridge"}}));
        // Runs once count, sel, hide and gains are all attached, so the layer starts with its
        // complete set of parameters.
        EXPECT_EQ(audiotest::message(layer->initChilds()), "");
        // Lets the queued first values reach the points, so that a test starts from three loaded
        // bands. The error check comes afterwards to cover what the delivery itself reports.
        t.poll();
        EXPECT_EQ(t.error, "");
    }
    // Looked up anew on each call, so a test reads the state after a rebuild and not a kept copy.
    // Index 0 is the layer added in the constructor.
    const nrv::CControlSurfaceStructs::CLayerData& l() const { return *s->layerAt(0); }
    double y(int i) const { return l().points[std::size_t(i)].y; }
    // Reads the audio side (group 0), not the drawn point. Comparing dB(i) with y(i) shows whether
    // a value was written and whether the point followed it, which differ while a layer is held.
    double dB(int i) { return t.audio.value(kGains, 0, i); }
    // For the simple count. With a bridged count the tests set kCount on the audio side and poll
    // instead.
    void setCount(double n)
    {
        count->setValues(0, one(n));
        deliver(count);
    }
    /// A simple UI parameter reports its new value when the editor runs
    /// the queued attribute handlers.
    void deliver(CUIParam* p)
    {
        // Runs before poll(): the handlers pass the new value on, and the poll then delivers what
        // they queued.
        EXPECT_EQ(audiotest::message(p->runAttrHandlers()), "");
        t.poll();
    }
    // The target is counted from the end of the history, not from the current position. It takes
    // back the newest step and is meant to be called once after that step.
    void undoLast()
    {
        t.audio.base->setHistoryPos(t.audio.base->getLength() - 1, true);
        t.poll();
    }

    // Holds the object tree and the audio side. The raw pointers below refer to objects inside
    // that tree and are not deleted here, so they are valid as long as this member lives.
    uiparamtest::Editor t;
    nrv::CParamBridge* bridge = nullptr;
    nrv::CControlSurface* s = nullptr;
    nrv::CControlSurfaceLayer* layer = nullptr;
    CUIParam* count = nullptr;
    CUIParam* sel = nullptr;
    CUIParam* gains = nullptr;
    CUIParam* hide = nullptr;
};

} // namespace

// With n bands, band i sits at i / (n - 1): 0, 0.5 and 1 for three. The heights are then read from
// the gains, for example 6 dB as (6 + 12) / 24 = 0.75.
TEST(ControlSurfaceParams, PointsMirrorTheGainsAndSpreadAlongX)
{
    Bands b;
    ASSERT_EQ(b.l().pointCount, 3);
    const double xs[] = {0.0, 0.5, 1.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(b.l().points[std::size_t(i)].x, xs[i]);
        EXPECT_DOUBLE_EQ(b.y(i), 0.5) << "0 dB in -12..12";
    }
    b.t.audio.set(kGains, {-12, 6, 12});
    // A value set on the audio side reaches the points when the editor polls; without this the old
    // heights would still be there.
    b.t.poll();
    EXPECT_DOUBLE_EQ(b.y(0), 0.0);
    EXPECT_DOUBLE_EQ(b.y(1), 0.75);
    EXPECT_DOUBLE_EQ(b.y(2), 1.0);
}

// Even spacing is recomputed for each new count: five bands lie 0.25 apart, two at the ends, and a
// single one at 0.5, where i / (n - 1) would have no value.
TEST(ControlSurfaceParams, CountChangesRebuildAndKeepHeights)
{
    struct Case {
        const char* what;
        double count;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {"grown to five", 5, {0, 0.25, 0.5, 0.75, 1}},
        {"one band in the middle", 1, {0.5}},
        {"none", 0, {}},
        {"a negative count builds none", -4, {}},
        {"two", 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so a count is reached from three bands and not from the count
        // of the case before.
        Bands b;
        b.t.audio.set(kGains, {6, -6, 12});
        b.t.poll();
        b.setCount(c.count);
        // The expected count comes from the list of positions, which is how the count of -4 is
        // expected to give 0 points.
        ASSERT_EQ(b.l().pointCount, std::int32_t(c.xs.size()));
        // The gains 6, -6 and 12 dB as heights.
        const double ys[] = {0.75, 0.25, 1.0};
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_EQ(b.l().points[i].x, c.xs[i]);
            // There are three expected heights. For the five-band case, points 3 and 4 are checked
            // for their x alone.
            if (i < 3) {
                EXPECT_DOUBLE_EQ(b.l().points[i].y, ys[i]) << "point " << i;
            }
        }
    }
}

// Calls setPointCount directly, past the count parameter. Growing from 1 to 3 reads points 1 and 2
// from the gains but must not touch point 0, whose record may hold newer state than the parameter.
TEST(ControlSurfaceParams, AGrownCountLoadsOnlyTheNewPoints)
{
    Bands b;
    b.t.audio.set(kGains, {6, -6, 12});
    b.t.poll();
    // Shrinking lowers pointCount but leaves the records in the vector, so l().points.size() is no
    // measure of how many bands exist.
    ASSERT_EQ(b.s->setPointCount(0, 1), nullptr);
    EXPECT_GE(b.l().points.size(), 3u) << "a shrink keeps the records";
    b.s->getPoint(0, 0)->y = 0.1; // stale on purpose: must survive the growth
    b.s->getPoint(0, 0)->filterMode = 7;
    ASSERT_EQ(b.s->setPointCount(0, 3), nullptr);
    // A reload of point 0 would have given 0.75 for its 6 dB.
    EXPECT_EQ(b.y(0), 0.1);
    EXPECT_DOUBLE_EQ(b.y(1), 0.25);
    EXPECT_DOUBLE_EQ(b.y(2), 1.0);
    EXPECT_EQ(b.l().points[0].filterMode, 7) << "filter types are not read by a count change";
}

// A queued move holds dx, dy, two flags saying which axis counts, and the point. commitEdits()
// turns the queue into parameter writes, and undoGroup.submit() closes those writes into one
// history step, so a commit without a submit does not yet finish the step.
TEST(ControlSurfaceParams, MovesAreCommittedOnceAndUndoneAsOneStep)
{
    struct Case {
        const char* what;
        std::vector<Move> moves;
        std::vector<double> dB;
    };
    // Within one commit, a second move of the same point starts from the same position as the
    // first and replaces it: 0.1 twice is 2.4 dB, not 4.8. A move by 0.9 from 0.5 would end at 1.4
    // and is held at 1, which is 12 dB.
    const Case cases[] = {
        {"one move of 0.1 is 2.4 dB", {{0, 0.1, false, true, Ref{0, 1}}}, {0, 2.4, 0}},
        {"two moves of one point do not add up",
         {{0, 0.1, false, true, Ref{0, 1}}, {0, 0.1, false, true, Ref{0, 1}}},
         {0, 2.4, 0}},
        {"clamped at the top", {{0, 0.9, false, true, Ref{0, 2}}}, {0, 0, 12}},
        {"x moves leave a y-only layer alone", {{0.2, 0.2, true, false, Ref{0, 0}}}, {0, 0, 0}},
        {"invalid references are skipped",
         {{0, 0.1, false, true, Ref{0, 3}}, {0, 0.1, false, true, Ref{1, 0}}},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b;
        const std::int32_t before = b.t.undoCount();
        // All moves of a case are queued before the single commit; committing after each would
        // make the second build on the first, as the gesture test further down does.
        for (const Move& m : c.moves)
            b.s->queueMove(m);
        ASSERT_EQ(b.s->commitEdits(), nullptr);
        EXPECT_TRUE(b.s->pendingMoves.empty());
        b.s->undoGroup.submit(CTextString("Control point position change"));
        b.t.poll();
        // Decides whether a history step is expected. Submitting a group in which no value changed
        // must not add an empty step.
        const bool changed = c.dB != std::vector<double>{0, 0, 0};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(b.dB(i), c.dB[std::size_t(i)], 1e-9) << "gain " << i;
        EXPECT_EQ(b.t.undoCount(), before + (changed ? 1 : 0));
        if (!changed)
            continue;
        // A step that changed one parameter is named after it.
        EXPECT_EQ(b.t.lastUndoName().rfind(audiotest::S(b.bridge->getParamInfo()->name) + " change", 0), 0u)
            << b.t.lastUndoName();
        // The point is read back from the parameter after the commit. For the 2.4 dB case this is
        // 0.5 + 2.4 / 24 = 0.6; for the clamped case band 1 did not move and stays at 0.5.
        EXPECT_NEAR(b.y(1), 0.5 + c.dB[1] / 24, 1e-12) << "the point follows its parameter";
        b.undoLast();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(b.dB(i), 0, 1e-9);
        EXPECT_DOUBLE_EQ(b.y(1), 0.5);
    }
}

// The other way to commit: instead of queued moves, points or a whole layer are marked, and
// commitEdits() writes their editY. Positions that differ but are not marked stay unwritten.
TEST(ControlSurfaceParams, MarkedPointsAreWrittenFromTheirEditPositions)
{
    struct Case {
        const char* what;
        std::vector<int> marked;
        bool wholeLayer;
        std::vector<double> dB;
    };
    // Edit heights 0.25, 0.75, 1.0 are -6, 6, 12 dB.
    const Case cases[] = {
        {"points 0 and 2 (two runs)", {0, 2}, false, {-6, 0, 12}},
        {"point 1 only", {1}, false, {0, 6, 0}},
        {"the whole layer", {}, true, {-6, 6, 12}},
        {"a point of a layer marked whole adds nothing", {1}, true, {-6, 6, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b;
        const double edits[] = {0.25, 0.75, 1.0};
        // Every point gets a differing edit height, marked or not. In the case of points 0 and 2,
        // a write spanning the gap would show up as 6 dB in gain 1.
        for (int i = 0; i < 3; ++i)
            b.s->getPoint(0, i)->editY = edits[i];
        // The layer is marked before the points. A point of a layer already marked whole is then
        // not recorded, which the empty pointsToRewrite confirms.
        if (c.wholeLayer)
            b.s->markLayerForRewrite(0);
        for (int p : c.marked)
            b.s->markPointForRewrite(Ref{0, p});
        if (c.wholeLayer) {
            EXPECT_TRUE(b.s->pointsToRewrite.empty());
        }
        ASSERT_EQ(b.s->commitEdits(), nullptr);
        // The marks are used up by the commit; marks left behind would write the same positions
        // again with the next one.
        EXPECT_TRUE(b.s->layersToRewrite.empty());
        EXPECT_TRUE(b.s->pointsToRewrite.empty());
        b.s->undoGroup.submit(CTextString("Control point position change"));
        b.t.poll();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(b.dB(i), c.dB[std::size_t(i)], 1e-9) << "gain " << i;
    }
}

// During a hold the audio value changes at once while the drawn point stays where the gesture left
// it. This keeps updates coming back from the audio side from pulling at a point that is being
// dragged.
TEST(ControlSurfaceParams, HeldLayersFollowOnlyAtTheRelease)
{
    Bands b;
    // Defers the position parameters. The count stays live, so bands can still appear or vanish
    // during a hold.
    b.s->holdLayerParams();
    EXPECT_TRUE(b.gains->getIsDeferring());
    EXPECT_FALSE(b.count->getIsDeferring()) << "the count is not held";
    b.s->queueMove({0, 0.25, false, true, Ref{0, 0}});
    ASSERT_EQ(b.s->commitEdits(), nullptr);
    b.s->undoGroup.submit(CTextString("Control point position change"));
    b.t.poll();
    EXPECT_NEAR(b.dB(0), 6, 1e-9);
    EXPECT_DOUBLE_EQ(b.y(0), 0.5) << "held: the point keeps its place";
    // A change from outside during the hold is deferred in the same way as the surface's own
    // write.
    b.t.audio.set(kGains, {6, 0, -12});
    b.t.poll();
    EXPECT_DOUBLE_EQ(b.y(2), 0.5);
    // The release delivers the latest values: 6 dB puts point 0 at 0.75 and -12 dB puts point 2 at
    // 0.
    ASSERT_EQ(b.s->releaseHold(), nullptr);
    EXPECT_FALSE(b.gains->getIsDeferring());
    EXPECT_DOUBLE_EQ(b.y(0), 0.75);
    EXPECT_DOUBLE_EQ(b.y(2), 0.0);
    ASSERT_EQ(b.s->releaseHold(), nullptr) << "a second release finds nothing held";
}

// Choosing a band is a round trip. setCurrent() writes index + 1 to the parameter, the parameter's
// update stores a pending point, and applyPendingCurrent() makes it the current one, selects it
// and publishes its index. Setting currentPoint directly would skip the parameter.
TEST(ControlSurfaceParams, TheCurrentBandTravelsThroughItsParameter)
{
    Bands b;
    b.s->getSelection()->setCurrent(Ref{0, 2});
    b.deliver(b.sel);
    EXPECT_EQ(b.sel->getValues(0).v[0], 3);
    EXPECT_EQ(b.s->pendingCurrentPoint, (Ref{0, 2}));
    EXPECT_TRUE(b.s->currentPoint.isNone()) << "applied at the next paint";
    b.s->getSelection()->applyPendingCurrent();
    EXPECT_EQ(b.s->currentPoint, (Ref{0, 2}));
    // The published attribute is 0-based, unlike the parameter: band index 2 is 3 in the parameter
    // and 2 here, and -1 means none.
    EXPECT_EQ(b.s->getAttrInt(CTextString("curpos-band-sel")), 2);
    EXPECT_TRUE(b.s->pendingCurrentPoint.isNone());
    EXPECT_EQ(b.s->getSelection()->items(false), (std::vector<Ref>{Ref{0, 2}}));

    // Only a bridged current-band parameter is cleared by the surface; a
    // simple one is cleared by whoever owns it, and the surface follows.
    b.s->getSelection()->setCurrent(Ref{});
    EXPECT_EQ(b.sel->getValues(0).v[0], 3);
    // Plays the owner that clears the simple parameter; the surface then drops its current point
    // when the 0 arrives.
    b.sel->setValues(0, one(0));
    b.deliver(b.sel);
    EXPECT_TRUE(b.s->currentPoint.isNone());
    EXPECT_EQ(b.s->getAttrInt(CTextString("curpos-band-sel")), -1);
}

// The key is made when the layer's position parameter updates, and just for an editable layer that
// has an x parameter. It joins the group and the bridge's full name, "Group=0,Bridge=" followed by
// that name.
TEST(ControlSurfaceParams, TheSelectionKeyNamesGroupAndBridge)
{
    struct Case {
        const char* what;
        const char* position;
        bool editable;
        std::string key;
    };
    const Case cases[] = {
        {"x parameter of the current editable layer", "ui-param-x", true, "Group=0,Bridge="},
        {"a y-only layer keeps the empty key", "ui-param-y", true, ""},
        {"not editable", "ui-param-x", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b(c.position);
        // Emptied first, so that a key found afterwards must come from the update below and not
        // from the construction of the bands.
        b.s->selectionKey = CTextString("");
        b.s->layerAt(0)->isEditable = c.editable;
        b.t.audio.set(kGains, {1, 2, 3});
        b.t.poll();
        const std::string expected = c.key.empty() ? "" : c.key + b.bridge->getFullName().toUtf8();
        EXPECT_EQ(b.s->selectionKey.toUtf8(), expected);
    }
}

// 200 bands stand over far fewer gains. Marking the layer whole has to cope with points that have
// no element behind them, and the selection has to hold every band at once.
TEST(ControlSurfaceParams, TheLargestCountCommitsAndSelectsWithoutOverflow)
{
    // Raises the simple count's maximum from the default 64 so that 200 is within its range.
    Bands b("ui-param-y", "200");
    b.setCount(200);
    ASSERT_EQ(b.l().pointCount, 200);
    // The order list is kept in step with the count, one entry per point.
    ASSERT_EQ(b.l().order.size(), 200u);
    EXPECT_NEAR(b.l().points[199].x, 1.0, 1e-12) << "the last band at the right end";
    for (int i = 0; i < 200; ++i)
        b.s->getSelection()->add(Ref{0, i}, true);
    EXPECT_EQ(b.s->getSelection()->items(true).size(), 200u);
    b.s->markLayerForRewrite(0);
    // Gives band 1 an edit height of 1, which is 12 dB, before the commit of the whole layer.
    b.s->getPoint(0, 1)->editY = 1.0;
    ASSERT_EQ(b.s->commitEdits(), nullptr);
    b.s->undoGroup.submit(CTextString("Control point position change"));
    b.t.poll();
    EXPECT_NEAR(b.dB(1), 12, 1e-9) << "the gains' own elements are written, the rest ignored";
    b.setCount(0);
    // With no points left, the 200 selected references point to nothing. dropInvalid() is the step
    // that takes them out of the selection.
    b.s->getSelection()->dropInvalid();
    EXPECT_TRUE(b.s->getSelection()->items(false).empty());
}

// Uses the bridged count, so the new count and the new band's gain are both audio values and can
// share one undo step. The band goes to the end of the list, whatever its pixel x.
TEST(ControlSurfaceEdits, AddingAppendsABandAndMakesItCurrent)
{
    Bands b("ui-param-y", "64", true);
    b.t.audio.set(kCount, {2});
    b.t.poll();
    ASSERT_EQ(b.l().pointCount, 2);
    // addPoint() takes pixels, so the plot has to have a size first. On a plot 100 high, y 25 is 1
    // - 25 / 100 = 0.75, which is 6 dB.
    b.s->setPlotRect(0, 0, 100, 100);
    const std::int32_t before = b.t.undoCount();
    ASSERT_EQ(b.s->addPoint(0, 40, 25, false), nullptr);
    // The add also writes the current-band parameter. That one is simple, so its value arrives
    // when its handlers run.
    b.deliver(b.sel);
    EXPECT_EQ(b.t.audio.value(kCount, 0, 0), 3);
    EXPECT_NEAR(b.dB(2), 6, 1e-9) << "pixel y 25 of 100 is 0.75 of the gain range";
    EXPECT_EQ(b.t.undoCount(), before + 1);
    EXPECT_EQ(b.t.lastUndoName().rfind("Control point add", 0), 0u) << b.t.lastUndoName();
    EXPECT_EQ(b.sel->getValues(0).v[0], 3) << "the new band is current";
    EXPECT_EQ(b.s->lastAddedPoint, (Ref{0, 2}));
    EXPECT_EQ(b.l().pointCount, 3);
    // One step back restores both the count of 2 and the gain of element 2.
    b.undoLast();
    EXPECT_EQ(b.t.audio.value(kCount, 0, 0), 2);
    EXPECT_NEAR(b.dB(2), 0, 1e-9);
}

// The order of bands carries no meaning here, so a removal copies the last band over the removed
// one and lowers the count by one. References to the former last band are stale afterwards.
TEST(ControlSurfaceEdits, RemovingMovesTheLastBandIntoTheHole)
{
    struct Case {
        const char* what;
        double count;
        std::int32_t removed;
        double countAfter;
        std::vector<double> dB;
    };
    // Removing band 0 of {6, -6, 12} copies 12 into element 0 and sets the count to 2. Element 2
    // keeps its 12, but no band reads it any more. Removing the last band changes the count alone.
    const Case cases[] = {
        {"the first of three takes the last", 3, 0, 2, {12, -6, 12}},
        {"the last of three", 3, 2, 2, {6, -6, 12}},
        {"the only band leaves none", 1, 0, 0, {6, -6, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b("ui-param-y", "64", true);
        b.t.audio.set(kGains, {6, -6, 12});
        b.t.audio.set(kCount, {c.count});
        b.t.poll();
        const std::int32_t before = b.t.undoCount();
        // The final true closes the undo step with this removal; passing false leaves it open for
        // further ones.
        ASSERT_EQ(b.s->removePoint(Ref{0, c.removed}, false, -1, true), nullptr);
        b.t.poll();
        EXPECT_EQ(b.t.audio.value(kCount, 0, 0), c.countAfter);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(b.dB(i), c.dB[std::size_t(i)], 1e-9) << "gain " << i;
        EXPECT_EQ(b.t.undoCount(), before + 1);
        EXPECT_EQ(b.t.lastUndoName().rfind("Control point remove", 0), 0u) << b.t.lastUndoName();
        EXPECT_EQ(b.l().pointCount, std::int32_t(c.countAfter));
    }
}

// Several bands go as one step when all but the last call leave the step open. One undo then
// brings back the count of 3.
TEST(ControlSurfaceEdits, SeveralRemovalsFormOneStep)
{
    Bands b("ui-param-y", "64", true);
    b.t.audio.set(kGains, {6, -6, 12});
    b.t.poll();
    const std::int32_t before = b.t.undoCount();
    // Removes from the highest index down. Each call moves the last band into the hole, so going
    // upwards would change which band a later reference means.
    ASSERT_EQ(b.s->removePoint(Ref{0, 2}, false, -1, false), nullptr);
    ASSERT_EQ(b.s->removePoint(Ref{0, 1}, false, -1, false), nullptr);
    ASSERT_EQ(b.s->removePoint(Ref{0, 0}, false, -1, true), nullptr);
    b.t.poll();
    EXPECT_EQ(b.t.audio.value(kCount, 0, 0), 0);
    EXPECT_EQ(b.t.undoCount(), before + 1);
    b.undoLast();
    EXPECT_EQ(b.t.audio.value(kCount, 0, 0), 3);
}

// The default of a gain is 0 dB, height 0.5. The neighbours keep their values.
TEST(ControlSurfaceEdits, ResettingReturnsTheBandToItsDefault)
{
    Bands b;
    b.t.audio.set(kGains, {6, -6, 12});
    b.t.poll();
    b.s->resetPoint(Ref{0, 1});
    // There is no band 7; the call must leave the existing bands alone.
    b.s->resetPoint(Ref{0, 7});
    b.t.poll();
    EXPECT_NEAR(b.dB(1), 0, 1e-9);
    EXPECT_NEAR(b.dB(0), 6, 1e-9);
    EXPECT_DOUBLE_EQ(b.y(1), 0.5);
}

// The text is a list of triples low, high, type, while the result stores type, low, high. Parsing
// is lenient, because each case below must give a list and not an error.
TEST(ControlSurfaceEdits, AutoBandTypesParse)
{
    using T = nrv::CControlSurfaceBase::CAutoBandType;
    struct Case {
        const char* text;
        std::vector<T> types;
    };
    // Empty fields are skipped, so ",,0,,100,1,," is one triple. An incomplete triple at the end
    // is dropped, as with the 7 or with "20,30". Text that is no number counts as 0, and a number
    // too large for an int becomes 2147483647.
    const Case cases[] = {
        {"", {}},
        {"0,100,1,101,20000,2", {{1, 0, 100}, {2, 101, 20000}}},
        {"0,100,1,7", {{1, 0, 100}}},
        {",,0,,100,1,,", {{1, 0, 100}}},
        {"20,30", {}},
        {"x,100,1", {{1, 0, 100}}},
        {"0,99999999999,3", {{3, 0, 2147483647}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(nrv::CControlSurfaceBase::parseAutoBandTypes(c.text), c.types);
    }
}

// startUnholdTimer() does not end a hold at once but 0.2 s later, when onUnholdTick() finds the
// time reached. Starting it again while a hold is still waiting delivers that one first.
TEST(ControlSurfaceParams, HeldUpdatesFollowTheUnholdTime)
{
    struct Step {
        const char* what;
        double at;
        bool press, release;
        bool moved;
    };
    // Gesture 1 released at 1.0; gesture 2 released at 1.1 releases the
    // first hold at once and starts its own 0.2 s.
    const Step steps[] = {
        {"press, move", 0.9, true, false, false},
        {"release", 1.0, false, true, false},
        {"0.1 s later: still held", 1.1, false, false, false},
        {"second press", 1.1, true, false, false},
        {"second release delivers the first hold", 1.15, false, true, true},
        {"not yet the second", 1.3, false, false, true},
        {"0.2 s after the second release", 1.35, false, false, true},
    };
    Bands b;
    double now = 0;
    // The surface reads this variable as its time, so the steps need no real waiting and their
    // order is exact.
    b.s->clock = [&now] { return now; };
    bool pressedOnce = false;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        now = st.at;
        if (st.press) {
            // The second press holds again while the first hold is still waiting for its time.
            b.s->holdLayerParams();
            // One move is enough: the test watches when this single change of 6 dB becomes
            // visible. The second gesture just holds and releases.
            if (!pressedOnce) {
                b.s->queueMove({0, 0.25, false, true, Ref{0, 0}});
                ASSERT_EQ(b.s->commitEdits(), nullptr);
                b.s->undoGroup.submit(CTextString("Control point position change"));
                b.t.poll();
                pressedOnce = true;
            }
        }
        if (st.release) {
            // At 1.15 the first hold would not have ended by itself, since 1.0 + 0.2 is 1.2. The
            // point moving at this step therefore shows that the second release delivered it.
            ASSERT_EQ(b.s->startUnholdTimer(), nullptr);
        }
        // Ticked at every step, also when nothing is due, so a hold that ended too early would
        // show up at the step in question.
        ASSERT_EQ(b.s->onUnholdTick(), nullptr);
        EXPECT_DOUBLE_EQ(b.y(0), st.moved ? 0.75 : 0.5);
    }
    // The second hold ended at 1.15 + 0.2 = 1.35, the last step, so nothing is left waiting or
    // deferred.
    EXPECT_FALSE(b.s->isUnholdPending());
    EXPECT_FALSE(b.gains->getIsDeferring());
}

namespace {

/// The equalizer's spline FIR designed from the three gains as the audio
/// side holds them (dB to linear band points), 48 kHz.
std::vector<double> designFromGains(Bands& b)
{
    std::vector<std::pair<const char*, double>> named = {
        {"length", 0.012},   {"min-phase", 0.0},    {"min-freq", 20.0},   {"max-freq", 20000.0},
        {"precision", 64.0}, {"element-size", 1.0}, {"element-count", 3}, {"point-count", 3}};
    nrv::CAudioFilterGenParams::NameMap names;
    std::vector<double> values;
    for (const auto& [name, value] : named) {
        // The map gives the index of a name in values. The index is taken before the push, so it
        // is the place the value is about to get.
        names.obtain(CTextString(name))->value = std::int32_t(values.size());
        values.push_back(value);
    }
    std::vector<double> points;
    for (int i = 0; i < 3; ++i)
        points.push_back(std::pow(10.0, b.dB(i) / 20.0));
    // params just points into names, values and points. These locals must outlive generate() and
    // must not grow after their addresses are taken here.
    nrv::CAudioFilterGenParams params;
    params.names = &names;
    params.values = values.data();
    params.valueCount = std::int32_t(values.size());
    params.points = points.data();
    params.pointValueCount = std::int32_t(points.size());
    nrv::CAudioFilterGenOutput output;
    nrv::CAudioFilterFIRSplineGen().generate(output, 48000.0, params, nullptr);
    EXPECT_EQ(output.results.size(), 1u);
    std::vector<double> taps;
    if (!output.results.empty())
        for (std::uint32_t i = 0; i < output.results[0]->numerator.size(); ++i)
            taps.push_back(output.results[0]->numerator[i]);
    return taps;
}

/// Zero-phase response in dB of the symmetric design at f Hz (48 kHz).
double responseDb(const std::vector<double>& taps, double f)
{
    // For 5 taps this is 3, so the centre is index 2 and the loop adds the pairs at distance 1 and
    // 2.
    const std::size_t half = (taps.size() + 1) / 2;
    // Frequency as a share of half the sampling rate, so 24000 Hz is 1.
    const double nu = f / 24000.0;
    long double sum = taps[half - 1];
    for (std::size_t m = 1; m < half; ++m)
        sum += 2.0L * taps[half - 1 + m] * std::cos((long double)M_PI * nu * double(m));
    // The sum can be negative, and the logarithm needs its magnitude.
    return 20.0 * std::log10(std::fabs(double(sum)));
}

} // namespace

// Follows one drag from press to undo across surface, parameter and filter. The drag is committed
// in parts while it runs but submitted once, so the history gets a single step.
TEST(ControlSurfaceParams, AGestureMovesTheGainAndTheFilterAndOneUndoTakesBothBack)
{
    Bands b;
    double now = 0;
    b.s->clock = [&now] { return now; };
    // With a width of 301 the middle band at x 0.5 lies on pixel 150, where the press below lands.
    b.s->setPlotRect(0, 0, 301, 100);
    // The drawn sliders: one point per band at its place on the plot.
    for (int i = 0; i < 3; ++i) {
        nrv::CControlSurfaceStructs::CGraphPoint g;
        g.ref = Ref{0, i};
        g.x = b.s->surfaceToPixelX(b.l().points[std::size_t(i)].x);
        g.y = b.s->surfaceToPixelY(b.y(i));
        // A strip 20 pixels wide over the full height, so a press hits the slider at whatever
        // height its point is.
        g.hitRect = {g.x - 10, 0, 20, 100};
        b.s->graphPoints.push_back(g);
    }
    // The middle band at 0.5 lies half way between 20 and 20000 Hz on a logarithmic scale: sqrt(20
    // * 20000) is about 632 Hz.
    const double band1Hz = std::sqrt(20.0 * 20000.0);
    const std::vector<double> flat = designFromGains(b);
    ASSERT_FALSE(flat.empty());
    EXPECT_NEAR(responseDb(flat, band1Hz), 0.0, 0.05);
    const std::int32_t before = b.t.undoCount();

    // Press on band 1, drag up by a quarter of the height in two moves
    // (each relative to what the last commit wrote), release; the hold
    // ends 0.2 s later.
    b.s->holdLayerParams();
    // Belongs before selectAt(), so that the press is judged against the selection as it was when
    // the gesture began.
    b.s->getSelection()->beginGesture();
    ASSERT_EQ(b.s->getSelection()->selectAt(150, 50, false, true), nullptr);
    // Each move has its own commit, so here they do add up: 0.1 is 2.4 dB and 0.15 another 3.6 dB,
    // together 6 dB.
    for (double dy : {0.1, 0.15}) {
        b.s->queueMove({0, dy, false, true, Ref{0, 1}});
        ASSERT_EQ(b.s->commitEdits(), nullptr);
        b.t.poll();
    }
    // Submitted after both commits. A submit inside the loop would leave two history steps where
    // the test wants one.
    b.s->undoGroup.submit(CTextString("Control point position change"));
    b.t.poll();
    ASSERT_EQ(b.s->startUnholdTimer(), nullptr);
    // The hold was started with the clock at 0 and lasts 0.2 s, so at 0.25 the tick releases it
    // and the point moves to 0.75.
    now = 0.25;
    ASSERT_EQ(b.s->onUnholdTick(), nullptr);

    EXPECT_EQ(b.s->getSelection()->items(true), (std::vector<Ref>{Ref{0, 1}}));
    EXPECT_NEAR(b.dB(1), 6.0, 1e-9) << "a quarter of -12..12";
    EXPECT_NEAR(b.dB(0), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(b.y(1), 0.75);
    const std::vector<double> raised = designFromGains(b);
    EXPECT_NEAR(responseDb(raised, band1Hz), 6.0, 0.5) << "the curve passes through the band";
    // The short design cannot hold 0 dB at 20 Hz next to a raised band,
    // but the top band stays flat.
    EXPECT_NEAR(responseDb(raised, 20000.0), 0.0, 0.5);
    // Near 20 Hz the curve may rise with the band, so the test asks for a clear distance and not
    // for 0 dB.
    EXPECT_GT(responseDb(raised, band1Hz), responseDb(raised, 20.0) + 3.0);
    EXPECT_EQ(b.t.undoCount(), before + 1);

    // Undoing must bring back the gain, the point and, through the gain, the same filter
    // coefficients as before the drag.
    b.undoLast();
    EXPECT_NEAR(b.dB(1), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(b.y(1), 0.5);
    const std::vector<double> undone = designFromGains(b);
    ASSERT_EQ(undone.size(), flat.size());
    for (std::size_t i = 0; i < flat.size(); ++i)
        ASSERT_NEAR(undone[i], flat[i], 1e-12) << i;
}

// Covers two lookups that take a normalized position and convert it to the parameter's plain value
// first: the filter type for a new band and a bandwidth fitted to its neighbours.
TEST(ControlSurfaceEdits, AutomaticTypesAndSnappedBandwidthsGoByTheBandsPlainPositions)
{
    // The gains serve as the x parameter: plain positions -12..12 stand in
    // for frequencies.
    Bands b("ui-param-x");
    b.s->autoBandTypes = {{1, -12, 0}, {2, 1, 12}};
    struct Type {
        double plain;
        std::int32_t type;
    };
    // Ranges have whole-number ends and leave a gap between 0 and 1. The plain value is rounded to
    // find its range: 0.4 counts as 0 and gets type 1, 0.6 counts as 1 and gets type 2.
    const Type types[] = {{-12, 1}, {0, 1}, {0.4, 1}, {0.6, 2}, {12, 2}};
    for (const Type& c : types) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(b.s->getAutoBandType(0, (c.plain + 12) / 24), c.type);
    }
    b.s->autoBandTypes = {{1, 0, 5}};
    // Position 1.0 is the plain value 12, outside 0..5, so the type is 0.
    EXPECT_EQ(b.s->getAutoBandType(0, 1.0), 0) << "no entry holds 12";

    struct Snap {
        const char* what;
        std::vector<double> bands;
        std::vector<std::int32_t> modes;
        double newPlain, octaves;
    };
    // The bandwidth is the distance in octaves to the nearest band that is switched on, kept
    // within 0.25 and 2.5. From 2 to 4 is log2(4 / 2) = 1; from 1 to 12 is about 3.58 and is cut
    // to 2.5. Below 1 no octave distance is taken and the default passed in is used.
    const Snap snaps[] = {
        {"one octave below the nearest", {4, -12, -12}, {1, 1, 1}, 2, 1.0},
        {"the same place is at least a quarter", {2, -12, -12}, {1, 1, 1}, 2, 0.25},
        {"switched-off bands do not count", {4, 8, -12}, {0, 0, 0}, 2, 2.5},
        {"a nearest band below 1 gives the default", {0.5, -12, -12}, {1, 1, 1}, 2, 2.5},
        {"far apart is at most 2.5", {12, -12, -12}, {1, 0, 0}, 1, 2.5},
    };
    for (const Snap& c : snaps) {
        SCOPED_TRACE(c.what);
        b.t.audio.set(kGains, c.bands);
        b.t.poll();
        // The bands have no filter type parameter, so the modes are written into the points
        // directly. Mode 0 is a switched-off band, which the search passes over.
        for (int i = 0; i < 3; ++i)
            b.s->getPoint(0, i)->filterMode = c.modes[std::size_t(i)];
        EXPECT_NEAR(b.s->getSnapBandwidth(0, (c.newPlain + 12) / 24, 2.5), c.octaves, 1e-12);
    }
}

// In slider mode a change asks for a redraw of one band's column instead of the whole area. The
// surface finds what changed by comparing the points with the states remembered from the last
// pass.
TEST(ControlSurfaceParams, InSliderModeAMovedBandRedrawsOnlyItsTrack)
{
    Bands b;
    b.s->isSliderMode = true;
    b.s->areaWidth = 300, b.s->areaHeight = 120;
    for (int i = 0; i < 3; ++i) {
        nrv::CControlSurfaceStructs::CGraphPoint g;
        g.ref = Ref{0, i};
        b.s->graphPoints.push_back(g);
        nrv::CControlSurfaceStructs::CSliderTrack track;
        // Tracks 20 wide starting at 40, 140 and 240, so their centres are 50, 150 and 250.
        track.rect = {100.0 * i + 40, 10, 20, 100};
        track.ref = g.ref;
        b.s->sliderTracks.push_back(track);
    }
    b.s->trackDrawnPointChanges(); // first pass: the drawn states
    ASSERT_EQ(b.s->drawnPointStates.size(), 3u);
    // Links each remembered state to its track by hand, as no drawing takes place here. Without
    // the link a changed band would have no column to redraw.
    for (int i = 0; i < 3; ++i)
        b.s->drawnPointStates[std::size_t(i)].trackIndex = i;
    // Dropped so that what follows counts only the redraws caused by the gain change.
    b.s->trackRedraws.clear();

    b.t.audio.set(kGains, {0, 6, 0});
    b.t.poll();
    // The update itself compares and records; the test makes no extra call for it. Band 1 is the
    // one that changed, so there is one rectangle.
    ASSERT_EQ(b.s->trackRedraws.size(), 1u);
    const auto& r = b.s->trackRedraws[0];
    // Sideways half way to each neighbour's centre (50 | 150 | 250): the
    // knob and its shadow are wider than the 20-pixel track.
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.width, 100);
    EXPECT_EQ(r.y, 0) << "the whole height of the area";
    EXPECT_EQ(r.height, 120);
    EXPECT_TRUE(b.s->tracksChanged);

    b.s->trackRedraws.clear();
    // A changed selection is noticed by the same comparison as a changed height, though here the
    // pass is started by hand.
    b.s->getSelection()->add(Ref{0, 2}, false);
    b.s->trackDrawnPointChanges();
    ASSERT_EQ(b.s->trackRedraws.size(), 1u) << "a newly selected band";
    // The left edge is half way between centres 150 and 250. There is no neighbour to the right,
    // so the column runs on to the area's width of 300.
    EXPECT_EQ(b.s->trackRedraws[0].x, 200);
    EXPECT_EQ(b.s->trackRedraws[0].width, 100) << "the last band up to the area's edge";
    b.s->trackRedraws.clear();
    // The pass before stored the new states, so comparing again finds no difference.
    b.s->trackDrawnPointChanges();
    EXPECT_TRUE(b.s->trackRedraws.empty()) << "nothing changed";
}

// A range on the axis changes where a value is shown: position = ((dB - lo) / (hi - lo)) ^ power.
// surfaceToParam() has to undo this exactly, or a drag would write another value than the one
// under the pointer.
TEST(ControlSurfaceParams, AnAxisRangeMapsTheGainsBothWays)
{
    struct Case {
        const char* what;
        double lo, hi, power;
        double dB, position;
    };
    // The gains display -12..12 dB.
    const Case cases[] = {
        {"a range twice as wide", -24, 24, 1, 12, 0.75},
        {"the range itself", -12, 12, 1, 6, 0.75},
        {"power 2 squares the position", -12, 12, 2, 0, 0.25},
        {"below the range with power 2 is the bottom", 0, 12, 2, -6, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b;
        std::unique_ptr<nrv::CMinMax> range(new nrv::CMinMax);
        range->minValue = c.lo, range->maxValue = c.hi, range->scalePower = c.power;
        // The layer stores a plain pointer and does not own the range. It is set back to nullptr
        // at the end of the case, because range is destroyed before b.
        b.s->layerAt(0)->minMaxY = range.get();
        b.t.audio.set(kGains, {c.dB, 0, 0});
        b.t.poll();
        EXPECT_NEAR(b.y(0), c.position, 1e-12);
        // paramToSurface() takes the parameter's own normalized value, not dB, so the gain is
        // first placed in -12..12.
        const double normalized = (c.dB + 12) / 24;
        EXPECT_NEAR(b.s->paramToSurface(normalized, 1, 0), c.position, 1e-12);
        // Not checked at the bottom, since different values below the range share position 0 and
        // cannot be told apart on the way back.
        if (c.position > 0) {
            EXPECT_NEAR(b.s->surfaceToParam(c.position, 1, 0), normalized, 1e-12) << "and back";
        }
        EXPECT_EQ(b.s->paramToSurface(normalized, 0, 0), normalized) << "the x axis has no range";
        b.s->layerAt(0)->minMaxY = nullptr;
    }
}

// Built without Bands, whose constructor expects everything to start without an error. Storing the
// name succeeds; init() looks it up and fails, and the message has to contain the name so that the
// user can find it.
TEST(ControlSurfaceParams, AnAxisRangeThatNamesNothingIsAnError)
{
    uiparamtest::Editor t;
    surfacetest::registerTags();
    nrv::CObject* child = nullptr;
    ASSERT_EQ(audiotest::message(
                  t.ui.root->addChild(child, CTextString("ui:control-surface"), CTextString("surface"), false)),
              "");
    nrv::CObject* layer = nullptr;
    ASSERT_EQ(audiotest::message(
                  child->addChild(layer, CTextString("ui:control-surface-layer"), CTextString("sliders"), false)),
              "");
    ASSERT_EQ(audiotest::message(layer->setAttrText(CTextString("min-max-y"), CTextString("ui.nowhere"), false)), "");
    const std::string m = audiotest::message(layer->init());
    EXPECT_NE(m.find("ui.nowhere"), std::string::npos) << m;
}

// Hiding empties the selection and blocks new entries, so later edits cannot act on bands the user
// does not see. Showing the points again starts with an empty selection.
TEST(ControlSurfaceParams, HidingPointsClearsTheSelectionAndShowingDoesNotRestoreIt)
{
    Bands b;
    b.s->getSelection()->add(Ref{0, 1}, true);
    // The parameter is simple, so the change takes effect with deliver().
    b.hide->setValues(0, one(1));
    b.deliver(b.hide);
    EXPECT_TRUE(b.l().isPointsHidden);
    EXPECT_TRUE(b.s->getSelection()->items(false).empty());
    b.s->getSelection()->add(Ref{0, 2}, true);
    EXPECT_TRUE(b.s->getSelection()->items(false).empty()) << "hidden points cannot be selected";
    b.hide->setValues(0, one(0));
    b.deliver(b.hide);
    EXPECT_FALSE(b.l().isPointsHidden);
    EXPECT_TRUE(b.s->getSelection()->items(false).empty());
}

// A 0 in a layer's current-band parameter clears the current point just when that point belongs to
// the same layer. Otherwise an update of one layer would take away the choice made in another.
TEST(ControlSurfaceParams, ANoneBandOfAnotherLayerLeavesTheCurrentBand)
{
    Bands b;
    // Set directly, with a layer index other than 0, to stand for a band chosen elsewhere.
    b.s->currentPoint = Ref{1, 0};
    b.sel->setValues(0, one(0));
    b.deliver(b.sel);
    EXPECT_EQ(b.s->currentPoint, (Ref{1, 0}));
    b.s->currentPoint = Ref{0, 2};
    // The parameter already holds 0 from the first half, so it goes to 2 and back to make the
    // second 0 a real change.
    b.sel->setValues(0, one(2));
    b.deliver(b.sel);
    b.sel->setValues(0, one(0));
    b.deliver(b.sel);
    EXPECT_TRUE(b.s->currentPoint.isNone()) << "the layer's own band goes";
}

// An item names its group by the number after its last ';'. The text counts from 1 and the result
// from 0, so "Left;3" gives group 2.
TEST(ControlSurfaceSweep, GroupsFromTheValueListItems)
{
    struct Case {
        const char* what;
        std::vector<const char*> items;
        std::vector<std::int32_t> groups;
    };
    // An item without ';' is left out, while one with ';' but no usable number gives -1. In the
    // case of "x;2", "y;2", "z;1" and "w" the repeated group appears once and the order of the
    // items is kept.
    const Case cases[] = {
        {"';3' is group 2", {"Left;3"}, {2}},
        {"a trailing ';' is -1", {"Left;"}, {-1}},
        {"no ';' gives nothing", {"Left"}, {}},
        {"the last ';' counts", {"a;b;4"}, {3}},
        {"no number is -1", {"a;x"}, {-1}},
        {"each group once, in order", {"x;2", "y;2", "z;1", "w"}, {1, 0}},
        // The number is 1-based: the lowest one an int holds has no group
        // below it (n - 1 would overflow).
        {"the int's lowest number is -1", {"a;-2147483648"}, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nrv::CTextStringArray items;
        for (const char* item : c.items)
            items.add(CTextString(item));
        EXPECT_EQ(nrv::CControlSurfaceSweep::parseGroups(items), c.groups);
    }
}

namespace {

/// The bands with the two unit captions a sweep switches.
struct SweepBands : Bands {
    SweepBands()
    {
        captionX = t.add(t.ui.root, "core:object", "units-x", {{"title", "Frequency"}});
        captionY = t.add(t.ui.root, "core:object", "units-y", {{"title", "Gain"}});
        EXPECT_EQ(s->setAttrText(CTextString("label-units-x"), captionX->getFullName(), false), nullptr);
        EXPECT_EQ(s->setAttrText(CTextString("label-units-y"), captionY->getFullName(), false), nullptr);
        s->setPlotRect(0, 0, 100, 100);
        EXPECT_EQ(s->sweep.init(s), nullptr);
    }
    // Both captions in one text, x before y, so a test sees a switch and a restore in a single
    // comparison.
    std::string titles() const
    {
        return captionX->getAttrText(CTextString("title")).toUtf8() + "/" +
               captionY->getAttrText(CTextString("title")).toUtf8();
    }
    nrv::CObject* captionX = nullptr;
    nrv::CObject* captionY = nullptr;
};

} // namespace

// begin() adds a band at the pointer, makes it the selected one and switches the captions to
// units; end() takes all of this back. The band is temporary, so the history must be as long
// afterwards as before.
TEST(ControlSurfaceSweep, ATemporaryBandLivesFromPressToReleaseWithoutUndoSteps)
{
    SweepBands b;
    ASSERT_EQ(b.titles(), "Frequency/Gain");
    const std::int32_t steps = b.t.undoCount();
    ASSERT_EQ(b.s->sweep.begin(50, 25), nullptr);
    b.t.poll();
    EXPECT_EQ(b.l().pointCount, 4) << "the band of the count's own group";
    // The three bands have indices 0 to 2, so the temporary one is appended as 3.
    EXPECT_EQ(b.s->sweep.currentTempPoint, (Ref{0, 3}));
    EXPECT_EQ(b.s->sweep.tempPoints.size(), 1u);
    EXPECT_EQ(b.s->getSelection()->items(false), (std::vector<Ref>{Ref{0, 3}}));
    // Pixel 25 of 100 from the top is height 0.75.
    EXPECT_NEAR(b.y(3), 0.75, 1e-9) << "at the pointer, a quarter down from the top";
    EXPECT_EQ(b.titles(), "Hz/dB");

    ASSERT_EQ(b.s->sweep.end(), nullptr);
    b.t.poll();
    EXPECT_EQ(b.l().pointCount, 3);
    EXPECT_TRUE(b.s->sweep.tempPoints.empty());
    EXPECT_TRUE(b.s->sweep.currentTempPoint.isNone());
    EXPECT_EQ(b.titles(), "Frequency/Gain");
    EXPECT_EQ(b.t.undoCount(), steps) << "a sweep leaves no undo step";
}

// begin() and end() must pair up even when no group takes part. The former layer is kept in
// savedLayer and goes back to currentLayer at the end, after which savedLayer is -1 again.
TEST(ControlSurfaceSweep, ASweepWithoutBandsStillRestoresCaptionsAndLayer)
{
    SweepBands b;
    b.s->isSimpleXYMode = true;
    b.s->sweep.tempLayer = 7;
    // The layer the simple XY sweep works on does not exist: no group
    // takes part and no band is added.
    ASSERT_EQ(b.s->sweep.begin(50, 50), nullptr);
    EXPECT_EQ(b.s->currentLayer, 7);
    EXPECT_TRUE(b.s->sweep.groups.empty());
    EXPECT_EQ(b.l().pointCount, 3);
    EXPECT_EQ(b.titles(), "Hz/dB");
    ASSERT_EQ(b.s->sweep.end(), nullptr);
    EXPECT_EQ(b.s->currentLayer, 0);
    EXPECT_EQ(b.s->sweep.savedLayer, -1);
    EXPECT_EQ(b.titles(), "Frequency/Gain");
}

// The captions are switched after the band is added. An error there leaves the band and its entry
// in tempPoints, so a failed begin() is not the same as one that did nothing.
TEST(ControlSurfaceSweep, AnEmptyCaptionNameFailsAfterTheBandWasAdded)
{
    SweepBands b;
    ASSERT_EQ(b.s->setAttrText(CTextString("label-units-y"), CTextString(""), false), nullptr);
    const std::string error = audiotest::message(b.s->sweep.begin(50, 50));
    EXPECT_NE(error.find("cannot be empty"), std::string::npos) << error;
    b.t.poll();
    EXPECT_EQ(b.l().pointCount, 4) << "the band added stays";
    EXPECT_EQ(b.s->sweep.tempPoints.size(), 1u);
}

// The sweep remembers the bandwidth from one gesture to the next: end() stores the band's last
// value in tempBandwidth, and the next begin() writes it into the new band.
TEST(ControlSurfaceSweep, TheReleasedBandwidthIsTheNextSweepsBandwidth)
{
    SweepBands b;
    // Added after the layer was set up, so the test first checks that the layer took it into its
    // bandwidth role.
    CUIParam* bw = dynamic_cast<CUIParam*>(b.t.add(
        b.layer, "ui:ui-param", "ui-param-bw",
        {{"is-simple-attr", "true"}, {"simple-min-value", "0"}, {"simple-max-value", "4"}, {"simple-def-value", "1"}}));
    ASSERT_NE(bw, nullptr);
    ASSERT_EQ(b.l().param(nrv::CControlSurfaceStructs::kParamBW), bw);
    ASSERT_EQ(b.s->sweep.begin(50, 50), nullptr);
    // Index 3 is the temporary band behind the three fixed ones. Its 0.5 comes from the sweep, not
    // from the parameter's default of 1.
    EXPECT_DOUBLE_EQ(bw->getValues(3).v[0], 0.5) << "the first sweep's bandwidth";
    // Stands for the user changing the bandwidth during the sweep. end() has to read it before the
    // band is removed.
    bw->setValues(3, one(1.75));
    ASSERT_EQ(b.s->sweep.end(), nullptr);
    EXPECT_DOUBLE_EQ(b.s->sweep.tempBandwidth, 1.75);
    ASSERT_EQ(b.s->sweep.begin(20, 50), nullptr);
    EXPECT_DOUBLE_EQ(bw->getValues(3).v[0], 1.75);
    ASSERT_EQ(b.s->sweep.end(), nullptr);
}

// A band marked isMoved that is changed from outside pulls the pointer to its new place, and is
// selected. The mark is cleared when used, so later changes leave the pointer alone.
TEST(ControlSurfaceParams, AGluedBandMovedFromOutsideTakesThePointerAlong)
{
    Bands b("ui-param-y", "64", false, "test:pointer-surface");
    // This surface records the requested pointer positions in moves instead of needing a real
    // pointer.
    auto* s = dynamic_cast<surfacetest::PointerSurface*>(b.s);
    ASSERT_NE(s, nullptr);
    s->setPlotRect(10, 0, 101, 100);
    b.t.audio.set(kGains, {0, 0, 0});
    b.t.poll();
    s->layerAt(0)->points[1].isMoved = true;
    b.t.audio.set(kGains, {0, 6, 0});
    b.t.poll();
    ASSERT_EQ(s->moves.size(), 1u) << "only the marked band";
    // With the plot starting at 10 and 101 wide, x 0.5 is 10 + 0.5 * 100 = 60.
    EXPECT_DOUBLE_EQ(s->moves[0].first, 60.0) << "the middle band of three at the plot's centre";
    EXPECT_NEAR(s->moves[0].second, 25.0, 1e-9) << "+6 of 12 dB";
    EXPECT_FALSE(s->layerAt(0)->points[1].isMoved);
    EXPECT_EQ(s->getSelection()->items(false), (std::vector<Ref>{Ref{0, 1}}));
    b.t.audio.set(kGains, {0, 3, 0});
    b.t.poll();
    EXPECT_EQ(s->moves.size(), 1u) << "the mark is used once";
}

// tempPoints maps a channel group to its swept band, and the bands may have different indices. A
// commit of the swept band is repeated for each entry at that entry's own index; using the current
// group's index throughout would overwrite an unrelated band.
TEST(ControlSurfaceSweep, ACommitOfTheSweptBandWritesEveryGroupItWasAddedIn)
{
    SweepBands b;
    ASSERT_EQ(b.s->sweep.begin(50, 50), nullptr);
    b.t.poll();
    const Ref band = b.s->sweep.currentTempPoint;
    ASSERT_EQ(band, (Ref{0, 3}));
    // A second channel group took part, its band at another index.
    b.s->sweep.tempPoints[1] = Ref{0, 4};

    b.s->getPoint(0, 3)->editY = 1.0;
    b.s->markPointForRewrite(band);
    ASSERT_EQ(b.s->commitEdits(), nullptr);
    b.t.poll();
    // Edit height 1.0 is 12 dB, written to element 3 of group 0 and element 4 of group 1.
    EXPECT_EQ(b.t.audio.value(kGains, 0, 3), 12);
    EXPECT_EQ(b.t.audio.value(kGains, 1, 4), 12) << "the other group's swept band";
    EXPECT_EQ(b.t.audio.value(kGains, 1, 3), 0) << "the other group's band at the own index stays";

    // Any other band writes its own group only.
    b.s->getPoint(0, 0)->editY = 0.0;
    b.s->markPointForRewrite(Ref{0, 0});
    ASSERT_EQ(b.s->commitEdits(), nullptr);
    b.t.poll();
    EXPECT_EQ(b.t.audio.value(kGains, 0, 0), -12);
    EXPECT_EQ(b.t.audio.value(kGains, 1, 0), 0);
}

// Binding a range at run time makes the surface listen to it: a change of its limits reloads the
// points although no gain changed. Unbinding ends this.
TEST(ControlSurfaceParams, ARangeBoundLaterReloadsThePointsWhenItChanges)
{
    Bands b;
    auto* range = dynamic_cast<nrv::CMinMax*>(b.t.add(b.t.ui.root, "test:min-max", "gain-range", {}));
    ASSERT_NE(range, nullptr) << b.t.error;
    range->minValue = -24, range->maxValue = 24, range->scalePower = 1;
    b.t.audio.set(kGains, {12, 0, 0});
    b.t.poll();
    // Without a range 12 dB is the top of -12..12.
    EXPECT_DOUBLE_EQ(b.y(0), 1.0);
    // Bound by full name, which the layer resolves to the object itself, as the pointer comparison
    // shows.
    ASSERT_EQ(audiotest::message(b.layer->setAttrText(CTextString("min-max-y"), range->getFullName(), true)), "");
    EXPECT_EQ(b.l().minMaxY, range);

    // The range widens: its notice reloads the heights through it.
    range->minValue = -48, range->maxValue = 48;
    nrv::CAttrMap args;
    // The notice carries the full name of the range that sent it.
    args.obtain(CTextString("sender"))->value.setText(range->getFullName());
    ASSERT_EQ(audiotest::message(range->notify(CTextString("min-max-update"), args)), "");
    b.t.poll();
    // 12 dB in -48..48 is 60 / 96 = 0.625.
    EXPECT_DOUBLE_EQ(b.y(0), 0.625);

    // Unbound again, the surface no longer listens to it.
    ASSERT_EQ(audiotest::message(b.layer->setAttrText(CTextString("min-max-y"), CTextString(""), true)), "");
    EXPECT_EQ(b.l().minMaxY, nullptr);
    b.t.audio.set(kGains, {6, 0, 0});
    b.t.poll();
    // The gain's own scale is back: (6 + 12) / 24. The notice that follows must not disturb this.
    EXPECT_DOUBLE_EQ(b.y(0), 0.75);
    range->minValue = -12, range->maxValue = 12;
    ASSERT_EQ(audiotest::message(range->notify(CTextString("min-max-update"), args)), "");
    b.t.poll();
    EXPECT_DOUBLE_EQ(b.y(0), 0.75);
}

// A simple XY list has no separate count: its length is the number of elements in the position
// parameter, up to kSimpleXYMaxPoints. A layer of counted bands without its count parameter is an
// error and reports 0 for both numbers.
TEST(ControlSurfaceSimpleXY, AListWithoutCountParameterIsAsLongAsItsPositions)
{
    struct Case {
        const char* what;
        bool isSimpleXY;
        std::int32_t count, max;
        bool isError;
    };
    const Case cases[] = {
        {"simple XY: the element count", true, 3, nrv::CControlSurfaceBase::kSimpleXYMaxPoints, false},
        {"a counted layer needs its count", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b("ui-param-xy");
        b.s->isSimpleXYMode = c.isSimpleXY;
        // Detaches the count from the layer; the parameter object itself stays in the tree.
        b.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamCount] = nullptr;
        // Started at -1, so the zeros expected in the error case must have been written by the
        // call.
        std::int32_t count = -1, max = -1;
        const std::string error = audiotest::message(b.s->getPointCount(0, count, max));
        EXPECT_EQ(error.find("UIParamCount not defined") != std::string::npos, c.isError) << error;
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(max, c.max);
    }
    // An update of the list sets the point count from it.
    Bands b("ui-param-xy");
    b.s->isSimpleXYMode = true;
    b.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamCount] = nullptr;
    // Starts from a wrong length of 1, so the 3 points after the update must come from the list.
    ASSERT_EQ(b.s->setPointCount(0, 1), nullptr);
    b.t.audio.set(kGains, {-12, 0, 12});
    b.t.poll();
    EXPECT_EQ(b.l().pointCount, 3);
    EXPECT_DOUBLE_EQ(b.l().points[2].x, 1.0) << "x is the list's first value";
}

// The two modes read the same xy parameter differently. For a simple XY list it names the
// selection key and the current-band parameter has no say over the current point; for bands it
// gives no key and the current point follows the parameter.
TEST(ControlSurfaceSimpleXY, TheSelectionKeyAndTheCurrentPointFollowTheList)
{
    struct Case {
        const char* what;
        bool isSimpleXY;
        bool hasKey;
        bool keepsCurrent;
    };
    const Case cases[] = {
        {"simple XY: the xy parameter names the key, the current point stays", true, true, true},
        {"bands: an xy parameter is no key, a 0 clears the current band", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b("ui-param-xy");
        b.s->isSimpleXYMode = c.isSimpleXY;
        b.s->selectionKey = CTextString("");
        b.t.audio.set(kGains, {1, 2, 3});
        b.t.poll();
        EXPECT_EQ(b.s->selectionKey.toUtf8(),
                  c.hasKey ? "Group=0,Bridge=" + b.bridge->getFullName().toUtf8() : std::string());
        // A band chosen through the parameter becomes current at the next
        // paint, asking for a read-out; a simple XY list has no current band.
        b.sel->setValues(0, one(2));
        b.deliver(b.sel);
        // Reset so that the check below shows the request made by applyPendingCurrent(), which
        // comes in both modes.
        b.s->isReadoutDirty = false;
        // Remembered because a simple XY list must leave the published index as it was, whatever
        // that is.
        const std::int32_t published = b.s->getAttrInt(CTextString("curpos-band-sel"));
        b.s->getSelection()->applyPendingCurrent();
        EXPECT_TRUE(b.s->isReadoutDirty);
        EXPECT_EQ(b.s->currentPoint, (c.isSimpleXY ? Ref{} : Ref{0, 1}));
        EXPECT_EQ(b.s->getAttrInt(CTextString("curpos-band-sel")), c.isSimpleXY ? published : 1);
        // Placed directly, so both modes have a current point that the 0 could clear.
        b.s->currentPoint = Ref{0, 1};
        b.sel->setValues(0, one(0));
        b.deliver(b.sel);
        EXPECT_EQ(b.s->currentPoint.isNone(), !c.keepsCurrent);
    }
}

// isSimpleXYIgnoreMinMax has an effect in simple XY mode alone. 6 dB is 0.75 on the gain's own
// scale and (6 + 24) / 48 = 0.625 through the range; both directions must agree on which of the
// two applies.
TEST(ControlSurfaceSimpleXY, RangesIgnoredOnlyInSimpleXYModeWhenAsked)
{
    struct Case {
        const char* what;
        bool isSimpleXY, isIgnoring;
        double position;
    };
    // 6 dB of -12..12 through a range of -24..24.
    const Case cases[] = {
        {"simple XY ignoring the range", true, true, 0.75},
        {"simple XY using it", true, false, 0.625},
        {"bands always use it", false, true, 0.625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b;
        nrv::CMinMax range;
        range.minValue = -24, range.maxValue = 24, range.scalePower = 1;
        // The range is local to the loop body and the layer does not own it, so the pointer is
        // taken out again before the body ends.
        b.s->layerAt(0)->minMaxY = &range;
        b.s->isSimpleXYMode = c.isSimpleXY;
        b.s->isSimpleXYIgnoreMinMax = c.isIgnoring;
        EXPECT_DOUBLE_EQ(b.s->paramToSurface(0.75, 1, 0), c.position);
        EXPECT_DOUBLE_EQ(b.s->surfaceToParam(c.position, 1, 0), 0.75);
        b.s->layerAt(0)->minMaxY = nullptr;
    }
}

namespace {

/// A simple XY list over the gains: x is each element's value, the list as
/// long as the parameter.
/// The surface with its pointer side, as "test:events-surface".
void registerEventsSurface()
{
    // The static makes the registration run once per process; further calls just check the stored
    // result. The call has to come before a Bands with this tag is built.
    static const std::string refused = nrvtest::registerTags(
        {{"test:events-surface", &nrv::CControlSurfaceEvents::create, &nrv::CControlSurfaceEvents::registerClass}});
    ASSERT_EQ(refused, "");
}

// The gains read as a list of x positions whose length is the number of elements. Taking the count
// parameter off the layer makes it so, since simple XY mode then asks the position parameter.
struct XYList : Bands {
    XYList() : Bands("ui-param-xy")
    {
        s->isSimpleXYMode = true;
        s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamCount] = nullptr;
        s->setPlotRect(0, 0, 100, 100);
        // The sweep's bands live on a layer of their own.
        s->sweep.tempLayer = 1;
    }
    // The list of group 0 in dB as the audio side holds it, with its present length, so one
    // comparison checks both values and length.
    std::vector<double> list()
    {
        std::vector<double> out;
        for (std::int32_t i = 0; i < gains->getElementCount(); ++i)
            out.push_back(dB(i));
        return out;
    }
};

} // namespace

// A commit puts the list in ascending x, which changes the indices of points. Stored references
// have to be renumbered, or they would mean other points than before.
TEST(ControlSurfaceSimpleXY, ACommitSortsTheListAndReferencesFollowTheirPoints)
{
    XYList b;
    // {12, -12, 0} is sorted to {-12, 0, 12}: old index 0 becomes 2, 1 becomes 0 and 2 becomes 1.
    b.t.audio.set(kGains, {12, -12, 0});
    b.t.poll();
    b.s->getSelection()->selected = {Ref{0, 0}, Ref{0, 2}};
    b.s->hoverPoints = {Ref{0, 1}};
    b.s->hoverPoint = Ref{0, 1};
    b.s->dragPoint = Ref{0, 0};
    // Marking any one point is enough to have the list of its layer rewritten and sorted.
    b.s->markPointForRewrite(Ref{0, 0});
    ASSERT_EQ(b.s->commitEdits(), nullptr);
    b.t.poll();
    EXPECT_EQ(b.list(), (std::vector<double>{-12, 0, 12}));
    // Follows the renumbering entry by entry, so 0 and 2 turn into 2 and 1; the selection keeps
    // its own order and is not sorted.
    EXPECT_EQ(b.s->getSelection()->selected, (std::vector<Ref>{Ref{0, 2}, Ref{0, 1}}));
    EXPECT_EQ(b.s->hoverPoints, (std::vector<Ref>{Ref{0, 0}}));
    EXPECT_EQ(b.s->hoverPoint, (Ref{0, 1})) << "moved only while a drag runs";
    EXPECT_EQ(b.s->dragPoint, (Ref{0, 0}));
    EXPECT_DOUBLE_EQ(b.l().points[2].x, 1.0);

    // A sorted list is not written again.
    const std::int32_t redraws = b.s->redrawCount;
    ASSERT_EQ(b.s->rewriteXYList(0, true, -1, nullptr), nullptr);
    b.t.poll();
    // The redraw count shows that no write happened: a write would come back as an update and ask
    // for a redraw.
    EXPECT_EQ(b.s->redrawCount, redraws);
}

// The first and last point frame the list. A new point has to lie strictly between them and takes
// the index that keeps the list sorted; the end points cannot be removed.
TEST(ControlSurfaceSimpleXY, AddingBetweenTheEndsAndRemovingInside)
{
    struct Case {
        const char* what;
        double pixelX;
        std::vector<double> list;
        Ref added;
    };
    // Pixel 25 of 100 is x 0.25, or -6 dB, and goes in at index 1. Pixel 0.05 is x 0.0005, too
    // near the first end. A refused add is no error: the list is unchanged and lastAddedPoint is
    // none.
    const Case cases[] = {
        {"a quarter in", 25, {-12, -6, 0, 12}, Ref{0, 1}},
        {"three quarters in", 75, {-12, 0, 6, 12}, Ref{0, 2}},
        {"closer than 0.001 to the first end", 0.05, {-12, 0, 12}, Ref{}},
        {"beyond the last end", 100, {-12, 0, 12}, Ref{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XYList b;
        b.t.audio.set(kGains, {-12, 0, 12});
        b.t.poll();
        ASSERT_EQ(b.s->addPoint(0, c.pixelX, 50, false), nullptr);
        b.t.poll();
        EXPECT_EQ(b.list(), c.list);
        EXPECT_EQ(b.s->lastAddedPoint, c.added);
    }

    XYList b;
    b.t.audio.set(kGains, {-12, -6, 0, 12});
    b.t.poll();
    ASSERT_EQ(b.l().pointCount, 4);
    const std::int32_t steps = b.t.undoCount();
    // Unlike counted bands, where the last one fills the hole, the later points move up here and
    // the order is kept.
    ASSERT_EQ(b.s->removePoint(Ref{0, 1}, false, -1, true), nullptr);
    b.t.poll();
    EXPECT_EQ(b.list(), (std::vector<double>{-12, 0, 12})) << "the list closes over the removed point";
    EXPECT_EQ(b.t.undoCount(), steps + 1) << "one step";
    // Accepted without an error but without effect, so the list still has its three points.
    ASSERT_EQ(b.s->removePoint(Ref{0, 0}, false, -1, true), nullptr);
    b.t.poll();
    EXPECT_EQ(b.list(), (std::vector<double>{-12, 0, 12})) << "an end stays";
    EXPECT_EQ(b.l().pointCount, 3);
}

// An add shifts the indices behind it and makes the layer read its parameters again. The
// current-band parameter must be left out of that, as its number was meant for the list before the
// add.
TEST(ControlSurfaceSimpleXY, AnAddReloadsTheBandValuesButNotTheCurrentBand)
{
    XYList b;
    b.t.audio.set(kGains, {-12, 0, 12});
    b.t.poll();
    b.sel->setValues(0, one(3));
    b.deliver(b.sel);
    // Uses up the pending point, so one found after the add could only come from the reload.
    b.s->getSelection()->applyPendingCurrent();
    ASSERT_TRUE(b.s->pendingCurrentPoint.isNone());
    ASSERT_EQ(b.s->addPoint(0, 25, 50, false), nullptr);
    b.t.poll();
    ASSERT_EQ(b.list(), (std::vector<double>{-12, -6, 0, 12}));
    // Point 2 is another point now: the stale current-band value must not
    // come back as the next current point.
    EXPECT_TRUE(b.s->pendingCurrentPoint.isNone()) << "pending " << b.s->pendingCurrentPoint.point;
}

// A sweep adds one band in each group named by the value list, at the end of that group's own
// bands. The bridged count is needed here because it holds a separate value per group.
TEST(ControlSurfaceSweep, EveryListedGroupGetsItsTemporaryBand)
{
    struct Case {
        const char* what;
        double otherCount;
        Ref otherBand;
    };
    const Case cases[] = {
        {"a group without bands gets its first", 0, Ref{0, 0}},
        {"the same index in both groups is one band removed in both", 3, Ref{0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bands b("ui-param-y", "64", true);
        // Sets the count of group 1; group 0 keeps the 3 from the constructor.
        b.t.audio.set(kCount, {c.otherCount}, 1);
        b.t.poll();
        auto* list = dynamic_cast<nrv::CValueList*>(b.t.add(b.t.ui.root, "test:value-list", "groups", {}));
        ASSERT_NE(list, nullptr) << b.t.error;
        nrv::CTextStringArray items;
        // The numbers count from 1 and give groups 0 and 1. "Both" has no ';' and adds no group.
        for (const char* item : {"Left;1", "Right;2", "Both"})
            items.add(CTextString(item));
        ASSERT_EQ(list->setValues(items), nullptr);
        ASSERT_EQ(b.s->setAttrText(CTextString("temp-point-audio-groups"), list->getFullName(), false), nullptr);
        // One caption object serves both axes, since this test does not look at the texts but
        // begin() fails without a name.
        nrv::CObject* caption = b.t.add(b.t.ui.root, "core:object", "units", {});
        for (const char* attr : {"label-units-x", "label-units-y"})
            ASSERT_EQ(b.s->setAttrText(CTextString(attr), caption->getFullName(), false), nullptr);
        // After the group list and the captions are named, so the sweep starts with both.
        ASSERT_EQ(b.s->sweep.init(b.s), nullptr);
        ASSERT_EQ(b.s->sweep.tempFilterMode, 0) << "no filter-mode attribute reads as 0";
        b.s->setPlotRect(0, 0, 100, 100);

        ASSERT_EQ(audiotest::message(b.s->sweep.begin(50, 50)), "");
        b.t.poll();
        EXPECT_EQ(b.s->sweep.groups, (std::vector<std::int32_t>{0, 1}));
        EXPECT_EQ(b.t.audio.value(kCount, 0, 0), 4);
        EXPECT_EQ(b.t.audio.value(kCount, 1, 0), c.otherCount + 1);
        // In the first case the groups have different indices, 3 and 0; in the second both have
        // index 3, and the sweep must still treat them as two bands, one per group.
        EXPECT_EQ(b.s->sweep.tempPoints, (std::map<std::int32_t, Ref>{{0, Ref{0, 3}}, {1, c.otherBand}}));
        EXPECT_EQ(b.s->sweep.currentTempPoint, (Ref{0, 3}));

        ASSERT_EQ(audiotest::message(b.s->sweep.end()), "");
        b.t.poll();
        // Each group loses exactly the band it was given, so both counts are back at their start.
        EXPECT_EQ(b.t.audio.value(kCount, 0, 0), 3);
        EXPECT_EQ(b.t.audio.value(kCount, 1, 0), c.otherCount);
    }
}

// Switching freeform drawing on replaces the list by freeformPointCount evenly spaced points, and
// switching it off removes the points the curve does not need. Both replace the whole list, so
// each is one undo step.
TEST(ControlSurfaceFreeform, OnWritesTheDenseCurveAndOffThinsItAsOneStepEach)
{
    // A simple XY list over the gains (x is each element's value) on a
    // surface with the pointer side.
    registerEventsSurface();
    Bands b("ui-param-xy", "64", false, "test:events-surface");
    auto* events = dynamic_cast<nrv::CControlSurfaceEvents*>(b.s);
    ASSERT_NE(events, nullptr);
    b.s->isSimpleXYMode = true;
    b.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamCount] = nullptr;
    const auto list = [&] {
        std::vector<double> out;
        for (std::int32_t i = 0; i < b.gains->getElementCount(); ++i)
            out.push_back(b.dB(i));
        return out;
    };
    // Nine points make eight gaps over 24 dB, 3 dB each, which is small enough to check every
    // element.
    b.s->layerAt(0)->freeformPointCount = 9;
    b.t.audio.set(kGains, {-12, 0, 12});
    b.t.poll();
    // Selected to show that the switch empties the selection: index 1 would mean another point in
    // the dense list.
    b.s->getSelection()->add(Ref{0, 1}, false);
    const std::int32_t steps = b.t.undoCount();
    ASSERT_EQ(audiotest::message(events->setFreeformDrawing(0, true)), "");
    b.t.poll();
    EXPECT_TRUE(b.l().isFreeformDrawing);
    EXPECT_TRUE(b.s->getSelection()->items(false).empty());
    // Nine evenly spaced positions from element 0: -12 + 24 × j / 8 dB.
    ASSERT_EQ(b.gains->getElementCount(), 9);
    for (int j = 0; j < 9; ++j)
        EXPECT_NEAR(b.dB(j), -12.0 + 3.0 * j, 1e-9) << j;
    EXPECT_EQ(b.t.undoCount(), steps + 1);
    // The same mode again changes nothing.
    ASSERT_EQ(audiotest::message(events->setFreeformDrawing(0, true)), "");
    EXPECT_EQ(b.t.undoCount(), steps + 1);
    // Off: the list (its heights all alike here) thins to its two ends.
    ASSERT_EQ(audiotest::message(events->setFreeformDrawing(0, false)), "");
    b.t.poll();
    EXPECT_FALSE(b.l().isFreeformDrawing);
    // With equal heights a straight line joins the two ends, so the seven points between them can
    // go without changing the curve.
    EXPECT_EQ(list(), (std::vector<double>{-12, 12}));
    EXPECT_EQ(b.t.undoCount(), steps + 2);
    EXPECT_EQ(events->lastUndoText, "Freeform drawing mode toggle");
}

TEST(ControlSurfaceSimpleXY, LeftButtonGesturesOfAList)
{
    registerEventsSurface();
    // A list over the gains (x is each element's value), its points drawn
    // by hand one above the other.
    struct List : Bands {
        List() : Bands("ui-param-xy", "64", false, "test:events-surface")
        {
            events = dynamic_cast<nrv::CControlSurfaceEvents*>(s);
            s->isSimpleXYMode = true;
            s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamCount] = nullptr;
            // Bands makes a vertical layer, but these points are to be found by their own small
            // rectangles.
            s->layerAt(0)->isVertical = false;
            s->setPlotRect(0, 0, 100, 100);
            s->sweep.tempLayer = 1;
        }
        // Call it after poll() and again after the list changes, since it copies the present
        // points. Point i goes to y 10 + 20 * i, and its rectangle reaches 5 pixels to each side.
        void draw()
        {
            s->graphPoints.clear();
            for (std::int32_t i = 0; i < l().pointCount; ++i) {
                nrv::CControlSurfaceStructs::CGraphPoint g;
                g.x = 100 * l().points[std::size_t(i)].x, g.y = 10.0 + 20.0 * i, g.ref = Ref{0, i};
                g.hitRect = {g.x - 5, g.y - 5, 10, 10};
                s->graphPoints.push_back(g);
            }
        }
        // Sends the event whose name is given, releases included. Returns the error text, empty on
        // success.
        std::string press(const char* event, double x, double y, bool dbl = false)
        {
            nrv::CAttrMap args;
            args.obtain(CTextString("x"))->value.setReal(x);
            args.obtain(CTextString("y"))->value.setReal(y);
            args.obtain(CTextString("is-double-click"))->value.setText(CTextString(dbl ? "true" : "false"));
            return audiotest::message(s->runEvent(CTextString(event), args));
        }
        std::vector<double> list()
        {
            std::vector<double> out;
            for (std::int32_t i = 0; i < gains->getElementCount(); ++i)
                out.push_back(dB(i));
            return out;
        }
        nrv::CControlSurfaceEvents* events = nullptr;
    };

    // A double click on a point removes every selected point, one step.
    List b;
    ASSERT_NE(b.events, nullptr);
    b.t.audio.set(kGains, {-12, -6, 0, 12});
    b.t.poll();
    b.draw();
    b.s->getSelection()->add(Ref{0, 1}, false);
    b.s->getSelection()->add(Ref{0, 2}, false);
    const std::int32_t steps = b.t.undoCount();
    // Point 1 holds -6 dB, which is x 25, and is drawn at y 30, so the double click lands on it.
    // Points 1 and 2 are both selected and both go, leaving the two ends.
    ASSERT_EQ(b.press("mouse-press", 25, 30, true), "");
    b.t.poll();
    EXPECT_EQ(b.list(), (std::vector<double>{-12, 12}));
    EXPECT_EQ(b.t.undoCount(), steps + 1) << "one step for both";

    // In freeform drawing the left button draws: the point whose stripe the
    // press is in takes the pointer's x, written at the release.
    List f;
    f.t.audio.set(kGains, {-12, 0, 12});
    f.t.poll();
    f.draw();
    // Sets the flag directly instead of through setFreeformDrawing(), which would replace the
    // three points by a dense curve.
    f.s->layerAt(0)->isFreeformDrawing = true;
    // y 30 lies in the stripe of point 1, and x 75 of 100 is 0.75, or 6 dB. During the stroke the
    // position is just kept; the release commits it under the move's undo text.
    ASSERT_EQ(f.press("mouse-press", 75, 30), "");
    EXPECT_TRUE(f.events->isStroking);
    ASSERT_EQ(f.press("mouse-release", 75, 30), "");
    f.t.poll();
    EXPECT_FALSE(f.events->isStroking);
    EXPECT_EQ(f.list(), (std::vector<double>{-12, 6, 12}));
    EXPECT_EQ(f.events->lastUndoText, "Control point position change");
}

// When the current group has no points, the surface shows the list of the first group that has
// one, marked by isDirectXYList. As soon as the current group has points again, its own list is
// shown and the flag goes back.
TEST(ControlSurfaceSimpleXY, AnEmptyGroupShowsTheFirstGroupThatHoldsAList)
{
    XYList b;
    const auto emptyGroup = [&](std::int32_t group) {
        // A change with no values at element 0 that also truncates cuts the group's list to length
        // 0. Setting zeros would leave a list of points at 0 dB instead.
        nrv::CAudioParamChange change = audiotest::realChange(group, 0, {});
        change.truncate = true;
        b.t.audio.param(kGains)->applyChange(change, nullptr, nullptr);
        b.t.poll();
    };
    // Group 1 holds a list, the current group 0 none.
    b.t.audio.set(kGains, {-12, 0, 12}, 1);
    emptyGroup(0);
    ASSERT_EQ(b.gains->getElementCount(), 0) << "the current group is empty";
    // Calls the update handler directly, so the choice of the group is made with the lists as they
    // are now.
    ASSERT_EQ(audiotest::message(b.s->onLayerParamUpdate(0, b.gains, 0, 0)), "");
    EXPECT_TRUE(b.s->isDirectXYList);
    ASSERT_EQ(b.l().pointCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(b.l().points[std::size_t(i)].x, 0.5 * i) << "group 1's list as it is, point " << i;
    // With no group holding a list there is nothing to show.
    emptyGroup(1);
    ASSERT_EQ(audiotest::message(b.s->onLayerParamUpdate(0, b.gains, 0, 0)), "");
    EXPECT_EQ(b.l().pointCount, 0);
    // The current group's own list again: read through the layer as usual.
    b.t.audio.set(kGains, {6, -6}, 0);
    b.t.poll();
    ASSERT_EQ(audiotest::message(b.s->onLayerParamUpdate(0, b.gains, 0, 0)), "");
    EXPECT_FALSE(b.s->isDirectXYList);
    EXPECT_EQ(b.l().pointCount, 2);
    EXPECT_DOUBLE_EQ(b.l().points[0].x, 0.75);
}
