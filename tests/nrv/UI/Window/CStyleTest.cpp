// The style: the derived attributes of the four switches as a table, a
// switch set alone recomputing everything, and every open window's root
// view invalidated on each change.
#include "UI/Window/CStyle.h"
#include "ViewTreeSupport.h"

#include <string>

using nrv::CTextString;

// One style object serves every row, so a row starts from the switches the previous row left. The
// expected values are read only after all four switches of the row are set.
TEST(CStyle, DerivedAttributesOfTheSwitches)
{
    struct Case {
        bool flat, shadows, spotlight, textures;
        int lightHidden, shadowHidden;
        const char *spread, *spreadOverlays;
        double gradient, scrollerShadow, texture;
        const char *panel, *panelGradient;
    };
    // The table shows what each value follows. The light is hidden exactly when the spotlight is
    // off, the shadow exactly when shadows are off. Flat panels alone move the spreads from "0"
    // and "-2" to "1" and "-1". Texture opacity takes flat and textures together: 0.33 with
    // neither, 0.0 flat, 1.0 textured, 0.75 with both. The panel colour is the realistic one only
    // with both off, while the gradient colour looks at textures alone, so the second row pairs
    // "Panel" with "RealisticPanelGradient".
    const Case cases[] = {
        {false, false, false, false, 1, 1, "0", "-2", 1.0, 0.0, 0.33, "RealisticPanel", "RealisticPanelGradient"},
        {true, false, true, false, 0, 1, "1", "-1", 0.0, 0.0, 0.0, "Panel", "RealisticPanelGradient"},
        {false, true, true, false, 0, 0, "0", "-2", 0.66, 0.33, 0.33, "RealisticPanel", "RealisticPanelGradient"},
        {true, true, false, true, 1, 0, "1", "-1", 0.0, 0.33, 0.75, "Panel", "PanelGradient"},
        {false, false, false, true, 1, 1, "0", "-2", 1.0, 0.0, 1.0, "Panel", "PanelGradient"},
    };
    // The last argument is the tag of the object placed at ui.window-shared-data. Here it is the
    // real type, which the style needs to refresh the views.
    viewtest::ViewTree tree("Style.xml", R"(<ui:style name="style"/>)", "ui:window-shared-data");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* style = tree.find<nrv::CStyle>("ui.style");
    ASSERT_NE(style, nullptr);
    for (const Case& c : cases) {
        // Each switch set runs the update; the last one sees all four.
        for (const auto& [name, on] : {std::pair<const char*, bool>{"ui-flat-panels", c.flat},
                                       {"ui-shadows", c.shadows},
                                       {"ui-spotlight", c.spotlight},
                                       {"ui-textures", c.textures}})
            ASSERT_EQ(nrvtest::message(style->setAttrText(CTextString(name), CTextString(on ? "1" : "0"), true)), "");
        // Names the failing row by its switches in the order flat, shadows, spotlight, textures:
        // the second row prints as 1010.
        const std::string what = std::to_string(c.flat) + std::to_string(c.shadows) + std::to_string(c.spotlight) +
                                 std::to_string(c.textures);
        EXPECT_EQ(style->getAttrInt(CTextString("is-global-light-hidden")), c.lightHidden) << what;
        EXPECT_EQ(style->getAttrInt(CTextString("is-shadow-hidden")), c.shadowHidden) << what;
        // The spreads are compared as text, so "-2" has to match exactly, while the opacities
        // below are read as numbers with a small tolerance.
        EXPECT_EQ(style->getAttrText(CTextString("title-frame-spread")).toUtf8(), c.spread) << what;
        EXPECT_EQ(style->getAttrText(CTextString("title-frame-spread-overlays")).toUtf8(), c.spreadOverlays) << what;
        EXPECT_NEAR(style->getAttrDouble(CTextString("overlay-gradient-opacity")), c.gradient, 1e-12) << what;
        EXPECT_NEAR(style->getAttrDouble(CTextString("scroller-shadow-opacity")), c.scrollerShadow, 1e-12) << what;
        EXPECT_NEAR(style->getAttrDouble(CTextString("overlay-texture-opacity")), c.texture, 1e-12) << what;
        EXPECT_EQ(style->getAttrText(CTextString("panel-color")).toUtf8(), c.panel) << what;
        EXPECT_EQ(style->getAttrText(CTextString("panel-gradient-color")).toUtf8(), c.panelGradient) << what;
    }
    // One switch alone recomputes the colours too.
    ASSERT_EQ(nrvtest::message(style->setAttrText(CTextString("ui-textures"), CTextString("0"), true)), "");
    // The last row left only textures on, so turning it off gives the state of the first row,
    // where the panel is realistic again.
    EXPECT_EQ(style->getAttrText(CTextString("panel-color")).toUtf8(), "RealisticPanel");
}

TEST(CStyle, WithoutSharedDataTheRefreshIsLoggedAndSkipped)
{
    // A plain object sits where the shared data belongs, so the path resolves but the type is
    // wrong. Loading still reports no error; the problem shows only when a switch is set.
    viewtest::ViewTree tree("StyleAlone.xml", R"(<ui:style name="style"/>)", "core:object");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* style = tree.find<nrv::CStyle>("ui.style");
    ASSERT_NE(style, nullptr);
    viewtest::LogCapture log;
    ASSERT_EQ(nrvtest::message(style->setAttrText(CTextString("ui-shadows"), CTextString("1"), true)), "");
    EXPECT_TRUE(log.has("NULL pointer usage detected!"));
    EXPECT_TRUE(log.has("Owner: ui.style"));
    // The switch was stored and the derived attributes recomputed although the refresh was
    // skipped: shadows on gives hidden 0.
    EXPECT_EQ(style->getAttrInt(CTextString("is-shadow-hidden")), 0);
}

// The style holds the shared data as a reference resolved at every update:
// one that replaces a missing or wrong object (an editor's shared data made
// anew) is found at the next switch, and one taken away is missed again.
TEST(CStyle, TheSharedDataIsFoundAnewAtEveryUpdate)
{
    viewtest::ViewTree tree("StyleAnew.xml", R"(<ui:style name="style"/>)", "core:object");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* style = tree.find<nrv::CStyle>("ui.style");
    auto* ui = tree.find<nrv::CObject>("ui");
    ASSERT_NE(style, nullptr);
    ASSERT_NE(ui, nullptr);
    // Sets the switch and tells whether the shared data was missed. Each call has its own log
    // capture, so a line logged by an earlier call cannot answer for a later one.
    const auto update = [&](const char* on) {
        viewtest::LogCapture log;
        EXPECT_EQ(nrvtest::message(style->setAttrText(CTextString("ui-shadows"), CTextString(on), true)), "");
        return log.has("NULL pointer usage detected!");
    };
    EXPECT_TRUE(update("1")) << "a plain object is no shared data";
    // The plain object goes first because its replacement takes the same name under the same
    // parent.
    nrv::CObject::destroyTree(tree.find<nrv::CObject>("ui.window-shared-data"));
    nrv::CObject* shared = nullptr;
    ASSERT_EQ(nrvtest::message(
                  ui->addChild(shared, CTextString("ui:window-shared-data"), CTextString("window-shared-data"), false)),
              "");
    EXPECT_FALSE(update("0")) << "the new shared data is found";
    nrv::CObject::destroyTree(shared);
    EXPECT_TRUE(update("1")) << "and missed once it is gone";
}
