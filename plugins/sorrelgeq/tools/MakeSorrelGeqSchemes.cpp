// Build-time tool: writes the equalizer's stored colour schemes, the list
// that its quick preset selector offers (a compressed "alst" block: one
// bank without a name whose presets are "NRUS:<scheme>", each with the
// entries "mode-name" and "palette"), embedded as the default of the global
// app-data item "uicolor-presets". The palette entry is the colour editor's
// record list: version 1, then per colour its name, brightness, contrast,
// opacity and three tones (-1 for none), closed by an empty name.
#include "BankWriter.h"

#include "Audio/Params/CAudioParamData.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CWriteSeqBuffer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using nrv::bankwriter::fail;

struct Colour {
    const char* name;
    std::int32_t tone;
};

struct Scheme {
    const char* name;
    double brightness, contrast;
    std::vector<Colour> colours;
};

// Panels, buttons, texts, the band surface and the bands; the names are
// those of the editor's palette, in name order.
const Scheme kSchemes[] = {
    {"Gray",
     0.0,
     0.5,
     {{"Band1", 0xC8C8C8}, {"Button", 0x505050}, {"Panel", 0x454545}, {"Surface", 0x303030}, {"Text", 0xE0E0E0}}},
    {"Dark",
     -0.2,
     0.5,
     {{"Band1", 0xE8A838}, {"Button", 0x3A424D}, {"Panel", 0x2B313A}, {"Surface", 0x1A1E24}, {"Text", 0xD5DBE2}}},
    {"Graphite",
     -0.1,
     0.4,
     {{"Band1", 0x9FB8D0}, {"Button", 0x44474C}, {"Panel", 0x36383C}, {"Surface", 0x232427}, {"Text", 0xDADCDF}}},
    {"Night Blue",
     -0.2,
     0.5,
     {{"Band1", 0x62B0F0}, {"Button", 0x2A3A55}, {"Panel", 0x1E2A40}, {"Surface", 0x111A2A}, {"Text", 0xCFDCF0}}},
    {"Slate",
     0.0,
     0.5,
     {{"Band1", 0x8CD0C0}, {"Button", 0x4A5A66}, {"Panel", 0x3C4A55}, {"Surface", 0x28323A}, {"Text", 0xE2EAEF}}},
    {"Forest",
     -0.1,
     0.5,
     {{"Band1", 0xB8D070}, {"Button", 0x3A4A38}, {"Panel", 0x2C3A2B}, {"Surface", 0x1B241A}, {"Text", 0xDDE6D5}}},
    {"Plum",
     -0.1,
     0.5,
     {{"Band1", 0xE890C0}, {"Button", 0x4A3448}, {"Panel", 0x3A2839}, {"Surface", 0x241824}, {"Text", 0xEAD8E6}}},
    {"Amber",
     0.0,
     0.6,
     {{"Band1", 0xFFB020}, {"Button", 0x4D3F2A}, {"Panel", 0x3A3020}, {"Surface", 0x241E14}, {"Text", 0xF2E4C8}}},
    {"Sand",
     0.2,
     0.4,
     {{"Band1", 0xA06030}, {"Button", 0xB8A888}, {"Panel", 0xC8B898}, {"Surface", 0xE0D4BC}, {"Text", 0x3A3028}}},
    {"Light",
     0.3,
     0.4,
     {{"Band1", 0x2060C0}, {"Button", 0xC8CCD2}, {"Panel", 0xD8DCE0}, {"Surface", 0xF0F2F4}, {"Text", 0x202428}}},
    {"Beige",
     0.2,
     0.5,
     {{"Band1", 0x905030}, {"Button", 0xC8BCA8}, {"Panel", 0xD8CCB8}, {"Surface", 0xECE4D6}, {"Text", 0x3A3228}}},
    {"Beige Soft",
     0.3,
     0.3,
     {{"Band1", 0xA87858}, {"Button", 0xD6CCBC}, {"Panel", 0xE2D8C8}, {"Surface", 0xF2ECE2}, {"Text", 0x4A4238}}},
};

/// The palette record list of one scheme.
bool paletteBytes(const Scheme& s, nrv::CByteArray& out)
{
    nrv::CWriteSeqBuffer buffer;
    nrv::CError* error = buffer.writeUInt32(1);
    for (const Colour& c : s.colours) {
        if (!error)
            error = buffer.writeString(nrv::CTextString(c.name));
        for (double v : {s.brightness, s.contrast, 1.0})
            if (!error)
                error = buffer.writeDouble(v);
        for (std::int32_t tone : {c.tone, -1, -1})
            if (!error)
                error = buffer.writeInt32(tone);
    }
    if (!error)
        error = buffer.writeString(nrv::CTextString());
    if (fail(error))
        return false;
    buffer.detachData(out);
    return true;
}

/// The entry "palette": the definition name, then a raw data set whose
/// group 0 holds the one item.
bool addPalette(nrv::CAudioPreset& preset, const Scheme& s)
{
    nrv::CByteArray bytes;
    if (!paletteBytes(s, bytes))
        return false;
    nrv::CAudioParamData data;
    const std::vector<double> item = {double(data.addRaw(bytes))};
    nrv::CAudioParamChange change;
    change.group = nrv::CAudioParamChange::kFormatGroup;
    change.format.dataType = nrv::CAudioParamFormat::kRaw;
    change.data = &data;
    change.count = 1;
    change.values = item.data();
    nrv::CAudioParamStorage storage;
    if (!storage.apply(change)) {
        std::fprintf(stderr, "cannot store the palette of %s\n", s.name);
        return false;
    }
    nrv::CWriteSeqBuffer block;
    nrv::CError* error = block.writeString(nrv::CTextString("audio.modMain.uicolor-params.palette"));
    if (!error)
        error = storage.save(block, -1);
    if (fail(error))
        return false;
    nrv::CByteArray entry;
    block.detachData(entry);
    preset.setEntry(nrv::CTextString("palette"), entry.data(), std::int32_t(entry.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <AppDataGlobal_uicolor-presets>\n", argv[0]);
        return 2;
    }
    nrv::CAudioPresetBank schemes;
    for (const Scheme& s : kSchemes) {
        nrv::CAudioPreset* p = schemes.addPreset();
        p->name = (std::string("NRUS:") + s.name).c_str();
        if (!nrv::bankwriter::addEntry(*p, "mode-name", "audio.modMain.uicolor-params.mode-name", {{0.0}}, s.name) ||
            !addPalette(*p, s))
            return 1;
    }
    // The list record: a bank count, then the banks.
    nrv::CWriteSeqBuffer list;
    nrv::CByteArray bytes;
    nrv::CError* error = list.writeUInt32(1);
    if (!error)
        error = schemes.save(list);
    if (fail(error))
        return 1;
    list.detachData(bytes);
    return nrv::bankwriter::writeBlock(argv[1], bytes, nrv::fourCC("alst")) ? 0 : 1;
}
