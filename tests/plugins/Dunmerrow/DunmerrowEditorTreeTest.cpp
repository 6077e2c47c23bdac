// The reverb's whole editor in process on the memory back end, joined to its
// plug-in core: the instance's preset selector names the current program
// and its steps activate the next or previous one (wrapping at both ends),
// which sets the reverb's parameters; its preset list offers the session
// bank and the factory ROM and a chosen factory preset sets the
// parameters; the quick preset selector's title follows the current
// program's name, and it lists and activates the presets of the stored
// banks.
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CAppData.h"
#include "Core/CObject.h"
#include "Core/CWriteSeqBuffer.h"
#include "DunmerrowEditorTree.h"
#include "Graphics/CFont.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"
#include "UI/Views/CCaption.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Controls/CInstancePresetSelector.h"
#include "UI/Controls/CQuickPresetSelector.h"
#include "UI/Controls/CKnob.h"
#include "UI/Text/CTextView.h"
#include "UI/Params/CDynListPresets.h"

#include <gtest/gtest.h>
#include <platform/gui/Keys.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using dunmerrowtest::ReverbEditor;

constexpr const char* kSelector = "ui.main-window.panel.title-bar.instance-preset";
constexpr const char* kReadout = "ui.main-window.panel.title-bar.instance-preset.preset-name.readout";
constexpr const char* kQuick = "ui.main-window.panel.title-bar.quick-preset";
constexpr const char* kList = "ui.main-window.panel.title-bar.instance-preset.dynlist-presets";
constexpr const char* kReverb = "plugin.modMain.modDunmerrow.";

std::string title(nrv::CObject* o)
{
    return o ? o->getAttrText(nrv::CTextString("title")).toUtf8() : "<none>";
}

double param(ReverbEditor& editor, const char* name, std::int32_t element = 0)
{
    return editor.value((std::string(kReverb) + name).c_str(), element);
}

/// A factory program as the factory bank's table gives it, in the
/// parameters' stored units (seconds, fractions, Hz, linear gains).
struct Program {
    const char* name;
    double preDelayMs, spaceMs, timeMs, widthPercent, dampLo, dampHi, revGainDb;
};

void expectProgram(ReverbEditor& editor, const Program& p)
{
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(editor.runUntil([&] { return std::fabs(param(editor, "time") - p.timeMs / 1000.0) < 1e-6; }))
        << param(editor, "time");
    EXPECT_NEAR(param(editor, "predelay"), p.preDelayMs / 1000.0, 1e-6);
    EXPECT_NEAR(param(editor, "space"), p.spaceMs / 1000.0, 1e-6);
    EXPECT_NEAR(param(editor, "width"), p.widthPercent / 100.0, 1e-6);
    EXPECT_NEAR(param(editor, "damplo"), p.dampLo, 1e-3);
    EXPECT_NEAR(param(editor, "damphi"), p.dampHi, 1e-3);
    EXPECT_NEAR(param(editor, "wetgain"), std::pow(10.0, p.revGainDb / 20.0), 1e-6);
}

const Program kDefault = {"Default", 50, 70, 2000, 75, 90, 5500, -6};
const Program kBrightStudio = {"Bright Studio", 60, 60, 1350, 100, 60, 7000, -6.02};
const Program kWarmHall = {"Warm Hall", 100, 100.055, 3400, 75, 150, 6000, -2.99};
const Program kLast = {"BrackwenSinger", 80.033, 10.986, 10000, 79.882, 306.736, 6092.639, -10.04};

} // namespace

// The selector's steps by its buttons, each followed by the program the core then holds
// and the name the read-out and the quick selector show.
TEST(DunmerrowEditorTree, TheInstancePresetSelectorStepsThroughThePrograms)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* selector = dynamic_cast<nrv::CInstancePresetSelector*>(editor.find(kSelector));
    ASSERT_NE(selector, nullptr);
    nrv::CObject* readout = editor.find(kReadout);
    auto* quick = dynamic_cast<nrv::CQuickPresetSelector*>(editor.find(kQuick));
    ASSERT_TRUE(readout && quick);
    // The read-out's title comes through its bridge; the selector steps only
    // once the registry's first report (the names and the current index) is in.
    ASSERT_TRUE(editor.runUntil([&] {
        return selector->listenerId() != -1 && selector->currentIndex() >= 0 && title(readout) == "Default";
    })) << title(readout);
    expectProgram(editor, kDefault);

    const struct {
        std::int32_t step;
        const Program* program;
    } steps[] = {{1, &kBrightStudio}, {1, &kWarmHall}, {-1, &kBrightStudio},
                 {-1, &kDefault},     {-1, &kLast},    {1, &kDefault}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.step > 0 ? "next to " : "previous to ") + s.program->name);
        // A click on the selector's own button.
        ASSERT_TRUE(editor.click(editor.find((std::string(kSelector) + (s.step > 0 ? ".next" : ".prev")).c_str())));
        EXPECT_TRUE(editor.runUntil([&] { return title(readout) == s.program->name; })) << title(readout);
        expectProgram(editor, *s.program);
        EXPECT_TRUE(editor.runUntil([&] { return title(quick) == s.program->name; })) << title(quick);
        EXPECT_EQ(title(editor.find("ui.main-window.panel.title-bar.quick-preset.title")), s.program->name);
    }
}

namespace {

std::vector<std::string> listRows(nrv::CDynListPresets& list, std::int32_t id)
{
    nrv::CTextStringArray items;
    list.getItems(id, items);
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < items.count(); ++i)
        out.push_back(items[i].toUtf8());
    return out;
}

} // namespace

// The preset popup's rows: the session bank and the factory ROM at the
// root, the factory presets below it; a chosen factory preset reaches the
// core.
TEST(DunmerrowEditorTree, ThePresetListActivatesAFactoryPreset)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* list = dynamic_cast<nrv::CDynListPresets*>(editor.find(kList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return list->registryListenerId != -1 && listRows(*list, 2).size() == 19; }))
        << ::testing::PrintToString(listRows(*list, 2));
    const std::vector<std::string> factory = listRows(*list, 2);
    EXPECT_EQ(factory.front(), "Default");
    EXPECT_EQ(factory[2], "Warm Hall");
    EXPECT_EQ(factory.back(), "BrackwenSinger");
    const std::vector<std::string> root = listRows(*list, 0);
    ASSERT_GE(root.size(), 2u);
    EXPECT_EQ(root[0], "Session Bank");
    EXPECT_EQ(root[1], "Factory ROM");
    EXPECT_EQ(list->getChildList(0, 1), 2);

    nrv::CAttrMap args;
    args.obtain(nrv::CTextString("list-id"))->value.setInteger(2);
    args.obtain(nrv::CTextString("index"))->value.setInteger(2);
    ASSERT_EQ(dunmerrowtest::message(list->activatePreset(args)), "");
    expectProgram(editor, kWarmHall);
    // The EQ bands of "Warm Hall": -5.97, 0, -6.02 dB.
    const double eq[] = {-5.97, 0.0, -6.02};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(param(editor, "eq-gain", i), std::pow(10.0, eq[i] / 20.0), 1e-6) << i;
}

namespace {

std::vector<std::string> rows(nrv::CQuickPresetSelector& selector)
{
    nrv::CTextStringArray items;
    selector.getItems(0, items);
    std::vector<std::string> out;
    for (std::uint32_t i = 0; i < items.count(); ++i)
        out.push_back(items[i].toUtf8());
    return out;
}

/// What the popup does with a chosen row: the row's result attributes,
/// then the selector's popup result.
std::string choose(nrv::CQuickPresetSelector& selector, std::int32_t row)
{
    nrv::CAttrMap args;
    std::string error = dunmerrowtest::message(selector.getItemParams(0, row, args));
    if (error.empty())
        error = dunmerrowtest::message(selector.onPopupResult(args));
    return error;
}

} // namespace

// The quick preset selector lists the presets of the first bank the preset
// manager stored (here the factory bank, stored as the manager stores a
// bank list); a chosen row sets the reverb's parameters and the title
// follows; a step forward takes the next row.
TEST(DunmerrowEditorTree, TheQuickPresetSelectorListsAndActivatesTheStoredPresets)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* quick = dynamic_cast<nrv::CQuickPresetSelector*>(editor.find(kQuick));
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return quick->listenerId() != -1; }));
    EXPECT_TRUE(rows(*quick).empty()) << ::testing::PrintToString(rows(*quick));

    nrv::CAudioPresetBank bank;
    ASSERT_EQ(dunmerrowtest::message(bank.loadResource(nrv::CTextString("FactoryROM.cbf"))), "");
    ASSERT_EQ(bank.count(), 19);
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(out.writeUInt32(1), nullptr);
    ASSERT_EQ(dunmerrowtest::message(bank.save(out)), "");
    nrv::CByteArray bytes;
    out.detachData(bytes);
    ASSERT_TRUE(nrv::appDataLocal().writeData(nrv::CTextString("shared-banks"), bytes, nullptr, nrv::blockId("alst")));
    ASSERT_TRUE(editor.runUntil([&] { return rows(*quick).size() == 19; })) << ::testing::PrintToString(rows(*quick));
    const std::vector<std::string> listed = rows(*quick);
    EXPECT_EQ(listed[0], "Default");
    EXPECT_EQ(listed[1], "Bright Studio");
    EXPECT_EQ(listed[2], "Warm Hall");
    EXPECT_EQ(listed[18], "BrackwenSinger");

    ASSERT_EQ(choose(*quick, 2), "");
    expectProgram(editor, kWarmHall);
    EXPECT_TRUE(editor.runUntil([&] { return title(quick) == "Warm Hall"; })) << title(quick);
    ASSERT_EQ(choose(*quick, 18), "");
    expectProgram(editor, kLast);
    EXPECT_TRUE(editor.runUntil([&] { return title(quick) == "BrackwenSinger"; })) << title(quick);
    // Forward from the last row wraps to the first.
    ASSERT_EQ(dunmerrowtest::message(quick->selectAdjacentItem(1, false)), "");
    expectProgram(editor, kDefault);
    EXPECT_TRUE(editor.runUntil([&] { return title(quick) == "Default"; })) << title(quick);
}

// The A/B switch's captions in the running editor stand in the middle of
// the bar, as their "text-alignment-v" asks: a glyph's baseline half a line
// below the centre of the caption's box.
TEST(DunmerrowEditorTree, TheABCaptionsStandCentredInTheBar)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        auto* caption = dynamic_cast<nrv::CCaption*>(
            editor.find((std::string("ui.main-window.panel.title-bar.ab.labels.") + name).c_str()));
        ASSERT_NE(caption, nullptr);
        ASSERT_TRUE(editor.runUntil([&] { return caption->itemCount() == 1; })) << caption->itemCount();
        EXPECT_EQ(caption->alignV(), 0);
        const nrv::CFont* font = caption->font() ? caption->font()->style(nrv::CFontObject::kRegular) : nullptr;
        ASSERT_NE(font, nullptr);
        const nrv::CRealRect box = caption->area()->totalRect();
        const double s = caption->area()->scale();
        const double line = (font->ascent + font->descent) * s;
        ASSERT_GT(box.height, line + 2) << box.y << " " << box.height;
        EXPECT_NEAR(caption->item(0).y, box.y + (box.height - line) / 2 + font->ascent * s, 1.0)
            << box.y << " " << box.height << " line " << line;
    }
}

// A read-out's edit box starts with the read-out's own text (all of it
// selected, so typing replaces it) and takes only the characters the unit
// accepts: its template links both from the box the read-out makes.
TEST(DunmerrowEditorTree, AReadoutsEditBoxStartsWithItsTextAndTakesItsUnitsCharacters)
{
    struct Case {
        const char* unit;
        const char* accepted;
    };
    const Case cases[] = {
        {"ui.main-window.panel.group-params.predelay", "0123456789.,-"},
        {"ui.main-window.panel.group-damping.damphi", "0123456789.,Kk"},
    };
    ReverbEditor editor;
    ASSERT_TRUE(editor.root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::string path = std::string(c.unit) + ".readout";
        auto* readout = dynamic_cast<nrv::CTextView*>(editor.find(path.c_str()));
        ASSERT_NE(readout, nullptr);
        // The value reaches the read-out through the bridge's first poll.
        ASSERT_TRUE(editor.runUntil([&] {
            return readout->getAttrText(nrv::CTextString("title")).toUtf8().find_first_not_of(' ') != std::string::npos;
        }));
        ASSERT_EQ(readout->requestEditBox(0, false), nullptr);
        // The box is made at the next layout pass.
        ASSERT_TRUE(editor.runUntil([&] { return editor.find((path + ".temp-editbox.readout").c_str()) != nullptr; }));
        nrv::CObject* box = editor.find((path + ".temp-editbox").c_str());
        nrv::CObject* edit = editor.find((path + ".temp-editbox.readout").c_str());
        ASSERT_NE(box, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(title(box), title(readout));
        EXPECT_EQ(title(edit), title(box));
        EXPECT_EQ(edit->getAttrText(nrv::CTextString("accept-chars")).toUtf8(), c.accepted);
    }
}

// The ring around each knob reads the seven texts of its parameter's knob
// display, from the minimum to the maximum: the time converter's compact
// text shows milliseconds below 100 and thousands of them (seconds) with a
// "*" from 100 on, the percent converter whole percents.
TEST(DunmerrowEditorTree, TheKnobRingsReadTheirParametersKnobTexts)
{
    struct Case {
        const char* unit;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // 10 + 140 ms · (i/6)², the time converter's squared travel.
        {"group-params.predelay", {"10", "14", "26", "45", "72", "0.1*", "0.2*"}},
        {"group-params.space", {"10", "14", "26", "45", "72", "0.1*", "0.2*"}},
        // 0.2 + 9.8 s · (i/6)².
        {"group-params.time", {"0.2*", "0.5*", "1.3*", "2.7*", "4.6*", "7.0*", "10.0*"}},
        {"group-params.width", {"0", "17", "33", "50", "67", "83", "100"}},
    };
    ReverbEditor editor;
    ASSERT_TRUE(editor.root);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        const std::string path = std::string("ui.main-window.panel.") + c.unit + ".knob-base.knob-labels";
        nrv::CObject* ring = editor.find(path.c_str());
        ASSERT_NE(ring, nullptr);
        std::vector<std::string> shown;
        // The scale fills once the bridge knows its parameter.
        EXPECT_TRUE(editor.runUntil([&] {
            shown.clear();
            for (std::uint32_t i = 0; i < ring->childCount(); ++i)
                if (auto* label = dynamic_cast<nrv::CTextView*>(ring->getChild(i)))
                    shown.push_back(title(label));
            return shown == c.labels;
        })) << ::testing::PrintToString(shown);
    }
}

// The reverb has one channel group and its knobs name no multichange view:
// Alt on a knob opens no panel and the drag moves the one group's value as
// any drag does.
TEST(DunmerrowEditorTree, AltOnAKnobOpensNoPanelAndDragsItsOneGroup)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.root);
    auto* knob = dynamic_cast<nrv::CKnob*>(editor.find("ui.main-window.panel.group-params.predelay.knob-base"));
    ASSERT_NE(knob, nullptr);
    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(editor.find("ui.window-shared-data"));
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return !knob->isDisabledInTree(); }));
    const double before = param(editor, "predelay");
    const std::uint32_t windows = shared->windows().count();
    const std::uint32_t children = knob->childCount();
    bool shownWhileHeld = true;
    std::uint32_t windowsWhileHeld = 0, childrenWhileHeld = 0;
    ASSERT_TRUE(editor.drag(knob, 0, -40, platform::gui::mods::kAlt, [&] {
        shownWhileHeld = knob->isMultichangeShown();
        windowsWhileHeld = shared->windows().count();
        childrenWhileHeld = knob->childCount();
    }));
    EXPECT_FALSE(shownWhileHeld);
    EXPECT_EQ(windowsWhileHeld, windows);
    EXPECT_EQ(childrenWhileHeld, children);
    EXPECT_TRUE(editor.runUntil([&] { return param(editor, "predelay") > before + 1e-4; }))
        << before << " -> " << param(editor, "predelay");
    EXPECT_FALSE(knob->isMultichangeShown());
}

// A hovered knob's label ring is drawn over its neighbour, whose knob
// reaches into the ring's disk (the knobs stand 66 units apart, the ring's
// disk is 48 units round): every pixel of the disk that lies over the
// neighbouring Space knob's own rectangle, away from the labels, is dark
// (the disk lets 15 % through: the knob's light body and its bright arc
// stay far below their own levels), and so is the disk over the panel.
TEST(DunmerrowEditorTree, AHoveredKnobsRingCoversItsNeighbourWhereTheyMeet)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.root);
    auto* knob = dynamic_cast<nrv::CKnob*>(editor.find("ui.main-window.panel.group-params.predelay.knob-base"));
    auto* ring =
        dynamic_cast<nrv::CView*>(editor.find("ui.main-window.panel.group-params.predelay.knob-base.knob-labels"));
    auto* neighbour = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.panel.group-params.space.knob-base"));
    ASSERT_TRUE(knob && ring && neighbour);
    ASSERT_TRUE(editor.runUntil([&] { return !knob->isDisabledInTree(); }));
    const nrv::CRealRect& k = knob->area()->totalRect();
    auto* window = dynamic_cast<nrv::CWindowRenderer*>(editor.find("ui.main-window.window-renderer"));
    ASSERT_TRUE(editor.pointAt(window, int(k.x + k.width / 2), int(k.y + k.height * 0.45)));
    // The ring's 0.2 s fade, and a frame after it.
    editor.runUntil([] { return false; }, std::chrono::milliseconds(600));
    ASSERT_GE(ring->opacityInTree(), 0.999);
    const platform::gui::SharedImage picture = editor.mainPicture();
    ASSERT_FALSE(picture.isEmpty());
    // The disk's centre: the ring's middle, 3.5 units up.
    const nrv::CRealRect& r = ring->area()->totalRect();
    const double cx = r.x + r.width / 2, cy = r.y + r.height / 2 - 3.5;
    const nrv::CRealRect& n = neighbour->area()->clipRect();
    const auto dark = [&](int x, int y) {
        const std::uint32_t v = picture.pixel(x, y);
        return std::max({(v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff}) < 90;
    };
    EXPECT_TRUE(dark(int(cx - 40), int(cy - 12)));
    int covered = 0, shown = 0;
    for (int y = int(cy - 40); y <= int(cy + 40); ++y)
        for (int x = int(n.x); x < int(n.x + n.width); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Inside the disk's band, clear of its anti-aliased edges and
            // of the two labels at its right (38 units out, 18 × 12).
            if (d < 32 || d > 46 || std::fabs(y + 0.5 - cy) < 10 || (y > cy + 14 && y < cy + 30))
                continue;
            ++covered;
            shown += dark(x, y);
        }
    EXPECT_GT(covered, 40);
    EXPECT_EQ(shown, covered) << "the neighbour shows through at " << covered - shown << " of " << covered;
}

// The title bar's own hint names the product: its description, the word
// "Version", the version and the build tag, shown in the status line while
// the pointer is over the bar's name (which has no hint of its own).
TEST(DunmerrowEditorTree, TheTitleBarsHintNamesTheDescriptionVersionAndBuild)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.root);
    auto* name = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.panel.title-bar.app-name"));
    nrv::CObject* status = editor.find("ui.main-window.panel.status-line.status-text");
    auto* window = dynamic_cast<nrv::CWindowRenderer*>(editor.find("ui.main-window.window-renderer"));
    ASSERT_TRUE(name && status && window);
    const nrv::CRealRect& box = name->area()->totalRect();
    ASSERT_TRUE(editor.pointAt(window, int(box.x + box.width / 2), int(box.y + box.height / 2)));
    const std::string expected = "A smooth, dense stereo reverb of damped feedback delay operators with a three-band "
                                 "equalizer and six reverb modes. Version 2.5 (Linux x86-64)";
    EXPECT_TRUE(editor.runUntil([&] { return title(status) == expected; })) << title(status);
}
