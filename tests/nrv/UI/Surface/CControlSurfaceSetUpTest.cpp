// The surface set up as the editor's definitions create it: its view's
// init inside a window tree, the attributes it reads, the undo group bound
// to the interface client and the layers registering in order.
#include "AudioTestSupport.h"
#include "SurfaceTestSupport.h"
#include "ParamBindingFixture.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceLayer.h"

#include <gtest/gtest.h>

#include <functional>

using nrv::CTextString;

namespace {

// Builds a control surface inside an editor's window tree from a list of attributes, then checks
// what the surface and its layers made of them, at set-up and after later changes. Each test
// constructs a Surface, which adds the bridges, the surface, two layers and their parameters, and
// initialises the layers before the surface. Values set on t.audio reach the layers through the
// bridges, so tests set a value, call t.poll() and then look. Layer 0 is "sliders" and layer 1 is
// "underlays".
struct Surface {
    // If the created object is not a CControlSurface, the cast gives null and the constructor
    // returns early. There are then no layers, and error stays empty, so an empty error alone does
    // not prove the set-up worked: tests check s for null first.
    explicit Surface(const audiotest::Attrs& attrs)
    {
        surfacetest::registerTags();
        t.add(t.ui.bridge, "test:window-clock", "window-shared-data", {});
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        // The bypass parameter carries the number of points here: both layers' "ui-param-count"
        // children refer to this bridge, so setting it to 3 gives each layer three points.
        t.addBridge("count-bridge", "plugin.modMain.bypass");
        audiotest::Attrs all = attrs;
        // The surface is the root view of its window here.
        all.push_back({"is-root-view", "true"});
        // The last argument, false, goes with the explicit initChilds() calls below: the surface
        // and its layers are added first, given their children, and only then initialised.
        s = dynamic_cast<nrv::CControlSurface*>(t.add(t.ui.root, "ui:control-surface", "surface", all, false));
        if (!s)
            return;
        for (const char* name : {"sliders", "underlays"}) {
            // The first letter tells the two layers apart. "sliders" becomes editable and is
            // linked to "underlays"; "underlays" is not editable and gets an empty link.
            nrv::CObject* layer = t.add(s, "ui:control-surface-layer", name,
                                        {{"is-editable", name[0] == 's' ? "true" : "false"},
                                         {"is-vertical", "true"},
                                         {"is-balanced", "true"},
                                         {"is-fixed-x", "true"},
                                         {"linked-layer", name[0] == 's' ? "underlays" : ""}},
                                        false);
            // Both layers refer to the same two bridges, so a new count or gain made through one
            // layer also shows in the other after a poll.
            t.add(layer, "ui:ui-param", "ui-param-count", {{"bridge", "count-bridge"}});
            t.add(layer, "ui:ui-param", "ui-param-y", {{"bridge", "gains-bridge"}});
            EXPECT_EQ(audiotest::message(layer->initChilds()), "");
        }
        // The surface is initialised last, once its layers and their parameters exist. The message
        // is kept instead of checked here, so a test can compare it with the empty text that means
        // success.
        error = audiotest::message(s->initChilds());
        // The count arrives only after initialisation, as a parameter change, and the poll hands
        // it on. Tests therefore start with three points in each layer.
        t.audio.set("plugin.modMain.bypass", {3});
        t.poll();
    }
    // s points into the tree that t builds, so it is usable only as long as this fixture lives.
    uiparamtest::Editor t;
    nrv::CControlSurface* s = nullptr;
    std::string error;
};

} // namespace

// Reads attributes back in their parsed form, then adds a point to show that the surface is
// connected to the undo count and to the shared point count.
TEST(ControlSurfaceSetUp, AttributesAndLayersAfterInit)
{
    Surface u({{"interface-client", "ui.interface-client"},
               {"is-slider-mode", "true"},
               {"unhold-time", "0.5"},
               {"add-band-auto-types", "20,200,1,7"},
               {"curpos-alignment", ""}});
    ASSERT_NE(u.s, nullptr) << u.t.error;
    EXPECT_EQ(u.t.error, "");
    EXPECT_EQ(u.error, "");
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-band-sel")), -1);
    // An alignment given as empty text reads back as "bottom".
    EXPECT_EQ(u.s->getAttrText(CTextString("curpos-alignment")).toUtf8(), "bottom");
    EXPECT_TRUE(u.s->isSliderMode);
    EXPECT_EQ(u.s->unholdTime, 0.5);
    ASSERT_EQ(u.s->autoBandTypes.size(), 1u) << "the fourth number is ignored";
    // The text and the struct order their numbers differently: "20,200,1" is low end, high end,
    // type, while CAutoBandType holds the type first, hence {1, 20, 200}.
    EXPECT_EQ(u.s->autoBandTypes[0], (nrv::CControlSurfaceBase::CAutoBandType{1, 20, 200}));
    ASSERT_EQ(u.s->layerCount(), 2);
    EXPECT_EQ(u.s->findLayerByName(CTextString("underlays")), 1);
    EXPECT_EQ(u.s->layerAt(0)->linkedLayerName.toUtf8(), "underlays");
    EXPECT_EQ(u.s->layerAt(0)->pointCount, 3);
    EXPECT_EQ(u.s->layerAt(1)->pointCount, 3);
    EXPECT_NE(u.s->getSelection(), nullptr);
    EXPECT_TRUE(u.s->isReadoutDirty);

    // The undo group came from the interface client: an add is one step.
    const std::int32_t before = u.t.undoCount();
    // The plot rectangle has to be known before a point is added by position. With 100 by 100 at
    // the origin, (50, 50) is the middle of the plot.
    u.s->setPlotRect(0, 0, 100, 100);
    ASSERT_EQ(u.s->addPoint(0, 50, 50, false), nullptr);
    u.t.poll();
    EXPECT_EQ(u.t.undoCount(), before + 1);
    // rfind with start position 0 can match only at the beginning, so this checks the prefix and
    // leaves the rest of the undo name free.
    EXPECT_EQ(u.t.lastUndoName().rfind("Control point add", 0), 0u) << u.t.lastUndoName();
    EXPECT_EQ(u.s->layerAt(1)->pointCount, 4) << "the underlays follow the shared count";
}

// Resets one point by pointer position and checks that a miss changes nothing, that only the point
// hit is reset, and that no track stays marked as hovered afterwards.
TEST(ControlSurfaceSetUp, ResettingAtThePointerResetsTheLinkedLayerToo)
{
    Surface u({{"interface-client", "ui.interface-client"}, {"is-slider-mode", "true"}});
    ASSERT_NE(u.s, nullptr);
    u.t.audio.set("plugin.modMain.gains", {6, 6, 6});
    u.t.poll();
    // The graph point is put in by hand, so the test needs no layout. It refers to point 1 of
    // layer 0, and its hit rectangle spans x 40 to 60 over the full height: x = 5 misses it and x
    // = 50 hits it.
    nrv::CControlSurfaceStructs::CGraphPoint g;
    g.ref = {0, 1};
    g.x = 50, g.y = 50;
    g.hitRect = {40, 0, 20, 100};
    u.s->graphPoints.push_back(g);
    u.s->resetPointAt(5, 50, true);
    u.t.poll();
    EXPECT_EQ(u.t.audio.value("plugin.modMain.gains", 0, 1), 6) << "nothing under the pointer";
    u.s->resetPointAt(50, 50, true);
    u.t.poll();
    // The last argument picks the element: element 1, the point that was hit, goes from 6 to 0,
    // while element 0 keeps its 6.
    EXPECT_EQ(u.t.audio.value("plugin.modMain.gains", 0, 1), 0);
    EXPECT_EQ(u.t.audio.value("plugin.modMain.gains", 0, 0), 6);
    EXPECT_TRUE(u.s->hoverTrackPoint.isNone());
}

// Each case builds a new surface, because the settings under test are given in the definition and
// read during set-up.
TEST(ControlSurfaceSetUp, ReadOnceSettingsSweepAndZoomLabel)
{
    struct Case {
        const char* what;
        audiotest::Attrs attrs;
        // Simple XY mode wins over the definition: with "is-freehand-mode-allowed" set to "false"
        // beside it, freehand drawing is still allowed.
        bool freehand;
        std::int32_t tempFilterMode;
        // Bound means that the binding holds a path. A filter mode of -1 leaves the path empty
        // even though "temp-point-audio-groups" names a list.
        bool isGroupListBound;
        // The layer's index, found from its name: "underlays" gives 1, while no name or an unknown
        // one gives 0.
        std::int32_t tempLayer;
        bool isZoomLabelBound;
    };
    const Case cases[] = {
        {"defaults", {}, false, 0, false, 0, false},
        {"simple XY allows freehand drawing",
         {{"is-simple-xy-param-mode", "true"}, {"is-freehand-mode-allowed", "false"}},
         true,
         0,
         false,
         0,
         false},
        {"freehand as the definition says", {{"is-freehand-mode-allowed", "true"}}, true, 0, false, 0, false},
        {"no filter mode binds the group list", {{"temp-point-audio-groups", "ui.groups"}}, false, 0, true, 0, false},
        {"filter mode -1 leaves it unbound",
         {{"temp-point-audio-groups", "ui.groups"}, {"temp-point-filter-mode", "-1"}},
         false,
         -1,
         false,
         0,
         false},
        {"the sweep's layer by name", {{"temp-point-layer-name", "underlays"}}, false, 0, false, 1, false},
        {"an unknown layer name keeps layer 0", {{"temp-point-layer-name", "slider"}}, false, 0, false, 0, false},
        {"zoom label only with zooming", {{"zoom-in-label", "ui.label"}}, false, 0, false, 0, false},
        {"zooming binds the label",
         {{"zoom-in-label", "ui.label"}, {"is-zooming-enabled", "true"}},
         false,
         0,
         false,
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u(c.attrs);
        ASSERT_NE(u.s, nullptr);
        EXPECT_EQ(u.error, "");
        EXPECT_EQ(u.s->isFreehandModeAllowed, c.freehand);
        EXPECT_EQ(u.s->sweep.surface, u.s);
        EXPECT_EQ(u.s->sweep.tempFilterMode, c.tempFilterMode);
        EXPECT_EQ(!u.s->sweep.groupList.fullPath().empty(), c.isGroupListBound);
        EXPECT_EQ(u.s->sweep.tempLayer, c.tempLayer);
        // The label's binding has the surface as owner only if it was initialised, which takes
        // both a label name and zooming enabled.
        EXPECT_EQ(u.s->zoomInLabel.owner() == u.s, c.isZoomLabelBound);
    }
}

TEST(ControlSurfaceSetUp, ColourSlotsAndSizes)
{
    Surface u({{"segment-underlay-color", "/CSSegmentUnderlay"},
               {"colorized-bands-color-modifier", "/CSPointMod"},
               {"brush-size-segment", "2.0"},
               {"brush-size-hovered-segment", "3.0"},
               {"brush-size-horizon-segment", "1.5"},
               {"max-point-number-shown", "9"}});
    ASSERT_NE(u.s, nullptr);
    // The position in this list matters, since slots are compared by index. Two of the names come
    // from attributes: slot 3 from "segment-underlay-color" and slot 6 from
    // "colorized-bands-color-modifier". A slot inserted between them would shift those after it
    // and fail here.
    const char* const slots[] = {"/CSSelectBG",    "/CSSelectLine",      "/CSSegment", "/CSSegmentUnderlay",
                                 "/CrosshairLine", "/GraphCurrentLines", "/CSPointMod"};
    ASSERT_NE(u.s->colorTable(), nullptr);
    // At least seven slots must exist before the loop asks for slots 0 to 6; further slots after
    // them are accepted.
    ASSERT_GE(u.s->colorTable()->slotNameCount(), 7u);
    for (std::uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(u.s->colorTable()->slotName(i).toUtf8(), slots[i]) << "slot " << i;
    EXPECT_EQ(u.s->segmentBrush, 2.0);
    EXPECT_EQ(u.s->hoveredSegmentBrush, 3.0);
    EXPECT_EQ(u.s->horizonBrush, 1.5);
    EXPECT_EQ(u.s->maxPointNumberShown, 9);
    EXPECT_FALSE(u.s->isCrosshairShown);
}

// The rulers are added after the surface was set up, so this also shows that their names need not
// resolve during its initialisation. A name without an object still takes a place in the list, as
// a null entry.
TEST(ControlSurfaceSetUp, RulersTakeThePlotExtentAlongTheirAxis)
{
    surfacetest::registerTags();
    // Two names apart by two blanks are two rulers; a third names nothing.
    Surface u(audiotest::Attrs{{"ruler", "^ruler-gain  ^ruler-freqs ^ruler-none"}});
    ASSERT_NE(u.s, nullptr);
    auto* gain =
        dynamic_cast<surfacetest::Ruler*>(u.t.add(u.t.ui.root, "test:ruler", "ruler-gain", {{"is-vertical", "true"}}));
    auto* freqs = dynamic_cast<surfacetest::Ruler*>(u.t.add(u.t.ui.root, "test:ruler", "ruler-freqs", {}));
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(freqs, nullptr);
    ASSERT_EQ(u.s->rulerCount(), 3u);
    EXPECT_EQ(u.s->ruler(2), nullptr);
    u.s->setPlotRect(10, 20, 100, 50);
    u.s->updateRulerRanges();
    // The range ends on the last pixel, not one past it. The vertical ruler takes top and height:
    // 20 to 20 + 50 - 1 = 69. The other takes left and width: 10 to 10 + 100 - 1 = 109.
    EXPECT_EQ(std::make_pair(gain->start, gain->end), std::make_pair(20.0, 69.0));
    EXPECT_EQ(std::make_pair(freqs->start, freqs->end), std::make_pair(10.0, 109.0));
}

TEST(ControlSurfaceSetUp, TimerTicksPaletteChangesAndRangeNotices)
{
    Surface u({});
    ASSERT_NE(u.s, nullptr);
    // Set-up leaves the read-out dirty, so the flag is cleared first; otherwise neither the tick
    // nor the palette event could be told apart from that earlier state.
    u.s->isReadoutDirty = false;
    EXPECT_EQ(audiotest::message(u.s->runEvent(CTextString("readout-timer"))), "");
    EXPECT_FALSE(u.s->isReadoutDirty) << "a read-out tick changes nothing by itself";
    EXPECT_EQ(audiotest::message(u.s->runEvent(CTextString("dynamic-palette-updated"))), "");
    EXPECT_TRUE(u.s->isReadoutDirty);
    nrv::CAttrMap args;
    // The event names the range that changed in its "sender" argument. A name that finds no range
    // must not make the event fail.
    args.obtain(CTextString("sender"))->value.setText(CTextString("ui.no-such-range"));
    EXPECT_EQ(audiotest::message(u.s->runEvent(CTextString("min-max-update"), args)), "")
        << "an unknown range is only logged";
}

TEST(ControlSurfaceSetUp, GluedModeOffUnglues)
{
    Surface u(audiotest::Attrs{{"is-glued-mode", "true"}});
    ASSERT_NE(u.s, nullptr);
    EXPECT_TRUE(u.s->isGluedMode);
    // The glued state is set directly, so the test needs no pointer movement. Turning the mode off
    // has to clear it as well, or the surface would stay glued in a mode that is no longer on.
    u.s->isGluedToCurve = true;
    EXPECT_EQ(audiotest::message(u.s->setAttrText(CTextString("is-glued-mode"), CTextString("false"), true)), "");
    EXPECT_FALSE(u.s->isGluedMode);
    EXPECT_FALSE(u.s->isGluedToCurve);
}

// Changes one layer attribute per case on a surface that already has points, then checks the
// effect and that the first point's height survived.
TEST(ControlSurfaceLayer, SettingsChangedAfterSetUp)
{
    using Layer = nrv::CControlSurfaceStructs::CLayerData;
    struct Case {
        const char* what;
        const char* attr;
        const char* value;
        // A predicate instead of an expected value, because each case looks at a different field,
        // some of the layer and some of its points. Point indices up to 2 are valid, as the count
        // is 3.
        std::function<bool(const Layer&)> holds;
        // True for the cases where setting the attribute returns an error. Their predicate then
        // checks that the layer holds no range or swatch.
        bool isError = false;
    };
    const Case cases[] = {
        {"an anchor kind rebuilds the points", "kind", "anchor",
         [](const Layer& l) { return l.points[0].kind == 3 && l.pointDefaults.kind == 3; }},
        {"an unknown kind keeps the kind", "kind", "", [](const Layer& l) { return l.points[0].kind == 0; }},
        {"labels from 'A'", "base-point-num", "A", [](const Layer& l) { return l.points[2].numberBase == 'A'; }},
        {"an empty label base changes nothing", "base-point-num", "",
         [](const Layer& l) { return l.points[2].numberBase == '1'; }},
        {"a colour rebuilds", "color", "2", [](const Layer& l) { return l.points[1].colorIndex == 2; }},
        {"not balanced puts x at 0", "is-balanced", "false",
         [](const Layer& l) { return l.points[2].x == 0.0 && l.pointCount == 3; }},
        {"editable", "is-editable", "false", [](const Layer& l) { return !l.isEditable; }},
        {"hidden", "is-hidden", "true", [](const Layer& l) { return !l.isVisible; }},
        {"sorted", "is-sorted", "true", [](const Layer& l) { return l.isSorted; }},
        {"segments dragged", "is-drag-segments", "true", [](const Layer& l) { return l.isDragSegments; }},
        {"minimum distance", "min-distance", "0.1", [](const Layer& l) { return l.minDistance == 0.1; }},
        {"linked layer", "linked-layer", "other", [](const Layer& l) { return l.linkedLayerName == "other"; }},
        {"freeform count", "freeform-drawing-point-count", "12",
         [](const Layer& l) { return l.freeformPointCount == 12; }},
        {"freeform threshold", "freeform-drawing-distance-threshold", "0.5",
         [](const Layer& l) { return l.freeformThreshold == 0.5; }},
        {"a range that names nothing keeps the axis", "min-max-y", "ui.no-range",
         [](const Layer& l) { return l.minMaxY == nullptr; }, true},
        {"a swatch that names nothing", "color-swatch", "ui.no-swatch",
         [](const Layer& l) { return l.colorSwatchName.empty(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u({});
        ASSERT_NE(u.s, nullptr);
        // The gains have to reach the points before the attribute changes, so that a rebuild has
        // heights it could lose.
        u.t.audio.set("plugin.modMain.gains", {6, -6, 3});
        u.t.poll();
        nrv::CObject* layer = u.s->getChild(0);
        const std::string error =
            audiotest::message(layer->setAttrText(CTextString(c.attr), CTextString(c.value), true));
        EXPECT_EQ(!error.empty(), c.isError) << error;
        EXPECT_TRUE(c.holds(*u.s->layerAt(0)));
        // Heights run linearly over the gain: 0 gives 0.5 and 12 gives 1.0, so the 6 set above
        // gives 0.5 + 6 / 24 = 0.75.
        EXPECT_NEAR(u.s->layerAt(0)->points[0].y, 0.75, 1e-9) << "a rebuild keeps the heights";
    }
}

// This layer has a point count of 0 and no count parameter, so its "ui:cs-point" children supply
// the points. The plain object among them is skipped and does not use up an index.
TEST(ControlSurfaceLayer, WithoutACountItsPointChildrenDefineThePoints)
{
    Surface u({});
    ASSERT_NE(u.s, nullptr);
    nrv::CObject* layer = u.t.add(u.s, "ui:control-surface-layer", "defined",
                                  {{"is-vertical", "true"},
                                   {"is-balanced", "true"},
                                   {"is-fixed-x", "true"},
                                   {"color", "2"},
                                   {"kind", "point"},
                                   {"point-count", "0"}},
                                  false);
    ASSERT_NE(layer, nullptr) << u.t.error;
    // The definitions are added before initChilds(), which turns them into points. The names may
    // repeat: all three are called "p", and each still gives its own point.
    u.t.add(layer, "ui:cs-point", "p", {});
    u.t.add(layer, "ui:cs-point", "p",
            {{"color", "-1"}, {"kind", "anchor"}, {"is-fixed-y", "true"}, {"x", "0.3"}, {"y", "0.8"}});
    u.t.add(layer, "core:object", "not-a-point", {});
    u.t.add(layer, "ui:cs-point", "p", {{"color", "5"}, {"is-fixed-x", "false"}, {"kind", "other"}});
    ASSERT_EQ(audiotest::message(layer->initChilds()), "");
    // The fixture's own layers hold indices 0 and 1, so the layer added here is number 2.
    const auto& l = *u.s->layerAt(2);
    ASSERT_EQ(l.pointCount, 3) << "one point per definition";
    struct Expected {
        std::int32_t color, kind;
        bool fixedX, fixedY;
        double x, y;
    };
    // A definition without a colour gets 0, not the layer's 2; only the explicit -1 of the second
    // one takes the layer's colour. An "anchor" is kind 3, and the unknown kind "other" ends as 0.
    // The x lock comes from the layer unless the definition says otherwise, as the third one does.
    const Expected expected[] = {
        {0, 0, true, false, 0.0, 0.0},
        {2, 3, true, true, 0.3, 0.8},
        // Free in x: it keeps the x its record had.
        {5, 0, false, false, 0.0, 0.0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& p = l.points[std::size_t(i)];
        EXPECT_EQ(p.colorIndex, expected[i].color);
        EXPECT_EQ(p.kind, expected[i].kind);
        EXPECT_EQ(bool(p.isFixedX), expected[i].fixedX);
        EXPECT_EQ(bool(p.isFixedY), expected[i].fixedY);
        EXPECT_DOUBLE_EQ(p.x, expected[i].x);
        EXPECT_DOUBLE_EQ(p.y, expected[i].y);
    }
}

TEST(ControlSurfaceLayer, ASwatchBindsByFullName)
{
    Surface u({});
    ASSERT_NE(u.s, nullptr);
    // The swatch must exist before the attribute is set: a name that finds no swatch is answered
    // with an error, and the stored name stays empty.
    nrv::CObject* swatch = u.t.add(u.t.ui.root, "test:color-swatch", "swatch", {});
    ASSERT_NE(swatch, nullptr) << u.t.error;
    nrv::CObject* layer = u.s->getChild(0);
    const std::int32_t redraws = u.s->redrawCount;
    EXPECT_EQ(audiotest::message(layer->setAttrText(CTextString("color-swatch"), swatch->getFullName(), true)), "");
    EXPECT_EQ(u.s->layerAt(0)->colorSwatchName.toUtf8(), swatch->getFullName().toUtf8());
    EXPECT_GT(u.s->redrawCount, redraws);
}

// While the hold is on, new parameter values do not move the points. The tick ends the hold, lets
// the waiting value through and discards the timer.
TEST(ControlSurfaceSetUp, TheUnholdTimersTickReleasesTheHoldAndTheTimer)
{
    Surface u({});
    ASSERT_NE(u.s, nullptr);
    u.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    u.t.poll();
    // The timer a definition's template would give, bound as the surface
    // binds it.
    nrv::CObject* timer = u.t.add(u.s, "core:object", "unhold-timer", {});
    ASSERT_NE(timer, nullptr);
    // Counted with the timer already added, so that its removal shows as exactly one child fewer.
    const std::uint32_t children = u.s->childCount();
    u.s->unholdTimer.init(u.s, timer->getFullName(), CTextString(), u.s, CTextString());
    // The listener attaches to the binding's target, so init() has to name the timer first. The
    // surface then receives the timer's "tick" as its own "unhold-timer" event.
    u.s->unholdTimer.listenTargetEvent(CTextString("tick"), CTextString("unhold-timer"));
    u.s->holdLayerParams();
    u.t.audio.set("plugin.modMain.gains", {12, 0, 0});
    u.t.poll();
    // The gain of 12 has been polled, yet the point stays at 0.5, the height for the earlier gain
    // of 0.
    EXPECT_DOUBLE_EQ(u.s->layerAt(0)->points[0].y, 0.5) << "held";
    // The tick leads to the timer's own removal, so the timer pointer must not be used after this.
    EXPECT_EQ(audiotest::message(timer->notify(CTextString("tick"))), "");
    u.t.poll();
    EXPECT_DOUBLE_EQ(u.s->layerAt(0)->points[0].y, 1.0) << "released by the tick";
    EXPECT_EQ(u.s->childCount(), children - 1) << "the timer is gone";
    EXPECT_TRUE(u.s->unholdTimer.fullPath().empty());
}

TEST(ControlSurfaceSetUp, ColouredBandsSwitchedLaterRaiseTheirNotice)
{
    Surface u({});
    ASSERT_NE(u.s, nullptr);
    auto* probe = dynamic_cast<surfacetest::EventProbe*>(u.t.add(u.t.ui.root, "test:event-probe", "probe", {}));
    ASSERT_NE(probe, nullptr);
    // The probe counts the notices it receives, so the test can tell a notice that was not sent
    // from one sent twice.
    probe->listenObject(u.s->getFullName(), CTextString("colorized-bands-enable-changed"), CTextString("count"));
    struct Step {
        const char* value;
        bool isOn;
        // The running total, not the number per step: switching on gives 1, setting the same value
        // again leaves it at 1, and switching off makes it 2.
        int notices;
    };
    const Step steps[] = {{"true", true, 1}, {"true", true, 1}, {"false", false, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        u.s->isReadoutDirty = false;
        EXPECT_EQ(
            audiotest::message(u.s->setAttrText(CTextString("colorized-bands-enable"), CTextString(step.value), true)),
            "");
        EXPECT_EQ(u.s->isColorizedBands(), step.isOn);
        EXPECT_EQ(probe->count, step.notices) << "a notice per change";
    }
}

// Sets one switch per case and checks four effects separately: the flag, a redraw, a new layout
// and a read-out refresh. A switch that triggers more than its row says fails as well as one that
// triggers less.
TEST(ControlSurfaceSetUp, DrawingSwitchesChangedLater)
{
    using S = nrv::CControlSurface;
    struct Case {
        const char* what;
        /// Set "true" in the definition (none for null).
        const char* startOn;
        const char* attr;
        const char* value;
        // A pointer to the member to check, so one loop can read a different flag for each case.
        bool S::*flag;
        // The value after the change. Text that does not parse counts as false, so "maybe" turns a
        // switch that was on off, and this redraws like any other change.
        bool isOn;
        // Band hiding, crosshair and slider mode redraw only on a real change. The shadow switch
        // also redraws when set to "true", the value a new surface already has.
        bool redraws;
        // Only slider mode needs a new layout, and only when it really changes.
        bool relayout;
        bool refreshesReadout;
    };
    const Case cases[] = {
        {"band hiding on", nullptr, "is-band-hiding-enabled", "true", &S::isBandHidingEnabled, true, true, false,
         false},
        {"band hiding unchanged", nullptr, "is-band-hiding-enabled", "false", &S::isBandHidingEnabled, false, false,
         false, false},
        {"band hiding from text that does not parse", "is-band-hiding-enabled", "is-band-hiding-enabled", "maybe",
         &S::isBandHidingEnabled, false, true, false, false},
        {"crosshair on refreshes the read-out", nullptr, "is-crosshair-shown", "true", &S::isCrosshairShown, true, true,
         false, true},
        {"crosshair off", "is-crosshair-shown", "is-crosshair-shown", "false", &S::isCrosshairShown, false, true, false,
         true},
        {"crosshair unchanged", nullptr, "is-crosshair-shown", "false", &S::isCrosshairShown, false, false, false,
         false},
        {"slider mode off lays out again", "is-slider-mode", "is-slider-mode", "false", &S::isSliderMode, false, true,
         true, false},
        {"slider mode on", nullptr, "is-slider-mode", "true", &S::isSliderMode, true, true, true, false},
        {"slider mode unchanged", "is-slider-mode", "is-slider-mode", "true", &S::isSliderMode, true, false, false,
         false},
        {"shadow hidden", nullptr, "ui-style-shadow-hidden", "true", &S::isShadowHidden, true, true, false, false},
        {"shadow hidden redraws even when unchanged", nullptr, "ui-style-shadow-hidden", "false", &S::isShadowHidden,
         false, true, false, false},
        {"coloured bands in simple XY mode stay off", "is-simple-xy-param-mode", "colorized-bands-enable", "true",
         &S::isColorizedBandsOn, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u(c.startOn ? audiotest::Attrs{{c.startOn, "true"}} : audiotest::Attrs{});
        ASSERT_NE(u.s, nullptr);
        ASSERT_EQ(u.error, "");
        // Set-up itself may leave these flags set and has its own redraws, so the flags are
        // cleared and the count is taken just before the change under test.
        u.s->layoutDirty = false;
        u.s->isReadoutDirty = false;
        const std::int32_t redraws = u.s->redrawCount;
        EXPECT_EQ(audiotest::message(u.s->setAttrText(CTextString(c.attr), CTextString(c.value), true)), "");
        EXPECT_EQ((*u.s).*c.flag, c.isOn);
        // Only whether the count grew matters, so a change may queue more than one redraw.
        EXPECT_EQ(u.s->redrawCount > redraws, c.redraws);
        EXPECT_EQ(u.s->layoutDirty, c.relayout);
        EXPECT_EQ(u.s->isReadoutDirty, c.refreshesReadout);
    }
}

// A definition that sets none of the drawing switches: shadows hidden, the
// rest off.
TEST(ControlSurfaceSetUp, ANewSurfaceHidesShadowsWithTheOtherSwitchesOff)
{
    // No attributes are passed, so the values below are the surface's own defaults. The cases
    // above that start with a switch off rely on them.
    Surface u({});
    ASSERT_NE(u.s, nullptr);
    ASSERT_EQ(u.error, "");
    EXPECT_TRUE(u.s->isShadowHidden);
    EXPECT_FALSE(u.s->isCrosshairShown);
    EXPECT_FALSE(u.s->isBandHidingEnabled);
    EXPECT_FALSE(u.s->isGluedMode);
    EXPECT_FALSE(u.s->isSliderMode);
    EXPECT_FALSE(u.s->isColorizedBands());
}

TEST(ControlSurfaceSetUp, SimpleXYModeStartsWithoutColouredBands)
{
    // Both attributes are given at once: simple XY mode keeps the coloured bands off although the
    // definition asks for them, and allows freehand drawing although nothing asks for it.
    Surface u({{"is-simple-xy-param-mode", "true"}, {"colorized-bands-enable", "true"}});
    ASSERT_NE(u.s, nullptr);
    EXPECT_FALSE(u.s->isColorizedBands());
    EXPECT_TRUE(u.s->isFreehandModeAllowed);
}
