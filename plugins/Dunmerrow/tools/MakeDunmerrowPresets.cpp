// Build-time tool: writes the reverb's factory bank "FactoryROM.cbf" (the
// master registry's 19 presets, compressed block "abnk") and its built-in
// mode list "AppDataLocal_mode-presets" (6 mode presets, compressed block
// "alst") from the tables below. Tables are in display units (ms, dB, %,
// Hz); the entries store converted values (seconds, linear gains,
// fractions, Hz), as the parameters' converters do.
//
// usage: MakeDunmerrowPresets <FactoryROM.cbf> <AppDataLocal_mode-presets>
#include "BankWriter.h"
#include "Core/CWriteSeqBuffer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Converts decibels to a linear amplitude factor: 0 dB gives 1, -6 dB about 0.501 and 20 dB gives
// 10.
double lin(double dB) { return std::pow(10.0, dB / 20.0); }

// Rows are filled by position, so the field order must match the tables. The three fields ending
// in Db pass through lin in addMode; the others are stored as written.
struct Mode {
    const char* name;
    double opCount, volRampDb, delayRamp, lenRamp, crossGainDb, rampType, makeupDb;
};

// The row order is the order of the presets in the mode list. kFactory refers to these rows by
// name, so a renamed mode must be renamed there too, or main stops with exit code 1. main also
// compares for the name "Default" when it picks the stored mode name.
const Mode kModes[] = {
    {"Default", 24, -6, 3, 2.25, -10, 0, 0},     {"Plus", 51, -6, 4.58, 1.15, -10, 0, 0},
    {"Deep", 36, -12, 4.38, 1.37, -24, 1, 0.5},   {"Reverse", 48, 13, 4.74, 1.4, -1, 0, -4.5},
    {"Old", 10, -15.1, 1.54, 3.78, -13.6, 1, -1}, {"Slapback", 33, -3, 3.3, 2.94, -6, 1, 0},
};

// Times are in milliseconds, the width in percent, the damping limits in Hz and the gains in dB;
// main converts them while it builds the entries. eqDb may differ in length from row to row, and
// the stored "eq-gain" entry has as many values as the row lists.
struct Factory {
    const char* name;
    double preDelayMs, spaceMs, timeMs, widthPercent, dampLo, dampHi;
    std::vector<double> eqDb;
    double revGainDb;
    // A name must equal one in kModes exactly. Null also leaves out the "groupsel" entry, which
    // main writes in the same branch.
    const char* mode;  ///< null: no mode parameters stored
};

// The row order is the preset order in the bank. main singles out "Deep Reverb" and
// "BrackwenSinger" by name, so renaming either row here alone would give it a "groupsel" entry.
const Factory kFactory[] = {
    {"Default", 50, 70, 2000, 75, 90, 5500, {0, -3}, -6, "Default"},
    {"Bright Studio", 60, 60, 1350, 100, 60, 7000, {0, -4.01, 5.02}, -6.02, "Default"},
    {"Warm Hall", 100, 100.055, 3400, 75, 150, 6000, {-5.97, 0, -6.02}, -2.99, "Default"},
    {"In Your Face", 120, 99.608, 350, 75, 60, 7000, {6, -4}, -6, "Default"},
    {"Plate Reverb", 20, 10, 1700, 60, 50, 5000, {0, -3}, -6, nullptr},
    {"Grand Hall", 100, 70, 6000, 100, 75, 8000, {0, 0}, -6, nullptr},
    {"Empty Stage", 70, 70, 200, 100, 80, 6000, {0, 0, 8.03}, -6, "Default"},
    {"Mono Verb", 30, 45, 2700, 10, 100.5, 4996.535, {0, -3, 0}, -6.02, nullptr},
    {"Wide Plate", 90, 15, 2000, 90, 50, 5000, {0, -5.01}, -6, nullptr},
    {"Smooth Reverb", 42, 62, 2500, 100, 60, 6000, {0, 0, 5.02}, -6, "Default"},
    {"Spatial Plate", 25, 15, 1350, 90, 50, 5000, {10, -7, 4}, -3.99, nullptr},
    {"Nice Hall", 30.976, 66.467, 3033.706, 100, 108.019, 6972.128, {10, -4.32, 4.19}, -6, nullptr},
    {"Drum Room", 20, 50, 1500, 70, 120.04, 6000, {0, -3, 2}, -5, "Default"},
    {"Master Mix Reverb", 80, 120, 2500, 100, 200, 5000, {0, 0, 0}, -9, nullptr},
    {"School Gym", 126.966, 50.058, 6400.165, 100, 523.975, 6500, {0, 0, 0}, -5.38, "Default"},
    {"Big Reflective Room", 28.352, 10.143, 10000, 100, 187.417, 12156.349, {-12, -5.7, 2.19}, -6, nullptr},
    {"Vintage Plate", 20, 25, 4500, 100, 35, 6000, {0, 2.5, 3}, -10.98, "Old"},
    {"Deep Reverb", 60, 95, 4500, 100, 80, 7000, {-3, 0, 4}, -6, "Deep"},
    {"BrackwenSinger", 80.033, 10.986, 10000, 79.882, 306.736, 6092.639, {3.2, -2.63, 3.15}, -10.04, "Old"},
};

const Mode* findMode(const char* name)
{
    // The search is case-sensitive and returns a pointer into the static table, so the caller does
    // not free it. The std::string makes the comparison one of characters; two plain pointers
    // would compare addresses.
    for (const Mode& m : kModes)
        if (std::string(m.name) == name)
            return &m;
    return nullptr;
}

using nrv::bankwriter::fail;

/// One entry of one group: the name relative to the registry's hierarchy,
/// the full definition name and the values (or the one string) of group 0.
bool addEntry(nrv::CAudioPreset& preset, const std::string& relative, const std::string& full,
              const std::vector<double>& values, const char* text = nullptr)
{
    // The braces wrap the values as a list with one group, so they all land in group 0.
    return nrv::bankwriter::addEntry(preset, relative, full, {values}, text);
}

/// The seven mode parameters (and, with withName, the mode's name) under a prefix.
bool addMode(nrv::CAudioPreset& preset, const Mode& m, const std::string& prefix, const char* modeName)
{
    // The definition name is always the full path, while the entry's own name depends on the
    // prefix. In the factory bank "op-count" becomes "modDunmerrow.mode-params.op-count"; the mode
    // list passes an empty prefix and keeps "op-count".
    const std::string full = "audio.modMain.modDunmerrow.mode-params.";
    // Gains become linear here: for "Deep" the -12 dB volume ramp is stored as about 0.251 and the
    // 0.5 dB makeup as about 1.059, while its 36 operations stay 36.
    const struct {
        const char* name;
        double value;
    } values[] = {{"op-count", m.opCount},        {"vol-ramp", lin(m.volRampDb)},
                  {"delay-ramp", m.delayRamp},    {"len-ramp", m.lenRamp},
                  {"cross-gain", lin(m.crossGainDb)}, {"ramp-type", m.rampType},
                  {"makeup-gain", lin(m.makeupDb)}};
    for (const auto& v : values)
        if (!addEntry(preset, prefix + v.name, full + v.name, {v.value}))
            return false;
    // A text entry still carries one number, 0.0, beside its string. The factory bank passes null
    // and so stores the mode's parameters without a name.
    if (modeName && !addEntry(preset, prefix + "mode-name", full + "mode-name", {0.0}, modeName))
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <FactoryROM.cbf> <AppDataLocal_mode-presets>\n", argv[0]);
        return 2;
    }
    nrv::CAudioPresetBank bank;
    bank.name = "Bank";
    const std::string stage = "audio.modMain.modDunmerrow.";
    for (const Factory& f : kFactory) {
        nrv::CAudioPreset* p = bank.addPreset();
        p->name = (std::string("25w3:") + f.name).c_str();
        std::vector<double> eq;
        // Each band is converted on its own, so {0, -3} becomes about {1, 0.708}.
        for (double g : f.eqDb)
            eq.push_back(lin(g));
        // For the "Default" preset 50 ms becomes 0.05 s and 75 % becomes 0.75, while the damping
        // frequencies stay in Hz. The dry gain and dry mute are not in the table; every preset
        // gets 1 and 0.
        const struct {
            const char* name;
            std::vector<double> values;
        } entries[] = {{"predelay", {f.preDelayMs * 0.001}}, {"space", {f.spaceMs * 0.001}},
                       {"time", {f.timeMs * 0.001}},         {"width", {f.widthPercent * 0.01}},
                       {"damplo", {f.dampLo}},               {"damphi", {f.dampHi}},
                       {"eq-gain", eq},                      {"wetgain", {lin(f.revGainDb)}},
                       {"drygain", {1.0}},                   {"drymute", {0.0}}};
        if (!addEntry(*p, "instance-name", "audio.modMain.instance-name", {0.0}, "DRUMS"))
            return 1;
        for (const auto& e : entries)
            if (!addEntry(*p, std::string("modDunmerrow.") + e.name, stage + e.name, e.values))
                return 1;
        if (f.mode) {
            const Mode* m = findMode(f.mode);
            // The null test must come first because addMode needs a real mode to refer to. A
            // misspelt mode name thus ends the build step instead of producing a preset without
            // its mode.
            if (!m || !addMode(*p, *m, "modDunmerrow.mode-params.", nullptr))
                return 1;
            // The last two presets leave the channel-group selection alone.
            const bool last = std::string(f.name) == "Deep Reverb" || std::string(f.name) == "BrackwenSinger";
            if (!last && !addEntry(*p, "groupsel", "audio.modMain.groupsel", {0.0}))
                return 1;
        }
    }
    // The factory bank is written before the mode list is built, so a failure further down returns
    // 1 with the first file already written.
    if (!nrv::bankwriter::writeBank(argv[1], bank))
        return 1;

    nrv::CAudioPresetBank modes;
    modes.name = "Modes";
    for (const Mode& m : kModes) {
        nrv::CAudioPreset* p = modes.addPreset();
        p->name = (std::string("25w3A:") + m.name).c_str();
        // Only the "Default" mode is stored under its own mode name; "Deep", for example, becomes
        // the preset "25w3A:Deep" with the mode name "User".
        if (!addMode(*p, m, "", std::string(m.name) == "Default" ? "Default" : "User"))
            return 1;
    }
    // The list record: a bank count, then the banks.
    nrv::CWriteSeqBuffer list;
    nrv::CByteArray listBytes;
    // The count must precede the bank data in the record. It is 1 because the list holds the
    // single bank built above.
    nrv::CError* error = list.writeUInt32(1);
    if (!error)
        error = modes.save(list);
    if (fail(error))
        return 1;
    list.detachData(listBytes);
    return nrv::bankwriter::writeBlock(argv[2], listBytes, nrv::fourCC("alst")) ? 0 : 1;
}
