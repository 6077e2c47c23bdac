// The reverb's editor definition as authored: the editor root bound to the
// reverb module, the shared settings with their defaults, the 18 parameter
// bridges, and every main-window knob with its title, hint, bridge, element,
// accepted characters, colour index and the knob unit's fixed attributes,
// and its read-out with the edit box; the EQ knobs share one bridge by
// element; the mode selector on the mode registry and the mode editor
// window with its ramp-type selector and six knobs.
#include "XmlReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using nrvdefc::XmlElement;

// Parses the definition on first use and keeps it until the program ends, so the element pointers
// the tests take from it stay valid. The tests read the authored XML directly, without creating
// any editor object.
const XmlElement& definition()
{
    static std::unique_ptr<XmlElement> root = [] {
        std::ifstream file(DUNMERROW_USER_INTERFACE);
        std::stringstream text;
        text << file.rdbuf();
        std::unique_ptr<XmlElement> parsed;
        nrvdefc::XmlError error;
        // EXPECT is used because the lambda returns a value, which rules out ASSERT. The message
        // gives the line of the XML at which parsing stopped.
        EXPECT_TRUE(nrvdefc::parseXml(text.str(), parsed, error)) << error.line << ": " << error.message;
        return parsed;
    }();
    return *root;
}

// A null element and an absent attribute both read as "<absent>", while an empty attribute reads
// as empty. Lookups can therefore be nested without checks between them: a missing element shows
// up as a failed comparison. The tables also use the word to demand that an attribute is not
// there.
std::string attr(const XmlElement* e, const char* name)
{
    const std::string* v = e ? e->find(name) : nullptr;
    return v ? *v : "<absent>";
}

/// The first element, depth first, of the given tag and name.
const XmlElement* find(const XmlElement& from, const std::string& tag, const std::string& name)
{
    // The starting element is tested too, and both tag and name must match. An element comes
    // before its children, and earlier siblings with all they contain come before later ones, so
    // with repeated names the starting point decides which is found.
    if (from.name == tag && attr(&from, "name") == name)
        return &from;
    for (const auto& c : from.children)
        if (const XmlElement* hit = find(*c, tag, name))
            return hit;
    return nullptr;
}

// Looks at direct children alone and by name, whatever their tag, which is why tests that care
// about the tag check it separately. A null parent gives null, so calls can be chained.
const XmlElement* child(const XmlElement* parent, const std::string& name)
{
    if (!parent)
        return nullptr;
    for (const auto& c : parent->children)
        if (attr(c.get(), "name") == name)
            return c.get();
    return nullptr;
}

/// The main window (the mode editor's template has views of the same names).
const XmlElement& mainWindow()
{
    const XmlElement* window = find(definition(), "ui:view", "main-window");
    EXPECT_NE(window, nullptr);
    // A reference has to be returned, so a missing window falls back to the whole definition after
    // the failure has been recorded.
    return window ? *window : definition();
}

// One row of expectations for a knob unit, all kept as text because they are compared with
// attribute text.
struct Knob {
    const char* name;
    const char* title;
    // Written without the "ui." prefix, which the checks add: "space-bridge" is expected as
    // "ui.space-bridge".
    const char* bridge;
    // The element of a parameter with several values, or "<absent>" when the knob must not name
    // one.
    const char* element;
    const char* colour;
    const char* hint;
};

/// A knob unit under a window: its hint, accepted characters and caption,
/// the knob with the unit's fixed attributes, colour index and element, its
/// UI parameter, controller and label ring on the bridge, and the read-out
/// with its edit box on the same element.
void expectKnobUnit(const XmlElement& window, const Knob& k)
{
    // Adds the knob's name to every failure below, since all knobs run through the same lines.
    SCOPED_TRACE(k.name);
    const XmlElement* unit = find(window, "ui:view", k.name);
    // The assertion leaves this function alone, so the caller's loop still checks the remaining
    // knobs.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(attr(unit, "hint"), k.hint);
    // Matches damplo and damphi. Their fields take K and k for kilohertz but no minus sign, while
    // the other units take a minus sign and no letters.
    const bool damping = std::string(k.name).rfind("damp", 0) == 0;
    EXPECT_EQ(attr(unit, "accept-chars"), damping ? "0123456789.,Kk" : "0123456789.,-");
    EXPECT_EQ(attr(child(unit, "caption"), "title"), k.title);
    const XmlElement* knob = child(unit, "knob-base");
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->name, "ui:knob");
    // Layout values shared by all knob units in both windows. A change to the common look means
    // changing every unit in the definition along with this table.
    const char* const fixed[][2] = {{"center-y", "0.45"},   {"inner-radius", "0.27"}, {"outer-radius", "0.44"},
                                    {"zone-start", "0.89"}, {"zone-end", "0.60"},     {"width", "74"},
                                    {"height", "74"}};
    for (const auto& f : fixed)
        EXPECT_EQ(attr(knob, f[0]), f[1]) << f[0];
    EXPECT_EQ(attr(knob, "color-index"), k.colour);
    EXPECT_EQ(attr(knob, "element"), k.element);
    // The UI parameter carries no element offset: the knob picks the element.
    const XmlElement* param = child(knob, "ui-param");
    EXPECT_EQ(attr(param, "bridge"), std::string("ui.") + k.bridge);
    EXPECT_EQ(attr(param, "element"), "<absent>");
    const XmlElement* controller = child(knob, "ui-param-controller");
    EXPECT_EQ(attr(controller, "is-vertical"), "true");
    EXPECT_EQ(attr(controller, "sensitivity"), "1.0");
    const XmlElement* labels = child(knob, "knob-labels");
    EXPECT_EQ(attr(labels, "label-radius"), "38");
    // The label ring has a bridge of its own, which must be the knob's, or the numbers around the
    // knob would belong to another parameter's range. The format prints them without decimals.
    const XmlElement* scale = child(labels, "scale");
    EXPECT_EQ(attr(scale, "mode"), "audio-min-max");
    EXPECT_EQ(attr(scale, "value-count"), "7");
    EXPECT_EQ(attr(scale, "format"), "%1.0f");
    EXPECT_EQ(attr(scale, "bridge"), std::string("ui.") + k.bridge);
    // The read-out under the knob edits the same element in its edit
    // box, which takes the unit's characters (kilohertz for damping).
    const XmlElement* readout = child(unit, "readout");
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->name, "ui:readout");
    EXPECT_EQ(attr(readout, "bridge"), std::string("ui.") + k.bridge);
    // The read-out names its element even where the knob leaves it out: space has "<absent>" on
    // the knob and "0" here, while eqmid has "1" on both. The std::string makes this a comparison
    // of contents and not of pointers.
    EXPECT_EQ(attr(readout, "element"), k.element == std::string("<absent>") ? "0" : k.element);
    EXPECT_EQ(attr(readout, "accept-chars"), attr(unit, "accept-chars"));
    EXPECT_EQ(attr(readout, "is-editbox-on-dblclick"), "true");
    EXPECT_EQ(attr(readout, "is-editbox-full"), "true");
    // The edit box is a template that stands outside the window, so the search starts at the root
    // of the definition.
    EXPECT_NE(find(definition(), "template", attr(readout, "editbox-popup-tag")), nullptr);
}

} // namespace

// Checks the editor root's link to the reverb module and the default of each setting, grouped by
// the storage that holds it.
TEST(DunmerrowEditorDefinition, RootAndSharedSettings)
{
    const XmlElement* ui = find(definition(), "ui:ui-event-bridge", "ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(attr(ui, "mod-name"), "plugin.modMain.modDunmerrow");
    EXPECT_EQ(attr(ui, "eq"), "true");
    struct Setting {
        const char* storage;
        const char* name;
        const char* value;
    };
    const Setting settings[] = {
        {"global-data", "mouse-wheel-precision", "0.5"}, {"global-data", "drag-precision", "0.8"},
        {"global-data", "frames-per-second", "40"},      {"global-data", "show-knob-labels", "true"},
        {"global-data", "radial-knob-mode", "false"},    {"global-data", "colorized-bands-enable", "true"},
        {"group-data", "oversampling-level", "1"},       {"group-data", "vst-func-sync", "false"},
        {"local-data", "palette-name", "Military"},      {"local-data", "ui-scale", "1.0"},
        {"local-data", "ui-scale-usesr", "true"},
    };
    // The machine-wide preferences are shared attributes under "global-data"
    // keeping the attribute of their own name; the rest plain attributes.
    for (const Setting& s : settings) {
        // Settings outside "global-data" give null here and so take the branch for plain
        // attributes.
        const XmlElement* shared =
            std::string(s.storage) == "global-data" ? child(child(ui, s.storage), s.name) : nullptr;
        // A global setting may be written in either form. As a shared attribute its default stands
        // in def-value of a child element, as with 0.5 for mouse-wheel-precision; otherwise it is
        // an attribute of the storage element itself, like ui-scale with 1.0.
        if (shared && shared->name == "core:shared-attribute") {
            EXPECT_EQ(attr(shared, "storage-type"), "global") << s.name;
            EXPECT_EQ(attr(shared, "attribute"), s.name);
            EXPECT_EQ(attr(shared, "def-value"), s.value) << s.storage << " " << s.name;
        } else {
            EXPECT_EQ(attr(child(ui, s.storage), s.name), s.value) << s.storage << " " << s.name;
        }
    }
    // The four the module's local data kept before are still read there.
    for (const char* name : {"drag-precision", "frames-per-second", "mouse-wheel-precision", "shift-key-precision"})
        EXPECT_EQ(attr(child(child(ui, "global-data"), name), "legacy-storage-type"), "local") << name;
}

TEST(DunmerrowEditorDefinition, EighteenBridgesOnTheReverbsParameters)
{
    // Ten bridges lead to the controls of the main window and eight to the mode's parameters. The
    // three EQ knobs share eq-gain-bridge, which is why there are fewer bridges than controls.
    const char* const bridges[][2] = {
        {"predelay-bridge", "predelay"},
        {"space-bridge", "space"},
        {"time-bridge", "time"},
        {"width-bridge", "width"},
        {"damplo-bridge", "damplo"},
        {"damphi-bridge", "damphi"},
        {"eq-gain-bridge", "eq-gain"},
        {"wetgain-bridge", "wetgain"},
        {"drygain-bridge", "drygain"},
        {"drymute-bridge", "drymute"},
        {"mode-modename-bridge", "mode-params.mode-name"},
        {"mode-opcount-bridge", "mode-params.op-count"},
        {"mode-volramp-bridge", "mode-params.vol-ramp"},
        {"mode-delayramp-bridge", "mode-params.delay-ramp"},
        {"mode-lenramp-bridge", "mode-params.len-ramp"},
        {"mode-crossgain-bridge", "mode-params.cross-gain"},
        {"mode-ramptype-bridge", "mode-params.ramp-type"},
        {"mode-makeupgain-bridge", "mode-params.makeup-gain"},
    };
    for (const auto& b : bridges) {
        // The search covers the whole definition and asks that each listed bridge exists. Bridges
        // beyond the list, such as those for bypass and the A/B state, do not disturb it and have
        // checks of their own below.
        const XmlElement* bridge = find(definition(), "ui:param-bridge", b[0]);
        ASSERT_NE(bridge, nullptr) << b[0];
        EXPECT_EQ(attr(bridge, "param"), std::string("plugin.modMain.modDunmerrow.") + b[1]);
        EXPECT_EQ(attr(bridge, "interface-client"), "ui.interface-client");
    }
}

TEST(DunmerrowEditorDefinition, MainWindowKnobs)
{
    // Colour indexes follow the groups of the window: 0 for the times and the width, 1 for
    // damping, 2 for the equalizer and 3 for the two gains.
    const Knob knobs[] = {
        {"predelay", "Pre-delay", "predelay-bridge", "<absent>", "0",
         "Reverb pre-delay time (milliseconds). Lower values produce denser early reflections."},
        {"space", "Space", "space-bridge", "<absent>", "0",
         "Reverb space time (milliseconds). Lower values produce plate reverb sound and a denser reverb tail."},
        {"time", "Time", "time-bridge", "<absent>", "0", "Reverb RT60 time (milliseconds)."},
        {"width", "Width", "width-bridge", "<absent>", "0", "Reverb stereo width (percent)."},
        {"damplo", "Damp Lo", "damplo-bridge", "<absent>", "1", "Reverb low-freq damping (Hertz)."},
        {"damphi", "Damp Hi", "damphi-bridge", "<absent>", "1", "Reverb high-freq damping (Hertz)."},
        {"eqlo", "EQ Lo", "eq-gain-bridge", "0", "2", "Reverb EQ low band gain (decibel)."},
        {"eqmid", "EQ Mid", "eq-gain-bridge", "1", "2", "Reverb EQ mid band gain (decibel)."},
        {"eqhi", "EQ Hi", "eq-gain-bridge", "2", "2", "Reverb EQ high band gain (decibel)."},
        {"wetgain", "Reverb", "wetgain-bridge", "<absent>", "3", "Reverb signal gain (decibel)."},
        {"drygain", "Dry", "drygain-bridge", "<absent>", "3", "Dry signal gain (decibel)."},
    };
    // Asserted here and not taken from mainWindow(), whose fallback would let the knob checks run
    // over the whole definition.
    const XmlElement* window = find(definition(), "ui:view", "main-window");
    ASSERT_NE(window, nullptr);
    // The same size stands in the project settings as window-width and window-height, so the two
    // have to change together.
    EXPECT_EQ(attr(window, "width"), "826");
    EXPECT_EQ(attr(window, "height"), "163");
    for (const Knob& k : knobs)
        expectKnobUnit(*window, k);
}

// A switch is a general button made into a parameter switch by its children: one ties its activity
// to a bridge, the other toggles is-active.
TEST(DunmerrowEditorDefinition, SwitchesOnTheirBridges)
{
    struct Switch {
        const char* parent;
        const char* name;
        const char* title;
        const char* hint;
        const char* bridge;
    };
    const Switch switches[] = {
        {"group-out", "drymute", "Dry Mute", "Dry signal mute switch.", "drymute-bridge"},
        {"title-bar", "bypass", "Bypass", "Process bypass switch.", "bypass-bridge"},
    };
    // The bypass belongs to the main module and not to the reverb, so its bridge is missing from
    // the table of eighteen and is checked here.
    EXPECT_EQ(attr(find(definition(), "ui:param-bridge", "bypass-bridge"), "param"), "plugin.modMain.bypass-enable");
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        // The parent picture is looked up first, so a switch of the right name in another group
        // does not count.
        const XmlElement* sw = child(find(mainWindow(), "ui:picture", s.parent), s.name);
        ASSERT_NE(sw, nullptr);
        EXPECT_EQ(sw->name, "ui:button-base");
        EXPECT_EQ(attr(sw, "hint"), s.hint);
        EXPECT_EQ(attr(child(sw, "caption"), "title"), s.title);
        EXPECT_EQ(attr(child(sw, "ui-param-activity"), "bridge"), std::string("ui.") + s.bridge);
        EXPECT_EQ(attr(child(sw, "toggle"), "toggle-attr"), "is-active");
    }
}

TEST(DunmerrowEditorDefinition, UndoAndRedoInTheTitleBar)
{
    const XmlElement* history = child(find(mainWindow(), "ui:picture", "title-bar"), "history");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->name, "ui:history");
    EXPECT_EQ(attr(history, "interface-client"), "ui.interface-client");
    // Each row holds the button's name, its hint and the event it sends to the history element.
    const char* const buttons[][3] = {{"button-undo", "Undo change.", "undo-clicked"},
                                      {"button-redo", "Redo change.", "redo-clicked"}};
    for (const auto& b : buttons) {
        const XmlElement* button = child(history, b[0]);
        ASSERT_NE(button, nullptr) << b[0];
        EXPECT_EQ(attr(button, "hint"), b[1]);
        const XmlElement* run = child(button, "run");
        EXPECT_EQ(attr(run, "run-event"), b[2]);
        // Compares pointers: the first history element in the whole definition must be the very
        // one in the title bar, and not another of the same name.
        EXPECT_EQ(find(definition(), "ui:history", "history"), history);
        // The target is a full path from "ui", so moving the history element within the window
        // means changing the path in both buttons.
        EXPECT_EQ(attr(run, "run-event-target"), "ui.main-window.panel.title-bar.history");
    }
    EXPECT_NE(child(history, "history-list"), nullptr);
}

// The two buttons work by different routes. The switch is bound to the A/B state parameter through
// a bridge, while the copy button sends an event to the plugin-control element.
TEST(DunmerrowEditorDefinition, ABSwitchAndCopyInTheTitleBar)
{
    const XmlElement* bar = find(mainWindow(), "ui:picture", "title-bar");
    const XmlElement* ab = child(bar, "ab");
    const XmlElement* copy = child(bar, "ab-copy");
    ASSERT_NE(ab, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ab->name, "ui:button-ab");
    EXPECT_EQ(attr(ab, "hint"), "Swap between plug-in's A and B states.");
    // The switch refers to the copy button by this path, so renaming "ab-copy" means changing it
    // here too.
    EXPECT_EQ(attr(ab, "copy-button-path"), "^ab-copy");
    EXPECT_EQ(attr(child(ab, "ui-param-ab-state"), "bridge"), "ui.ab-state-bridge");
    const XmlElement* labels = child(ab, "labels");
    EXPECT_EQ(attr(child(labels, "a"), "title"), "A");
    EXPECT_EQ(attr(child(labels, "b"), "title"), "B");
    EXPECT_EQ(attr(find(definition(), "ui:param-bridge", "ab-state-bridge"), "param"), "plugin.modMain.ab-state");
    EXPECT_EQ(attr(copy, "hint"), "Copy plug-in's current state to an opposite state.");
    const XmlElement* run = child(copy, "run");
    EXPECT_EQ(attr(run, "on-event"), "mouse-release");
    EXPECT_EQ(attr(run, "run-event"), "on-copy");
    // The event goes to the control and not to the switch beside the button, so the control must
    // exist under this name; it is looked up next.
    EXPECT_EQ(attr(run, "run-event-target"), "ui.plugin-control");
    // The switch and the copy button act on the master registry.
    const XmlElement* control = find(definition(), "ui:plugin-control", "plugin-control");
    ASSERT_NE(control, nullptr);
    // This registry is the one the plugin template marks as master.
    EXPECT_EQ(attr(control, "param-registry"), "plugin.param-registry");
    EXPECT_EQ(attr(control, "interface-client"), "ui.interface-client");
}

TEST(DunmerrowEditorDefinition, HintsSettingsAndPresetsInTheTitleBar)
{
    const XmlElement* bar = find(mainWindow(), "ui:picture", "title-bar");
    // What differs between the two buttons that open a window; the rest of the wiring is the same
    // and is checked in the loop.
    struct Opener {
        const char* name;
        const char* hint;
        const char* title;
        const char* window; // the run-time template it opens
    };
    const Opener openers[] = {
        {"settings", "Open [B]Information and Settings[/B] window.", "Settings", "ui:win-settings"},
        {"presets", "Open [B]Preset Manager[/B] window.", "Presets", "ui:win-preset-manager"},
    };
    for (const Opener& o : openers) {
        SCOPED_TRACE(o.name);
        const XmlElement* button = child(bar, o.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(attr(button, "hint"), o.hint);
        EXPECT_EQ(attr(child(button, "caption"), "title"), o.title);
        const XmlElement* open = child(button, "open");
        EXPECT_EQ(attr(open, "on-event"), "mouse-release");
        EXPECT_EQ(attr(open, "run-event"), "popup-toggle");
        // The button sends the event to itself. For "settings" the target is
        // ui.main-window.panel.title-bar.settings, and the params child supplies ui:win-settings
        // as the template to open.
        EXPECT_EQ(attr(open, "run-event-target"), std::string("ui.main-window.panel.title-bar.") + o.name);
        EXPECT_EQ(attr(open, "run-event-params"), ".params");
        EXPECT_EQ(attr(child(open, "params"), "popup-tag"), o.window);
    }
    const XmlElement* hints = child(bar, "hints");
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(attr(hints, "hint"), "Context hints enable switch.");
    EXPECT_EQ(attr(child(hints, "caption"), "title"), "?");
    // Hints are on at the start. The button toggles is-visible on the status line, so switching
    // them off hides the line itself.
    EXPECT_EQ(attr(hints, "is-active"), "true");
    EXPECT_EQ(attr(child(hints, "status"), "toggle-attr"), "is-visible");
    EXPECT_EQ(attr(child(hints, "status"), "toggle-attr-target"), "ui.main-window.panel.status-line");
    // The hints show in the status line.
    const XmlElement* window = find(definition(), "ui:view", "main-window");
    // This path starts inside the window, with "panel", whereas the event targets are written in
    // full from "ui".
    EXPECT_EQ(attr(window, "window-status-path"), "panel.status-line.status-text");
    EXPECT_EQ(attr(find(mainWindow(), "ui:picture", "status-line"), "hint"),
              "This is a status line (shows hints and other information).");
}

// The quick preset selector shows the current program's name and offers
// the master registry's stored banks; the instance's selector steps
// through the session programs with its two buttons and names the current
// one in its read-out.
TEST(DunmerrowEditorDefinition, PresetSelectorsInTheTitleBar)
{
    const XmlElement* bar = find(mainWindow(), "ui:picture", "title-bar");
    const XmlElement* quick = child(bar, "quick-preset");
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->name, "ui:quick-preset-selector");
    // The selector needs both names: the registry says whose presets are chosen, and the store
    // says where the offered banks come from.
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, const char*>>{{"hint", "Quick preset selector."},
                                                          {"param-registry", "plugin.param-registry"},
                                                          {"interface-client", "ui.interface-client"},
                                                          {"store-name", "shared-banks"}})
        EXPECT_EQ(attr(quick, name), value) << name;
    const XmlElement* title = child(quick, "ui-param-title");
    EXPECT_EQ(attr(title, "bridge"), "ui.preset-name-bridge");
    EXPECT_EQ(attr(find(definition(), "ui:param-bridge", "preset-name-bridge"), "param"), "plugin.modMain.preset-name");
    EXPECT_EQ(attr(child(quick, "title"), "title"), "{*/^ title}");

    // Stepping is done with events: both buttons send theirs to this selector, which also knows
    // the read-out for the name by path.
    const XmlElement* instance = child(bar, "instance-preset");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->name, "ui:instance-preset-selector");
    EXPECT_EQ(attr(instance, "hint"), "This plug-in instance's preset selector.");
    EXPECT_EQ(attr(instance, "param-registry"), "plugin.param-registry");
    EXPECT_EQ(attr(instance, "interface-client"), "ui.interface-client");
    // The path must match the nesting checked below, a readout inside preset-name; renaming either
    // element would leave the selector without its display.
    EXPECT_EQ(attr(instance, "preset-name-readout"), ".preset-name.readout");
    const char* const steps[][3] = {{"prev", "Previous preset.", "prev-preset"},
                                    {"next", "Next preset.", "next-preset"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s[0]);
        const XmlElement* button = child(instance, s[0]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(attr(button, "hint"), s[1]);
        const XmlElement* run = child(button, "run");
        EXPECT_EQ(attr(run, "on-event"), "mouse-release");
        EXPECT_EQ(attr(run, "run-event"), s[2]);
        // Both steps go to the selector itself by its full path, and just the event name tells
        // previous from next.
        EXPECT_EQ(attr(run, "run-event-target"), "ui.main-window.panel.title-bar.instance-preset");
    }
    const XmlElement* readout = child(child(instance, "preset-name"), "readout");
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(attr(readout, "hint"), "Current preset name.");
    const XmlElement* list = child(instance, "dynlist-presets");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->name, "ui:dynlist-presets");
    // The list uses the same store and registry as the quick selector, so both offer the same
    // banks.
    EXPECT_EQ(attr(list, "store-name"), "shared-banks");
    EXPECT_EQ(attr(list, "param-registry"), "plugin.param-registry");
}

namespace {

/// A popup command's parameter (ui:param-data by attribute), or "<absent>".
std::string popupArg(const XmlElement* params, const std::string& name)
{
    // Goes by tag and by the "attr" attribute, because these elements are identified by the
    // argument they carry and not by a name as child() expects. Null params fall through to
    // "<absent>".
    if (params)
        for (const auto& c : params->children)
            if (c->name == "ui:param-data" && attr(c.get(), "attr") == name)
                return attr(c.get(), "value");
    return "<absent>";
}

} // namespace

// Mode presets use the same selector element as the plug-in's presets, but with the mode registry
// and two stores, one of them for the user's own modes.
TEST(DunmerrowEditorDefinition, ModeSelectorOnTheModeRegistry)
{
    const XmlElement* window = find(definition(), "ui:view", "main-window");
    ASSERT_NE(window, nullptr);
    const XmlElement* unit = find(*window, "ui:view", "mode-selector");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(attr(unit, "hint"), "Reverb mode selector.");
    EXPECT_EQ(attr(child(unit, "caption"), "title"), "Mode");
    const XmlElement* row = child(unit, "row");
    const XmlElement* selector = child(row, "selector");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->name, "ui:quick-preset-selector");
    // The registry decides what a choice changes. This one covers mode-params alone, so choosing a
    // mode leaves the main knobs as they are.
    EXPECT_EQ(attr(selector, "param-registry"), "plugin.param-registry-mode");
    EXPECT_EQ(attr(selector, "store-name"), "mode-presets");
    EXPECT_EQ(attr(selector, "store-name-user"), "mode-presets-user");
    EXPECT_EQ(attr(child(selector, "ui-param-title"), "bridge"), "ui.mode-modename-bridge");
    // The glyph's release opens the mode editor, centred, with its stores and registry.
    const XmlElement* open = child(child(row, "glyph"), "open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(attr(open, "on-event"), "mouse-release");
    EXPECT_EQ(attr(open, "run-event"), "popup-toggle");
    const XmlElement* params = child(open, "params");
    EXPECT_EQ(attr(params, "popup-tag"), "ui:mode-editor");
    // The editor window gets the same stores and registry as the selector. If they differed, the
    // window would work on other presets than the ones the selector shows.
    EXPECT_EQ(popupArg(params, "store-name"), "mode-presets");
    EXPECT_EQ(popupArg(params, "store-name-user"), "mode-presets-user");
    EXPECT_EQ(popupArg(params, "param-registry"), "plugin.param-registry-mode");
}

// The editor is a template opened by the tag "ui:mode-editor", the one the mode selector's glyph
// names. Its parts are looked up inside the template, because the main window also has children
// called presets and hints.
TEST(DunmerrowEditorDefinition, ModeEditorWindow)
{
    const XmlElement* editor = find(definition(), "template", "ui:mode-editor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(attr(editor, "title"), "Reverb Mode Editor");
    EXPECT_EQ(attr(editor, "hint"), "Reverb module settings.");
    EXPECT_EQ(attr(editor, "is-popup-window"), "true");
    EXPECT_EQ(attr(editor, "window-alignment"), "center");
    EXPECT_EQ(attr(editor, "width"), "478");
    const XmlElement* bar = child(editor, "title-bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(attr(child(bar, "close"), "hint"), "Close this window.");
    EXPECT_EQ(attr(child(child(bar, "close"), "cmd"), "run-event"), "close-window");
    EXPECT_EQ(attr(child(bar, "hints"), "hint"), "Context hints enable switch.");
    // The target is relative here, while the button of the same name in the main window gives a
    // full path.
    EXPECT_EQ(attr(child(child(bar, "hints"), "status"), "toggle-attr-target"), "^^status-line");
    const XmlElement* presets = child(bar, "presets");
    EXPECT_EQ(attr(presets, "hint"), "User reverb mode presets.");
    const XmlElement* presetParams = child(child(presets, "open"), "params");
    EXPECT_EQ(attr(presetParams, "popup-tag"), "ui:win-preset-manager");
    EXPECT_EQ(popupArg(presetParams, "title"), "Reverb Mode Presets");
    // The preset manager is the template the main window opens too. These arguments turn it to the
    // mode registry and the user's modes and give it a title of its own.
    EXPECT_EQ(popupArg(presetParams, "param-registry"), "plugin.param-registry-mode");
    EXPECT_EQ(popupArg(presetParams, "store-name-user"), "mode-presets-user");
    const XmlElement* group = child(editor, "group-mode");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(attr(child(group, "caption"), "title"), "Reverb Mode Parameters");
    const XmlElement* ramp = child(group, "ramp-type");
    EXPECT_EQ(attr(ramp, "hint"), "Delay ramp type.");
    EXPECT_EQ(attr(child(ramp, "caption"), "title"), "Ramp Type");
    const XmlElement* rampSelector = child(ramp, "selector");
    // Selector and read-out must share the bridge, or the text shown would not follow the choice.
    EXPECT_EQ(attr(child(rampSelector, "ui-param-activity"), "bridge"), "ui.mode-ramptype-bridge");
    EXPECT_EQ(attr(child(rampSelector, "readout"), "bridge"), "ui.mode-ramptype-bridge");
    // The mode editor's hints keep their two spaces between sentences.
    const Knob knobs[] = {
        {"opcount", "Op Count", "mode-opcount-bridge", "<absent>", "0",
         "Reverb operator count.  Higher count produces a denser reverb, but may sound flangy."},
        {"volramp", "Vol Ramp", "mode-volramp-bridge", "<absent>", "1",
         "Operator volume ramp.  Affects overall spatialization of the reverb.  Positive values produce reversed "
         "reverb."},
        {"delayramp", "Dly Ramp", "mode-delayramp-bridge", "<absent>", "2",
         "Operator delay ramp.  Affects reverb's pre-delay spatialization."},
        {"lenramp", "Len Ramp", "mode-lenramp-bridge", "<absent>", "3",
         "Operator length ramp.  Affects reverb's density."},
        {"crossgain", "Cross Gain", "mode-crossgain-bridge", "<absent>", "4",
         "Channel cross gain (decibel).  Affects reverb's stereo width."},
        {"makeupgain", "Mkup Gain", "mode-makeupgain-bridge", "<absent>", "5", "Makeup gain (decibel)."},
    };
    // The search is limited to the mode group, and the units pass the same checks as those of the
    // main window, fixed layout values included.
    for (const Knob& k : knobs)
        expectKnobUnit(*group, k);
}
