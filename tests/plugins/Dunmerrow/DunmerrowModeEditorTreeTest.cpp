// The reverb's mode selector and mode editor in process on the memory back
// end, joined to the plug-in core: the selector names the current mode,
// lists the six modes of the mode registry's stored list, and a chosen or
// stepped mode sets the seven mode parameters; a click on its glyph opens
// the mode editor (one at a time), whose six knobs each move their
// own mode parameter under a drag, whose ramp-type selector switches the
// ramp type and shows its name, and whose close button closes it; the
// title bar's settings button opens its window.
#include "Core/CObject.h"
#include "DunmerrowEditorTree.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Controls/CQuickPresetSelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using dunmerrowtest::ReverbEditor;

constexpr const char* kSelector = "ui.main-window.panel.group-params.mode-selector.row.selector";
constexpr const char* kGlyph = "ui.main-window.panel.group-params.mode-selector.row.glyph";
constexpr const char* kModes = "plugin.modMain.modDunmerrow.mode-params.";

std::string title(nrv::CObject* o)
{
    return o ? o->getAttrText(nrv::CTextString("title")).toUtf8() : "<none>";
}

double modeParam(ReverbEditor& editor, const char* name)
{
    return editor.value((std::string(kModes) + name).c_str());
}

double lin(double db)
{
    return std::pow(10.0, db / 20.0);
}

/// A mode as the mode list stores it (gains linear).
struct Mode {
    const char* name;
    double opCount, volRampDb, delayRamp, lenRamp, crossGainDb, rampType, makeupDb;
};

void expectMode(ReverbEditor& editor, const Mode& m)
{
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(editor.runUntil([&] { return modeParam(editor, "op-count") == m.opCount; }))
        << modeParam(editor, "op-count");
    EXPECT_NEAR(modeParam(editor, "vol-ramp"), lin(m.volRampDb), 1e-6);
    EXPECT_NEAR(modeParam(editor, "delay-ramp"), m.delayRamp, 1e-6);
    EXPECT_NEAR(modeParam(editor, "len-ramp"), m.lenRamp, 1e-6);
    EXPECT_NEAR(modeParam(editor, "cross-gain"), lin(m.crossGainDb), 1e-6);
    EXPECT_EQ(modeParam(editor, "ramp-type"), m.rampType);
    EXPECT_NEAR(modeParam(editor, "makeup-gain"), lin(m.makeupDb), 1e-6);
}

const Mode kDeep = {"Deep", 36, -12, 4.38, 1.37, -24, 1, 0.5};
const Mode kReverse = {"Reverse", 48, 13, 4.74, 1.4, -1, 0, -4.5};

std::string choose(nrv::CQuickPresetSelector& selector, std::int32_t row)
{
    nrv::CAttrMap args;
    std::string error = dunmerrowtest::message(selector.getItemParams(0, row, args));
    if (error.empty())
        error = dunmerrowtest::message(selector.onPopupResult(args));
    return error;
}

/// The one open mode editor's root view, or null.
nrv::CView* modeEditor(ReverbEditor& editor)
{
    const std::vector<nrv::CWindowRenderer*> open = editor.popups("ui:mode-editor");
    return open.size() == 1 ? open[0]->rootView() : nullptr;
}

nrv::CObject* under(nrv::CObject* root, const std::string& path)
{
    return root ? root->findObject(nrv::CTextString(("." + path).c_str())) : nullptr;
}

} // namespace

TEST(DunmerrowModeEditorTree, TheModeSelectorListsAndActivatesTheModes)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* selector = dynamic_cast<nrv::CQuickPresetSelector*>(editor.find(kSelector));
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return selector->listenerId() != -1 && title(selector) == "Default"; }))
        << title(selector);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < selector->presetNames().count(); ++i)
        names.push_back(selector->presetNames()[i].toUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Plus", "Deep", "Reverse", "Old", "Slapback"}));

    ASSERT_EQ(choose(*selector, 2), "");
    expectMode(editor, kDeep);
    EXPECT_TRUE(editor.runUntil([&] { return title(selector) == "Deep"; })) << title(selector);
    // A step forward (the mouse's X button) takes the next mode.
    ASSERT_EQ(dunmerrowtest::message(selector->selectAdjacentItem(1, false)), "");
    expectMode(editor, kReverse);
    EXPECT_TRUE(editor.runUntil([&] { return title(selector) == "Reverse"; })) << title(selector);
}

TEST(DunmerrowModeEditorTree, TheGlyphOpensTheModeEditorWhoseKnobsMoveTheModeParameters)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    nrv::CObject* glyph = editor.find(kGlyph);
    ASSERT_NE(glyph, nullptr);
    // Connected: the selector names the current mode.
    ASSERT_TRUE(editor.runUntil([&] { return title(editor.find(kSelector)) == "Default"; }));
    ASSERT_TRUE(editor.click(glyph));
    ASSERT_TRUE(editor.runUntil([&] { return modeEditor(editor) != nullptr; }));
    nrv::CView* root = modeEditor(editor);
    EXPECT_EQ(title(root), "Reverb Mode Editor");
    // The mode editor is a dialog of its own, which a press outside leaves
    // open: a second click on the glyph closes it, a third makes a new one,
    // one mode editor at a time. The first is marked, since the new one may
    // well be made at the address the first was freed from.
    ASSERT_EQ(root->setAttrText(nrv::CTextString("test-first"), nrv::CTextString("1"), false), nullptr);
    ASSERT_TRUE(editor.click(glyph));
    ASSERT_TRUE(editor.runUntil([&] { return modeEditor(editor) == nullptr; }));
    ASSERT_TRUE(editor.click(glyph));
    ASSERT_TRUE(editor.runUntil([&] {
        nrv::CView* now = modeEditor(editor);
        return now != nullptr && now->getAttrText(nrv::CTextString("test-first")).empty();
    }));
    EXPECT_EQ(editor.popups("ui:mode-editor").size(), 1u);
    root = modeEditor(editor);

    struct ModeKnob {
        const char* unit;  // the knob unit's name in the group
        const char* param; // the mode parameter it edits
    };
    const ModeKnob knobs[] = {{"opcount", "op-count"}, {"volramp", "vol-ramp"},     {"delayramp", "delay-ramp"},
                              {"lenramp", "len-ramp"}, {"crossgain", "cross-gain"}, {"makeupgain", "makeup-gain"}};
    for (const ModeKnob& k : knobs) {
        SCOPED_TRACE(k.unit);
        nrv::CObject* knob = under(root, std::string("group-mode.") + k.unit + ".knob-base");
        ASSERT_NE(knob, nullptr);
        const double before = modeParam(editor, k.param);
        std::vector<std::pair<std::string, double>> others;
        for (const ModeKnob& o : knobs)
            if (&o != &k)
                others.emplace_back(o.param, modeParam(editor, o.param));
        // Every default stands below its maximum: up raises.
        ASSERT_TRUE(editor.drag(knob, 0, -40));
        EXPECT_TRUE(editor.runUntil([&] { return modeParam(editor, k.param) > before; }))
            << before << " -> " << modeParam(editor, k.param);
        for (const auto& [name, value] : others)
            EXPECT_EQ(modeParam(editor, name.c_str()), value) << name;
    }

    // The ramp type switches with a click, and its read-out names it.
    nrv::CObject* ramp = under(root, "group-mode.ramp-type.selector");
    ASSERT_NE(ramp, nullptr);
    EXPECT_TRUE(editor.runUntil([&] { return title(under(ramp, "readout")) == "Log Up"; }))
        << title(under(ramp, "readout"));
    ASSERT_EQ(modeParam(editor, "ramp-type"), 0.0);
    ASSERT_TRUE(editor.click(ramp));
    EXPECT_TRUE(editor.runUntil([&] { return modeParam(editor, "ramp-type") == 1.0; }))
        << modeParam(editor, "ramp-type");
    EXPECT_TRUE(editor.runUntil([&] { return title(under(ramp, "readout")) == "Log Down"; }))
        << title(under(ramp, "readout"));
    ASSERT_TRUE(editor.click(ramp));
    EXPECT_TRUE(editor.runUntil([&] { return modeParam(editor, "ramp-type") == 0.0; }));

    // Its close button closes it.
    ASSERT_TRUE(editor.click(under(root, "title-bar.close")));
    EXPECT_TRUE(editor.runUntil([&] { return editor.popups("ui:mode-editor").empty(); }));
}

// The title bar's settings button opens its standard window through the
// window shared data's opener.
TEST(DunmerrowModeEditorTree, TheSettingsButtonOpensItsWindow)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.popups("ui:win-settings").empty());
    ASSERT_TRUE(editor.click(editor.find("ui.main-window.panel.title-bar.settings")));
    EXPECT_TRUE(editor.runUntil([&] { return editor.popups("ui:win-settings").size() == 1; }));
}
