// The equalizer's editor as it reads: every label and read-out of the main
// window, measured in its own picture, has capitals at least 7 pixels tall
// at 100 % and a contrast of at least 4.5:1 against what lies behind it;
// the sixteen band frequencies still fit their columns. At every scale the
// settings offer the window keeps its size in design units and every
// control inside it (screenshots at 100 and 200 %:
// build/<tree>/screenshots/sorrelgeq-tree-main-<percent>.png).
#include "Core/CObject.h"
#include "NrvTextLegibility.h"
#include "SorrelGeqEditorTree.h"
#include "UI/Ruler/CRuler.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using nrv::CTextString;
using sorrelgeqtest::EditorPlacement;
using sorrelgeqtest::EqualizerEditor;

constexpr const char* kFreqRuler = "ui.main-window.c.sliders.ruler-freqs";
constexpr const char* kValueRuler = "ui.main-window.c.sliders.ruler-values";
constexpr int kLeastCapHeight = 7;
constexpr double kLeastContrast = 4.5;

int countUnder(const std::vector<lmx::test::TextSample>& samples, const std::string& path)
{
    return int(std::count_if(samples.begin(), samples.end(),
                             [&](const lmx::test::TextSample& s) { return s.view.rfind(path, 0) == 0; }));
}

// The default colour scheme at 100 %: the main window's texts (the band
// frequencies and gains of the rulers, the band read-outs, the buttons and
// captions).
TEST(SorrelGeqEditorLegibility, EveryLabelAndReadOutIsTallAndContrastedEnough)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(editor.runUntil([&] {
        return editor.labelsOf(kFreqRuler).size() == 16 && editor.labelsOf(kValueRuler).size() == 16 &&
               editor.presented().width() > 0;
    }));
    const platform::gui::SharedImage picture = editor.presented();
    const std::vector<lmx::test::TextSample> samples = lmx::test::measureTexts(editor.find("ui.main-window"), picture);
    std::printf("main window at 100 %%:\n%s", lmx::test::textClassTable(samples).c_str());
    EXPECT_TRUE(
        EqualizerEditor::writePng(picture, std::string(SORRELGEQ_SCREENSHOT_DIR) + "/sorrelgeq-legibility.png"));
    // The rulers' labels and read-outs are among them.
    EXPECT_GE(countUnder(samples, kFreqRuler), 16);
    EXPECT_GE(countUnder(samples, kValueRuler), 16);
    lmx::test::expectLegible(samples, kLeastCapHeight, kLeastContrast);

    // The sixteen frequencies keep to their columns: no two label views
    // overlap and each label's glyphs lie inside its own view.
    auto* ruler = dynamic_cast<nrv::CRuler*>(editor.find(kFreqRuler));
    ASSERT_NE(ruler, nullptr);
    std::vector<nrv::CRealRect> labels;
    for (nrv::CView* view : ruler->labelViews)
        if (view && view->opacity() > 0.0 && view->area())
            labels.push_back(view->area()->totalRect());
    std::sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    ASSERT_EQ(labels.size(), 16u);
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_LE(labels[i - 1].x + labels[i - 1].width, labels[i].x + 0.5) << "labels " << i - 1 << " and " << i;
    for (const lmx::test::TextSample& s : samples)
        if (s.view.rfind(kFreqRuler, 0) == 0) {
            EXPECT_GT(s.inkLeft, s.left) << s.text << " reaches its column's left edge";
            EXPECT_LT(s.inkRight, s.right) << s.text << " reaches its column's right edge";
        }
}

// The main window at each scale the settings store: its size in design
// units the same at every scale, no control cut by the window's edge.
TEST(SorrelGeqEditorLegibility, AtEveryScaleEachWindowFitsItsControls)
{
    const struct {
        double scale;
        const char* shot; ///< the screenshots' suffix, or null
    } scales[] = {{1.0, "100"}, {0.8, nullptr}, {1.25, nullptr}, {1.5, nullptr}, {1.75, nullptr}, {2.0, "200"}};
    double mainWidth = 0, mainHeight = 0;
    for (const auto& k : scales) {
        SCOPED_TRACE("scale " + std::to_string(k.scale));
        EditorPlacement placement;
        placement.visualScale = k.scale;
        EqualizerEditor editor(placement);
        ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
        ASSERT_TRUE(editor.runUntil(
            [&] { return editor.labelsOf(kFreqRuler).size() == 16 && editor.presented().width() > 0; }));
        const nrv::CView* main = dynamic_cast<nrv::CView*>(editor.find("ui.main-window"));
        ASSERT_TRUE(main && main->area());
        const nrv::CRealRect& m = main->area()->totalRect();
        EXPECT_EQ(editor.presented().width(), std::int32_t(std::lround(m.width)));
        if (mainWidth == 0)
            mainWidth = m.width / k.scale, mainHeight = m.height / k.scale;
        EXPECT_NEAR(m.width / k.scale, mainWidth, 1.0 / k.scale + 1e-9) << m.width << " pixels wide";
        EXPECT_NEAR(m.height / k.scale, mainHeight, 1.0 / k.scale + 1e-9) << m.height << " pixels high";
        const std::vector<std::string> outside = lmx::test::viewsCutByWindow(main, m.width, m.height);
        EXPECT_TRUE(outside.empty()) << ::testing::PrintToString(outside);
        const std::string dir = std::string(SORRELGEQ_SCREENSHOT_DIR) + "/sorrelgeq-tree-";
        if (k.shot) {
            EXPECT_TRUE(editor.writePng(dir + "main-" + k.shot + ".png"));
        }
    }
}

} // namespace
