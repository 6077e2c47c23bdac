// The reverb's main window laid out from its editor definition: the views of
// "main-window" (without their bindings and timers, which need a running
// plug-in) built into a view tree and placed at the window's 826 x 163
// design units; the geometry is read back from the laid-out areas. Every
// group, the title bar and the status line lie inside the window, the
// title bar's controls side by side within it, the
// groups side by side without overlap, every knob caption clear of its
// knob's tick ring, the label rings centred on their knobs, every knob
// unit inside its group, and every title within its text view as the
// editor's fonts measure it.
#include "ViewTreeSupport.h"

#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CFont.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CCaption.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Text/CTextView.h"
#include "XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using nrv::CRealRect;
using viewtest::ViewTree;

namespace {

constexpr double kWindowWidth = 826;
constexpr double kWindowHeight = 163;
// The knob image set's tick ring: its outer end 29 units from the knob
// centre in a 74-unit knob view (tools/nrvgfx/KnobSets.cpp).
constexpr double kTickOuterPerSize = 29.0 / 74.0;

std::string escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Children that bind a view to the plug-in or drive it in time; the layout
// needs none of them.
const std::set<std::string> kDropped = {"ui:window-renderer", "ui:view-command", "ui:view-state", "ui:value-list"};
// Attributes that name objects outside the main window and its fonts.
const std::set<std::string> kDroppedAttrs = {
    "image-set",         "image-set-range", "color-swatch",          "bridge",  "interface-client",
    "editbox-popup-tag", "ui-param-tag",    "knob-labels-label-tag", "palette", "copy-button-path"};

void write(const nrvdefc::XmlElement& e, std::string& out)
{
    // The A/B switch needs the plug-in control; as a plain button it takes
    // the same place.
    const std::string tag = e.name == "ui:button-ab" ? "ui:button-base" : e.name;
    out += "<" + tag;
    for (const auto& [key, value] : e.attributes)
        if (!kDroppedAttrs.count(key))
            out += " " + key + "=\"" + escaped(value) + "\"";
    out += ">";
    for (const auto& c : e.children)
        if (!kDropped.count(c->name))
            write(*c, out);
    out += "</" + tag + ">";
}

const nrvdefc::XmlElement* findNamed(const nrvdefc::XmlElement& from, const std::string& name)
{
    const std::string* n = from.find("name");
    if (n && *n == name)
        return &from;
    for (const auto& c : from.children)
        if (const nrvdefc::XmlElement* hit = findNamed(*c, name))
            return hit;
    return nullptr;
}

/// The main window's views as mark-up for a view tree.
std::string mainWindowViews()
{
    std::ifstream file(DUNMERROW_USER_INTERFACE);
    std::stringstream text;
    text << file.rdbuf();
    std::unique_ptr<nrvdefc::XmlElement> root;
    nrvdefc::XmlError error;
    EXPECT_TRUE(nrvdefc::parseXml(text.str(), root, error)) << error.line << ": " << error.message;
    const nrvdefc::XmlElement* window = root ? findNamed(*root, "main-window") : nullptr;
    const nrvdefc::XmlElement* fonts = root ? findNamed(*root, "fonts") : nullptr;
    EXPECT_NE(window, nullptr);
    EXPECT_NE(fonts, nullptr);
    std::string out;
    // The editor's fonts, so that the text views measure their texts.
    if (fonts)
        write(*fonts, out);
    if (window)
        write(*window, out);
    return out;
}

struct Layout {
    Layout() : tree((nrvgfx::registerGraphicsResources(), "DunmerrowMainWindow.xml"), mainWindowViews())
    {
        EXPECT_EQ(tree.errors, std::vector<std::string>{});
        if (nrv::CView* w = tree.find("ui.main-window")) {
            EXPECT_EQ(nrvtest::message(w->updateNow()), "");
        }
    }
    /// The view's rectangle in window units (empty if there is none).
    CRealRect rect(const std::string& path) const
    {
        nrv::CView* v = tree.find("ui.main-window." + path);
        EXPECT_NE(v, nullptr) << path;
        return v ? v->render().lastTotalRect() : CRealRect{};
    }
    ViewTree tree;
};

Layout& layout()
{
    static Layout l;
    return l;
}

bool inside(const CRealRect& inner, const CRealRect& outer, double slack = 1e-6)
{
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string str(const CRealRect& r)
{
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return s.str();
}

const CRealRect kWindow{0, 0, kWindowWidth, kWindowHeight};

struct KnobUnit {
    const char* group;
    const char* unit;
};

const KnobUnit kUnits[] = {
    {"group-params", "predelay"}, {"group-params", "space"},   {"group-params", "time"}, {"group-params", "width"},
    {"group-damping", "damplo"},  {"group-damping", "damphi"}, {"group-eq", "eqlo"},     {"group-eq", "eqmid"},
    {"group-eq", "eqhi"},         {"group-out", "wetgain"},    {"group-out", "drygain"},
};

const char* const kGroups[] = {"group-params", "group-damping", "group-eq", "group-out"};

} // namespace

TEST(DunmerrowEditorLayout, BarsAndGroupsLieInsideTheWindow)
{
    Layout& l = layout();
    EXPECT_TRUE(inside(l.rect("panel"), kWindow)) << str(l.rect("panel"));
    const CRealRect title = l.rect("panel.title-bar");
    const CRealRect status = l.rect("panel.status-line");
    EXPECT_TRUE(inside(title, kWindow)) << str(title);
    EXPECT_TRUE(inside(status, kWindow)) << str(status);
    EXPECT_NEAR(status.y + status.height, kWindowHeight, 1e-6) << str(status);
    EXPECT_TRUE(inside(l.rect("panel.status-line.status-text"), status));
    double lastRight = 0;
    for (const char* g : kGroups) {
        SCOPED_TRACE(g);
        const CRealRect r = l.rect(std::string("panel.") + g);
        EXPECT_TRUE(inside(r, kWindow)) << str(r);
        // Between the bars, right of the group before.
        EXPECT_GE(r.y, title.y + title.height - 1e-6) << str(r);
        EXPECT_LE(r.y + r.height, status.y + 1e-6) << str(r);
        EXPECT_GE(r.x, lastRight - 1e-6) << str(r);
        lastRight = r.x + r.width;
        // The caption within its group.
        EXPECT_TRUE(inside(l.rect(std::string("panel.") + g + ".caption"), r));
    }
}

TEST(DunmerrowEditorLayout, TitleBarControlsSideBySideInsideTheBar)
{
    Layout& l = layout();
    const CRealRect bar = l.rect("panel.title-bar");
    const char* const controls[] = {"logo",    "app-name",        "hints", "settings", "presets", "quick-preset",
                                    "history", "instance-preset", "ab",    "ab-copy",  "bypass"};
    std::vector<CRealRect> placed;
    for (const char* c : controls) {
        SCOPED_TRACE(c);
        const CRealRect r = l.rect(std::string("panel.title-bar.") + c);
        EXPECT_GT(r.width, 0);
        EXPECT_TRUE(inside(r, bar)) << str(r);
        for (const CRealRect& other : placed)
            EXPECT_TRUE(r.x >= other.x + other.width - 1e-6 || r.x + r.width <= other.x + 1e-6)
                << str(r) << " overlaps " << str(other);
        placed.push_back(r);
    }
    // Left to right: the hints switch, settings, presets, the quick preset
    // selector, then the instance's program, undo and redo, A/B, copy,
    // bypass at the right end.
    EXPECT_LT(l.rect("panel.title-bar.hints").x, l.rect("panel.title-bar.settings").x);
    EXPECT_LT(l.rect("panel.title-bar.settings").x, l.rect("panel.title-bar.presets").x);
    EXPECT_LT(l.rect("panel.title-bar.presets").x, l.rect("panel.title-bar.quick-preset").x);
    EXPECT_LT(l.rect("panel.title-bar.quick-preset").x, l.rect("panel.title-bar.instance-preset").x);
    EXPECT_LT(l.rect("panel.title-bar.instance-preset").x, l.rect("panel.title-bar.history").x);
    EXPECT_LT(l.rect("panel.title-bar.history").x, l.rect("panel.title-bar.ab").x);
    // The instance selector's buttons either side of its read-out.
    const CRealRect instance = l.rect("panel.title-bar.instance-preset");
    const CRealRect prev = l.rect("panel.title-bar.instance-preset.prev");
    const CRealRect name = l.rect("panel.title-bar.instance-preset.preset-name");
    const CRealRect next = l.rect("panel.title-bar.instance-preset.next");
    for (const CRealRect& r : {prev, name, next})
        EXPECT_TRUE(inside(r, instance)) << str(r) << " in " << str(instance);
    EXPECT_LE(prev.x + prev.width, name.x + 1e-6);
    EXPECT_LE(name.x + name.width, next.x + 1e-6);
    EXPECT_GT(name.width, 80);
    EXPECT_LT(l.rect("panel.title-bar.ab").x, l.rect("panel.title-bar.ab-copy").x);
    EXPECT_LT(l.rect("panel.title-bar.ab-copy").x, l.rect("panel.title-bar.bypass").x);
    const CRealRect bypass = l.rect("panel.title-bar.bypass");
    EXPECT_NEAR(bypass.x + bypass.width, kWindowWidth, 1e-6);
}

TEST(DunmerrowEditorLayout, KnobCaptionsClearTheTickRingAndUnitsFitTheirGroups)
{
    Layout& l = layout();
    for (const KnobUnit& k : kUnits) {
        SCOPED_TRACE(k.unit);
        const std::string unit = std::string("panel.") + k.group + "." + k.unit;
        const CRealRect group = l.rect(std::string("panel.") + k.group);
        const CRealRect box = l.rect(unit);
        EXPECT_TRUE(inside(box, group)) << str(box) << " in " << str(group);
        const CRealRect caption = l.rect(unit + ".caption");
        const CRealRect knob = l.rect(unit + ".knob-base");
        const CRealRect readout = l.rect(unit + ".readout");
        EXPECT_TRUE(inside(caption, group)) << str(caption);
        EXPECT_TRUE(inside(readout, group)) << str(readout);
        // The knob's centre as the definition places it in the knob view.
        const double cx = knob.x + 0.5 * knob.width;
        const double cy = knob.y + 0.45 * knob.height;
        const double ring = kTickOuterPerSize * knob.height;
        // Nearest point of the caption to the centre, then its distance.
        const double nx = std::clamp(cx, caption.x, caption.x + caption.width);
        const double ny = std::clamp(cy, caption.y, caption.y + caption.height);
        EXPECT_GE(std::hypot(nx - cx, ny - cy), ring) << "caption " << str(caption) << " knob " << str(knob);
        // The label ring centred on the knob (its labels circle the point
        // 3.5 units above its box's centre).
        const CRealRect labels = l.rect(unit + ".knob-base.knob-labels");
        EXPECT_NEAR(labels.x + labels.width / 2, cx, 1.0) << str(labels);
        EXPECT_NEAR(labels.y + labels.height / 2 - 3.5, cy, 1.0) << str(labels);
        // The read-out below the ring's lowest end.
        EXPECT_GE(readout.y, cy + ring * std::sin(3.14159265358979 / 4)) << str(readout);
    }
}

namespace {

/// Every text view below the object, depth first.
void textViews(nrv::CObject* o, std::vector<nrv::CTextView*>& out)
{
    if (auto* t = dynamic_cast<nrv::CTextView*>(o))
        out.push_back(t);
    for (std::uint32_t i = 0; i < o->childCount(); ++i)
        textViews(o->getChild(i), out);
}

} // namespace

TEST(DunmerrowEditorLayout, EveryTitleFitsItsTextView)
{
    Layout& l = layout();
    nrv::CView* window = l.tree.find("ui.main-window");
    ASSERT_NE(window, nullptr);
    std::vector<nrv::CTextView*> views;
    textViews(window, views);
    ASSERT_GT(views.size(), 20u);
    for (nrv::CTextView* v : views) {
        const std::string title = v->getAttrText(nrv::CTextString("title")).toUtf8();
        if (title.empty())
            continue;
        SCOPED_TRACE(v->getFullName().toUtf8() + " \"" + title + "\"");
        const CRealRect r = v->render().lastTotalRect();
        const double width = v->getAttrDouble(nrv::CTextString("compact-width"));
        const double height = v->getAttrDouble(nrv::CTextString("compact-height"));
        EXPECT_GT(width, 0);
        EXPECT_LE(width, r.width) << str(r);
        EXPECT_LE(height, r.height) << str(r);
    }
}

// The A/B switch's captions stand in the middle of the bar, as their
// "text-alignment-v" asks: each glyph's baseline sits half the line below
// the centre of the caption's box (a centred line of ascent + descent).
TEST(DunmerrowEditorLayout, ABCaptionsAreCentredVertically)
{
    Layout& l = layout();
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        auto* caption =
            dynamic_cast<nrv::CCaption*>(l.tree.find(std::string("ui.main-window.panel.title-bar.ab.labels.") + name));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->alignV(), 0);
        EXPECT_EQ(caption->alignH(), 0);
        ASSERT_TRUE(caption->prepareDraw());
        ASSERT_EQ(caption->itemCount(), 1u);
        const nrv::CFont* font = caption->font() ? caption->font()->style(nrv::CFontObject::kRegular) : nullptr;
        ASSERT_NE(font, nullptr);
        const CRealRect box = caption->area()->totalRect();
        const double s = caption->area()->scale();
        const double line = (font->ascent + font->descent) * s;
        ASSERT_GT(box.height, line + 2) << str(box);
        const double baseline = box.y + (box.height - line) / 2 + font->ascent * s;
        EXPECT_NEAR(caption->item(0).y, baseline, 1.0) << str(box);
        // Well below where a top-aligned line would put it.
        EXPECT_GT(caption->item(0).y, box.y + font->ascent * s + 1.0) << str(box);
    }
}
