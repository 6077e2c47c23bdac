// The reverb's editor as it reads, in process on the memory back end: every
// label and read-out of the main window and of its standard windows
// (Information and Settings, the Preset Manager, the Reverb Mode Editor),
// measured in each window's own picture at 100 %, has capitals at least
// 7 pixels tall and a contrast of at least 4.5:1 against what lies behind it
// (build/<tree>/screenshots/dunmerrow-legibility-<window>.png); the
// Settings window's scale list has its own background and a border
// (dunmerrow-scale-list.png).
#include "Core/CObject.h"
#include "DunmerrowEditorTree.h"
#include "NrvTextLegibility.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/PngWriter.h>
#include <platform/gui/Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using dunmerrowtest::ReverbEditor;
using dunmerrowtest::writeOpaquePng;
using nrv::CTextString;

constexpr int kLeastCapHeight = 7;
constexpr double kLeastContrast = 4.5;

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

TEST(DunmerrowLegibility, EveryLabelAndReadOutIsTallAndContrastedEnough)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.runUntil([&] { return editor.mainPicture().width() > 0; }));
    // The knobs' read-outs show their values once the core's reach them.
    ASSERT_TRUE(editor.runUntil(
        [&] { return lmx::test::measureTexts(editor.find("ui.main-window"), editor.mainPicture()).size() >= 30; }));
    const std::string dir = std::string(DUNMERROW_SCREENSHOT_DIR) + "/dunmerrow-legibility-";
    const std::vector<lmx::test::TextSample> main =
        lmx::test::measureTexts(editor.find("ui.main-window"), editor.mainPicture());
    std::printf("main window:\n%s", lmx::test::textClassTable(main).c_str());
    EXPECT_TRUE(writeOpaquePng(editor.mainPicture(), dir + "main.png"));
    EXPECT_GE(main.size(), 30u) << "the knobs' captions and read-outs were not found";
    lmx::test::expectLegible(main, kLeastCapHeight, kLeastContrast);

    const struct {
        const char* opener;
        const char* tag;
        const char* shot;
    } windows[] = {
        {"ui.main-window.panel.title-bar.settings", "ui:win-settings", "settings"},
        {"ui.main-window.panel.title-bar.presets", "ui:win-preset-manager", "presets"},
        {"ui.main-window.panel.group-params.mode-selector.row.glyph", "ui:mode-editor", "mode-editor"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.tag);
        ASSERT_TRUE(editor.click(editor.find(w.opener)));
        nrv::CWindowRenderer* window = nullptr;
        ASSERT_TRUE(editor.runUntil([&] {
            return (window = popupOf(editor, w.tag)) != nullptr &&
                   !lmx::test::measureTexts(window->rootView(), editor.pictureOf(window)).empty();
        }));
        const std::vector<lmx::test::TextSample> texts =
            lmx::test::measureTexts(window->rootView(), editor.pictureOf(window));
        std::printf("%s:\n%s", w.tag, lmx::test::textClassTable(texts).c_str());
        EXPECT_TRUE(writeOpaquePng(editor.pictureOf(window), dir + w.shot + ".png"));
        EXPECT_FALSE(texts.empty());
        lmx::test::expectLegible(texts, kLeastCapHeight, kLeastContrast);
        // Closed again before the next one opens.
        auto* close = dynamic_cast<nrv::CView*>(window->rootView()->findObject(
            CTextString(std::string(w.tag) == "ui:mode-editor" ? ".title-bar.close" : ".close")));
        ASSERT_TRUE(close && editor.click(close));
        ASSERT_TRUE(editor.runUntil([&] { return popupOf(editor, w.tag) == nullptr; }));
    }
}

// The Settings window's scale button drops its list of scales over the
// window: the list draws a border of one colour all round and its own
// background inside it, so that nothing of the window under it (texts,
// buttons) shows through.
TEST(DunmerrowLegibility, TheScaleDropListHasItsBackgroundAndBorder)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find("ui.main-window.panel.title-bar.settings")));
    nrv::CWindowRenderer* settings = nullptr;
    ASSERT_TRUE(editor.runUntil([&] {
        return (settings = popupOf(editor, "ui:win-settings")) != nullptr &&
               !lmx::test::measureTexts(settings->rootView(), editor.pictureOf(settings)).empty();
    }));
    auto* button =
        dynamic_cast<nrv::CView*>(settings->rootView()->findObject(CTextString(".scale-row.scale-selector.button")));
    ASSERT_TRUE(button && button->area());
    const platform::gui::SharedImage under = editor.pictureOf(settings);
    ASSERT_TRUE(editor.click(button));
    nrv::CWindowRenderer* list = nullptr;
    ASSERT_TRUE(editor.runUntil([&] {
        list = popupOf(editor, "ui:window-app-popup-list");
        return list && !lmx::test::measureTexts(list->rootView(), editor.pictureOf(list)).empty();
    }));
    const platform::gui::SharedImage picture = editor.pictureOf(list);
    EXPECT_TRUE(writeOpaquePng(picture, std::string(DUNMERROW_SCREENSHOT_DIR) + "/dunmerrow-scale-list.png"));
    const int w = picture.width(), h = picture.height();
    ASSERT_GT(w, 8);
    ASSERT_GT(h, 8);
    const auto rgb = [](const platform::gui::SharedImage& image, int x, int y) {
        return image.pixel(x, y) & 0xffffffu;
    };

    // The border: the outermost ring in one colour.
    const std::uint32_t border = rgb(picture, 0, 0);
    int ring = 0, ringInBorder = 0;
    for (int x = 0; x < w; ++x)
        for (int y : {0, h - 1})
            ++ring, ringInBorder += rgb(picture, x, y) == border;
    for (int y = 1; y < h - 1; ++y)
        for (int x : {0, w - 1})
            ++ring, ringInBorder += rgb(picture, x, y) == border;
    EXPECT_EQ(ringInBorder, ring) << "the border is broken";
    // Inside it the list's own background: the commonest colour, the
    // window's panel colour, apart from the border's.
    std::map<std::uint32_t, int> inside;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            ++inside[rgb(picture, x, y)];
    const auto background = std::max_element(inside.begin(), inside.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(background->first, rgb(under, 2, under.height() / 2)) << "not the window's panel colour";
    EXPECT_GE(lmx::test::contrastRatio(border, background->first), 2.0)
        << std::hex << border << " round " << background->first;
    EXPECT_GE(background->second, (w - 2) * (h - 2) / 2) << "less than half the list is its background";

    // Where the list lies over the window (below the button: the
    // description, the buttons under it), nothing the window draws there
    // (its texts and buttons, unlike its panel colour) shows in the list.
    const platform::gui::Rect at = list->window()->bounds();
    const platform::gui::Rect window = settings->window()->bounds();
    int over = 0, seen = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int ux = at.left + x - window.left, uy = at.top + y - window.top;
            if (ux < 0 || uy < 0 || ux >= under.width() || uy >= under.height() ||
                rgb(under, ux, uy) == background->first)
                continue;
            ++over;
            seen += rgb(picture, x, y) == rgb(under, ux, uy) && rgb(picture, x, y) != background->first;
        }
    EXPECT_GT(over, 50) << "the list (" << at.left << ", " << at.top << ") lies over nothing the window ("
                        << window.left << ", " << window.top << ") draws";
    EXPECT_LE(seen, over / 20) << seen << " of the " << over << " pixels the window draws under the list show in it";
}

} // namespace
