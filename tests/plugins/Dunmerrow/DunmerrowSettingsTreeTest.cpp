// The reverb's Information and Settings window in process on the memory
// back end: its product lines are the reverb's own (the project's full
// name, description and product page); its Close button, and the preset
// manager's, lie inside the window clear of its frame at the bottom.
#include "Core/CObject.h"
#include "DunmerrowEditorTree.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dunmerrowtest::ReverbEditor;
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

// A scale chosen in the open editor sizes it only when it opens again (the
// host keeps its window's size): the row says so beside the control, inside
// the window.
TEST(DunmerrowSettings, TheScaleRowSaysWhenANewScaleTakesEffect)
{
    ReverbEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.click(editor.find(kSettingsButton)));
    nrv::CWindowRenderer* settings = openSettings(editor);
    ASSERT_NE(settings, nullptr);
    nrv::CView* selector = viewOf(settings, "scale-row.scale-selector");
    nrv::CView* note = viewOf(settings, "scale-row.scale-note");
    ASSERT_TRUE(selector && selector->area() && note && note->area());
    EXPECT_EQ(note->getAttrText(CTextString("title")).toUtf8(), "Takes effect when the editor reopens.");
    const nrv::CRealRect& s = selector->area()->totalRect();
    const nrv::CRealRect& n = note->area()->totalRect();
    const nrv::CRealRect& w = settings->rootView()->area()->totalRect();
    // Beside the selector, on its row, and wholly inside the window.
    EXPECT_GE(n.x, s.x + s.width);
    EXPECT_LT(n.y, s.y + s.height);
    EXPECT_GT(n.width, 0.0);
    EXPECT_LE(n.x + n.width, w.width) << "the note runs past the window's right edge";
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

} // namespace
