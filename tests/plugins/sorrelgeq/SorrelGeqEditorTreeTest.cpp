// The equalizer's whole editor in process on the memory back end, joined to
// its plug-in core: the frequency ruler above the band sliders labels each
// band with its frequency, left to right and over its own band, once the
// band layout reaches the editor; the value ruler below labels each band
// with its gain and follows the host's automation; the colour scheme's
// quick preset selector lists the stored schemes and a chosen one sets the
// core's scheme parameters; the master preset list offers the factory
// presets and a chosen one sets the gains.
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CDebugLog.h"
#include "Core/CObject.h"
#include "Core/CSharedAttribute.h"
#include "SorrelGeqEditorTree.h"
#include "NrvGlobalPreferences.h"
#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Controls/CInstancePresetSelector.h"
#include "UI/Controls/CQuickPresetSelector.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Params/CDynListPresets.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CValueList.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using sorrelgeqtest::EqualizerEditor;
using sorrelgeqtest::RulerLabel;

constexpr const char* kFreqRuler = "ui.main-window.c.sliders.ruler-freqs";
constexpr const char* kValueRuler = "ui.main-window.c.sliders.ruler-values";
constexpr const char* kOutValueRuler = "ui.main-window.c.outgain.ruler-values";

std::vector<std::string> texts(const std::vector<RulerLabel>& labels)
{
    std::vector<std::string> out;
    for (const RulerLabel& l : labels)
        out.push_back(l.text);
    return out;
}

// Sixteen bands a ratio of 1000^(1/15) apart from 20 Hz to 20 kHz, as the
// frequency converter writes them: tenths below 100 Hz, whole hertz below
// 1 kHz, kilohertz with three figures above.
const std::vector<std::string> kFrequencies = {"20.0", "31.7",  "50.2",  "79.6",  "126",   "200",   "317",   "502",
                                               "796",  "1.26k", "2.00k", "3.17k", "5.02k", "7.96k", "12.6k", "20.0k"};

} // namespace

TEST(SorrelGeqEditorTree, TheFrequencyRulerNamesEveryBandLeftToRight)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    // The core holds the layout the editor is to show.
    EXPECT_EQ(editor.value("plugin.modMain.modSorrelGEQ.band-count", 0, 0), 16.0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(editor.value("plugin.modMain.modSorrelGEQ.freqs", 0, i), 20.0 * std::pow(1000.0, i / 15.0),
                    1e-6 * (1 << i))
            << i;

    ASSERT_TRUE(editor.runUntil([&] { return editor.labelsOf(kFreqRuler).size() == 16; }))
        << editor.labelsOf(kFreqRuler).size() << " labels";
    const std::vector<RulerLabel> labels = editor.labelsOf(kFreqRuler);
    EXPECT_EQ(texts(labels), kFrequencies);

    // Each label stands over its band: the bands share the surface's plot
    // width evenly, the first at its left edge and the last at its right.
    auto* surface = dynamic_cast<nrv::CControlSurfaceVisual*>(editor.find("ui.main-window.c.sliders.control-surface"));
    ASSERT_TRUE(surface && surface->area());
    const double left = surface->area()->totalRect().x + surface->plotLeft;
    const double step = (surface->plotWidth - 1.0) / 15.0;
    ASSERT_GT(step, 20.0);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_NEAR(labels[i].centre, left + step * double(i), 3.0) << labels[i].text;
}

TEST(SorrelGeqEditorTree, TheValueRulersShowTheGainsAndFollowTheHost)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    const std::vector<std::string> flat(16, "0.0");
    ASSERT_TRUE(editor.runUntil([&] { return texts(editor.labelsOf(kValueRuler)) == flat; }))
        << ::testing::PrintToString(texts(editor.labelsOf(kValueRuler)));
    ASSERT_TRUE(editor.runUntil([&] {
        return texts(editor.labelsOf(kOutValueRuler)) == std::vector<std::string>{"0.0"};
    })) << ::testing::PrintToString(texts(editor.labelsOf(kOutValueRuler)));

    // Host automation: band 3 to the top of its range, band 12 to the
    // bottom, the output gain of the first group to the top (host index 17).
    nrv::CAudioExtParamList* host = editor.core->extParams();
    ASSERT_NE(host, nullptr);
    host->at(1 + 3)->setNormalizedValue(1.0);
    host->at(1 + 12)->setNormalizedValue(0.0);
    host->at(17)->setNormalizedValue(1.0);
    std::vector<std::string> moved = flat;
    moved[3] = "12.0";
    moved[12] = "-12.0";
    EXPECT_TRUE(editor.runUntil([&] { return texts(editor.labelsOf(kValueRuler)) == moved; }))
        << ::testing::PrintToString(texts(editor.labelsOf(kValueRuler)));
    EXPECT_TRUE(editor.runUntil([&] {
        return texts(editor.labelsOf(kOutValueRuler)) == std::vector<std::string>{"12.0"};
    })) << ::testing::PrintToString(texts(editor.labelsOf(kOutValueRuler)));
    // The frequencies stay where they are.
    EXPECT_EQ(texts(editor.labelsOf(kFreqRuler)), kFrequencies);
}

namespace {

constexpr const char* kSchemeName = "plugin.modMain.uicolor-params.mode-name";
constexpr const char* kPalette = "plugin.modMain.uicolor-params.palette";

const std::vector<std::string> kSchemes = {"Gray", "Dark",  "Graphite", "Night Blue", "Slate", "Forest",
                                           "Plum", "Amber", "Sand",     "Light",      "Beige", "Beige Soft"};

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
    std::string error = sorrelgeqtest::message(selector.getItemParams(0, row, args));
    if (error.empty())
        error = sorrelgeqtest::message(selector.onPopupResult(args));
    return error;
}

/// The palette record list's colour names (version 1 records).
std::vector<std::string> paletteNames(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    auto u32 = [&](std::uint32_t& v) {
        if (at + 4 > bytes.size())
            return false;
        v = std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
            std::uint32_t(bytes[at + 3]) << 24;
        at += 4;
        return true;
    };
    std::uint32_t version = 0, length = 0;
    if (!u32(version) || version != 1)
        return {"<version>"};
    while (u32(length) && length > 0 && at + length + 3 * 8 + 3 * 4 <= bytes.size()) {
        names.emplace_back(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length + 3 * 8 + 3 * 4;
    }
    if (length != 0 || at != bytes.size())
        names.push_back("<truncated>");
    return names;
}

/// The tone a palette record list stores for a colour; -2 when it names none.
std::int32_t paletteTone(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    std::size_t at = 4;
    while (at + 4 <= bytes.size()) {
        std::uint32_t length = 0;
        std::memcpy(&length, bytes.data() + at, 4);
        at += 4;
        if (length == 0 || at + length + 3 * 8 + 3 * 4 > bytes.size())
            break;
        const std::string found(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length + 3 * 8;
        std::int32_t tone = 0;
        std::memcpy(&tone, bytes.data() + at, 4);
        at += 3 * 4;
        if (found == name)
            return tone;
    }
    return -2;
}

/// Within a few steps in every channel of 0xRRGGBB (the tiles are sampled
/// from their texture page).
bool nearTone(std::uint32_t pixel, std::uint32_t want, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

/// The presented pixel (0xRRGGBB) at a window point; 0xFFFFFFFF without a picture.
std::uint32_t pixelAt(const EqualizerEditor& editor, int x, int y)
{
    const platform::gui::SharedImage image = editor.presented();
    if (x >= image.width() || y >= image.height())
        return 0xFFFFFFFFu;
    return image.pixel(x, y) & 0xFFFFFFu;
}

/// The relative luminance of 0xRRGGBB (sRGB channels linearised, then
/// weighted 0.2126, 0.7152, 0.0722).
double luminance(std::uint32_t rgb)
{
    double sum = 0.0;
    const double weights[3] = {0.0722, 0.7152, 0.2126}; // blue, green, red
    for (int c = 0; c < 3; ++c) {
        const double v = double((rgb >> (8 * c)) & 0xff) / 255.0;
        sum += weights[c] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

/// (L1 + 0.05) / (L2 + 0.05) of the lighter and the darker colour.
double contrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct StatusContrast {
    std::uint32_t background = 0, text = 0;
    double ratio = 0.0;
    int textPixels = 0;
};

/// The hint line's background (its most common pixel) against the pixel
/// of the line that stands out from it most (the full text colour in a
/// letter's stem), and how many pixels differ from the background.
StatusContrast statusContrast(const EqualizerEditor& editor, const nrv::CRealRect& line)
{
    StatusContrast out;
    const platform::gui::SharedImage image = editor.presented();
    std::vector<std::pair<std::uint32_t, int>> counts;
    const int left = std::max(0, int(line.x)), right = std::min(int(image.width()), int(line.x + line.width));
    const int top = std::max(0, int(line.y)), bottom = std::min(int(image.height()), int(line.y + line.height));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = image.pixel(x, y) & 0xFFFFFFu;
            auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == p; });
            if (at == counts.end())
                counts.push_back({p, 1});
            else
                ++at->second;
        }
    if (counts.empty())
        return out;
    out.background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                     })->first;
    for (const auto& [p, n] : counts) {
        if (p != out.background)
            out.textPixels += n;
        const double r = contrastRatio(p, out.background);
        if (r > out.ratio) {
            out.ratio = r;
            out.text = p;
        }
    }
    return out;
}

} // namespace

// The colour scheme's quick preset selector in the top bar lists the stored
// schemes; a chosen row sets the core's scheme parameters (its name and
// its colours) through the colour registry, the title follows the name,
// and stepping wraps from the last scheme to the first.
TEST(SorrelGeqEditorTree, TheQuickPresetSelectorListsAndSetsTheColourSchemes)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    // The instance's registry of the schemes.
    nrv::CObject* registry = editor.core->instanceRoot()->findObject(nrv::CTextString("plugin.param-registry-uicolor"));
    ASSERT_NE(registry, nullptr);
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"id", "NRUS"},
             {"hierarchy", "plugin.modMain.uicolor-params"},
             {"preset-naming", "UI color preset"},
             {"preset-name-param", "plugin.modMain.uicolor-params.mode-name"},
             {"group-names-param", "plugin.modMain.io-params.group-names"},
             {"file", ""}})
        EXPECT_EQ(registry->getAttrText(nrv::CTextString(name)).toUtf8(), value) << name;
    EXPECT_TRUE(registry->getAttrBool(nrv::CTextString("is-global-param-storable")));
    for (const char* name : {"is-master", "is-enumerated", "is-element-enum"})
        EXPECT_FALSE(registry->getAttrBool(nrv::CTextString(name))) << name;

    auto* selector = dynamic_cast<nrv::CQuickPresetSelector*>(editor.find("ui.main-window.c.top.selector"));
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return selector->listenerId() != -1 && rows(*selector).size() == 12; }))
        << ::testing::PrintToString(rows(*selector));
    EXPECT_EQ(rows(*selector), kSchemes);
    EXPECT_TRUE(selector->userPresetNames().count() == 0);
    // The scheme this user chose last, "Default" in a fresh store (the
    // program starts with one; a repeated run finds the last choice).
    const std::string start = editor.text(kSchemeName);
    EXPECT_TRUE(start == "Default" || std::find(kSchemes.begin(), kSchemes.end(), start) != kSchemes.end()) << start;
    ASSERT_TRUE(editor.runUntil([&] { return selector->getAttrText(nrv::CTextString("title")).toUtf8() == start; }))
        << selector->getAttrText(nrv::CTextString("title")).toUtf8();

    editor.core->automated.clear();
    const struct {
        std::int32_t row;   // a chosen row, or -1 for a step forward
        const char* scheme; // what the core and the title then hold
    } steps[] = {{11, "Beige Soft"}, {3, "Night Blue"},  {1, "Dark"},
                 {-1, "Graphite"},   {11, "Beige Soft"}, {-1, "Gray"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.scheme) + (step.row < 0 ? " by a step" : " chosen"));
        const std::string error = step.row >= 0 ? choose(*selector, step.row)
                                                : sorrelgeqtest::message(selector->selectAdjacentItem(1, false));
        ASSERT_EQ(error, "");
        EXPECT_TRUE(editor.runUntil([&] { return editor.text(kSchemeName) == step.scheme; }))
            << editor.text(kSchemeName);
        EXPECT_TRUE(editor.runUntil([&] {
            return selector->getAttrText(nrv::CTextString("title")).toUtf8() == step.scheme;
        })) << selector->getAttrText(nrv::CTextString("title")).toUtf8();
        // The caption inside the button shows it.
        nrv::CObject* caption = editor.find("ui.main-window.c.top.selector.title");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getAttrText(nrv::CTextString("title")).toUtf8(), step.scheme);
        // The scheme's colours came with it: the editor's colour names.
        EXPECT_EQ(paletteNames(editor.raw(kPalette)),
                  (std::vector<std::string>{"Band1", "Border", "Button", "ButtonUnderlay", "CaptionText", "Disabled",
                                            "DisabledText", "HintPanel", "Panel", "Popup", "RulerLabel", "Selection",
                                            "Surface", "Text"}));
    }
    // The mouse's X buttons over the selector step through the schemes:
    // forward (button 5) from "Gray" to "Dark", back (button 4) again, and
    // back once more wraps to the last one.
    for (const auto& [button, scheme] :
         std::vector<std::pair<std::uint32_t, const char*>>{{5, "Dark"}, {4, "Gray"}, {4, "Beige Soft"}}) {
        SCOPED_TRACE(std::string("X button ") + std::to_string(button) + " to " + scheme);
        ASSERT_TRUE(editor.click(selector, button));
        EXPECT_TRUE(editor.runUntil([&] { return editor.text(kSchemeName) == scheme; })) << editor.text(kSchemeName);
        EXPECT_TRUE(editor.runUntil([&] {
            return selector->getAttrText(nrv::CTextString("title")).toUtf8() == scheme;
        })) << selector->getAttrText(nrv::CTextString("title")).toUtf8();
    }
    // The schemes differ in their colours, not only in their names.
    ASSERT_EQ(choose(*selector, 0), "");
    ASSERT_TRUE(editor.runUntil([&] { return editor.text(kSchemeName) == "Gray"; }));
    const std::vector<std::uint8_t> gray = editor.raw(kPalette);
    EXPECT_TRUE(editor.runUntil([&] { return nearTone(pixelAt(editor, 320, 0), 0x454545); }))
        << std::hex << pixelAt(editor, 320, 0);
    ASSERT_EQ(choose(*selector, 9), "");
    ASSERT_TRUE(editor.runUntil([&] { return editor.text(kSchemeName) == "Light"; }));
    EXPECT_NE(editor.raw(kPalette), gray);
    // The running editor takes the scheme: a light panel along the top edge
    // and dark texts (kept as build/<tree>/screenshots/sorrelgeq-scheme-light.png).
    EXPECT_TRUE(editor.runUntil([&] {
        const std::uint32_t p = pixelAt(editor, 320, 0);
        return (p >> 16 & 0xff) > 0xC0 && (p >> 8 & 0xff) > 0xC0 && (p & 0xff) > 0xC0 &&
               selector->getAttrText(nrv::CTextString("title")).toUtf8() == "Light";
    })) << std::hex
        << pixelAt(editor, 320, 0);
    // The hint line stays readable: with the pointer on a band its hint
    // stands out of the line's panel by a contrast of at least 4.5 (the
    // common floor for small text), measured from the picture.
    auto* surface = dynamic_cast<nrv::CControlSurfaceVisual*>(editor.find("ui.main-window.c.sliders.control-surface"));
    auto* status = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.window-status.frame.label"));
    auto* hintLine = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.window-status.frame"));
    ASSERT_NE(surface, nullptr);
    ASSERT_TRUE(status && status->area());
    ASSERT_TRUE(hintLine && hintLine->area());
    ASSERT_TRUE(editor.runUntil([&] { return surface->sliderTracks.size() == 16; }));
    ASSERT_TRUE(editor.pointAt(surface->sliderTracks[6].knobX, surface->sliderTracks[6].knobY));
    ASSERT_TRUE(editor.runUntil([&] { return !status->getAttrText(nrv::CTextString("title")).empty(); }));
    editor.runUntil([] { return false; }, std::chrono::milliseconds(200));
    const nrv::CRealRect line = hintLine->area()->totalRect();
    const StatusContrast measured = statusContrast(editor, line);
    EXPECT_GT(measured.textPixels, 50) << "no hint drawn in the hint line";
    EXPECT_GE(measured.ratio, 4.5) << std::hex << "bar " << measured.background << " text " << measured.text;
    EXPECT_TRUE(editor.writePng(std::string(SORRELGEQ_SCREENSHOT_DIR) + "/sorrelgeq-scheme-light.png"));
    // The scheme stays with this user: the program's later editors start
    // with the dark one again.
    ASSERT_EQ(choose(*selector, 1), "");
    ASSERT_TRUE(editor.runUntil([&] { return editor.text(kSchemeName) == "Dark"; }));
    EXPECT_TRUE(editor.runUntil([&] { return (pixelAt(editor, 320, 0) >> 16 & 0xff) < 0x40; }))
        << std::hex << pixelAt(editor, 320, 0);
    // None of it is a host parameter's business.
    EXPECT_TRUE(editor.core->automated.empty())
        << editor.core->automated.size() << " first " << editor.core->automated[0].first;
}

// A colour edited as the colour editor does (the dynamic colour's "tone")
// recolours the running editor: the panel along the top edge and the
// channel-group rows on it take the new tone on the memory back end's
// picture, the logo and the hint line over the bottom edge keep their own,
// and the edit is written into the scheme's palette parameter; the
// definition's tone brings the panel back.
TEST(SorrelGeqEditorTree, AnEditedColourRecoloursTheViewsThatUseIt)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    nrv::CObject* panel = editor.find("ui.palette.Panel");
    ASSERT_NE(panel, nullptr);
    const std::string defined = panel->getAttrText(nrv::CTextString("tone")).toUtf8();
    ASSERT_TRUE(editor.runUntil([&] { return nearTone(pixelAt(editor, 320, 0), 0x2B313A); }))
        << std::hex << pixelAt(editor, 320, 0);
    // The first frames settled (the knobs and labels drawn).
    editor.runUntil([] { return false; }, std::chrono::milliseconds(300));
    // The hint line's panel, right of its (empty) text, and the panel
    // between the two channel-group rows above it.
    auto* hintLine = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.window-status.frame"));
    ASSERT_TRUE(hintLine && hintLine->area());
    const nrv::CRealRect line = hintLine->area()->totalRect();
    const int lineX = int(line.x + line.width) - 40, lineY = int(line.y + line.height / 2);
    const std::uint32_t bar = pixelAt(editor, lineX, lineY);
    const int rowsX = 320, rowsY = int(line.y) - 3;
    const std::uint32_t rows = pixelAt(editor, rowsX, rowsY);
    // A pixel of the logo in its own colour (inside a letter).
    int logoX = -1, logoY = -1;
    for (int y = 4; y < 28 && logoX < 0; ++y)
        for (int x = 8; x < 120 && logoX < 0; ++x)
            if (nearTone(pixelAt(editor, x, y), 0xE3B65C, 2))
                logoX = x, logoY = y;
    ASSERT_GE(logoX, 0);
    const std::uint32_t logo = pixelAt(editor, logoX, logoY);

    const struct {
        const char* tone;
        std::uint32_t panel; // the top edge then, as 0xRRGGBB
    } steps[] = {{"3060a0", 0x3060A0}, {"a04830", 0xA04830}, {nullptr, 0x2B313A}};
    for (const auto& step : steps) {
        const std::string tone = step.tone ? step.tone : defined;
        SCOPED_TRACE(tone);
        ASSERT_EQ(
            sorrelgeqtest::message(panel->setAttrText(nrv::CTextString("tone"), nrv::CTextString(tone.c_str()), true)),
            "");
        EXPECT_TRUE(editor.runUntil([&] { return nearTone(pixelAt(editor, 320, 0), step.panel); }))
            << std::hex << pixelAt(editor, 320, 0);
        if (step.tone)
            EXPECT_NE(pixelAt(editor, rowsX, rowsY), rows) << "the channel-group rows' panel follows the panel";
        else
            EXPECT_TRUE(editor.runUntil([&] { return pixelAt(editor, rowsX, rowsY) == rows; }))
                << std::hex << pixelAt(editor, rowsX, rowsY) << " " << rows;
        EXPECT_EQ(pixelAt(editor, lineX, lineY), bar) << "the hint line has its own colour";
        EXPECT_TRUE(nearTone(pixelAt(editor, logoX, logoY), logo, 2)) << "the logo has its own colour";
        EXPECT_TRUE(editor.runUntil([&] {
            return paletteTone(editor.raw(kPalette), "Panel") == std::int32_t(step.panel);
        })) << paletteTone(editor.raw(kPalette), "Panel");
    }
}

// The hint line over the window: it starts along the bottom edge, across
// the whole width; the hovered view's hint (written to the title of
// "window-status") shows in its label; when the mouse enters it, it jumps
// to the top edge and stays there while the mouse rests where it was, the
// hint of the view under it showing (the line lets the mouse through);
// entered again at the top, it goes back to the bottom.
TEST(SorrelGeqEditorTree, TheHintLineShowsHintsAndStepsOutOfTheMousesWay)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* overlay = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.window-status"));
    auto* line = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.window-status.frame"));
    auto* label = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.window-status.frame.label"));
    auto* surface = dynamic_cast<nrv::CControlSurfaceVisual*>(editor.find("ui.main-window.c.sliders.control-surface"));
    ASSERT_TRUE(overlay && line && line->area() && label && surface);
    const auto title = [](nrv::CView* v) { return v->getAttrText(nrv::CTextString("title")).toUtf8(); };
    const auto placement = [&] { return line->getAttrText(nrv::CTextString("placement")).toUtf8(); };
    const auto rect = [&] { return line->area()->totalRect(); };
    ASSERT_TRUE(editor.runUntil([&] { return surface->sliderTracks.size() == 16; }));

    EXPECT_EQ(placement(), "bottom");
    const nrv::CRealRect bottom = rect();
    EXPECT_EQ(bottom.x, 0);
    EXPECT_EQ(bottom.width, 640);
    EXPECT_EQ(bottom.y + bottom.height, 378);
    EXPECT_GT(bottom.height, 10);
    EXPECT_LT(bottom.height, 30);

    // A band hovered: the surface's hint, in the overlay's title and shown.
    const std::string bandHint = surface->getAttrText(nrv::CTextString("hint")).toUtf8();
    ASSERT_FALSE(bandHint.empty());
    ASSERT_TRUE(editor.pointAt(surface->sliderTracks[6].knobX, surface->sliderTracks[6].knobY));
    EXPECT_TRUE(editor.runUntil([&] { return title(label) == bandHint; })) << title(label);
    EXPECT_EQ(title(overlay), bandHint);
    EXPECT_EQ(placement(), "bottom");

    // Onto the line: it jumps to the top; the channel-group row under the
    // mouse names its hint there.
    const int x = 160, atBottom = int(bottom.y + bottom.height / 2);
    ASSERT_TRUE(editor.pointAt(x, atBottom));
    EXPECT_TRUE(editor.runUntil([&] { return placement() == "top" && rect().y == 0; }))
        << placement() << " at " << rect().y;
    EXPECT_EQ(rect().height, bottom.height);
    EXPECT_TRUE(editor.runUntil([&] { return title(label) == "Select channel group to edit."; })) << title(label);
    // Resting there, and moving on the row, it stays at the top.
    ASSERT_TRUE(editor.pointAt(x + 3, atBottom));
    editor.runUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(placement(), "top");

    // Entered again at the top: back to the bottom.
    ASSERT_TRUE(editor.pointAt(x, int(rect().height / 2)));
    EXPECT_TRUE(editor.runUntil([&] { return placement() == "bottom" && rect().y == bottom.y; }))
        << placement() << " at " << rect().y;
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

// The master preset popup's rows: the session bank and the factory ROM at
// the root, the seven factory presets below it; a chosen factory preset
// reaches the core, whose band and output gains take its values.
TEST(SorrelGeqEditorTree, TheMasterPresetListActivatesAFactoryPreset)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* list =
        dynamic_cast<nrv::CDynListPresets*>(editor.find("ui.main-window.c.top.instance-preset.dynlist-presets"));
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> factory = {
        "Default", "Brighter and Bassy", "Presence", "Side Bass Removal", "Mids Boost", "Lo-Fi", "Ultra Bass Boost"};
    ASSERT_TRUE(editor.runUntil([&] { return list->registryListenerId != -1 && listRows(*list, 2) == factory; }))
        << ::testing::PrintToString(listRows(*list, 2));
    const std::vector<std::string> root = listRows(*list, 0);
    ASSERT_GE(root.size(), 2u);
    EXPECT_EQ(root[0], "Session Bank");
    EXPECT_EQ(root[1], "Factory ROM");
    EXPECT_EQ(list->getChildList(0, 1), 2);

    // "Ultra Bass Boost": +12 dB at the lowest band, -6 dB out.
    nrv::CAttrMap args;
    args.obtain(nrv::CTextString("list-id"))->value.setInteger(2);
    args.obtain(nrv::CTextString("index"))->value.setInteger(6);
    ASSERT_EQ(sorrelgeqtest::message(list->activatePreset(args)), "");
    EXPECT_TRUE(editor.runUntil([&] {
        return std::fabs(editor.value("plugin.modMain.modSorrelGEQ.gains", 0, 0) - 3.98107170553497) < 1e-9;
    })) << editor.value("plugin.modMain.modSorrelGEQ.gains", 0, 0);
    EXPECT_NEAR(editor.value("plugin.modMain.modSorrelGEQ.gains", 1, 3), 1.99526231496888, 1e-9);
    EXPECT_NEAR(editor.value("plugin.modMain.modSorrelGEQ.gains", 0, 15), 1.0, 1e-12);
    EXPECT_NEAR(editor.value("plugin.modMain.modOutGain.gain", 0, 0), 0.501187233627272, 1e-9);
    // The editor's value ruler shows the new lowest band.
    EXPECT_TRUE(editor.runUntil([&] {
        const std::vector<RulerLabel> labels = editor.labelsOf(kValueRuler);
        return !labels.empty() && labels[0].text == "12.0";
    }));
}

// The instance preset selector's buttons step through the session programs,
// wrapping at both ends: the read-out names the program the core then
// holds, whose gains reach the band parameters.
TEST(SorrelGeqEditorTree, TheInstancePresetSelectorsButtonsStepThroughThePrograms)
{
    constexpr const char* kSelector = "ui.main-window.c.top.instance-preset";
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* selector = dynamic_cast<nrv::CInstancePresetSelector*>(editor.find(kSelector));
    ASSERT_NE(selector, nullptr);
    nrv::CObject* readout = editor.find("ui.main-window.c.top.instance-preset.preset-name.readout");
    ASSERT_NE(readout, nullptr);
    const auto title = [&] { return readout->getAttrText(nrv::CTextString("title")).toUtf8(); };
    ASSERT_TRUE(editor.runUntil([&] {
        return selector->listenerId() != -1 && selector->currentIndex() >= 0 && title() == "Default";
    })) << title();
    const struct {
        const char* button;
        const char* program;
        double lowestBandGain; ///< linear
    } steps[] = {{"next", "Brighter and Bassy", -1.0},
                 {"prev", "Default", 1.0},
                 {"prev", "Ultra Bass Boost", 3.98107170553497},
                 {"next", "Default", 1.0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + s.program);
        ASSERT_TRUE(editor.click(editor.find((std::string(kSelector) + "." + s.button).c_str()), 1));
        EXPECT_TRUE(editor.runUntil([&] { return title() == s.program; })) << title();
        if (s.lowestBandGain > 0) {
            EXPECT_TRUE(editor.runUntil([&] {
                return std::fabs(editor.value("plugin.modMain.modSorrelGEQ.gains", 0, 0) - s.lowestBandGain) < 1e-9;
            })) << editor.value("plugin.modMain.modSorrelGEQ.gains", 0, 0);
        }
    }
}

// A single click on the preset's name opens the standard edit box over it,
// holding the name to edit.
TEST(SorrelGeqEditorTree, ASingleClickOnThePresetNameOpensItsEditBox)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    nrv::CObject* readout = editor.find("ui.main-window.c.top.instance-preset.preset-name.readout");
    ASSERT_NE(readout, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return readout->getAttrText(nrv::CTextString("title")).toUtf8() == "Default"; }));
    ASSERT_TRUE(editor.click(readout, 1));
    nrv::CObject* box = nullptr;
    EXPECT_TRUE(editor.runUntil([&] { return (box = readout->findObject(nrv::CTextString(".temp-editbox.readout"))); }))
        << "no edit box after a single click";
    if (box) {
        EXPECT_EQ(box->getAttrText(nrv::CTextString("title")).toUtf8(), "Default");
    }
}

// The name typed in that box renames the current program in the core (its
// session bank and the name the host reads) and shows in the read-out;
// Escape drops what was typed.
TEST(SorrelGeqEditorTree, ANameTypedInThePresetNamesBoxRenamesTheProgram)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    nrv::CObject* readout = editor.find("ui.main-window.c.top.instance-preset.preset-name.readout");
    ASSERT_NE(readout, nullptr);
    const auto title = [&] { return readout->getAttrText(nrv::CTextString("title")).toUtf8(); };
    ASSERT_TRUE(editor.runUntil([&] { return title() == "Default"; }));
    nrv::CAudioParamRegistry* registry = editor.core->registry();
    const auto programName = [&] {
        nrv::CTextString name;
        registry->getProgramName(name, registry->getCurrentProgram());
        return name.toUtf8();
    };
    const std::int32_t program = registry->getCurrentProgram();
    const std::string prefix = programName().substr(0, programName().find(':') + 1);
    const struct {
        const char* typed;
        std::uint32_t finish;
        const char* name;
    } cases[] = {{"Warm Lows", platform::gui::vk::kReturn, "Warm Lows"},
                 {"Cold", platform::gui::vk::kEscape, "Warm Lows"},
                 {"  Default ", platform::gui::vk::kReturn, "Default"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        ASSERT_TRUE(editor.click(readout, 1));
        ASSERT_TRUE(
            editor.runUntil([&] { return readout->findObject(nrv::CTextString(".temp-editbox.readout")) != nullptr; }));
        ASSERT_TRUE(editor.type(k.typed, k.finish));
        EXPECT_TRUE(editor.runUntil([&] { return programName() == prefix + k.name; })) << programName();
        EXPECT_EQ(registry->getCurrentProgram(), program);
        EXPECT_TRUE(editor.runUntil([&] { return title() == k.name; })) << title();
        EXPECT_TRUE(editor.runUntil([&] {
            return readout->findObject(nrv::CTextString(".temp-editbox.readout")) == nullptr;
        })) << "the box closes";
    }
}

// The host's state in the editor: the offline notice shows while the core
// renders offline and the latency notice while a latency change waits for
// the host, painted over the hint line at the bottom edge; each hides again, and leaves the
// line as it was, when its parameter returns to 0 (kept as
// build/<tree>/screenshots/sorrelgeq-notices.png with both shown).
TEST(SorrelGeqEditorTree, StateSwitchesShowTheOfflineAndLatencyNotices)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    nrv::CObject* offline = editor.find("ui.main-window.c.offline-holder.row.offline");
    nrv::CObject* latency = editor.find("ui.main-window.c.offline-holder.row.latency");
    ASSERT_TRUE(offline && latency);
    const auto hidden = [](nrv::CObject* o) { return o->getAttrBool(nrv::CTextString("is-hidden")); };
    // The switches made their UI parameters and applied the states once.
    ASSERT_TRUE(editor.runUntil(
        [&] { return editor.find("ui.main-window.c.offline-holder.offline-switch.ui-param-dynamic") != nullptr; }));
    // Online and settled from the start (the core's latency reported as a
    // host adapter's first resume reports it).
    EXPECT_TRUE(hidden(offline));
    EXPECT_TRUE(editor.runUntil([&] { return hidden(latency); }));

    const struct {
        bool offline, latencyChange;
    } steps[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.offline ? "offline" : "online") +
                     (step.latencyChange ? ", latency changed" : ", latency settled"));
        editor.core->setOffline(step.offline);
        editor.core->setLatencyChangeParam(step.latencyChange ? 1.0 : 0.0);
        EXPECT_EQ(editor.value("plugin.modMain.host-offline", 0, 0), step.offline ? 1.0 : 0.0);
        EXPECT_TRUE(editor.runUntil([&] {
            return hidden(offline) == !step.offline && hidden(latency) == !step.latencyChange;
        })) << "offline hidden "
            << hidden(offline) << ", latency hidden " << hidden(latency);
        // Painted over the hint line (the offline notice on its right),
        // and gone from it again once hidden.
        EXPECT_TRUE(editor.runUntil([&] {
            const int right = editor.lightPixels(500, 356, 640, 378, 0xC0);
            const int middle = editor.lightPixels(60, 356, 480, 378, 0xC0);
            return (right > 20) == step.offline && (middle > 20) == step.latencyChange;
        })) << editor.lightPixels(500, 356, 640, 378, 0xC0)
            << " " << editor.lightPixels(60, 356, 480, 378, 0xC0);
        if (step.offline && step.latencyChange) {
            EXPECT_TRUE(editor.writePng(std::string(SORRELGEQ_SCREENSHOT_DIR) + "/sorrelgeq-notices.png"));
        }
    }
}

namespace {

/// Every line the framework logs while it lives.
class LogLines : public nrv::CLogSink {
public:
    LogLines() { nrv::setLogSink(this); }
    ~LogLines() override { nrv::setLogSink(nullptr); }
    void receive(const char* text) override { lines.emplace_back(text); }
    /// The lines holding any of the parts.
    std::vector<std::string> holding(const std::vector<std::string>& parts) const
    {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            for (const std::string& part : parts)
                if (l.find(part) != std::string::npos) {
                    out.push_back(l);
                    break;
                }
        return out;
    }
    std::vector<std::string> lines;
};

} // namespace

// The whole definition builds, lays out and renders headlessly, and the
// dump of its tree (every object with its attributes and every view's
// geometry) names every view of the main window and logs no failed lookup
// ("not found") and no null reference ("NULL pointer usage"); neither does
// anything logged while the editor was built and settled.
TEST(SorrelGeqEditorTree, TheTreeDumpHasNoFailedLookups)
{
    LogLines log;
    std::size_t dumpStart = 0;
    {
        EqualizerEditor editor;
        ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
        ASSERT_NE(editor.renderer, nullptr);
        // Rendered: the value ruler's sixteen labels are laid out and the
        // window presents a picture.
        ASSERT_TRUE(editor.runUntil([&] { return editor.labelsOf(kValueRuler).size() == 16; }));
        ASSERT_GT(editor.renderer->renderCount(), 0);
        ASSERT_GT(editor.lightPixels(0, 0, 640, 378, 100), 0);
        auto* main = dynamic_cast<nrv::CView*>(editor.find("ui.main-window"));
        ASSERT_NE(main, nullptr);
        dumpStart = log.lines.size();
        ASSERT_EQ(sorrelgeqtest::message(main->dumpTree(nullptr, 0, nullptr)), "");
    }
    ASSERT_GT(log.lines.size(), dumpStart + 1000) << "the dump is the whole tree";
    std::string dump;
    for (std::size_t i = dumpStart; i < log.lines.size(); ++i)
        dump += log.lines[i] + "\n";
    // The root's header, then each control's tag line.
    EXPECT_NE(dump.find("<ui:view> // ui.main-window\n"), std::string::npos);
    for (const char* tag : {"<ui:button-base>", "<ui:history>", "<ui:button-ab>", "<ui:quick-preset-selector>",
                            "<ui:instance-preset-selector>", "<ui:status-line-controller>", "<ui:ruler>",
                            "<ui:control-surface>", "<ui:control-surface-layer>", "<ui:state-switch>"})
        EXPECT_NE(dump.find(tag), std::string::npos) << tag;
    EXPECT_EQ(log.holding({"not found", "NULL pointer usage"}), std::vector<std::string>{});
}

// A left press on the colour-scheme button opens its list of schemes (the
// press does what the button's help line says, not only show it).
TEST(SorrelGeqEditorTree, APressOnTheColourSchemeButtonOpensItsList)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* selector = dynamic_cast<nrv::CQuickPresetSelector*>(editor.find("ui.main-window.c.top.selector"));
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return selector->listenerId() != -1; }));
    EXPECT_FALSE(selector->hasPopup());
    ASSERT_TRUE(editor.click(selector, 1));
    EXPECT_TRUE(editor.runUntil([&] { return selector->hasPopup(); })) << "no list of schemes opened";
}

namespace {

/// Every "hint" and every "title" in the tree under object.
void collectHintsAndTitles(nrv::CObject* object, std::vector<std::string>& hints, std::set<std::string>& titles)
{
    const std::string hint = object->getAttrText(nrv::CTextString("hint")).toUtf8();
    if (!hint.empty())
        hints.push_back(hint);
    const std::string title = object->getAttrText(nrv::CTextString("title")).toUtf8();
    if (!title.empty())
        titles.insert(title);
    for (std::uint32_t i = 0; i < object->childCount(); ++i)
        collectHintsAndTitles(object->getChild(i), hints, titles);
}

} // namespace

// No help line sends the user to a control that is not there: a hint that
// says "Press X" names a control titled X in the main window.
TEST(SorrelGeqEditorTree, EveryButtonAHintNamesIsThere)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    nrv::CObject* main = editor.find("ui.main-window");
    ASSERT_NE(main, nullptr);
    std::vector<std::string> hints;
    std::set<std::string> titles;
    collectHintsAndTitles(main, hints, titles);
    ASSERT_GT(hints.size(), 20u);
    ASSERT_TRUE(titles.count("Bypass"));
    for (const std::string& hint : hints) {
        for (std::size_t at = hint.find("Press "); at != std::string::npos; at = hint.find("Press ", at + 1)) {
            const std::size_t start = at + 6;
            std::size_t end = start;
            while (end < hint.size() && std::isalnum(static_cast<unsigned char>(hint[end])))
                ++end;
            const std::string named = hint.substr(start, end - start);
            EXPECT_TRUE(titles.count(named))
                << "the hint \"" << hint << "\" names a missing control \"" << named << "\"";
        }
    }
}

// Both channel-group selectors of the main window: one button per entry of
// its selector's list of active groups, titled with the entry's text before
// the ";", the button of the selector's current group active (the edit row
// on the first group, the underlay row on the second); a click on another
// button of one row makes its group current in that row's selector only
// (kept as build/<tree>/screenshots/sorrelgeq-groups.png before the clicks,
// sorrelgeq-group2.png with the second group edited).
TEST(SorrelGeqEditorTree, BothGroupSelectorsShowTheActiveGroupsAndSelectOne)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    struct Row {
        const char* row;
        const char* selector;
        std::int32_t startGroup;
    };
    const Row rows[] = {{"ui.main-window.c.groups.edit.selector", "ui.groupsel", 0},
                        {"ui.main-window.c.groups.underlay.selector", "ui.groupsel2", 1}};
    const auto button = [&](const Row& r, std::uint32_t i) {
        return editor.find((std::string(r.row) + ".button" + std::to_string(i)).c_str());
    };
    const auto groupOf = [](nrv::CObject* b) {
        const std::string real = b->getAttrText(nrv::CTextString("real-title")).toUtf8();
        return std::atoi(real.substr(real.rfind(';') + 1).c_str()) - 1;
    };
    // The index of the one active button, -1 for none, -2 for several.
    const auto activeIndex = [&](const Row& r, std::uint32_t count) {
        std::int32_t active = -1;
        for (std::uint32_t i = 0; i < count; ++i)
            if (button(r, i)->getAttrBool(nrv::CTextString("is-active")))
                active = active == -1 ? std::int32_t(i) : -2;
        return active;
    };
    std::uint32_t counts[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE(r.row);
        auto* list =
            dynamic_cast<nrv::CValueList*>(editor.find((std::string(r.selector) + ".active-groups-list").c_str()));
        auto* selector = dynamic_cast<nrv::CParamGroupSelector*>(editor.find(r.selector));
        ASSERT_TRUE(list && selector);
        // More than one group is active: the click below has a choice.
        ASSERT_TRUE(editor.runUntil([&] { return list->values.count() > 1 && button(r, list->values.count() - 1); }));
        counts[k] = list->values.count();
        EXPECT_EQ(button(r, counts[k]), nullptr);
        for (std::uint32_t i = 0; i < counts[k]; ++i) {
            const std::string entry = list->values[i].toUtf8();
            nrv::CObject* b = button(r, i);
            EXPECT_EQ(b->getAttrText(nrv::CTextString("real-title")).toUtf8(), entry);
            EXPECT_EQ(b->getAttrText(nrv::CTextString("title")).toUtf8(), entry.substr(0, entry.rfind(';')));
        }
        EXPECT_EQ(selector->getGroup(), r.startGroup);
        ASSERT_TRUE(editor.runUntil([&] {
            const std::int32_t a = activeIndex(r, counts[k]);
            return a >= 0 && groupOf(button(r, std::uint32_t(a))) == r.startGroup;
        })) << activeIndex(r, counts[k]);
    }
    EXPECT_TRUE(editor.writePng(std::string(SORRELGEQ_SCREENSHOT_DIR) + "/sorrelgeq-groups.png"));

    // Each row in turn: a click on the button of the other start group.
    std::int32_t current[2] = {rows[0].startGroup, rows[1].startGroup};
    for (int k = 0; k < 2; ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE(std::string("click in ") + r.row);
        const std::int32_t target = rows[1 - k].startGroup;
        nrv::CObject* wanted = nullptr;
        for (std::uint32_t i = 0; i < counts[k]; ++i)
            if (groupOf(button(r, i)) == target)
                wanted = button(r, i);
        ASSERT_NE(wanted, nullptr);
        ASSERT_TRUE(editor.click(wanted, 1));
        current[k] = target;
        ASSERT_TRUE(editor.runUntil([&] {
            return dynamic_cast<nrv::CParamGroupSelector*>(editor.find(rows[0].selector))->getGroup() == current[0] &&
                   dynamic_cast<nrv::CParamGroupSelector*>(editor.find(rows[1].selector))->getGroup() == current[1] &&
                   wanted->getAttrBool(nrv::CTextString("is-active"));
        })) << "groups "
            << dynamic_cast<nrv::CParamGroupSelector*>(editor.find(rows[0].selector))->getGroup() << " "
            << dynamic_cast<nrv::CParamGroupSelector*>(editor.find(rows[1].selector))->getGroup();
        EXPECT_GE(activeIndex(r, counts[k]), 0);
        if (k == 0) {
            // The second group edited, the second underlaid: a few frames
            // for the new active button to be painted.
            editor.runUntil([] { return false; }, std::chrono::milliseconds(200));
            EXPECT_TRUE(editor.writePng(std::string(SORRELGEQ_SCREENSHOT_DIR) + "/sorrelgeq-group2.png"));
        }
    }
    EXPECT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
}

// The top bar's history and A/B buttons clicked on the memory back end: a
// click on Bypass is one undo step, undo restores the bypass and redo sets
// it again, each reported to the host as one edit of its parameter 0 (its
// begin, the new value, its end); A/B keeps each
// state's gains (the first switch to B starts it from A), and Copy copies
// the current state into the other one.
TEST(SorrelGeqEditorTree, UndoRedoAndCopyButtonsReachTheCore)
{
    EqualizerEditor editor;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    const std::string top = "ui.main-window.c.top";
    nrv::CObject* bypass = editor.find((top + ".bypass").c_str());
    nrv::CObject* undo = editor.find((top + ".history.button-undo").c_str());
    nrv::CObject* redo = editor.find((top + ".history.button-redo").c_str());
    nrv::CObject* ab = editor.find((top + ".ab").c_str());
    nrv::CObject* copy = editor.find((top + ".ab-copy").c_str());
    ASSERT_TRUE(bypass && undo && redo && ab && copy);
    const auto bypassed = [&] { return editor.value("plugin.modMain.modBypass.enable", 0, 0); };
    const auto gain = [&] { return editor.value("plugin.modMain.modSorrelGEQ.gains", 0, 0); };
    const auto lastReported = [&](std::int32_t index) {
        double last = -1.0;
        for (const auto& [i, v] : editor.core->automated)
            if (i == index)
                last = v;
        return last;
    };
    ASSERT_TRUE(editor.runUntil([&] { return bypassed() == 0.0; }));
    // The bypass button toggles its parameter only once its bridge knows
    // it; before that a click lands on nothing (a warm process builds the
    // editor faster than the interface answers).
    auto* bypassBridge = dynamic_cast<nrv::CParamBridge*>(editor.find("ui.bypass-bridge"));
    ASSERT_NE(bypassBridge, nullptr);
    ASSERT_TRUE(editor.runUntil([&] { return bypassBridge->hasParamInfo(); }));
    const struct {
        const char* name;
        nrv::CObject* button;
        double bypass;
    } history[] = {{"bypass", bypass, 1.0}, {"undo", undo, 0.0}, {"redo", redo, 1.0}, {"undo again", undo, 0.0}};
    for (const auto& step : history) {
        SCOPED_TRACE(step.name);
        // The history reaches the buttons a poll after the change: a click
        // on a disabled button does nothing.
        ASSERT_TRUE(editor.runUntil([&] { return !step.button->getAttrBool(nrv::CTextString("is-disabled")); }));
        editor.core->automated.clear();
        editor.core->edits.clear();
        ASSERT_TRUE(editor.click(step.button, 1));
        EXPECT_TRUE(editor.runUntil([&] { return bypassed() == step.bypass; })) << bypassed();
        // The click, the undo and the redo alike: the host hears the value
        // it moved to, inside one begin and end edit.
        EXPECT_TRUE(editor.runUntil([&] { return lastReported(0) == step.bypass; })) << lastReported(0);
        EXPECT_TRUE(editor.runUntil([&] { return editor.core->edits.size() >= 2; }));
        EXPECT_EQ(editor.core->edits, (std::vector<std::string>{"begin 0", "end 0"}));
    }

    // Gains by the host in each state (band 1 is host parameter 1).
    nrv::CAudioExtParamList* host = editor.core->extParams();
    ASSERT_NE(host, nullptr);
    host->at(1)->setNormalizedValue(0.9);
    ASSERT_TRUE(editor.runUntil([&] { return gain() > 2.0; })) << gain();
    const double inA = gain();
    const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6 * std::fabs(b); };
    const auto abState = [&] { return editor.value("plugin.modMain.ab-state", 0, 0); };
    // First to B (a copy of A), set there, back to A and to B again.
    ASSERT_TRUE(editor.click(ab, 1));
    ASSERT_TRUE(editor.runUntil([&] { return abState() == 1.0; }));
    EXPECT_TRUE(near(gain(), inA)) << gain();
    host->at(1)->setNormalizedValue(0.2);
    ASSERT_TRUE(editor.runUntil([&] { return gain() < 1.0; })) << gain();
    const double inB = gain();
    const struct {
        const char* name;
        nrv::CObject* button;
        double abState, gain;
    } steps[] = {
        {"to A", ab, 0.0, inA}, {"to B", ab, 1.0, inB}, {"copy B into A", copy, 1.0, inB}, {"to A", ab, 0.0, inB}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(editor.click(step.button, 1));
        EXPECT_TRUE(editor.runUntil([&] { return abState() == step.abState && near(gain(), step.gain); }))
            << abState() << " " << gain() << " for " << step.gain;
    }
    EXPECT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
}

namespace {

void dragBandsAndRedraw(bool retina)
{
    sorrelgeqtest::EditorPlacement placement;
    placement.retina = retina;
    EqualizerEditor editor(placement);
    // Input comes in window pixels; the surface lays out in bitmap pixels.
    const int g = retina ? 2 : 1;
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    auto* surface = dynamic_cast<nrv::CControlSurfaceVisual*>(editor.find("ui.main-window.c.sliders.control-surface"));
    auto* window = dynamic_cast<nrv::CView*>(editor.find("ui.main-window"));
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> flat(16, "0.0");
    ASSERT_TRUE(editor.runUntil(
        [&] { return surface->sliderTracks.size() == 16 && texts(editor.labelsOf(kValueRuler)) == flat; }));
    editor.runUntil([] { return false; }, std::chrono::milliseconds(300));
    const auto rgb = [](const platform::gui::SharedImage& a, std::int32_t x, std::int32_t y) {
        return a.pixel(x, y) & 0xFFFFFFu;
    };
    const auto differences = [&](const platform::gui::SharedImage& a, const platform::gui::SharedImage& b) {
        if (a.isEmpty() || a.width() != b.width() || a.height() != b.height())
            return std::string("no picture or another size");
        int count = 0, left = a.width(), top = a.height(), right = -1, bottom = -1;
        for (std::int32_t y = 0; y < a.height(); ++y)
            for (std::int32_t x = 0; x < a.width(); ++x)
                if (rgb(a, x, y) != rgb(b, x, y)) {
                    ++count;
                    left = std::min(left, int(x)), right = std::max(right, int(x));
                    top = std::min(top, int(y)), bottom = std::max(bottom, int(y));
                }
        if (count == 0)
            return std::string();
        return std::to_string(count) + " pixels differ within " + std::to_string(left) + "," + std::to_string(top) +
               " .. " + std::to_string(right) + "," + std::to_string(bottom);
    };
    const struct {
        std::size_t band;
        std::vector<int> steps; // pointer rows relative to the knob
    } drags[] = {{0, {-4, -12, -30, -45, -20, 10, 35, 50}},
                 {4, {6, 18, 40, 25, -5, -25}},
                 {9, {-50, -60, -60, -10}},
                 {15, {3, 9, 27, 60, 44}}};
    for (const auto& d : drags) {
        SCOPED_TRACE("band " + std::to_string(d.band));
        const nrv::CControlSurfaceBase::CSliderTrack track = surface->sliderTracks[d.band];
        const std::string gain = texts(editor.labelsOf(kValueRuler))[d.band];
        const platform::gui::SharedImage before = editor.presented();
        ASSERT_TRUE(editor.drag(track.knobX / g, track.knobY / g, d.steps, true));
        EXPECT_TRUE(editor.runUntil([&] { return texts(editor.labelsOf(kValueRuler))[d.band] != gain; }))
            << ::testing::PrintToString(texts(editor.labelsOf(kValueRuler)));
        editor.runUntil([] { return false; }, std::chrono::milliseconds(150));
        const platform::gui::SharedImage dragged = editor.presented();
        EXPECT_NE(differences(before, dragged), "");
        // Every sector drawn again from nothing, the button still down.
        const std::int32_t passes = editor.renderer->renderCount();
        window->invalidate();
        editor.runUntil([&] { return editor.renderer->renderCount() > passes + 1; });
        editor.runUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_EQ(differences(dragged, editor.presented()), "");
        ASSERT_TRUE(editor.drag(track.knobX / g, track.knobY / g + d.steps.back(), {}));
        editor.runUntil([] { return false; }, std::chrono::milliseconds(150));
    }
}

} // namespace

// Bands dragged up and down repaint only what the drag changed (the moved
// knobs' tracks and read-outs, not the whole surface and its rulers, and of
// each sector only its changed rectangle), and what that leaves in the
// window while the button is still held equals the same state drawn again
// from nothing, pixel for pixel: no stale knob, bar, hairline or label
// anywhere. The bands lie in either sector column and at both edges of the
// surface; each drag ends before the next begins; at pixel factor 1 and 2.
TEST(SorrelGeqEditorTree, DraggedBandsLeaveThePictureAWholeRedrawDraws)
{
    for (const bool retina : {false, true}) {
        SCOPED_TRACE(retina ? "pixel factor 2" : "pixel factor 1");
        dragBandsAndRedraw(retina);
    }
}

// The global settings window's sliders and the settings window's frame rate
// change what the editor's drags, wheel and timers use, and, kept in the
// machine-wide application data, what an editor opened after it uses: at
// first the defaults (drag 0.8, wheel and Shift 0.5, 40 frames per second).
TEST(SorrelGeqEditorTree, TheGlobalSettingsReachTheDragsWheelAndTimersOfEveryEditor)
{
    const nrvtest::GlobalPreferences defaults{0.8, 0.5, 0.5, 40};
    const nrvtest::GlobalPreferences edited{0.3, 0.9, 0.2, 60};
    {
        EqualizerEditor editor;
        ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
        nrvtest::expectPreferences(editor, defaults);
        nrvtest::editPreferences(editor, edited);
        nrvtest::expectPreferences(editor, edited);
    }
    const std::string folder = nrv::appDataGlobal().userFolder().toUtf8();
    for (const char* item : {"drag-precision", "mouse-wheel-precision", "shift-key-precision", "frames-per-second"})
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + item)) << folder << item;
    EqualizerEditor second;
    ASSERT_TRUE(second.errors.empty()) << ::testing::PrintToString(second.errors);
    nrvtest::expectPreferences(second, edited);
    nrvtest::editPreferences(second, defaults);
    nrvtest::expectPreferences(second, defaults);
}
