// Views drawing through the editor's dynamic palette: the root view's table
// takes "ui.palette", every view of the tree reads the scheme's ramps and
// opacities, a static palette still takes precedence, and a colour edit
// reaches the tables through "dynamic-palette-updated".
#include "Core/CAppData.h"
#include "Core/CColorRamp.h"
#include "NrvTagRegistration.h"
#include "ObjectTestSupport.h"
#include "Graphics/CPalette.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Palette/CDynamicPalette.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using objtest::T;

namespace {

// A window clock that stands still at 0.0. The tree holds it under the name window-shared-data in
// ui, beside the palette.
class WindowClock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new WindowClock; }
    double windowTime() const override { return 0.0; }
};

void registerTags()
{
    static const bool done = [] {
        // The view tag is expected to register without an error text, while the palette tags below
        // may already be there and have their results dropped. WindowClock passes null for its
        // registration function, as it has no events to add.
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:view", &nrv::CView::create, &nrv::CView::registerHandlers},
                      {"test:window-clock", &WindowClock::create, nullptr},
                  }),
                  "");
        // The palette tests register these too; whichever runs first does.
        (void)nrvtest::registerTags(
            {{"ui:dynamic-palette", &nrv::CDynamicPalette::create, &nrv::CDynamicPalette::registerClass}});
        (void)nrvtest::registerTags(
            {{"ui:dynamic-color", &nrv::CDynamicColor::create, &nrv::CDynamicColor::registerClass}});
        (void)nrvtest::registerTags(
            {{"ui:value-list-manual", &nrv::CValueList::create, &nrv::CValueList::registerClass}});
        return true;
    }();
    (void)done;
}

// Channels are 0 to 255. The two schemes differ in both tones and in text opacity, 1.0 against
// 0.75, so a view that kept a fixed colour or opacity would fail under one of them.
struct Scheme {
    const char* name;
    int panel[3];
    int text[3];
    double textOpacity;
};

const Scheme kSchemes[] = {
    {"dark", {0x30, 0x30, 0x38}, {0xe0, 0x60, 0x20}, 1.0},
    {"light", {0xd8, 0xd8, 0xd0}, {0x20, 0x40, 0xc0}, 0.75},
};

std::string hex(const int (&rgb)[3])
{
    // Six digits and the ending zero take 7 of the 8 bytes as long as each channel is 0 to 255.
    // The dark panel gives 303038.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

/// An editor tree under one scheme: the window's clock and the palette in
/// "ui", a root view and a labelled child view drawing "Panel" and
/// "PanelText".
struct Tree {
    explicit Tree(const Scheme& s) : store(T("view-scheme-tests"))
    {
        registerTags();
        folder =
            (std::filesystem::temp_directory_path() / ("lmx-view-scheme-" + std::to_string(::getpid()) + "-" + s.name))
                .string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store.setRootFolders(T((folder + "/").c_str()), T(""));
        // Installed before makeRoot, because the palette looks for its cache while the tree is
        // built.
        nrv::CDynamicPalette::setCacheStore(&store);
        const std::string name = std::string("ViewColorSchemeTest.") + s.name + ".xml";
        // The opacity 0.75 is written as 0.750000, which reads back as exactly 0.75. That matters
        // because showsTone compares opacities without a tolerance.
        objtest::registerDefinition(
            name, "<d><core:object name=\"ui\"><test:window-clock name=\"window-shared-data\"/>"
                  "<ui:dynamic-palette name=\"palette\" color-list=\".color-list\">"
                  "<ui:value-list-manual name=\"color-list\"/>"
                  "<ui:dynamic-color name=\"Panel\" palette=\"ui.palette\" tone=\"" +
                      hex(s.panel) +
                      "\" brightness=\"0\" contrast=\"0.5\" opacity=\"1\" gradient-size=\"1\" is-editable=\"true\"/>"
                      "<ui:dynamic-color name=\"PanelText\" palette=\"ui.palette\" tone=\"" +
                      hex(s.text) + "\" brightness=\"0\" contrast=\"0.5\" opacity=\"" + std::to_string(s.textOpacity) +
                      "\" gradient-size=\"1\"/>"
                      "</ui:dynamic-palette></core:object>"
                      "<ui:view name=\"root\" is-root-view=\"true\"><ui:view name=\"label\"/></ui:view></d>");
        root = objtest::makeRoot(name, &error);
        if (!root)
            return;
        root->becomeThreadOwner(nullptr);
        palette = dynamic_cast<nrv::CDynamicPalette*>(root->findObject(T("ui.palette")));
        label = dynamic_cast<nrv::CView*>(root->findObject(T("root.label")));
        // Entry 1 is given the short name Text and resolves to the palette's PanelText. Entry 0
        // isn't named here and draws Panel.
        if (label)
            label->colorTable()->setColorName(1, T("Text"));
    }
    ~Tree()
    {
        // The tree is destroyed first, while its store and folder still exist, because the palette
        // may write its cache on closing. After that the static store pointer is withdrawn and the
        // folder removed.
        if (root)
            nrv::CObject::destroyTree(root);
        nrv::CDynamicPalette::setCacheStore(nullptr);
        std::filesystem::remove_all(folder);
    }
    nrv::CAppDataLocal store;
    std::string folder;
    std::string error;
    nrv::CObject* root = nullptr;
    nrv::CDynamicPalette* palette = nullptr;
    nrv::CView* label = nullptr;
};

/// Whether a record shows the ramp built from the tone (contrast 0.5, no
/// brightness offset) with that opacity.
::testing::AssertionResult showsTone(const nrv::CColor& colour, const int (&rgb)[3], double opacity)
{
    nrv::CColorRamp expected;
    expected.build(rgb[0], rgb[1], rgb[2], 0.5, opacity, 0.0);
    // A missing ramp is reported before memcmp would read through it. The opacity is a field of
    // its own, so equal shades don't prove it and it is checked separately.
    if (!colour.ramp())
        return ::testing::AssertionFailure() << "no ramp";
    if (std::memcmp(colour.ramp(), expected.table(), 768) != 0)
        return ::testing::AssertionFailure() << "other shades";
    if (colour.opacity != opacity)
        return ::testing::AssertionFailure() << "opacity " << colour.opacity;
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ViewColorScheme, EveryViewReadsTheSchemeOfTheEditor)
{
    for (const Scheme& s : kSchemes) {
        SCOPED_TRACE(s.name);
        Tree tree(s);
        ASSERT_EQ(tree.error, "");
        ASSERT_NE(tree.label, nullptr);
        nrv::CViewColorTable& table = *tree.label->colorTable();
        EXPECT_TRUE(showsTone(table.getColor(0), s.panel, 1.0));
        EXPECT_TRUE(showsTone(table.getColor(1), s.text, s.textOpacity));
        EXPECT_TRUE(table.isColorSet(1));
        // A name the scheme lacks draws with the fallback record.
        table.setColorName(2, T("Missing"));
        // Equal addresses show that the palette's fallback record itself is returned. A caller can
        // tell it from a colour of the scheme by isColorSet.
        EXPECT_EQ(&table.getColor(2), &tree.palette->defaultViewColor());
        EXPECT_FALSE(table.isColorSet(2));
    }
}

TEST(ViewColorScheme, AColourEditReachesTheTablesAndAStaticPaletteWins)
{
    Tree tree(kSchemes[0]);
    ASSERT_EQ(tree.error, "");
    ASSERT_NE(tree.label, nullptr);
    nrv::CViewColorTable& table = *tree.label->colorTable();
    // Reading the colour before the edit makes the table prepare it, so the check after the edit
    // fails if an old record is kept.
    ASSERT_TRUE(showsTone(table.getColor(0), kSchemes[0].panel, 1.0));
    auto* panel = dynamic_cast<nrv::CDynamicColor*>(tree.root->findObject(T("ui.palette.Panel")));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->setAttrText(T("tone"), T(hex(kSchemes[1].panel).c_str()), true), nullptr);
    EXPECT_TRUE(showsTone(table.getColor(0), kSchemes[1].panel, 1.0)) << "prepared again after the notice";

    // The "palette" attribute's static palette takes precedence.
    nrv::CPalette fixed;
    const nrv::CColor& own = fixed.obtainColor(T("Panel"));
    auto* rootView = dynamic_cast<nrv::CView*>(tree.root->findObject(T("root")));
    // The static palette is set on the root view but read through the label, so the child follows
    // the root's choice.
    rootView->colorTable()->setPalette(&fixed);
    EXPECT_EQ(&table.getColor(0), &own);
    // Besides bringing the dynamic palette back, this is needed for lifetime: the static palette
    // is declared after the tree and destroyed before it, so the root's table must not keep the
    // pointer. The colour that returns is the edited tone d8d8d0.
    rootView->colorTable()->setPalette(nullptr);
    EXPECT_TRUE(showsTone(table.getColor(0), kSchemes[1].panel, 1.0));
}
