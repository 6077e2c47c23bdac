// The surface set up as the editor's definitions create it: its view's
// init inside a window tree, the attributes it reads, the undo group bound
// to the interface client and the layers registering in order.
#include "AudioTestSupport.h"
#include "SurfaceTestSupport.h"
#include "ParamBindingFixture.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceLayer.h"

#include <gtest/gtest.h>

using nrv::CTextString;

namespace {

struct Surface {
    explicit Surface(const audiotest::Attrs& attrs)
    {
        surfacetest::registerTags();
        t.add(t.ui.bridge, "test:window-clock", "window-shared-data", {});
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        t.addBridge("count-bridge", "plugin.modMain.bypass");
        audiotest::Attrs all = attrs;
        // The surface is the root view of its window here.
        all.push_back({"is-root-view", "true"});
        s = dynamic_cast<nrv::CControlSurface*>(t.add(t.ui.root, "ui:control-surface", "surface", all, false));
        if (!s)
            return;
        for (const char* name : {"sliders", "underlays"}) {
            nrv::CObject* layer = t.add(s, "ui:control-surface-layer", name,
                                        {{"is-editable", name[0] == 's' ? "true" : "false"},
                                         {"is-vertical", "true"},
                                         {"is-balanced", "true"},
                                         {"is-fixed-x", "true"},
                                         {"linked-layer", name[0] == 's' ? "underlays" : ""}},
                                        false);
            t.add(layer, "ui:ui-param", "ui-param-count", {{"bridge", "count-bridge"}});
            t.add(layer, "ui:ui-param", "ui-param-y", {{"bridge", "gains-bridge"}});
            EXPECT_EQ(audiotest::message(layer->initChilds()), "");
        }
        error = audiotest::message(s->initChilds());
        t.audio.set("plugin.modMain.bypass", {3});
        t.poll();
    }
    uiparamtest::Editor t;
    nrv::CControlSurface* s = nullptr;
    std::string error;
};

} // namespace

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
    EXPECT_EQ(u.s->getAttrText(CTextString("curpos-alignment")).toUtf8(), "bottom");
    EXPECT_TRUE(u.s->isSliderMode);
    EXPECT_EQ(u.s->unholdTime, 0.5);
    ASSERT_EQ(u.s->autoBandTypes.size(), 1u) << "the fourth number is ignored";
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
    u.s->setPlotRect(0, 0, 100, 100);
    ASSERT_EQ(u.s->addPoint(0, 50, 50, false), nullptr);
    u.t.poll();
    EXPECT_EQ(u.t.undoCount(), before + 1);
    EXPECT_EQ(u.t.lastUndoName().rfind("Control point add", 0), 0u) << u.t.lastUndoName();
    EXPECT_EQ(u.s->layerAt(1)->pointCount, 4) << "the underlays follow the shared count";
}

TEST(ControlSurfaceSetUp, ResettingAtThePointerResetsTheLinkedLayerToo)
{
    Surface u({{"interface-client", "ui.interface-client"}, {"is-slider-mode", "true"}});
    ASSERT_NE(u.s, nullptr);
    u.t.audio.set("plugin.modMain.gains", {6, 6, 6});
    u.t.poll();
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
    EXPECT_EQ(u.t.audio.value("plugin.modMain.gains", 0, 1), 0);
    EXPECT_EQ(u.t.audio.value("plugin.modMain.gains", 0, 0), 6);
    EXPECT_TRUE(u.s->hoverTrackPoint.isNone());
}
