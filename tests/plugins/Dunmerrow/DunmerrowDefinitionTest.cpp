// The reverb's definition data as the build compiled and generated it: the
// compiled "SharedData.xml" loads (every tag stands in as a plain object
// here, so the content is checked apart from the classes that read it) and
// holds the project settings, registries, host parameters, converters,
// designers, the filter array, every process node with its slots and remap
// text; the factory bank holds the 19 presets and the mode list the 6 modes
// with converted values.
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CApplication.h"
#include "Core/CFileReader.h"
#include "Core/CMemoryReader.h"
#include "Core/CObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using nrv::CObject;
using nrv::CTextString;

// Creator registered for every tag in the tag list. It returns a new bare CObject, so a loaded
// element keeps its tag, attributes and children, and the tests read those through the generic
// object calls.
CObject* plainObject() { return new CObject; }

// Turns an error pointer into comparable text. When errorToText yields nothing the result is an
// empty string, which the tests take as success, so a failing ASSERT_EQ against "" prints the
// error's own words.
std::string msg(nrv::CError* e)
{
    nrv::CTextString text;
    if (!nrv::errorToText(e, text, false))
        return "";
    return text.toUtf8();
}

// Reads the tag list and registers plainObject for each tag. It returns void because gtest's
// ASSERT macros leave the function with a plain return; a failed assertion therefore ends the
// registration but not the test that called it.
void registerStandIns()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before the work, so a run that stops at an assertion is not repeated by the
    // next Definition.
    done = true;
    std::ifstream tags(DUNMERROW_TAGS);
    ASSERT_TRUE(tags) << DUNMERROW_TAGS;
    for (std::string line; std::getline(tags, line);) {
        // The list holds one tag a line. Blank lines and lines starting with '#' are passed over,
        // and everything else is registered exactly as written, surrounding spaces included.
        if (line.empty() || line[0] == '#')
            continue;
        ASSERT_EQ(msg(nrv::registerCreator(CTextString(line.c_str()), &plainObject, &nrv::objectClassRecord())), "")
            << line;
    }
}

// Fixture made afresh in each test, while the tree behind it is shared by the whole program. root
// is borrowed from CApplication and not released here, so a test that changed the tree would
// change it for the tests after it.
struct Definition {
    /// The shared tree, built once from the compiled block for the program.
    Definition()
    {
        // Registration has to come before the load, because the load builds its objects through
        // the registered creators.
        registerStandIns();
        // The static makes the load run once per program and keeps its error text. Each later
        // Definition compares the same text again, so a failed load is reported in every test that
        // uses the tree and not just in the first.
        static const std::string error = msg(nrv::CApplication::initSharedObject(CTextString("SharedData.xml")));
        EXPECT_EQ(error, "");
        root = nrv::CApplication::sharedObject();
    }
    // Looks up a dotted path from the root. A missing root or path records a failure that names
    // the path and gives null, and the test runs on, so callers that go on to use the object need
    // an assertion of their own.
    CObject* at(const std::string& path) const
    {
        CObject* o = root ? root->findObject(CTextString(path.c_str())) : nullptr;
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // The text "<missing>" stands for a missing object. An attribute that is not there reads as an
    // empty string instead, which the is-storable check further down relies on.
    std::string attr(const std::string& path, const char* name) const
    {
        CObject* o = at(path);
        return o ? o->getAttrText(CTextString(name)).toUtf8() : "<missing>";
    }
    /// The text of a remap's content child.
    std::string remap(const std::string& path) const
    {
        CObject* o = at(path);
        // The null test sits in the loop condition, so a path that was not found drops through to
        // "<missing>" and the comparison with the expected remap text fails as well.
        for (std::uint32_t i = 0; o && i < o->childCount(); ++i)
            if (o->getChild(i)->getTag() == CTextString("content"))
                return o->getChild(i)->getAttrText(CTextString("value")).toUtf8();
        return "<missing>";
    }
    CObject* root = nullptr;
};

// Compares the project's attributes by name with a table. Window width and height are repeated in
// the editor definition's test as the size of the main window, so a new size has to be entered in
// both.
TEST(DunmerrowDefinition, ProjectSettings)
{
    Definition d;
    const std::map<std::string, std::string> want = {
        {"plugin-code", "25w3"},        {"plugin-category-vst", "kPlugCategRoomFx"},
        {"plugin-intchannel-count", "2"}, {"plugin-group-count", "8"},
        {"plugin-tail", "10.0"},        {"is-symmetric-io", "false"},
        {"use-sidechain", "false"},     {"use-mid-side", "true"},
        {"use-routing", "false"},       {"use-host-bpm", "false"},
        {"use-host-recording", "false"}, {"auto-oversampling-rtmode", "1"},
        {"is-viz-always-active", "true"}, {"use-window-resizing", "false"},
        {"window-width", "826"},        {"window-height", "163"},
        {"app-name", "Dunmerrow"},      {"app-name-concat", "Dunmerrow"},
        {"app-full-name", "Norvane Dunmerrow"}, {"app-vendor", "Norvane"},
        {"app-version", "2.5"}};
    // A "false" attribute is not kept (reads false); the others keep their text.
    for (const auto& [name, value] : want) {
        if (value == "false")
            EXPECT_FALSE(d.at("project")->getAttrBool(CTextString(name.c_str()))) << name;
        else
            EXPECT_EQ(d.attr("project", name.c_str()), value) << name;
    }
    // Just the product part of the address is checked, so the rest of it may change without
    // touching this test.
    EXPECT_NE(d.attr("project", "app-product-url").find("/product/dunmerrow/"), std::string::npos);
    // Each comparison adds 0 or 1, which counts the root's children named "whatsnew". The test
    // asks for at least one, so further history entries do not break it.
    int history = 0;
    for (std::uint32_t i = 0; i < d.root->childCount(); ++i)
        history += d.root->getChild(i)->getShortName() == CTextString("whatsnew");
    EXPECT_GE(history, 1);
}

// Builds the plugin object from its template and checks what hangs directly below it: four
// registries and the list of parameters offered to the host.
TEST(DunmerrowDefinition, PluginTemplateHoldsTheRegistriesAndThirteenHostParameters)
{
    Definition d;
    CObject* plugin = nullptr;
    // createChild delivers the new object through its first argument. Both the error and the
    // pointer are asserted because everything below reads from this object.
    ASSERT_EQ(msg(d.root->createChild(plugin, CTextString("plugin"), CTextString("plugin"), true)), "");
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->getAttrText(CTextString("mod-name")).toUtf8(), "plugin.modMain.modDunmerrow");
    // Unlike Definition::attr, this looks among the children of the created plugin object and not
    // along a path from the root. Both branches give a std::string, so the lambda has one return
    // type.
    auto attr = [plugin](const char* child, const char* name) {
        CObject* o = plugin->findChild(CTextString(child));
        EXPECT_NE(o, nullptr) << child;
        return o ? o->getAttrText(CTextString(name)).toUtf8() : std::string("<missing>");
    };
    // The ids matter beyond this table: preset names in the factory bank begin with "25w3:" and
    // those in the mode list with "25w3A:", the ids of the registries they belong to.
    const struct {
        const char* name;
        const char* id;
        const char* hierarchy;
        const char* master;
    } registries[] = {{"param-registry-io", "NRIO", "plugin.modMain.io-params", "false"},
                      {"param-registry", "25w3", "plugin.modMain", "true"},
                      {"param-registry-uicolor", "NRUS", "plugin.modMain.uicolor-params", "false"},
                      {"param-registry-mode", "25w3A", "plugin.modMain.modDunmerrow.mode-params", "false"}};
    for (const auto& r : registries) {
        EXPECT_EQ(attr(r.name, "id"), r.id);
        EXPECT_EQ(attr(r.name, "hierarchy"), r.hierarchy);
        // The master flag is compared as a bool, since a "false" attribute is not kept as text. In
        // this table param-registry alone is expected to be the master.
        EXPECT_EQ(plugin->findChild(CTextString(r.name))->getAttrBool(CTextString("is-master")),
                  std::string(r.master) == "true");
        EXPECT_EQ(attr(r.name, "def-name-remap"), "plugin=shared::audio");
    }
    EXPECT_EQ(attr("param-registry", "file"), "FactoryROM.cbf");
    EXPECT_EQ(attr("param-registry-mode", "preset-naming"), "Reverb mode preset");
    CObject* list = plugin->findChild(CTextString("ext-param-list"));
    ASSERT_NE(list, nullptr);
    // The order is part of the contract, because a host addresses parameters by index. The render
    // test does so too: it sets 1 for PreDly, 2 for Space, 3 for Time, 4 for Width and 6 for
    // DampHi. Inserting a name in the middle would shift all that follow.
    const char* names[] = {"Bypass", "PreDly", "Space", "Time",    "Width",   "DampLo", "DampHi",
                           "EQLo",   "EQMid",  "EQHi",  "RevGain", "DryGain", "DryMute"};
    // Asserted before the loop, which fetches children 0 to 12 and uses each one directly.
    ASSERT_EQ(list->childCount(), 13u);
    for (std::uint32_t i = 0; i < 13; ++i) {
        CObject* p = list->getChild(i);
        EXPECT_EQ(p->getAttrText(CTextString("ext-name")).toUtf8(), names[i]);
        EXPECT_EQ(p->getAttrText(CTextString("group")).toUtf8(), "0");
    }
    // Index 8 is EQMid. The EQ bands are elements of the single parameter eq-gain, and the middle
    // one is element 1, the same element the editor's eqmid knob names.
    EXPECT_EQ(list->getChild(8)->getAttrText(CTextString("param-name")).toUtf8(),
              "plugin.modMain.modDunmerrow.eq-gain");
    EXPECT_EQ(list->getChild(8)->getAttrText(CTextString("element-index")).toUtf8(), "1");
}

TEST(DunmerrowDefinition, ConvertersDesignersAndTheFilterArray)
{
    Definition d;
    EXPECT_EQ(d.at("audio.paramcvt.bw")->getTag().toUtf8(), "audio:cvt-bw");
    EXPECT_EQ(d.attr("audio.paramcvt.bw", "label"), "Oct");
    EXPECT_EQ(d.attr("audio.paramcvt.percent", "label"), "%");
    // The factor turns milliseconds into the seconds kept inside: the time parameter's default of
    // 3000 becomes 3.0, and its range of 200 to 10000 becomes 0.2 to 10.
    EXPECT_EQ(d.attr("audio.paramcvt.time", "scale"), "0.001");
    // Two state names go with the range 0 to 1 of drymute, which uses this converter.
    EXPECT_EQ(d.attr("audio.paramcvt.enum-enable", "state-names"), "Off;On");
    EXPECT_EQ(d.attr("audio.paramcvt.enum-enable", "is-discrete"), "true");
    EXPECT_FALSE(d.at("audio.paramcvt.bw")->getAttrBool(CTextString("is-discrete")));
    // The type number has a meaning per tag: "1" occurs both for hp2_rbj and for peak_haldenB,
    // under different tags, so tag and type are checked together.
    const struct {
        const char* name;
        const char* tag;
        const char* type;
    } designers[] = {{"lp2_rbj", "audio:fltgen-rbj", "0"},
                     {"hp2_rbj", "audio:fltgen-rbj", "1"},
                     {"ls_rbj", "audio:fltgen-rbj", "7"},
                     {"hs_rbj", "audio:fltgen-rbj", "8"},
                     {"peak_haldenB", "audio:fltgen-halden", "1"}};
    for (const auto& g : designers) {
        const std::string path = std::string("audio.flt.") + g.name;
        EXPECT_EQ(d.at(path)->getTag().toUtf8(), g.tag);
        EXPECT_EQ(d.attr(path, "type"), g.type);
    }
    CObject* array = d.at("audio.fltarray.std");
    ASSERT_NE(array, nullptr);
    // The position in this list is the number by which the equalizer chooses a filter. Its default
    // index values "2,1,3" therefore pick ls_rbj, peak_haldenB and hs_rbj. Reordering the array
    // would change the bands without any change to those values.
    const char* items[] = {"bypass", "peak_haldenB", "ls_rbj", "hs_rbj", "lp2_rbj", "hp2_rbj"};
    ASSERT_EQ(array->childCount(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i) {
        // The stored index must equal the child's position, so that entry 3, for example, is
        // hs_rbj whichever of the two is used to find it.
        EXPECT_EQ(array->getChild(i)->getAttrText(CTextString("index")).toUtf8(), std::to_string(i));
        EXPECT_EQ(array->getChild(i)->getAttrText(CTextString("fltgen")).toUtf8(),
                  std::string("shared::audio.flt.") + items[i]);
    }
}

TEST(DunmerrowDefinition, TheProcessGraphInOrderWithItsSlotsAndRemap)
{
    Definition d;
    CObject* main = d.at("audio.modMain");
    ASSERT_NE(main, nullptr);
    std::vector<std::string> processes;
    for (std::uint32_t i = 0; i < main->childCount(); ++i) {
        const std::string tag = main->getChild(i)->getTag().toUtf8();
        // rfind with position 0 is a prefix test: it matches tags that begin with "audio:mod".
        // Parameters, filters and other children are skipped, so they may stand between the stages
        // without affecting the list.
        if (tag.rfind("audio:mod", 0) == 0 || tag == "audio:process-def")
            processes.push_back(main->getChild(i)->getShortName().toUtf8());
    }
    // The whole vector is compared, so an added, dropped or moved stage fails. The reverb has to
    // stay between modPreUpsampler and modPostDownsampler.
    EXPECT_EQ(processes, (std::vector<std::string>{"modDualMono", "modInputNode", "modDenormMod", "modPreUpsampler",
                                                   "modMainPre", "modDunmerrow", "modPostDownsampler",
                                                   "modGroupSolo", "modBypass"}));
    EXPECT_EQ(d.attr("audio.modMain.modDenormMod", "bypass-state-id"), "11");
    EXPECT_EQ(d.attr("audio.modMain.modGroupSolo", "bypass-state-id"), "35");
    // The reverb's 13 slots bind the parameters of the same names, in slot order.
    CObject* reverb = d.at("audio.modMain.modDunmerrow.modDMReverb");
    ASSERT_NE(reverb, nullptr);
    const char* slots[] = {"op-count", "vol-ramp", "delay-ramp", "len-ramp",   "damp-lo",   "damp-hi",    "pre-delay",
                           "space",    "time",     "width",      "cross-gain", "ramp-type", "makeup-gain"};
    int found = 0;
    for (std::uint32_t i = 0; i < reverb->childCount(); ++i) {
        CObject* c = reverb->getChild(i);
        if (c->getTag() == CTextString("audio:param-alloc")) {
            // The allocation's own index selects the expected name, so the children may stand in
            // any order. Index 6, for instance, must bind pre-delay.
            const int index = std::stoi(c->getAttrText(CTextString("index")).toUtf8());
            EXPECT_EQ(c->getAttrText(CTextString("param-name")).toUtf8(), slots[index]);
            ++found;
        }
    }
    // The count catches missing allocations, which the loop alone would pass over in silence.
    EXPECT_EQ(found, 13);
    EXPECT_EQ(d.attr("audio.modMain.modDunmerrow.modEQ", "stack-param"), "^eq-band-count");
    EXPECT_EQ(d.attr("audio.modMain.modDunmerrow.modEQ", "gen-array"), "shared::audio.fltarray.std");
    EXPECT_EQ(d.attr("audio.modMain.modDunmerrow.modEQ.index", "def-values"), "2,1,3");
    // The three lists are read by column, one per band: band 0 is filter 2 at 121 with bandwidth
    // 2.62, band 1 is filter 1 at 641 with 4.82, and band 2 is filter 3 at 3300 with 2.62.
    EXPECT_EQ(d.attr("audio.modMain.modDunmerrow.modEQ.freq", "def-values"), "121,641,3300");
    EXPECT_EQ(d.attr("audio.modMain.modDunmerrow.modEQ.bw", "def-values"), "2.62,4.82,2.62");
    // Compared character by character, spaces and order included. Each pair names a stage's
    // parameter on the left and its source on the right. All 13 reverb slots are fed here: six
    // from the module's own parameters and seven from mode-params.
    EXPECT_EQ(d.remap("audio.modMain.modDunmerrow.remap"),
              "modDMReverb.pre-delay = predelay; modDMReverb.space = space; modDMReverb.time = time; "
              "modDMReverb.width = width; modDMReverb.damp-lo = damplo; modDMReverb.damp-hi = damphi; "
              "modDMReverb.op-count = mode-params.op-count; modDMReverb.vol-ramp = mode-params.vol-ramp; "
              "modDMReverb.delay-ramp = mode-params.delay-ramp; modDMReverb.len-ramp = mode-params.len-ramp; "
              "modDMReverb.cross-gain = mode-params.cross-gain; modDMReverb.ramp-type = mode-params.ramp-type; "
              "modDMReverb.makeup-gain = mode-params.makeup-gain; modEQ.gain = eq-gain; modWetGain.gain = wetgain; "
              "modDryGain.gain = drygain; modDryGain.mute = drymute;");
    EXPECT_EQ(d.remap("audio.modMain.modBypass.remap"), "enable = ^bypass-enable;");
    EXPECT_EQ(d.remap("audio.modMain.modGroupSolo.remap"),
              "group-solo = ^io-params.channel-group-solo;");
    // The switch the stage and its filter name: one element per group, off,
    // not stored; the stage stays out of the graph until a group is soloed.
    EXPECT_EQ(d.attr("audio.modMain.io-params.channel-group-solo", "element-size"), "1");
    EXPECT_EQ(d.attr("audio.modMain.io-params.channel-group-solo", "def-values"), "0");
    // (The compiled definition leaves an attribute at its default, off, out.)
    EXPECT_EQ(d.attr("audio.modMain.io-params.channel-group-solo", "is-storable"), "");
    EXPECT_EQ(d.attr("audio.modMain.paramFilterBypassGroupSolo", "src"), "io-params.channel-group-solo");
    EXPECT_EQ(d.attr("audio.modMain.paramFilterBypassGroupSolo", "dst"), "group-solo-bypass");
    EXPECT_EQ(d.attr("audio.modMain.group-solo-bypass", "def-values"), "1");
    // The colour scheme's name and its palette (raw data), each shared
    // through the user's local app data.
    EXPECT_EQ(d.attr("audio.modMain.uicolor-params.palette", "data-type"), "raw");
    EXPECT_EQ(d.attr("audio.modMain.uicolor-params.palette", "visual-name"), "Palette");
    std::vector<std::pair<std::string, std::string>> shared;
    // If the node is missing the list stays empty, and the comparison below fails in addition to
    // the lookup.
    if (CObject* colours = d.at("audio.modMain.uicolor-params"))
        for (std::uint32_t i = 0; i < colours->childCount(); ++i)
            if (colours->getChild(i)->getTag() == CTextString("audio:param-shared-storage"))
                shared.emplace_back(colours->getChild(i)->getAttrText(CTextString("param")).toUtf8(),
                                    colours->getChild(i)->getAttrText(CTextString("data-name")).toUtf8());
    EXPECT_EQ(shared, (std::vector<std::pair<std::string, std::string>>{{"mode-name", "uicolor-name"},
                                                                        {"palette", "uicolor-palette"}}));
}

TEST(DunmerrowDefinition, StageAndModeParametersHaveTheirRangesAndDefaults)
{
    Definition d;
    // Limits and defaults are in the units a user sees, and they are compared as text, so "10"
    // would not match "10.0". The converter named in the last column leads to the stored value:
    // wetgain's default of -6 dB becomes about 0.501.
    const struct {
        const char* name;
        const char* lo;
        const char* hi;
        const char* def;
        const char* converter;
    } table[] = {{"predelay", "10.0", "150.0", "50", "time"},      {"space", "10.0", "150.0", "70", "time"},
                 {"time", "200.0", "10000.0", "3000", "time"},     {"width", "0.0", "100.0", "75", "percent"},
                 {"damplo", "5.0", "1000.0", "20", "freq"},        {"damphi", "2000.0", "21000.0", "7000", "freq"},
                 {"eq-gain", "-12", "12", "0", "gain"},            {"wetgain", "-30", "12", "-6", "gain"},
                 {"drygain", "-12", "12", "0", "gain"},            {"drymute", "0", "1", "0", "enum-enable"},
                 {"mode-params.op-count", "3", "60", "24", "enum"}, {"mode-params.vol-ramp", "-18", "18", "-6", "gain"},
                 {"mode-params.delay-ramp", "1.1", "5", "3", "real"},
                 {"mode-params.len-ramp", "1.1", "5", "2.25", "real"},
                 {"mode-params.cross-gain", "-36", "-1", "-10", "gain"},
                 {"mode-params.ramp-type", "0", "1", "0", "enum"},
                 {"mode-params.makeup-gain", "-12", "12", "0", "gain"}};
    for (const auto& p : table) {
        const std::string path = std::string("audio.modMain.modDunmerrow.") + p.name;
        EXPECT_EQ(d.attr(path, "min-values"), p.lo) << p.name;
        EXPECT_EQ(d.attr(path, "max-values"), p.hi) << p.name;
        EXPECT_EQ(d.attr(path, "def-values"), p.def) << p.name;
        EXPECT_EQ(d.attr(path, "converter"), std::string("shared::audio.paramcvt.") + p.converter) << p.name;
    }
    EXPECT_EQ(d.attr("audio.modMain.modDunmerrow.time", "visual-name"), "Reverb RT60 time");
    EXPECT_EQ(d.attr("audio.modMain.denorm-enable", "def-values"), "1");
}

/// An entry's group-0 values (reals) or its string.
struct Entry {
    // The definition's full name, read from the front of the entry's bytes.
    std::string definition;
    std::vector<double> values;
    std::string text;
};

// Finds an entry by its short name and decodes it. It returns false when the entry is missing or
// cannot be read, without recording a failure, so a test can also use it to show that an entry is
// absent.
bool readEntry(const nrv::CAudioPreset& preset, const char* name, Entry& out, bool isString = false)
{
    const nrv::CByteArray* bytes = preset.findEntry(CTextString(name));
    if (!bytes)
        return false;
    nrv::CMemoryReader reader(*bytes);
    CTextString full;
    // The name comes first in the bytes; reading it moves the reader on to the parameter storage
    // that follows.
    if (msg(reader.readString(full)) != "")
        return false;
    out.definition = full.toUtf8();
    nrv::CAudioParamStorage storage;
    nrv::CAudioParamFormat format;
    // The format is set on the storage before loading, and the caller has to say whether the entry
    // is a string.
    format.dataType = isString ? nrv::CAudioParamFormat::kString : nrv::CAudioParamFormat::kReal;
    storage.setFormat(format);
    if (msg(storage.load(reader)) != "")
        return false;
    const double* v = storage.getGroupValues(0);
    // Values are appended and not replaced, so each call needs a fresh Entry. A null group leaves
    // the list empty.
    for (std::int32_t i = 0; v && i < storage.getElementCount(0); ++i)
        out.values.push_back(v[i]);
    // For a string entry the first value is not the content but the index of the text in the
    // storage's data.
    if (isString && !out.values.empty())
        out.text = storage.getData().getString(std::int32_t(out.values[0])).toUtf8();
    return true;
}

// Decibels to an amplitude factor: 0 gives 1, -6 gives about 0.501 and 20 gives 10.
double lin(double dB) { return std::pow(10.0, dB / 20.0); }

TEST(DunmerrowPresets, TheFactoryBankHoldsNineteenPresetsInConvertedUnits)
{
    nrv::CAudioPresetBank bank;
    ASSERT_EQ(msg(bank.loadFile(CTextString(DUNMERROW_FACTORY_BANK))), "");
    EXPECT_EQ(bank.name.toUtf8(), "Bank");
    const char* names[] = {"Default",        "Bright Studio",      "Warm Hall",     "In Your Face", "Plate Reverb",
                           "Grand Hall",     "Empty Stage",        "Mono Verb",     "Wide Plate",   "Smooth Reverb",
                           "Spatial Plate",  "Nice Hall",          "Drum Room",     "Master Mix Reverb",
                           "School Gym",     "Big Reflective Room", "Vintage Plate", "Deep Reverb",  "BrackwenSinger"};
    // Asserted because the loop below fetches presets 0 to 18 without further checks.
    ASSERT_EQ(bank.count(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(bank.preset(i)->name.toUtf8(), std::string("25w3:") + names[i]);
    // Preset 1: time 2 s, damping 90 Hz and 5.5 kHz, mid band -3 dB, the Default mode.
    const nrv::CAudioPreset& p = *bank.preset(0);
    Entry e;
    ASSERT_TRUE(readEntry(p, "modDunmerrow.time", e));
    EXPECT_EQ(e.definition, "audio.modMain.modDunmerrow.time");
    EXPECT_DOUBLE_EQ(e.values.at(0), 2.0);
    Entry lo, hi, eq, width, wet, ops, name;
    ASSERT_TRUE(readEntry(p, "modDunmerrow.damplo", lo) && readEntry(p, "modDunmerrow.damphi", hi));
    EXPECT_EQ(lo.values.at(0), 90.0);
    EXPECT_EQ(hi.values.at(0), 5500.0);
    ASSERT_TRUE(readEntry(p, "modDunmerrow.eq-gain", eq));
    // The preset keeps two of the three bands, low and mid. The size is asserted first because the
    // next line reads index 1, the mid band.
    ASSERT_EQ(eq.values.size(), 2u);
    EXPECT_DOUBLE_EQ(eq.values[1], lin(-3));
    ASSERT_TRUE(readEntry(p, "modDunmerrow.width", width) && readEntry(p, "modDunmerrow.wetgain", wet));
    // The percent converter divides by 100, so a width of 75 is stored as 0.75.
    EXPECT_DOUBLE_EQ(width.values.at(0), 0.75);
    EXPECT_DOUBLE_EQ(wet.values.at(0), lin(-6));
    ASSERT_TRUE(readEntry(p, "modDunmerrow.mode-params.op-count", ops));
    EXPECT_EQ(ops.definition, "audio.modMain.modDunmerrow.mode-params.op-count");
    EXPECT_EQ(ops.values.at(0), 24.0);
    ASSERT_TRUE(readEntry(p, "instance-name", name, true));
    EXPECT_EQ(name.text, "DRUMS");
    // Presets without a mode store no mode parameters and no channel-group selection.
    for (int i : {4, 5, 7, 8, 10, 11, 13, 15}) {
        Entry none;
        EXPECT_FALSE(readEntry(*bank.preset(i), "modDunmerrow.mode-params.op-count", none)) << names[i];
        EXPECT_FALSE(readEntry(*bank.preset(i), "groupsel", none)) << names[i];
        // The exact count also catches any other entry that might have slipped into these presets.
        EXPECT_EQ(bank.preset(i)->entryCount(), 11u) << names[i];
    }
    // Preset 16 does carry a mode. Its operator count of 10 is the one the mode "Old" has in the
    // mode list below.
    Entry old, group;
    ASSERT_TRUE(readEntry(*bank.preset(16), "modDunmerrow.mode-params.op-count", old));
    EXPECT_EQ(old.values.at(0), 10.0);
    EXPECT_TRUE(readEntry(*bank.preset(16), "groupsel", group));
    EXPECT_FALSE(readEntry(*bank.preset(18), "groupsel", group));
}

TEST(DunmerrowPresets, TheModeListHoldsTheSixModes)
{
    nrv::CFileReader file;
    ASSERT_EQ(msg(file.open(CTextString(DUNMERROW_MODE_LIST))), "");
    nrv::CByteArray bytes;
    ASSERT_EQ(msg(file.readCompressedData(bytes, nrv::fourCC("alst"))), "");
    nrv::CMemoryReader reader(bytes);
    std::uint32_t banks = 0;
    // The unpacked data begins with the number of banks. It has to be read first, since the bank
    // is then loaded from the same reader at the place where the count ended.
    ASSERT_EQ(msg(reader.readUInt32(banks)), "");
    EXPECT_EQ(banks, 1u);
    nrv::CAudioPresetBank modes;
    ASSERT_EQ(msg(modes.load(reader)), "");
    ASSERT_EQ(modes.count(), 6);
    // Volume ramp, cross gain and makeup gain stand here in decibels and pass through lin before
    // the comparison; the other columns are stored as they are. For "Deep" the cross gain of -24
    // becomes about 0.063 and the makeup gain of 0.5 about 1.059.
    const struct {
        const char* name;
        double ops, vol, delay, len, cross, ramp, makeup;
    } table[] = {{"Default", 24, -6, 3, 2.25, -10, 0, 0},     {"Plus", 51, -6, 4.58, 1.15, -10, 0, 0},
                 {"Deep", 36, -12, 4.38, 1.37, -24, 1, 0.5},   {"Reverse", 48, 13, 4.74, 1.4, -1, 0, -4.5},
                 {"Old", 10, -15.1, 1.54, 3.78, -13.6, 1, -1}, {"Slapback", 33, -3, 3.3, 2.94, -6, 1, 0}};
    for (int i = 0; i < 6; ++i) {
        const nrv::CAudioPreset& p = *modes.preset(i);
        EXPECT_EQ(p.name.toUtf8(), std::string("25w3A:") + table[i].name);
        // Eight entries are the seven numbers of the table and the mode name.
        EXPECT_EQ(p.entryCount(), 8u);
        const std::pair<const char*, double> want[] = {
            {"op-count", table[i].ops},         {"vol-ramp", lin(table[i].vol)},
            {"delay-ramp", table[i].delay},     {"len-ramp", table[i].len},
            {"cross-gain", lin(table[i].cross)}, {"ramp-type", table[i].ramp},
            {"makeup-gain", lin(table[i].makeup)}};
        for (const auto& [entry, value] : want) {
            Entry e;
            ASSERT_TRUE(readEntry(p, entry, e)) << table[i].name << " " << entry;
            EXPECT_DOUBLE_EQ(e.values.at(0), value) << table[i].name << " " << entry;
            EXPECT_EQ(e.definition, std::string("audio.modMain.modDunmerrow.mode-params.") + entry);
        }
        Entry modeName;
        ASSERT_TRUE(readEntry(p, "mode-name", modeName, true));
        // The entry's text is not the preset's title: the first mode stores "Default" and the five
        // others store "User".
        EXPECT_EQ(modeName.text, i == 0 ? "Default" : "User");
    }
}

} // namespace
