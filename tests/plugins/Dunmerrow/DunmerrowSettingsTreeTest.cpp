// The reverb's Information and Settings window in process on the memory
// back end: its product lines are the reverb's own (the project's full
// name, description and product page); its Close button, and the preset
// manager's, lie inside the window clear of its frame at the bottom.
#include "Core/CAppData.h"
#include "Core/CObject.h"
#include "Core/CSharedAttribute.h"
#include "Core/CWriteSeqBuffer.h"
#include "DunmerrowEditorTree.h"
#include "NrvTextLegibility.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <string>
#include <vector>

namespace {

using dunmerrowtest::ReverbEditor;
using dunmerrowtest::writeOpaquePng;
using nrv::CTextString;

constexpr const char* kSettingsButton = "ui.main-window.panel.title-bar.settings";

/// The open window whose root view came from the template, or null.
nrv::CWindowRenderer* openWindow(ReverbEditor& editor, const char* tag)
{
    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(editor.find("ui.window-shared-data"));
    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
        if (nrv::CWindowRenderer* r = shared->window(w);
            r && r->isPopupWindow() && r->rootView() && r->window() && r->window()->isAlive() &&
            r->rootView()->getTemplateSource() && r->rootView()->getTemplateSource()->getShortName().toUtf8() == tag)
            return r;
    return nullptr;
}

nrv::CWindowRenderer* openSettings(ReverbEditor& editor)
{
    nrv::CWindowRenderer* found = nullptr;
    editor.runUntil([&] { return (found = openWindow(editor, "ui:win-settings")) != nullptr; });
    return found;
}

nrv::CView* viewOf(nrv::CWindowRenderer* window, const char* path)
{
    return window && window->rootView() ? dynamic_cast<nrv::CView*>(window->rootView()->findObject(
                                              CTextString((std::string(".") + path).c_str())))
                                        : nullptr;
}

TEST(DunmerrowSettings, ShowsTheReverbsOwnProductLines)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find(kSettingsButton)));
    nrv::CWindowRenderer* settings = openSettings(editor);
    ASSERT_NE(settings, nullptr);
    nrv::CView* list = viewOf(settings, "product-list");
    ASSERT_NE(list, nullptr);
    const nrv::CObject* project = settings->rootView()->findObject(CTextString("shared::project"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(list->getAttrText(CTextString("current-title")).toUtf8(), "Norvane Dunmerrow");
    EXPECT_EQ(list->getAttrText(CTextString("current-text")).toUtf8(),
              project->getAttrText(CTextString("app-desc")).toUtf8());
    EXPECT_EQ(list->getAttrText(CTextString("current-url")).toUtf8(),
              project->getAttrText(CTextString("app-product-url")).toUtf8());
    // The caption and the text view show them.
    EXPECT_EQ(viewOf(settings, "product-list.product-title")->getAttrText(CTextString("title")).toUtf8(),
              "Norvane Dunmerrow");
    auto* text = dynamic_cast<nrv::CTextView*>(viewOf(settings, "product-list.product-text"));
    ASSERT_NE(text, nullptr);
    ASSERT_GT(text->editor()->paragraphCount(), 0);
    EXPECT_EQ(text->editor()->paragraphText(0).toUtf8(), project->getAttrText(CTextString("app-desc")).toUtf8());
    // The sentence is wider than the window: it wraps onto lines of its
    // width rather than running past both edges.
    EXPECT_GT(text->editor()->paragraph(0).lines.size(), 1u);
    double textWidth = 0, textHeight = 0;
    text->editor()->getTextSize(textWidth, textHeight);
    const nrv::CRealRect& box = text->area()->totalRect();
    EXPECT_LE(textWidth, box.width) << "the description runs past the window's sides";
    EXPECT_LE(textHeight, box.height) << "the description's last lines are cut off";
}

// The arrows under the product lines page through them: ">" to the maker's
// line and round again, "<" back; the window's picture changes with each.
TEST(DunmerrowSettings, TheArrowsStepThroughTheProductLines)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find(kSettingsButton)));
    nrv::CWindowRenderer* settings = openSettings(editor);
    ASSERT_NE(settings, nullptr);
    const nrv::CObject* project = settings->rootView()->findObject(CTextString("shared::project"));
    ASSERT_NE(project, nullptr);
    const std::string product = "Norvane Dunmerrow";
    const std::string maker = project->getAttrText(CTextString("app-vendor")).toUtf8();
    ASSERT_NE(maker, product);
    auto shownTitle = [&] {
        return viewOf(settings, "product-list.product-title")->getAttrText(CTextString("title")).toUtf8();
    };
    ASSERT_EQ(shownTitle(), product);
    const platform::gui::SharedImage first = editor.pictureOf(settings);
    struct SStep {
        const char* button;
        std::string title;
    };
    for (const SStep& step : {SStep{"product-list.next", maker}, SStep{"product-list.next", product},
                              SStep{"product-list.prev", maker}, SStep{"product-list.prev", product}}) {
        SCOPED_TRACE(std::string(step.button) + " to " + step.title);
        nrv::CView* button = viewOf(settings, step.button);
        ASSERT_TRUE(button && button->area());
        EXPECT_GT(button->area()->totalRect().width, 8.0) << "the arrow has no room for its caption";
        ASSERT_TRUE(editor.click(button));
        EXPECT_TRUE(editor.runUntil([&] { return shownTitle() == step.title; })) << shownTitle();
    }
    // Shown: the maker's line draws another picture than the product's.
    ASSERT_TRUE(editor.click(viewOf(settings, "product-list.next")));
    platform::gui::SharedImage second;
    auto differs = [](const platform::gui::SharedImage& a, const platform::gui::SharedImage& b) {
        if (a.isEmpty() || b.isEmpty() || a.width() != b.width() || a.height() != b.height())
            return false;
        for (int y = 0; y < a.height(); ++y)
            if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y)))
                return true;
        return false;
    };
    EXPECT_TRUE(editor.runUntil([&] {
        second = editor.pictureOf(settings);
        return differs(first, second);
    })) << "the window shows the same after \">\"";
    std::filesystem::create_directories(DUNMERROW_SCREENSHOT_DIR);
    EXPECT_TRUE(writeOpaquePng(first, std::string(DUNMERROW_SCREENSHOT_DIR) + "/dunmerrow-settings-product-line.png"));
    EXPECT_TRUE(writeOpaquePng(second, std::string(DUNMERROW_SCREENSHOT_DIR) + "/dunmerrow-settings-maker-line.png"));
}

// A scale chosen in the open editor rescales it at once: the row holds the
// selector wholly inside the window and no note that the editor must be
// opened again.
TEST(DunmerrowSettings, TheScaleRowHoldsOnlyTheSelectorInsideTheWindow)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find(kSettingsButton)));
    nrv::CWindowRenderer* settings = openSettings(editor);
    ASSERT_NE(settings, nullptr);
    nrv::CView* selector = viewOf(settings, "scale-row.scale-selector");
    ASSERT_TRUE(selector && selector->area());
    EXPECT_EQ(viewOf(settings, "scale-row.scale-note"), nullptr) << "the row still says the editor must reopen";
    const nrv::CRealRect& s = selector->area()->totalRect();
    const nrv::CRealRect& w = settings->rootView()->area()->totalRect();
    EXPECT_GT(s.width, 0.0);
    EXPECT_LE(s.x + s.width, w.width) << "the selector runs past the window's right edge";
}

// The selector works on the editor's local data: three shared attributes
// of "ui.local-data", kept in the local application data under their own
// names; its button is 46 design units wide.
TEST(DunmerrowSettings, TheScaleSelectorKeepsItsScalesInTheEditorsLocalData)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find(kSettingsButton)));
    nrv::CWindowRenderer* settings = openSettings(editor);
    ASSERT_NE(settings, nullptr);
    nrv::CView* selector = viewOf(settings, "scale-row.scale-selector");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getAttrText(CTextString("shared-attribute")).toUtf8(), "ui.local-data.ui-scale");
    EXPECT_EQ(selector->getAttrText(CTextString("shared-attribute2")).toUtf8(), "ui.local-data.ui-scale2");
    const struct {
        const char* path;
        const char* attribute;
        const char* dataName;
        const char* value;
    } shared[] = {
        {"ui.local-data.ui-scale", "scale", "ui-scale", "1.0"},
        {"ui.local-data.ui-scale2", "scale2", "ui-scale2", "1.0"},
        {"ui.local-data.ui-scale-usesr", "scale-usesr", "ui-scale-usesr", "true"},
    };
    for (const auto& c : shared) {
        SCOPED_TRACE(c.path);
        auto* attribute = dynamic_cast<nrv::CSharedAttribute*>(editor.find(c.path));
        ASSERT_NE(attribute, nullptr);
        EXPECT_EQ(attribute->dataName().toUtf8(), c.dataName);
        // The selector reads the value the shared attribute holds.
        EXPECT_EQ(attribute->getAttrText(CTextString(c.attribute)).toUtf8(),
                  selector->getAttrText(CTextString(c.attribute)).toUtf8());
    }
    EXPECT_EQ(editor.find("standard-data.ui-scale"), nullptr) << "the framework's data holds no scale of its own";
    nrv::CView* button = viewOf(settings, "scale-row.scale-selector.button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getAttrText(CTextString("width")).toUtf8(), "46");
}

TEST(DunmerrowSettings, TheCloseButtonsLieClearOfTheWindowsBottomEdge)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    const struct {
        const char* button;
        const char* tag;
    } windows[] = {{kSettingsButton, "ui:win-settings"},
                   {"ui.main-window.panel.title-bar.presets", "ui:win-preset-manager"}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.tag);
        ASSERT_TRUE(editor.click(editor.find(w.button)));
        nrv::CWindowRenderer* window = nullptr;
        ASSERT_TRUE(editor.runUntil([&] { return (window = openWindow(editor, w.tag)) != nullptr; }));
        nrv::CView* close = viewOf(window, "close");
        ASSERT_TRUE(close && close->area());
        const nrv::CRealRect& c = close->area()->totalRect();
        const double height = window->rootView()->area()->totalRect().height;
        // The frame's border takes the window's last pixels: the button
        // ends at least 4 pixels above them.
        EXPECT_LE(c.y + c.height, height - 4.0)
            << "the Close button ends at " << c.y + c.height << " of a window " << height << " high";
        ASSERT_TRUE(editor.click(close));
        ASSERT_TRUE(editor.runUntil([&] { return openWindow(editor, w.tag) == nullptr; }));
    }
}

/// Stores the scale the editor opens at, as the settings window's fixed
/// rule stores it (not scaled by the screen).
void storeFixedScale(const char* scale)
{
    const auto store = [](const char* name, const char* text) {
        nrv::CWriteSeqBuffer out;
        if (nrv::CError* error = out.writeString(CTextString(text))) {
            delete error;
            return false;
        }
        nrv::CByteArray bytes;
        out.detachData(bytes);
        return nrv::appDataLocal().writeData(CTextString(name), bytes, nullptr, nrv::blockId("dstr"));
    };
    EXPECT_TRUE(store("ui-scale-usesr", "false"));
    EXPECT_TRUE(store("ui-scale", scale));
}

/// Back to the screen rule, the settings' default.
void storeScreenRule()
{
    nrv::CWriteSeqBuffer out;
    if (nrv::CError* error = out.writeString(CTextString("true"))) {
        delete error;
        return;
    }
    nrv::CByteArray bytes;
    out.detachData(bytes);
    EXPECT_TRUE(nrv::appDataLocal().writeData(CTextString("ui-scale-usesr"), bytes, nullptr, nrv::blockId("dstr")));
}

// The scale stored in the settings reaches the editor opened after it: the
// main window and each standard window (Information and Settings, the
// Preset Manager, the mode editor) open at that scale, with every control
// inside the window and a bottom Close button clear of the frame; the
// settings window's product lines are the reverb's own and its description
// wraps inside its box. Screenshots of every window at 100 and 200 %:
// build/<tree>/screenshots/dunmerrow-tree-<window>-<percent>.png.
TEST(DunmerrowSettings, AtEveryScaleEachStandardWindowFitsItsControls)
{
    const struct {
        const char* stored;
        double scale;
        const char* shot; ///< the screenshots' suffix, or null
    } scales[] = {{"1.0", 1.0, "100"},   {"0.8", 0.8, nullptr},   {"1.25", 1.25, nullptr},
                  {"1.5", 1.5, nullptr}, {"1.75", 1.75, nullptr}, {"2.0", 2.0, "200"}};
    const struct {
        const char* opener;
        const char* tag;
        const char* close;
        bool closeAtBottom;
        const char* shot;
    } windows[] = {
        {kSettingsButton, "ui:win-settings", "close", true, "settings"},
        {"ui.main-window.panel.title-bar.presets", "ui:win-preset-manager", "close", true, "presets"},
        {"ui.main-window.panel.group-params.mode-selector.row.glyph", "ui:mode-editor", "title-bar.close", false,
         "mode-editor"},
    };
    double mainUnit = 0;
    std::vector<double> widthUnit(std::size(windows), 0.0), heightUnit(std::size(windows), 0.0);
    for (const auto& k : scales) {
        SCOPED_TRACE(std::string("scale ") + k.stored);
        storeFixedScale(k.stored);
        ReverbEditor editor(ReverbEditor::Scale::Stored);
        ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
        ASSERT_TRUE(editor.runUntil([&] { return editor.mainPicture().width() > 0; }));
        // The main window at the stored scale: its size in design units is
        // the same at every scale.
        const double unit = editor.mainPicture().width() / k.scale;
        if (mainUnit == 0)
            mainUnit = unit;
        EXPECT_NEAR(unit, mainUnit, 1.0 / k.scale + 1e-9) << editor.mainPicture().width() << " pixels wide";
        const std::string dir = std::string(DUNMERROW_SCREENSHOT_DIR) + "/dunmerrow-tree-";
        if (k.shot) {
            std::filesystem::create_directories(DUNMERROW_SCREENSHOT_DIR);
            EXPECT_TRUE(writeOpaquePng(editor.mainPicture(), dir + "main-" + k.shot + ".png"));
        }

        for (std::size_t w = 0; w < std::size(windows); ++w) {
            const auto& win = windows[w];
            SCOPED_TRACE(win.tag);
            ASSERT_TRUE(editor.click(editor.find(win.opener)));
            nrv::CWindowRenderer* window = nullptr;
            ASSERT_TRUE(editor.runUntil([&] {
                return (window = openWindow(editor, win.tag)) != nullptr && editor.pictureOf(window).width() > 0;
            }));
            const double width = window->rootView()->area()->totalRect().width;
            const double height = window->rootView()->area()->totalRect().height;
            EXPECT_EQ(editor.pictureOf(window).width(), std::int32_t(std::lround(width)));
            if (widthUnit[w] == 0) {
                widthUnit[w] = width / k.scale;
                heightUnit[w] = height / k.scale;
            }
            // Its height follows its text, wrapped at the scaled fonts'
            // widths: within a tenth of the scaled height.
            EXPECT_NEAR(width / k.scale, widthUnit[w], 1.0 / k.scale + 1e-9) << width << " pixels wide";
            EXPECT_NEAR(height / k.scale, heightUnit[w], 0.1 * heightUnit[w]) << height << " pixels high";

            const std::vector<std::string> outside = lmx::test::viewsCutByWindow(window->rootView(), width, height);
            EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
            nrv::CView* close = viewOf(window, win.close);
            ASSERT_TRUE(close && close->area());
            const nrv::CRealRect& c = close->area()->totalRect();
            if (win.closeAtBottom) {
                EXPECT_LE(c.y + c.height, height - 4.0 * k.scale)
                    << "the Close button ends at " << c.y + c.height << " of a window " << height << " high";
            }
            if (std::string(win.tag) == "ui:win-settings") {
                EXPECT_EQ(viewOf(window, "product-list.product-title")->getAttrText(CTextString("title")).toUtf8(),
                          "Norvane Dunmerrow");
                auto* text = dynamic_cast<nrv::CTextView*>(viewOf(window, "product-list.product-text"));
                ASSERT_TRUE(text && text->area());
                double textWidth = 0, textHeight = 0;
                text->editor()->getTextSize(textWidth, textHeight);
                EXPECT_LE(textWidth, text->area()->totalRect().width) << "the description runs past the sides";
                EXPECT_LE(textHeight, text->area()->totalRect().height) << "the description's last lines are cut off";
            }
            if (k.shot) {
                EXPECT_TRUE(writeOpaquePng(editor.pictureOf(window), dir + win.shot + "-" + k.shot + ".png"));
            }
            ASSERT_TRUE(editor.click(close));
            ASSERT_TRUE(editor.runUntil([&] { return openWindow(editor, win.tag) == nullptr; }));
        }
    }
    // Back to the default rule for the program's other tests.
    storeFixedScale("1.0");
    storeScreenRule();
}

} // namespace
