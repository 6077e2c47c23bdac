// The reverb's whole editor in process on the memory back end, joined to its
// plug-in core, with the framework's standard windows its definition
// includes: the title bar's Presets button opens the shared preset manager,
// which lists the session bank and the factory ROM, shows the factory's
// programs on a click on its row, activates a clicked program into the core,
// adds a bank to the shared store and opens its name in the standard edit
// box, captures a preset into it and deletes it
// after the confirmation window's Yes, shows a raised error in the message
// window, and closes by its own button; the
// Settings button opens the settings window, whose scale button pops up the
// standard popup list of scales, and the scale clicked there is the one a
// closed VST editor's effEditGetRect answers with. The reverb's palette
// holds the sliders' and the screenshot notice's colours of the windows.
#include "Plugin/CAudioWrapperVSTEditor.h"
#include "Core/CAppData.h"
#include "Core/CApplication.h"
#include "Core/CObject.h"
#include "Core/CSharedAttribute.h"
#include "DunmerrowEditorTree.h"
#include "NrvGlobalPreferences.h"
#include "Graphics/CColor.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"
#include "UI/Controls/CScrollerBar.h"
#include "UI/Presets/CPresetManager.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/Window.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

namespace {

using dunmerrowtest::ReverbEditor;
using dunmerrowtest::writeOpaquePng;
using nrv::CTextString;

constexpr const char* kTitleBar = "ui.main-window.panel.title-bar.";
constexpr const char* kReverb = "plugin.modMain.modDunmerrow.";

/// The open popup window whose root view came from the template.
nrv::CWindowRenderer* popupOf(ReverbEditor& editor, const std::string& tag)
{
    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(editor.find("ui.window-shared-data"));
    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
        if (nrv::CWindowRenderer* r = shared->window(w);
            r && r->isPopupWindow() && r->rootView() && r->window() && r->window()->isAlive()) {
            const nrv::CObject* source = r->rootView()->getTemplateSource();
            if (source && source->getShortName().toUtf8() == tag)
                return r;
        }
    return nullptr;
}

nrv::CObject* below(nrv::CWindowRenderer* window, const char* path)
{
    return window && window->rootView() ? window->rootView()->findObject(CTextString((std::string(".") + path).c_str()))
                                        : nullptr;
}

/// A click at the middle of a view of a window.
bool clickView(ReverbEditor& editor, nrv::CWindowRenderer* window, const char* path, int button = 1)
{
    auto* view = dynamic_cast<nrv::CView*>(below(window, path));
    if (!view || !view->area())
        return false;
    const nrv::CRealRect& r = view->area()->totalRect();
    return editor.clickAt(window, int(r.x + r.width / 2), int(r.y + r.height / 2), button);
}

std::vector<std::string> rows(nrv::CTextView* list)
{
    std::vector<std::string> out;
    for (std::int32_t p = 0; list && p < list->editor()->paragraphCount(); ++p)
        out.push_back(list->editor()->paragraphText(p).toUtf8());
    return out;
}

/// A click on the middle of a paragraph of a list, a little in from its
/// left edge (the paragraphs' rows count from the list's top).
bool clickRow(ReverbEditor& editor, nrv::CWindowRenderer* window, nrv::CTextView* list, std::int32_t paragraph)
{
    if (!list || !list->area() || paragraph >= list->editor()->paragraphCount())
        return false;
    const nrv::CTextParagraph& row = list->editor()->paragraph(paragraph);
    const nrv::CRealRect& r = list->area()->totalRect();
    return editor.clickAt(window, int(r.x + 20), int(r.y + row.startY + row.height / 2));
}

/// Whether a paragraph of a scrollable list lies wholly inside its visible
/// part (the content scrolled by offset-y, the visible share ratio-y).
bool inSight(nrv::CTextView* list, std::int32_t paragraph)
{
    if (!list || !list->area() || paragraph < 0 || paragraph >= list->editor()->paragraphCount())
        return false;
    const double visible = list->area()->clipRect().height;
    const double ratio = list->getAttrDouble(CTextString("ratio-y"));
    const double top = list->getAttrDouble(CTextString("offset-y")) * (ratio > 0 ? visible / ratio : 0.0);
    const double border = list->area()->value(nrv::CViewArea::Reg::innerBorderTop);
    const nrv::CTextParagraph& row = list->editor()->paragraph(paragraph);
    return row.startY + border >= top - 1 && row.startY + border + row.height <= top + visible + 1;
}

} // namespace

TEST(DunmerrowStandardWindows, ThePresetsButtonOpensTheSharedPresetManagerOverTheReverbsPrograms)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find((std::string(kTitleBar) + "presets").c_str())));
    nrv::CWindowRenderer* window = nullptr;
    ASSERT_TRUE(editor.runUntil([&] { return (window = popupOf(editor, "ui:win-preset-manager")) != nullptr; }));
    auto* manager = dynamic_cast<nrv::CPresetManager*>(below(window, "preset-manager"));
    ASSERT_NE(manager, nullptr);
    nrv::CTextView* banks = manager->bankList();
    nrv::CTextView* presets = manager->presetList();
    ASSERT_NE(banks, nullptr);
    ASSERT_NE(presets, nullptr);
    // The program's store starts empty: the two fixed banks.
    ASSERT_TRUE(editor.runUntil([&] { return rows(banks).size() == 2; })) << ::testing::PrintToString(rows(banks));
    EXPECT_EQ(rows(banks), (std::vector<std::string>{"Session Bank", "Factory ROM"}));

    // A click on the factory's row lists its nineteen programs.
    ASSERT_TRUE(clickRow(editor, window, banks, 1));
    ASSERT_TRUE(editor.runUntil([&] { return rows(presets).size() == 19; })) << ::testing::PrintToString(rows(presets));
    EXPECT_EQ(manager->bankParagraph(), 1);
    EXPECT_EQ(rows(presets)[0], "Default");
    EXPECT_EQ(rows(presets)[2], "Warm Hall");
    EXPECT_EQ(rows(presets)[18], "BrackwenSinger");

    // "Warm Hall" clicked, then Activate: the core holds its decay time.
    ASSERT_TRUE(clickRow(editor, window, presets, 2));
    ASSERT_TRUE(editor.runUntil([&] { return manager->presetParagraph() == 2; }));
    ASSERT_TRUE(clickView(editor, window, "preset-manager.presets.buttons.activate"));
    const std::string time = std::string(kReverb) + "time";
    EXPECT_TRUE(editor.runUntil([&] { return std::fabs(editor.value(time.c_str()) - 3.4) < 1e-6; }))
        << editor.value(time.c_str());

    // Add makes a user bank after the fixed ones and writes the shared store.
    ASSERT_TRUE(clickView(editor, window, "preset-manager.banks.buttons.add"));
    ASSERT_TRUE(editor.runUntil([&] { return rows(banks).size() == 3; })) << ::testing::PrintToString(rows(banks));
    EXPECT_EQ(rows(banks)[2], "Bank");
    // Its name opens for editing in the standard edit box over the row.
    nrv::CObject* box = nullptr;
    EXPECT_TRUE(editor.runUntil([&] { return (box = banks->findObject(CTextString(".temp-editbox.readout"))); }));
    if (box) {
        EXPECT_EQ(box->getAttrText(CTextString("title")).toUtf8(), "Bank");
    }
    nrv::CByteArray stored;
    nrv::appDataLocal().readData(CTextString("shared-banks"), stored, nrv::blockId("alst"), true);
    EXPECT_FALSE(stored.empty());

    // In the new bank, Add captures the core's program as a preset.
    if (manager->bankParagraph() != 2) {
        ASSERT_TRUE(clickRow(editor, window, banks, 2));
    }
    ASSERT_TRUE(editor.runUntil([&] { return manager->bankParagraph() == 2; }));
    ASSERT_TRUE(clickView(editor, window, "preset-manager.presets.buttons.add"));
    ASSERT_TRUE(editor.runUntil([&] { return rows(presets).size() == 1; })) << ::testing::PrintToString(rows(presets));
    if (manager->presetParagraph() != 0) {
        ASSERT_TRUE(clickRow(editor, window, presets, 0));
    }
    ASSERT_TRUE(editor.runUntil([&] { return manager->presetParagraph() == 0; }));

    // Delete asks first in the standard confirmation window; its Yes
    // deletes the preset and closes the question.
    ASSERT_TRUE(clickView(editor, window, "preset-manager.presets.buttons.delete"));
    nrv::CWindowRenderer* question = nullptr;
    ASSERT_TRUE(editor.runUntil([&] { return (question = popupOf(editor, "ui:win-confirmation")) != nullptr; }));
    EXPECT_EQ(below(question, "message")->getAttrText(CTextString("title")).toUtf8(), "Delete the selected preset?");
    EXPECT_EQ(rows(presets).size(), 1u);
    ASSERT_TRUE(clickView(editor, question, "yes"));
    EXPECT_TRUE(editor.runUntil([&] { return rows(presets).empty(); })) << ::testing::PrintToString(rows(presets));
    EXPECT_TRUE(editor.runUntil([&] { return popupOf(editor, "ui:win-confirmation") == nullptr; }));

    // An error the manager raises (its commands for the event, as it runs
    // them) opens the standard message window with the error's title and
    // text; its OK button closes it.
    ASSERT_EQ(dunmerrowtest::message(manager->runCommand(CTextString("error-preset-type"))), "");
    nrv::CWindowRenderer* note = nullptr;
    ASSERT_TRUE(editor.runUntil([&] { return (note = popupOf(editor, "ui:win-message")) != nullptr; }));
    EXPECT_EQ(below(note, "window-title.label")->getAttrText(CTextString("title")).toUtf8(), "Preset file load");
    EXPECT_EQ(below(note, "content.message")->getAttrText(CTextString("title")).toUtf8(), "Unsupported preset type.");
    ASSERT_TRUE(clickView(editor, note, "content.buttons.close"));
    EXPECT_TRUE(editor.runUntil([&] { return popupOf(editor, "ui:win-message") == nullptr; }));

    // Its own Close button ends the window, not the editor.
    ASSERT_TRUE(clickView(editor, window, "close"));
    EXPECT_TRUE(editor.runUntil([&] { return popupOf(editor, "ui:win-preset-manager") == nullptr; }));
    EXPECT_NE(editor.find("ui.main-window.window-renderer"), nullptr);
}

// The factory's nineteen programs do not fit the list's height: its scroll
// bar shows the visible share, the wheel over the list scrolls to the end,
// and a click on the bottom row then picks the last program, drawn
// highlighted there (dunmerrow-presets-scrolled.png); clicks on the top
// row, also right after a further notch, pick the rows shown there.
TEST(DunmerrowStandardWindows, EveryFactoryProgramIsReachableThroughThePresetListsScrollBar)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find((std::string(kTitleBar) + "presets").c_str())));
    nrv::CWindowRenderer* window = nullptr;
    ASSERT_TRUE(editor.runUntil([&] { return (window = popupOf(editor, "ui:win-preset-manager")) != nullptr; }));
    auto* manager = dynamic_cast<nrv::CPresetManager*>(below(window, "preset-manager"));
    ASSERT_NE(manager, nullptr);
    nrv::CTextView* banks = manager->bankList();
    nrv::CTextView* presets = manager->presetList();
    // The session bank and the factory first; the shared store may add more.
    ASSERT_TRUE(editor.runUntil([&] { return rows(banks).size() >= 2; }));
    ASSERT_TRUE(clickRow(editor, window, banks, 1));
    ASSERT_TRUE(editor.runUntil([&] { return rows(presets).size() == 19; })) << ::testing::PrintToString(rows(presets));

    // Copies, not references: a scrolled list's total rectangle is the whole
    // scrolled content (its top moves up as the list scrolls), and a click
    // that picks a program may rebuild the rows.
    const nrv::CRealRect clip = presets->area()->clipRect();
    const double lastHeight = presets->editor()->paragraph(18).height;
    ASSERT_GT(presets->editor()->paragraph(18).startY + lastHeight, clip.height)
        << "all nineteen fit: nothing to scroll";
    auto* bar = dynamic_cast<nrv::CScrollerBar*>(presets->findObject(CTextString(".scroller-v.bar")));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(editor.runUntil([&] { return bar->ratio() < 0.95; })) << bar->ratio();
    EXPECT_NEAR(bar->offset(), 0.0, 1e-9);
    // The thumb lies inside the track, as long as the visible share.
    EXPECT_GT(bar->part(nrv::CScrollerBar::kMiddle).height, 0.0);
    EXPECT_LT(bar->part(nrv::CScrollerBar::kMiddle).height, bar->area()->totalRect().height);

    // The wheel towards the user scrolls down, a notch at a time, until the
    // end of the list shows.
    const nrv::CRealRect r = presets->area()->totalRect();
    const int x = int(r.x + 40), y = int(r.y + r.height / 2);
    ASSERT_TRUE(editor.wheelAt(window, x, y, -1));
    EXPECT_TRUE(editor.runUntil([&] { return bar->offset() > 0.0; })) << bar->offset();
    const double afterOne = bar->offset();
    EXPECT_LT(afterOne, 1.0 - bar->ratio());
    for (int notch = 0; notch < 12; ++notch)
        ASSERT_TRUE(editor.wheelAt(window, x, y, -1));
    EXPECT_TRUE(editor.runUntil([&] { return std::fabs(bar->offset() + bar->ratio() - 1.0) < 1e-6; }))
        << bar->offset() << " + " << bar->ratio();
    EXPECT_NEAR(presets->getAttrDouble(CTextString("offset-y")), bar->offset(), 1e-6);

    // Once the scrolled list is drawn, a click on the bottom row picks the
    // last program, and one on the top row the first program in sight. The
    // rows' places are the ones the user sees: the visible part, scrolled
    // by the bar's offset.
    const auto contentTop = [&] { return clip.y - bar->offset() * clip.height / bar->ratio(); };
    const auto rowAt = [&](int windowY) {
        for (std::int32_t p = 0; p < presets->editor()->paragraphCount(); ++p) {
            const nrv::CTextParagraph& row = presets->editor()->paragraph(p);
            if (windowY - contentTop() >= row.startY && windowY - contentTop() < row.startY + row.height)
                return p;
        }
        return std::int32_t(-1);
    };
    const std::int32_t frames = window->renderCount();
    ASSERT_TRUE(editor.runUntil([&] { return window->renderCount() > frames; }));
    ASSERT_TRUE(editor.clickAt(window, x, int(clip.y + clip.height - 6 - lastHeight / 2)));
    EXPECT_TRUE(editor.runUntil([&] { return manager->presetParagraph() == 18; })) << manager->presetParagraph();
    // The next frame draws the highlight on the row clicked, the bottom one
    // (build/<tree>/screenshots/dunmerrow-presets-scrolled.png).
    const std::int32_t clicked = window->renderCount();
    ASSERT_TRUE(editor.runUntil([&] { return window->renderCount() > clicked; }));
    const platform::gui::SharedImage shot = editor.pictureOf(window);
    EXPECT_TRUE(writeOpaquePng(shot, std::string(DUNMERROW_SCREENSHOT_DIR) + "/dunmerrow-presets-scrolled.png"));
    const int bottomY = int(clip.y + clip.height - 6 - lastHeight / 2);
    ASSERT_GT(shot.height(), bottomY);
    // The selection's colour: the one the bank list's selected row (the
    // factory's, not scrolled) is drawn in.
    const nrv::CTextParagraph& factory = banks->editor()->paragraph(1);
    const std::uint32_t selected = shot.pixel(int(banks->area()->clipRect().x + 4),
                                              int(banks->area()->totalRect().y + factory.startY + factory.height / 2));
    EXPECT_EQ(shot.pixel(int(clip.x + 4), bottomY) & 0xffffffu, selected & 0xffffffu);
    EXPECT_NE(shot.pixel(int(clip.x + 4), int(bottomY - lastHeight)) & 0xffffffu, selected & 0xffffffu);
    const int topY = int(clip.y + 12);
    const std::int32_t top = rowAt(topY);
    ASSERT_GT(top, 0);
    ASSERT_TRUE(editor.clickAt(window, x, topY));
    EXPECT_TRUE(editor.runUntil([&] { return manager->presetParagraph() == top; })) << manager->presetParagraph();
    EXPECT_NEAR(bar->offset() + bar->ratio(), 1.0, 1e-6) << "a click moved the list";
    // A click right after the wheel, whether a frame has shown the scroll
    // yet or not, picks the row the wheel put under the pointer.
    ASSERT_TRUE(editor.wheelAt(window, x, y, 1));
    const std::int32_t underPointer = rowAt(topY);
    ASSERT_LT(underPointer, top);
    ASSERT_TRUE(editor.clickAt(window, x, topY));
    EXPECT_TRUE(editor.runUntil([&] { return manager->presetParagraph() == underPointer; }))
        << manager->presetParagraph() << " for " << underPointer;

    // The wheel away from the user brings the first back.
    for (int notch = 0; notch < 13; ++notch)
        ASSERT_TRUE(editor.wheelAt(window, x, y, 1));
    EXPECT_TRUE(editor.runUntil([&] { return bar->offset() < 1e-9; })) << bar->offset();
}

// The session bank's list marks the current program, also when the title
// bar's arrows step to another one while the window is open, and the mark
// that moved is in sight (the last program lies below the visible rows).
TEST(DunmerrowStandardWindows, TheSessionBankMarksTheProgramTheTitleBarsArrowsChose)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find((std::string(kTitleBar) + "presets").c_str())));
    nrv::CWindowRenderer* window = nullptr;
    ASSERT_TRUE(editor.runUntil([&] { return (window = popupOf(editor, "ui:win-preset-manager")) != nullptr; }));
    auto* manager = dynamic_cast<nrv::CPresetManager*>(below(window, "preset-manager"));
    ASSERT_NE(manager, nullptr);
    nrv::CTextView* banks = manager->bankList();
    nrv::CTextView* presets = manager->presetList();
    ASSERT_TRUE(editor.runUntil([&] { return rows(banks).size() >= 2; }));
    ASSERT_TRUE(clickRow(editor, window, banks, 0));
    ASSERT_TRUE(editor.runUntil([&] { return rows(presets).size() == 19 && manager->bankParagraph() == 0; }));
    EXPECT_TRUE(editor.runUntil([&] { return presets->editor()->activeParagraph() == 0; }))
        << presets->editor()->activeParagraph();

    const std::string selector = std::string(kTitleBar) + "instance-preset";
    for (const auto& [button, program] :
         {std::pair<const char*, int>{".next", 1}, {".next", 2}, {".prev", 1}, {".prev", 0}, {".prev", 18}}) {
        SCOPED_TRACE(std::string(button) + " to " + std::to_string(program));
        ASSERT_TRUE(editor.click(editor.find((selector + button).c_str())));
        EXPECT_TRUE(editor.runUntil([&] { return presets->editor()->activeParagraph() == program; }))
            << presets->editor()->activeParagraph();
        EXPECT_TRUE(editor.runUntil([&] { return inSight(presets, program); }))
            << "offset " << presets->getAttrDouble(CTextString("offset-y"));
    }
}

TEST(DunmerrowStandardWindows, TheScaleClickedInTheSettingsWindowSizesTheNextEditorRect)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    const double before = CAudioWrapperVSTEditor::coreUIScale();
    // A closed editor's rect, as effEditGetRect reads it (without an
    // adapter the editor keeps its 640 x 400 design size).
    const auto closedRect = [] {
        CAudioWrapperVSTEditor closed(nullptr);
        ERect* r = nullptr;
        EXPECT_TRUE(closed.getRect(&r));
        return r ? std::pair<int, int>(r->right - r->left, r->bottom - r->top) : std::pair<int, int>(0, 0);
    };
    const std::pair<int, int> sizeBefore = closedRect();
    EXPECT_EQ(sizeBefore.first, int(std::lround(640 * before)));
    ASSERT_TRUE(editor.click(editor.find((std::string(kTitleBar) + "settings").c_str())));
    nrv::CWindowRenderer* settings = nullptr;
    ASSERT_TRUE(editor.runUntil([&] { return (settings = popupOf(editor, "ui:win-settings")) != nullptr; }));
    EXPECT_EQ(below(settings, "scale-row.scale-selector.button")->getAttrText(CTextString("title")).toUtf8(), "100%");

    // The scale button pops up the list of scales.
    ASSERT_TRUE(clickView(editor, settings, "scale-row.scale-selector.button"));
    nrv::CWindowRenderer* popup = nullptr;
    ASSERT_TRUE(editor.runUntil([&] { return (popup = popupOf(editor, "ui:window-app-popup-list")) != nullptr; }));
    auto* list = dynamic_cast<nrv::CTextView*>(below(popup, "list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return rows(list).size() == 7; })) << ::testing::PrintToString(rows(list));
    std::int32_t row = -1;
    for (std::int32_t p = 0; p < std::int32_t(rows(list).size()); ++p)
        if (rows(list)[std::size_t(p)].rfind("125%", 0) == 0)
            row = p;
    ASSERT_EQ(row, 4) << ::testing::PrintToString(rows(list));

    // "125%" clicked: stored for the screen rule (the default), titled, and
    // the scale the editor's rect is computed with once closed.
    ASSERT_TRUE(clickRow(editor, popup, list, row));
    nrv::CUIScaleItems items;
    ASSERT_TRUE(editor.runUntil([&] {
        items = nrv::CUIScaleItems::readStored(nrv::appDataLocal());
        return items.screenScale.toUtf8() == "1.2500";
    })) << items.screenScale.toUtf8();
    EXPECT_TRUE(editor.runUntil([&] { return popupOf(editor, "ui:window-app-popup-list") == nullptr; }));
    // Through the editor's local data.
    const nrv::CObject* stored = editor.find("ui.local-data.ui-scale2");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getAttrText(CTextString("scale2")).toUtf8(), "1.2500");
    EXPECT_TRUE(editor.runUntil([&] {
        return below(settings, "scale-row.scale-selector.button")->getAttrText(CTextString("title")).toUtf8() == "125%";
    }));
    const double after = CAudioWrapperVSTEditor::coreUIScale();
    EXPECT_DOUBLE_EQ(after, nrv::CWindowRenderer::computeUIScale(0.0, items, platform::gui::Monitors::primary()));
    EXPECT_NEAR(after / before, 1.25, 0.05);
    const std::pair<int, int> sizeAfter = closedRect();
    EXPECT_EQ(sizeAfter.first, int(std::lround(640 * after)));
    EXPECT_EQ(sizeAfter.second, int(std::lround(400 * after)));
    EXPECT_GT(sizeAfter.first, sizeBefore.first);
}

// The reverb's palette carries the colours the standard windows name beyond
// their frames and texts: the global settings' and colour editor's sliders
// (track, thumb shadow, thumb, each also hovered) and the screenshot's
// notice (its frame in the state "Active"). Each resolves to its own tone at
// shade 255, not to the palette's default colour.
TEST(DunmerrowStandardWindows, ThePaletteHoldsTheSlidersAndTheNoticesColours)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* object =
        dynamic_cast<nrv::CPaletteObject*>(nrv::CApplication::sharedObject()->findObject(CTextString("pal.editor")));
    ASSERT_NE(object, nullptr);
    nrv::CPalette* palette = object->palette();
    ASSERT_NE(palette, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"CSSliderBarPit", "2C3027"}, {"CSSliderBarPit_Hover", "2C3027"}, {"Shadow", "0E100B"},
        {"Shadow_Hover", "0E100B"},   {"CSSliderBar", "9AA08A"},          {"CSSliderBar_Hover", "B8BDA8"},
        {"OfflineRender", "6A5423"},  {"OfflineRender_Active", "7D6530"}};
    for (const auto& [name, tone] : cases) {
        SCOPED_TRACE(name);
        const nrv::CColor& color = palette->findColor(CTextString(name), 0.0);
        EXPECT_NE(&color, &palette->defaultColor);
        const std::uint8_t* ramp = color.ramp();
        ASSERT_NE(ramp, nullptr);
        char shade[8];
        std::snprintf(shade, sizeof shade, "%02X%02X%02X", ramp[255], ramp[256 + 255], ramp[512 + 255]);
        EXPECT_EQ(std::string(shade), tone);
    }
}

// The global settings window's sliders and the settings window's frame rate
// change what the editor's drags, wheel and timers use, and, kept in the
// machine-wide application data, what an editor opened after it uses: at
// first the defaults (drag 0.8, wheel and Shift 0.5, 40 frames per second).
TEST(DunmerrowStandardWindows, TheGlobalSettingsReachTheDragsWheelAndTimersOfEveryEditor)
{
    const nrvtest::GlobalPreferences defaults{0.8, 0.5, 0.5, 40};
    const nrvtest::GlobalPreferences edited{0.3, 0.9, 0.2, 60};
    {
        ReverbEditor editor;
        ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
        nrvtest::expectPreferences(editor, defaults);
        nrvtest::editPreferences(editor, edited);
        nrvtest::expectPreferences(editor, edited);
    }
    const std::string folder = nrv::appDataGlobal().userFolder().toUtf8();
    for (const char* item : {"drag-precision", "mouse-wheel-precision", "shift-key-precision", "frames-per-second"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + item)) << folder << item;
    ReverbEditor second;
    ASSERT_TRUE(second.errors.empty()) << ::testing::PrintToString(second.errors);
    nrvtest::expectPreferences(second, edited);
    nrvtest::editPreferences(second, defaults);
    nrvtest::expectPreferences(second, defaults);
}
