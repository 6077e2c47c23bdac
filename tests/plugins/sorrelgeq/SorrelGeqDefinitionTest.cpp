// The equalizer's editor definition as the build compiled it, checked value
// by value against what its objects must carry: the compiled
// "UserInterface.xml" loads (every tag stands in as a plain object here, so
// the content is checked apart from the classes that read it) and holds the
// parameter bridges, the range objects, the channel-group selectors, the
// plug-in control, the viz exchange, the main window at the project's size
// with the hint line over it, both control surfaces with their attribute
// table and both sets of rulers with their attributes, label templates,
// value lists and hints, and the colour scheme's palette with its 245
// dynamic colours.
#include "Core/CApplication.h"
#include "Core/CNotifyServer.h"
#include "Core/CObject.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using nrv::CObject;
using nrv::CTextString;

CObject* plainObject()
{
    return new CObject;
}

std::string msg(nrv::CError* e)
{
    nrv::CTextString text;
    if (!nrv::errorToText(e, text, false))
        return "";
    return text.toUtf8();
}

void registerStandIns()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    std::ifstream tags(SORRELGEQ_TAGS);
    ASSERT_TRUE(tags) << SORRELGEQ_TAGS;
    for (std::string line; std::getline(tags, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        ASSERT_EQ(msg(nrv::registerCreator(CTextString(line.c_str()), &plainObject, &nrv::objectClassRecord())), "")
            << line;
    }
}

/// The shared tree, built once from the compiled "SharedData.xml" (the
/// editor's trees are made after it, as in the plug-in).
CObject* shared()
{
    registerStandIns();
    static const std::string error = msg(nrv::CApplication::initSharedObject(CTextString("SharedData.xml")));
    EXPECT_EQ(error, "");
    return nrv::CApplication::sharedObject();
}

/// One compiled definition loaded into a root of its own.
struct Definition {
    explicit Definition(const char* name)
    {
        shared();
        root = new CObject;
        root->initAsRoot(new nrv::CNotifyServer());
        EXPECT_EQ(msg(root->loadXMLData(CTextString(name), true)), "") << name;
    }
    ~Definition() { CObject::destroyTree(root); }
    Definition(const Definition&) = delete;
    Definition& operator=(const Definition&) = delete;

    CObject* at(const std::string& path) const
    {
        CObject* o = root->findObject(CTextString(path.c_str()));
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string attr(const std::string& path, const char* name) const
    {
        CObject* o = at(path);
        return o ? o->getAttrText(CTextString(name)).toUtf8() : "<missing>";
    }
    /// Each attribute as stated; a stated "false" reads false (it need not
    /// be kept as text).
    void expectAttrs(const std::string& path, const std::map<std::string, std::string>& want) const
    {
        CObject* o = at(path);
        if (!o)
            return;
        for (const auto& [name, value] : want) {
            if (value == "false")
                EXPECT_FALSE(o->getAttrBool(CTextString(name.c_str()))) << path << " " << name;
            else
                EXPECT_EQ(o->getAttrText(CTextString(name.c_str())).toUtf8(), value) << path << " " << name;
        }
    }
    CObject* root = nullptr;
};

const Definition& ui()
{
    static const Definition d("UserInterface.xml");
    return d;
}

TEST(SorrelGeqDefinition, TwentyFiveBridgesOnTheInterfaceClient)
{
    const std::pair<const char*, const char*> bridges[] = {
        {"ab-state-bridge", "plugin.modMain.ab-state"},
        // The bypass is the bypass module's "enable" in the process graph.
        {"bypass-bridge", "plugin.modMain.modBypass.enable"},
        {"instance-name-bridge", "plugin.modMain.instance-name"},
        {"host-quality-bridge", "plugin.modMain.host-oversampling-mode"},
        {"host-offline-bridge", "plugin.modMain.host-offline"},
        {"host-latency-change-bridge", "plugin.modMain.host-latency-change"},
        {"globmeter-rmstime-bridge", "plugin.modMain.meter-rmstime"},
        {"globmeter-releasetime-bridge", "plugin.modMain.meter-releasetime"},
        {"globmeter-peaktime-bridge", "plugin.modMain.meter-peaktime"},
        {"groupsel-bridge", "plugin.modMain.groupsel"},
        {"in-channel-names-bridge", "plugin.modMain.io-params.in-channel-names"},
        {"group-names-bridge", "plugin.modMain.io-params.group-names"},
        {"show-all-channels-bridge", "plugin.modMain.io-params.show-all-channels"},
        {"in-routing-bridge", "plugin.modMain.io-params.in-routing"},
        {"out-routing-bridge", "plugin.modMain.io-params.out-routing"},
        {"grouping-bridge", "plugin.modMain.io-params.grouping"},
        {"group-solo-bridge", "plugin.modMain.io-params.channel-group-solo"},
        {"ms-pairs-bridge", "plugin.modMain.io-params.ms-pairs"},
        {"uicolor-palette-bridge", "plugin.modMain.uicolor-params.palette"},
        {"uicolor-modename-bridge", "plugin.modMain.uicolor-params.mode-name"},
        {"groupsel2-bridge", "plugin.modMain.modSorrelGEQ.groupsel2"},
        {"bandcount-bridge", "plugin.modMain.modSorrelGEQ.band-count"},
        {"gains-bridge", "plugin.modMain.modSorrelGEQ.gains"},
        {"freqs-bridge", "plugin.modMain.modSorrelGEQ.freqs"},
        {"outgain-bridge", "plugin.modMain.modOutGain.gain"},
    };
    const Definition& d = ui();
    int count = 0;
    CObject* bridge = d.at("ui");
    for (std::uint32_t i = 0; bridge && i < bridge->childCount(); ++i)
        count += bridge->getChild(i)->getTag() == CTextString("ui:param-bridge");
    EXPECT_EQ(count, 25);
    for (const auto& [name, param] : bridges) {
        const std::string path = std::string("ui.") + name;
        EXPECT_EQ(d.at(path) ? d.at(path)->getTag().toUtf8() : "", "ui:param-bridge") << name;
        d.expectAttrs(path, {{"param", param}, {"interface-client", "ui.interface-client"}});
    }
}

TEST(SorrelGeqDefinition, RangesSelectorsControlAndVizExchange)
{
    const Definition& d = ui();
    // Two pairs of ranges, three of them bridged to their parameter's range.
    const struct {
        const char* path;
        const char* bridge; // of the child "ui-param-param-min-max"; empty: none
    } ranges[] = {{"ui.main-window.c.sliders.min-max-freq", "ui.freqs-bridge"},
                  {"ui.main-window.c.sliders.min-max-gain", "ui.gains-bridge"},
                  {"ui.main-window.c.outgain.min-max-freq", ""},
                  {"ui.main-window.c.outgain.min-max-gain", "ui.outgain-bridge"}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(d.at(r.path) ? d.at(r.path)->getTag().toUtf8() : "", "ui:min-max");
        d.expectAttrs(r.path, {{"is-log", "false"}, {"min", "0.0"}, {"max", "0.0"}, {"scale-power", "1.0"}});
        CObject* child = d.at(r.path) ? d.at(r.path)->findChild(CTextString("ui-param-param-min-max")) : nullptr;
        EXPECT_EQ(child ? child->getAttrText(CTextString("bridge")).toUtf8() : "", r.bridge);
    }
    const std::pair<const char*, const char*> selectors[] = {{"groupsel", "0"}, {"groupsel2", "1"}};
    for (const auto& [name, index] : selectors) {
        const std::string path = std::string("ui.") + name;
        SCOPED_TRACE(path);
        d.expectAttrs(path, {{"group-index", index},
                             {"interface-client", "ui.interface-client"},
                             {"active-groups-list", ".active-groups-list"}});
        d.expectAttrs(path + ".active-groups-list",
                      {{"mode", "audio-routing-labels"}, {"routing-label-mode", "active-groups"}});
        d.expectAttrs(path + ".ui-param-group", {{"bridge", "ui." + std::string(name) + "-bridge"}});
    }
    d.expectAttrs("ui.plugin-control",
                  {{"interface-client", "ui.interface-client"}, {"param-registry", "plugin.param-registry"}});
    d.expectAttrs(
        "ui.viz-exchange",
        {{"interface-client", "^interface-client"}, {"timer-tag", "ui:update-timer"}, {"inactive-timeout", "0.6"}});
    // The machine-wide preferences, each a shared attribute keeping the
    // attribute of its own name, with its default; a value the user chose
    // when the module's local data kept them is still read there.
    for (const auto& [name, def] : std::map<std::string, std::string>{{"frames-per-second", "40"},
                                                                      {"drag-precision", "0.8"},
                                                                      {"mouse-wheel-precision", "0.5"},
                                                                      {"shift-key-precision", "0.5"}})
        d.expectAttrs(
            "ui.global-data." + name,
            {{"storage-type", "global"}, {"legacy-storage-type", "local"}, {"attribute", name}, {"def-value", def}});
    d.expectAttrs("ui.main-window", {{"width", "640"}, {"height", "378"}, {"is-root-view", "true"}});
}

/// The dynamic colours under an object, depth first in child order.
void collectColours(CObject* o, std::vector<CObject*>& out)
{
    for (std::uint32_t i = 0; i < o->childCount(); ++i) {
        CObject* c = o->getChild(i);
        if (c->getTag() == "ui:dynamic-color")
            out.push_back(c);
        collectColours(c, out);
    }
}

// The hint line lies over the window instead of taking a row of it: the
// window writes the hovered view's hint to the title of its overlay view
// "window-status", whose one status line "frame" shows it in its text view.
TEST(SorrelGeqDefinition, TheHintLineIsAnOverlayOfTheMainWindow)
{
    const Definition& d = ui();
    const std::string overlay = "ui.main-window.window-status";
    EXPECT_EQ(d.attr("ui.main-window", "window-status-path"), "window-status");
    ASSERT_NE(d.at(overlay), nullptr);
    EXPECT_EQ(d.at(overlay)->getParent(), d.at("ui.main-window"));
    // Over the whole window, and no target of the mouse itself.
    d.expectAttrs(overlay, {{"placement", "overlay"}, {"title", ""}, {"is-decorative", "true"}});
    ASSERT_EQ(d.at(overlay)->childCount(), 1u);
    CObject* frame = d.at(overlay + ".frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTag().toUtf8(), "ui:status-line-controller");
    d.expectAttrs(overlay + ".frame", {{"placement", "bottom"},
                                       {"width", "100%"},
                                       {"height", "compact"},
                                       {"color", "HintPanel"},
                                       {"inner-border", "LR10 TB5"},
                                       {"image-set", "shared::is.popup"},
                                       {"z-index", "120000000"},
                                       {"is-click-through", "true"},
                                       {"is-dynamic", "true"}});
    ASSERT_EQ(frame->childCount(), 1u);
    CObject* label = d.at(overlay + ".frame.label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTag().toUtf8(), "ui:textview");
    // The colour and the image set it names exist: the colour in the
    // palette, the image set in the shared tree.
    std::vector<CObject*> colours;
    collectColours(d.at("ui.palette"), colours);
    EXPECT_EQ(std::count_if(colours.begin(), colours.end(),
                            [](CObject* c) { return c->getShortName().toUtf8() == "HintPanel"; }),
              1);
    CObject* popup = shared()->findObject(CTextString("is.popup"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag().toUtf8(), "imageset");
    // No strip in the layout's flow is left for the hint.
    EXPECT_EQ(d.root->findObject(CTextString("ui.main-window.c.status")), nullptr);
}

/// The attribute table every surface of the editor carries (the two
/// surfaces differ only in their rulers and in the objects they name).
const std::map<std::string, std::string>& surfaceTable()
{
    static const std::map<std::string, std::string> table = {
        {"freq-notify-tag", "ui:control-surface-freq-notify"},
        {"hairlines-tag", "ui:control-surface-hairlines"},
        {"interval-timer-tag", "ui:interval-timer"},
        {"point-num-tag", "ui:control-surface-point-num"},
        {"popup-list-tag", "ui:window-app-popup-list"},
        {"timer-tag", "ui:update-timer"},
        {"add-band-auto-types", ""},
        {"auto-scroll-timer", ".auto-scroll-timer"},
        {"brush-size-horizon-segment", "1.5"},
        {"brush-size-hovered-segment", "3.0"},
        {"brush-size-segment", "2.0"},
        {"colorized-bands-enable", "false"},
        {"colorized-bands-color-modifier", "/CSPointMod"},
        {"copy-freq-to-clipboard", "false"},
        {"csv-table-format", "0"},
        {"current-graph-point", "-1"},
        {"freehand-right-button-delta", "3"},
        {"freq-notify-parent", "ui.main-window.c.offline-holder"},
        {"graph", ""},
        {"interface-client", "ui.interface-client"},
        {"is-band-hiding-enabled", "false"},
        {"is-dblclick-add-point", "false"},
        {"is-draw-segments", "false"},
        {"is-export-bw", "false"},
        {"is-export-dyn", "false"},
        {"is-export-x", "false"},
        {"is-export-y", "false"},
        {"is-gain-shown", "true"},
        {"is-glued-mode", "false"},
        {"is-readout-position-fixed", "false"},
        {"is-scale-multiple-points", "true"},
        {"is-selection-area-enabled", "true"},
        {"is-simple-xy-param-mode", "false"},
        {"is-simple-xy-ignore-minmax", "true"},
        {"is-snap-add-band", "false"},
        {"is-snap-add-band-to-current", "false"},
        {"is-sweeping-enabled", "true"},
        {"is-zooming-enabled", "false"},
        {"label-units-x", ""},
        {"label-units-y", ""},
        {"max-point-number-shown", "0"},
        {"max-point-number-shown-groups", "0"},
        {"readout-timer", ".readout-timer"},
        {"ruler-stepping", "1/6"},
        {"segment-underlay-color", "/CSSegmentUnderlay"},
        {"scroller-base-view-x", ""},
        {"scroller-base-view-y", ""},
        {"scroller-base-view-y-alt", ""},
        {"spectrum-container", ""},
        {"temp-point-audio-groups", ""},
        {"temp-point-filter-mode", "-1"},
        {"temp-point-layer-name", ""},
        {"unhold-time", "0.2"},
        {"zoom-in-label", ""},
        {"is-freehand-mode-allowed", "true"},
        {"is-show-hairlines", "true"},
        {"is-slider-mode", "true"},
        {"is-dynamic", "true"},
        {"is-intercepting", "true"},
        {"is-click-through", "false"},
        {"has-view-states", "true"},
        {"placement", "full"},
    };
    return table;
}

// The colour scheme's quick preset selector with its stores, title filter,
// preset files and the title parameter on the scheme name's bridge.
TEST(SorrelGeqDefinition, TheQuickPresetSelectorWithItsStoresAndFiles)
{
    const Definition& d = ui();
    const std::string path = "ui.main-window.c.top.selector";
    EXPECT_EQ(d.at(path) ? d.at(path)->getTag().toUtf8() : "", "ui:quick-preset-selector");
    d.expectAttrs(path, {{"param-registry", "plugin.param-registry-uicolor"},
                         {"interface-client", "ui.interface-client"},
                         {"store-name", "uicolor-presets"},
                         {"store-name-user", "uicolor-presets-user"},
                         {"is-global-data", "true"},
                         {"forced-title-filter", "Off*"},
                         {"is-x-button-allowed", "true"},
                         {"preset-file-ext", "ccf"},
                         {"preset-file-descr", "Norvane compressed color file"},
                         {"preset-file-defpath", "/defpath-colors"}});
    EXPECT_EQ(d.attr(path, "forced-title"), "");
    d.expectAttrs(path + ".ui-param-title", {{"bridge", "ui.uicolor-modename-bridge"}});
}

// The master preset popup's list under the instance preset selector.
TEST(SorrelGeqDefinition, TheMasterPresetList)
{
    const Definition& d = ui();
    const std::string path = "ui.main-window.c.top.instance-preset.dynlist-presets";
    EXPECT_EQ(d.at(path) ? d.at(path)->getTag().toUtf8() : "", "ui:dynlist-presets");
    d.expectAttrs(path, {{"interface-client", "ui.interface-client"},
                         {"param-registry", "plugin.param-registry"},
                         {"store-name", "shared-banks"},
                         {"store-name-user", ""},
                         {"is-show-banks", "true"},
                         {"is-global-data", "false"},
                         {"is-mid-side", "true"},
                         {"is-sidechain", "false"},
                         {"is-check-routing-compatibility", "false"}});
}

// The host-state notices and the state switches that show them.
TEST(SorrelGeqDefinition, TheStateSwitchesOfTheHostNotices)
{
    const Definition& d = ui();
    const std::string holder = "ui.main-window.c.offline-holder";
    for (const char* name : {"offline-switch", "latency-switch"})
        d.expectAttrs(holder + "." + name, {{"bridge", ""}, {"element", "0"}, {"group-selector", "ui.groupsel"}});
    const struct {
        const char* path;
        std::map<std::string, std::string> attrs;
    } states[] = {
        {"offline-switch.online",
         {{"if", "ui.host-offline-bridge=0"},
          {"state-target", "^row.offline"},
          {"state-attrs", "is-hidden"},
          {"is-hidden", "true"}}},
        {"offline-switch.offline", {{"if", ""}, {"state-target", "^row.offline"}, {"state-attrs", "is-hidden"}}},
        {"latency-switch.settled",
         {{"if", "ui.host-latency-change-bridge=0"},
          {"state-target", "^row.latency"},
          {"state-attrs", "is-hidden"},
          {"is-hidden", "true"}}},
        {"latency-switch.changed", {{"if", ""}, {"state-target", "^row.latency"}, {"state-attrs", "is-hidden"}}},
    };
    for (const auto& s : states)
        d.expectAttrs(holder + "." + s.path, s.attrs);
    EXPECT_FALSE(d.at(holder + ".offline-switch.offline")->getAttrBool(CTextString("is-hidden")));
    EXPECT_EQ(d.attr("ui.host-offline-bridge", "param"), "plugin.modMain.host-offline");
    EXPECT_EQ(d.attr("ui.host-latency-change-bridge", "param"), "plugin.modMain.host-latency-change");
    // The surface's frequency notice opens in the same holder.
    EXPECT_EQ(d.attr("ui.main-window.c.sliders.control-surface", "freq-notify-parent"), holder);
}

// The two channel-group rows of the main window: the edit row on "ui.groupsel"
// and the underlay row on "ui.groupsel2", each selector paired with the
// other through its row's "groupsel-opposite", with the selectors' shared
// attributes, the underlay's button colour, the captions and the hints.
TEST(SorrelGeqDefinition, TheChannelGroupRowsWithTheirSelectors)
{
    const Definition& d = ui();
    const std::string row = "ui.main-window.c.groups";
    const struct {
        const char* name;
        const char* selector;
        const char* opposite;
        const char* caption;
        const char* hint;
    } rows[] = {
        {"edit", "ui.groupsel", "underlay", "Edit group", "Select channel group to edit."},
        {"underlay", "ui.groupsel2", "edit", "Underlay", "Channel group to show under the selected [B]Edit group[/B]."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string view = row + "." + r.name;
        d.expectAttrs(view, {{"groupsel-opposite", row + "." + r.opposite + ".selector"}, {"hint", r.hint}});
        d.expectAttrs(view + ".label", {{"title", r.caption}});
        d.expectAttrs(view + ".selector", {{"group-selector", r.selector},
                                           {"group-label", ""},
                                           // "{groupsel-opposite}", read through the row.
                                           {"group-selector-opposite", row + "." + r.opposite + ".selector"},
                                           {"button-tag", "ui:button-groupsel"},
                                           {"separator-char", ";"},
                                           {"button-width", "balanced"},
                                           {"button-title-list", std::string(r.selector) + ".active-groups-list"},
                                           {"is-right-click-allowed", "true"},
                                           {"view-command-tag", "ui:view-command"}});
    }
    EXPECT_EQ(d.attr(row + ".underlay.selector", "button-color"), "ButtonUnderlay");
    EXPECT_EQ(d.attr(row + ".edit.selector", "button-color"), "");
}

TEST(SorrelGeqDefinition, BothSurfacesCarryTheAttributeTable)
{
    const Definition& d = ui();
    const struct {
        const char* slider; // the view holding the surface, its rulers and ranges
        const char* rulers;
    } surfaces[] = {{"ui.main-window.c.sliders", "^ruler-gain ^ruler-values ^ruler-freqs"},
                    {"ui.main-window.c.outgain", "^ruler-gain ^ruler-values"}};
    for (const auto& s : surfaces) {
        const std::string path = std::string(s.slider) + ".control-surface";
        SCOPED_TRACE(path);
        EXPECT_EQ(d.at(path) ? d.at(path)->getTag().toUtf8() : "", "ui:control-surface");
        d.expectAttrs(path, surfaceTable());
        d.expectAttrs(path, {{"ruler", s.rulers},
                             {"color-swatch", std::string(s.slider) + ".color-swatch"},
                             {"min-max", std::string(s.slider) + ".min-max-gain"}});
        d.expectAttrs(path + ".readout-timer", {{"fps", "60"}});
        EXPECT_EQ(d.at(path + ".auto-scroll-timer") ? d.at(path + ".auto-scroll-timer")->getTag().toUtf8() : "",
                  "ui:update-timer");
        d.expectAttrs(
            path + ".sliders",
            {{"is-editable", "true"}, {"is-vertical", "true"}, {"min-max-y", std::string(s.slider) + ".min-max-gain"}});
    }
    d.expectAttrs("ui.main-window.c.sliders.control-surface.sliders.ui-param-y", {{"bridge", "ui.gains-bridge"}});
    d.expectAttrs("ui.main-window.c.outgain.control-surface.sliders.ui-param-y", {{"bridge", "ui.outgain-bridge"}});
}

TEST(SorrelGeqDefinition, RulersWithTheirAttributesTemplatesListsAndHints)
{
    const Definition& d = ui();
    const std::map<std::string, std::string> common = {{"hairline-lengths", "4 5 6 8"},
                                                       {"label-font-height", "14"},
                                                       {"color", "RulerLabel"},
                                                       {"readout-max", ".readout-max"},
                                                       {"readout-max-title", ".readout-max.readout"},
                                                       {"readout-min", ".readout-min"},
                                                       {"readout-min-title", ".readout-min.readout"},
                                                       {"is-export-channels-to-hint", "false"},
                                                       {"is-waveform", "false"},
                                                       {"is-ignore-titles-update", "false"},
                                                       {"line-count", ""},
                                                       {"line-count-ui-param", ""}};
    const char* const stepping = "0.5/1/3 1/3/6 3/6/12 6/12/24";
    const std::string bandValues = "Signal gains of individual bands (in deciBels). [IMG=is.button#IconLMBD:HIDIcon] "
                                   "Dbl-click to enter value.";
    const std::string outValues = "Overall output signal gain (in deciBels). [IMG=is.button#IconLMBD:HIDIcon] "
                                  "Dbl-click to enter value.";
    const std::string freqs =
        "Frequencies of individual bands (in Hertz). 'K' postfix (as in '1K') means 'kilo' (a thousand).";
    const struct {
        const char* path;
        const char* placement;
        const char* labels;
        const char* linear;
        const char* tag;
        const char* size;
        const char* shift;
        const char* rulerSize;
        const char* bridge;
        std::string hint;
        const char* minMax;
    } rulers[] = {
        {"ui.main-window.c.sliders.ruler-freqs", "top", "true", "true", "ui:ruler-label", "32", "0", "17",
         "ui.freqs-bridge", freqs, "^min-max-freq"},
        {"ui.main-window.c.sliders.ruler-values", "bottom", "true", "true", "ui:ruler-readout", "32", "0", "18",
         "ui.gains-bridge", bandValues, "^min-max-gain"},
        {"ui.main-window.c.sliders.ruler-gain", "left", "true", "false", "ui:ruler-label", "17", "3", "29",
         "ui.gains-bridge", "Gain scale (in decibels).", "^min-max-gain"},
        {"ui.main-window.c.outgain.ruler-values", "bottom", "true", "true", "ui:ruler-readout", "32", "0", "18",
         "ui.outgain-bridge", outValues, "^min-max-gain"},
        {"ui.main-window.c.outgain.ruler-gain", "left", "true", "false", "ui:ruler-label", "17", "3", "29",
         "ui.outgain-bridge", "Gain scale (in decibels).", "^min-max-gain"},
    };
    for (const auto& r : rulers) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(d.at(r.path) ? d.at(r.path)->getTag().toUtf8() : "", "ui:ruler");
        d.expectAttrs(r.path, common);
        d.expectAttrs(r.path, {{"placement", r.placement},
                               {"ruled-view", "^control-surface"},
                               {"is-show-labels", r.labels},
                               {"is-show-hairlines", "false"},
                               {"is-labels-linear", r.linear},
                               {"label-tag", r.tag},
                               {"label-format", "%.1f"},
                               {"label-size", r.size},
                               {"label-shift", r.shift},
                               {"ruler-size", r.rulerSize},
                               {"ruler-stepping", stepping},
                               {"is-hairline-inward", "true"},
                               {"hint", r.hint},
                               {"min-max", r.minMax}});
        d.expectAttrs(std::string(r.path) + ".ui-param-ruler-scale", {{"bridge", r.bridge}, {"element", "0"}});
    }
    // The band rulers' texts: one per band, the count following the band count.
    for (const char* path : {"ui.main-window.c.sliders.ruler-freqs", "ui.main-window.c.sliders.ruler-values"}) {
        SCOPED_TRACE(path);
        d.expectAttrs(path, {{"titles", ".values"}});
        d.expectAttrs(std::string(path) + ".values", {{"mode", "audio-min-max"}});
        d.expectAttrs(std::string(path) + ".values.count.ui-param", {{"bridge", "ui.bandcount-bridge"}});
    }
    d.expectAttrs("ui.main-window.c.outgain.ruler-values.values", {{"mode", "audio-min-max"}, {"value-count", "1"}});
    // The hairline overlay's two rulers, made from its template as the
    // surface makes them: hairlines only, stepping from the surface.
    CObject* overlay = nullptr;
    ASSERT_EQ(msg(d.at("ui")->createChild(overlay, CTextString("ui:control-surface-hairlines"),
                                          CTextString("hairlines"), true)),
              "");
    ASSERT_NE(overlay, nullptr);
    for (const char* side : {"ruler1", "ruler2"}) {
        SCOPED_TRACE(side);
        CObject* ruler = overlay->findChild(CTextString(side));
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(ruler->getAttrText(CTextString("placement")).toUtf8(),
                  std::string(side) == "ruler1" ? "left" : "right");
        for (const auto& [name, value] : std::map<std::string, std::string>{{"ruled-view", "^center"},
                                                                            {"is-show-hairlines", "true"},
                                                                            {"label-tag", "ui:ruler-label"},
                                                                            {"label-format", "%.0f"},
                                                                            {"label-size", "13"},
                                                                            {"label-shift", "3"},
                                                                            {"ruler-size", "10"},
                                                                            {"hairline-lengths", "4 5 6 8"},
                                                                            {"color", "RulerLabel"}})
            EXPECT_EQ(ruler->getAttrText(CTextString(name.c_str())).toUtf8(), value) << name;
        EXPECT_FALSE(ruler->getAttrBool(CTextString("is-show-labels")));
        EXPECT_FALSE(ruler->getAttrBool(CTextString("is-hairline-inward")));
    }
    CObject::destroyTree(overlay);
}

// The band layout the frequency ruler shows: the band count and the band
// frequencies beside the gains, the multiband filter writing the one from
// the other, and the frequency converter they name in both trees.
TEST(SorrelGeqDefinition, TheBandLayoutParametersAndTheirFilter)
{
    CObject* root = shared();
    ASSERT_NE(root, nullptr);
    const struct {
        const char* path;
        std::map<std::string, std::string> attrs;
    } objects[] = {
        {"audio.modMain.modSorrelGEQ.band-count",
         {{"converter", "/real"},
          {"min-values", "1"},
          {"max-values", "16"},
          {"def-values", "16"},
          {"is-global", "true"},
          {"is-storable", "false"}}},
        {"audio.modMain.modSorrelGEQ.freqs",
         {{"converter", "/freq"},
          {"min-values", "20"},
          {"max-values", "20000"},
          {"is-global", "true"},
          {"is-storable", "false"}}},
        {"audio.modMain.modSorrelGEQ.paramFilterMB", {{"is-iso", "false"}, {"src", "band-count"}, {"dst", "freqs"}}},
        {"freq", {{"label", "Hz"}, {"scale-power", "1.0"}, {"scale-threshold", "-1.0"}}},
    };
    for (const auto& o : objects) {
        CObject* object = root->findObject(CTextString(o.path));
        ASSERT_NE(object, nullptr) << o.path;
        for (const auto& [name, value] : o.attrs) {
            if (value == "false")
                EXPECT_FALSE(object->getAttrBool(CTextString(name.c_str()))) << o.path << " " << name;
            else
                EXPECT_EQ(object->getAttrText(CTextString(name.c_str())).toUtf8(), value) << o.path << " " << name;
        }
    }
    EXPECT_EQ(root->findObject(CTextString("audio.modMain.modSorrelGEQ.paramFilterMB"))->getTag().toUtf8(),
              "audio:param-filter-mb");
    // The editor knows the converter at the same path.
    ui().expectAttrs("freq", {{"label", "Hz"}, {"scale-power", "1.0"}, {"scale-threshold", "-1.0"}});
    EXPECT_EQ(ui().attr("ui.freqs-bridge", "param"), "plugin.modMain.modSorrelGEQ.freqs");
    EXPECT_EQ(ui().attr("ui.bandcount-bridge", "param"), "plugin.modMain.modSorrelGEQ.band-count");
}

// The colour scheme the quick preset selector sets: its name and its
// colours, each kept per user in the app data (the registry that captures
// and applies them is made with each instance: the in-process editor tests
// read it there).
TEST(SorrelGeqDefinition, TheColourSchemeParametersAndTheirRegistry)
{
    CObject* root = shared();
    ASSERT_NE(root, nullptr);
    const struct {
        const char* path;
        std::map<std::string, std::string> attrs;
    } objects[] = {
        {"audio.modMain.uicolor-params.mode-name",
         {{"data-type", "string"}, {"def-values", "Default"}, {"is-global", "true"}}},
        {"audio.modMain.uicolor-params.palette",
         {{"data-type", "raw"}, {"visual-name", "Palette"}, {"is-global", "true"}}},
        {"audio.modMain.uicolor-params.shared-mode-name",
         {{"param", "mode-name"}, {"data-name", "uicolor-name"}, {"storage-type", "local"}}},
        {"audio.modMain.uicolor-params.shared-palette",
         {{"param", "palette"}, {"data-name", "uicolor-palette"}, {"storage-type", "local"}}},
    };
    for (const auto& o : objects) {
        CObject* object = root->findObject(CTextString(o.path));
        ASSERT_NE(object, nullptr) << o.path;
        for (const auto& [name, value] : o.attrs)
            EXPECT_EQ(object->getAttrText(CTextString(name.c_str())).toUtf8(), value) << o.path << " " << name;
    }
    // The selector names that registry and the scheme name's bridge.
    EXPECT_EQ(ui().attr("ui.main-window.c.top.selector", "param-registry"), "plugin.param-registry-uicolor");
    EXPECT_EQ(ui().attr("ui.uicolor-modename-bridge", "param"), "plugin.modMain.uicolor-params.mode-name");
    EXPECT_EQ(ui().attr("ui.uicolor-palette-bridge", "param"), "plugin.modMain.uicolor-params.palette");
}

// The editor's colour scheme: one palette "ui.palette" with the defaults its
// colours take over, its palette parameter's UI parameter and the colour
// editor's list, group titles and 245 dynamic colours; every colour the
// views and the framework's classes name is among them, and the windows
// draw from it (no static palette is named).
TEST(SorrelGeqDefinition, ThePaletteHoldsTheSchemesColours)
{
    ui().expectAttrs("ui.palette", {{"color-list", ".color-list"},
                                    {"brightness", "0"},
                                    {"contrast", "0.5"},
                                    {"gradient-size", "1"},
                                    {"opacity", "1.0"},
                                    {"tone", "454545"},
                                    {"tone2", ""},
                                    {"tone3", ""}});
    EXPECT_EQ(ui().at("ui.palette")->getTag().toUtf8(), "ui:dynamic-palette");
    EXPECT_EQ(ui().attr("ui.palette.ui-param-palette", "bridge"), "ui.uicolor-palette-bridge");
    EXPECT_EQ(ui().attr("ui.uicolor-palette-bridge", "param"), "plugin.modMain.uicolor-params.palette");
    EXPECT_EQ(ui().at("ui.palette.color-list")->getTag().toUtf8(), "ui:value-list-manual");
    // No window names a static palette: the main window none at all, the
    // standard windows "none" through the shared settings' "window-palette".
    EXPECT_EQ(ui().attr("ui.main-window", "palette"), "");
    EXPECT_EQ(ui().attr("ui.global-data", "window-palette"), "none");
    EXPECT_EQ(shared()->findObject(CTextString("pal.editor")), nullptr);

    std::vector<CObject*> colours;
    collectColours(ui().at("ui.palette"), colours);
    EXPECT_EQ(colours.size(), 245u);
    std::map<std::string, CObject*> byName;
    std::size_t editable = 0, copies = 0;
    for (CObject* c : colours) {
        const std::string name = c->getShortName().toUtf8();
        EXPECT_TRUE(byName.emplace(name, c).second) << "twice: " << name;
        EXPECT_EQ(c->getAttrText(CTextString("palette")).toUtf8(), "ui.palette") << name;
        if (c->getAttrBool(CTextString("is-copy-parent-color"))) {
            ++copies;
            EXPECT_EQ(c->getParent()->getTag().toUtf8(), "ui:dynamic-color") << "a copy's parent: " << name;
            continue;
        }
        const std::string tone = c->getAttrText(CTextString("tone")).toUtf8();
        EXPECT_TRUE(tone.size() == 6 && tone.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos)
            << name << " " << tone;
        if (c->getAttrBool(CTextString("is-editable"))) {
            ++editable;
            // Editable colours sit right under the palette, titled, with the
            // palette's shaping values.
            EXPECT_EQ(c->getParent(), ui().at("ui.palette")) << name;
            EXPECT_FALSE(c->getAttrText(CTextString("title")).empty()) << name;
            EXPECT_EQ(c->getAttrText(CTextString("brightness")).toUtf8(), "0") << name;
            EXPECT_EQ(c->getAttrText(CTextString("contrast")).toUtf8(), "0.5") << name;
            EXPECT_EQ(c->getAttrText(CTextString("opacity")).toUtf8(), "1.0") << name;
            EXPECT_EQ(c->getAttrText(CTextString("gradient-size")).toUtf8(), "1") << name;
        } else {
            // The others follow the tone of the colour they are nested in.
            CObject* parent = c->getParent();
            ASSERT_EQ(parent->getTag().toUtf8(), "ui:dynamic-color") << name;
            EXPECT_EQ(c->getAttrText(CTextString("tone")), parent->getAttrText(CTextString("tone"))) << name;
        }
    }
    EXPECT_GT(editable, 60u);
    EXPECT_GT(copies, 40u);

    // The colours as the scheme states them: the definitions' tone, and the
    // colour a copy stands for.
    const struct {
        const char* name;
        const char* tone; // RRGGBB, or the parent a copy aliases
        bool editable;
    } stated[] = {
        {"Panel", "2B313A", true},
        {"Logo", "E3B65C", true},
        {"CaptionText", "E3B65C", true},
        {"Button", "3A424D", true},
        {"ButtonOn", "8E4A2C", true},
        {"ButtonUnderlay", "34404A", true},
        {"ButtonAB", "A8B2BE", true},
        {"Text", "D5DBE2", true},
        {"RulerLabel", "B4BEC9", true},
        {"Selection", "F5D28A", true},
        {"Disabled", "30363F", true},
        {"DisabledText", "6A737E", true},
        {"Surface", "1A1E24", true},
        {"Band1", "E8A838", true},
        {"CSPointMod", "FFFFFF", true},
        {"CSSliderBarPit", "2A2F36", true},
        {"CSSliderBar", "5A6470", true},
        {"CSSegmentUnderlay", "3A2F1C", true},
        {"CSSelectBG", "2E3845", true},
        {"CSSelectLine", "6E8096", true},
        {"GraphCurrentLines", "FFFFFF", true},
        {"Shadow", "0C0E10", true},
        {"SpotlightColor", "FFFFFF", true},
        {"HintPanel", "262C34", true},
        {"Border", "151A20", true},
        {"OfflineRender", "B0603A", true},
        {"RealisticPanel", "323A44", true},
        {"PanelText", "Text", false},
        {"ButtonText", "Text", false},
        {"PanelButtonText", "Text", false},
        {"StatusText", "RulerLabel", false},
        {"PanelStatusText", "RulerLabel", false},
        {"PanelRulerLabel", "RulerLabel", false},
        {"HIDIcon", "RulerLabel", false},
        {"SelectionText", "Selection", false},
        {"ButtonABText", "ButtonAB", false},
        {"PanelButton", "Button", false},
        {"PanelButtonOn", "ButtonOn", false},
        {"CSPoint", "Band1", false},
        {"CSSegment", "Band1", false},
        {"CrosshairLine", "CSSelectLine", false},
    };
    for (const auto& c : stated) {
        SCOPED_TRACE(c.name);
        auto found = byName.find(c.name);
        ASSERT_NE(found, byName.end());
        CObject* o = found->second;
        EXPECT_EQ(o->getAttrBool(CTextString("is-editable")), c.editable);
        if (c.editable)
            EXPECT_EQ(o->getAttrText(CTextString("tone")).toUtf8(), c.tone);
        else
            EXPECT_EQ(o->getParent()->getShortName().toUtf8(), c.tone);
    }
    // Shades of a colour: the window frame, the captions and the status bar
    // follow the panel; the hover ramps of the bands and buttons, the
    // gradients and the shadow's light one.
    for (const char* name : {"Frame", "Caption", "StatusBar", "PanelGradient", "RealisticPanelGradient", "ShadowLight",
                             "CSSliderBarUnderlay", "OfflineRender_Active"})
        EXPECT_NE(byName.find(name), byName.end()) << name;
    for (const char* name : {"Frame", "Caption", "StatusBar"})
        EXPECT_EQ(byName[name]->getParent()->getShortName().toUtf8(), "Panel") << name;
    EXPECT_EQ(byName["PanelGradient"]->getAttrText(CTextString("gradient-size")).toUtf8(), "16");
    for (const char* name : {"Band1", "Band16", "Button", "ButtonOn", "CSSliderBar"})
        EXPECT_TRUE(byName[name]->getAttrBool(CTextString("is-hoverable"))) << name;
    // The schemes' colours are editable (a scheme sets only those).
    for (const char* name : {"Band1", "Button", "Panel", "Surface", "Text"})
        EXPECT_TRUE(byName[name]->getAttrBool(CTextString("is-editable"))) << name;

    // Group titles of the colour editor, before their colours.
    std::vector<std::string> titles;
    CObject* palette = ui().at("ui.palette");
    for (std::uint32_t i = 0; i < palette->childCount(); ++i)
        if (palette->getChild(i)->getTag() == "core:object")
            titles.push_back(palette->getChild(i)->getAttrText(CTextString("title")).toUtf8());
    EXPECT_EQ(titles, (std::vector<std::string>{"Panels", "Texts", "Buttons", "Control surface", "Bands",
                                                "Channel groups", "Windows"}));
}

} // namespace
