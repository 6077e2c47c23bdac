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

// Panels, buttons, texts, the band surface and the bands, and what keeps
// a scheme readable beside them: the borders, caption texts, disabled
// controls and their texts, the hint panel, popups, the labels and hints
// (the rulers' labels and the hint line's text follow "RulerLabel"), the
// selection and the underlay group's buttons. Light schemes give the texts
// dark tones, so that the hint line's text keeps a contrast of 4.5 or more
// against its panel. The names are those of the editor's palette, in name order.
const Scheme kSchemes[] = {
    {"Gray",
     0.0,
     0.5,
     {{"Band1", 0xC8C8C8},
      {"Border", 0x202020},
      {"Button", 0x505050},
      {"ButtonUnderlay", 0x404850},
      {"CaptionText", 0xD8B870},
      {"Disabled", 0x3A3A3A},
      {"DisabledText", 0x787878},
      {"HintPanel", 0x383838},
      {"Panel", 0x454545},
      {"Popup", 0x3A3A3A},
      {"RulerLabel", 0xB0B0B0},
      {"Selection", 0xE8C888},
      {"Surface", 0x303030},
      {"Text", 0xE0E0E0}}},
    {"Dark",
     -0.2,
     0.5,
     {{"Band1", 0xE8A838},
      {"Border", 0x151A20},
      {"Button", 0x3A424D},
      {"ButtonUnderlay", 0x34404A},
      {"CaptionText", 0xE3B65C},
      {"Disabled", 0x30363F},
      {"DisabledText", 0x6A737E},
      {"HintPanel", 0x262C34},
      {"Panel", 0x2B313A},
      {"Popup", 0x262C34},
      {"RulerLabel", 0xB4BEC9},
      {"Selection", 0xF5D28A},
      {"Surface", 0x1A1E24},
      {"Text", 0xD5DBE2}}},
    {"Graphite",
     -0.1,
     0.4,
     {{"Band1", 0x9FB8D0},
      {"Border", 0x18191B},
      {"Button", 0x44474C},
      {"ButtonUnderlay", 0x383D44},
      {"CaptionText", 0xC8D4E0},
      {"Disabled", 0x3A3C40},
      {"DisabledText", 0x70747A},
      {"HintPanel", 0x2C2E31},
      {"Panel", 0x36383C},
      {"Popup", 0x2E3033},
      {"RulerLabel", 0xAEB2B8},
      {"Selection", 0xB8CCE0},
      {"Surface", 0x232427},
      {"Text", 0xDADCDF}}},
    {"Night Blue",
     -0.2,
     0.5,
     {{"Band1", 0x62B0F0},
      {"Border", 0x0A101C},
      {"Button", 0x2A3A55},
      {"ButtonUnderlay", 0x223250},
      {"CaptionText", 0x80C0F8},
      {"Disabled", 0x243048},
      {"DisabledText", 0x5A6A84},
      {"HintPanel", 0x18223A},
      {"Panel", 0x1E2A40},
      {"Popup", 0x1A2540},
      {"RulerLabel", 0x9CB0CC},
      {"Selection", 0x90C8F8},
      {"Surface", 0x111A2A},
      {"Text", 0xCFDCF0}}},
    {"Slate",
     0.0,
     0.5,
     {{"Band1", 0x8CD0C0},
      {"Border", 0x1C242A},
      {"Button", 0x4A5A66},
      {"ButtonUnderlay", 0x3A4A56},
      {"CaptionText", 0xA0DCD0},
      {"Disabled", 0x3A4650},
      {"DisabledText", 0x74828C},
      {"HintPanel", 0x303C46},
      {"Panel", 0x3C4A55},
      {"Popup", 0x323E48},
      {"RulerLabel", 0xB4C2CC},
      {"Selection", 0xA8E0D4},
      {"Surface", 0x28323A},
      {"Text", 0xE2EAEF}}},
    {"Forest",
     -0.1,
     0.5,
     {{"Band1", 0xB8D070},
      {"Border", 0x111810},
      {"Button", 0x3A4A38},
      {"ButtonUnderlay", 0x2E3E30},
      {"CaptionText", 0xC8DC88},
      {"Disabled", 0x34423A},
      {"DisabledText", 0x6C7A68},
      {"HintPanel", 0x24301F},
      {"Panel", 0x2C3A2B},
      {"Popup", 0x263322},
      {"RulerLabel", 0xAEBCA6},
      {"Selection", 0xD0E098},
      {"Surface", 0x1B241A},
      {"Text", 0xDDE6D5}}},
    {"Plum",
     -0.1,
     0.5,
     {{"Band1", 0xE890C0},
      {"Border", 0x1A1019},
      {"Button", 0x4A3448},
      {"ButtonUnderlay", 0x3E2C3E},
      {"CaptionText", 0xF0A8D0},
      {"Disabled", 0x42303F},
      {"DisabledText", 0x7E6A7A},
      {"HintPanel", 0x30202F},
      {"Panel", 0x3A2839},
      {"Popup", 0x322232},
      {"RulerLabel", 0xC0AABC},
      {"Selection", 0xF4B8D8},
      {"Surface", 0x241824},
      {"Text", 0xEAD8E6}}},
    {"Amber",
     0.0,
     0.6,
     {{"Band1", 0xFFB020},
      {"Border", 0x181208},
      {"Button", 0x4D3F2A},
      {"ButtonUnderlay", 0x403424},
      {"CaptionText", 0xFFC048},
      {"Disabled", 0x42382A},
      {"DisabledText", 0x7E7260},
      {"HintPanel", 0x30281A},
      {"Panel", 0x3A3020},
      {"Popup", 0x322A1C},
      {"RulerLabel", 0xC8B898},
      {"Selection", 0xFFD070},
      {"Surface", 0x241E14},
      {"Text", 0xF2E4C8}}},
    {"Sand",
     0.2,
     0.4,
     {{"Band1", 0xA06030},
      {"Border", 0x6A5C48},
      {"Button", 0xB8A888},
      {"ButtonUnderlay", 0xA89878},
      {"CaptionText", 0x6A3A14},
      {"Disabled", 0xB0A488},
      {"DisabledText", 0x6E6656},
      {"HintPanel", 0xE0D4BC},
      {"Panel", 0xC8B898},
      {"Popup", 0xD8CCB0},
      {"RulerLabel", 0x2A221A},
      {"Selection", 0x6A3A14},
      {"Surface", 0xE0D4BC},
      {"Text", 0x3A3028}}},
    {"Light",
     0.3,
     0.4,
     {{"Band1", 0x2060C0},
      {"Border", 0x8C949C},
      {"Button", 0xC8CCD2},
      {"ButtonUnderlay", 0xB4BCC6},
      {"CaptionText", 0x1A4C9C},
      {"Disabled", 0xC4C8CE},
      {"DisabledText", 0x6C737A},
      {"HintPanel", 0xF0F2F4},
      {"Panel", 0xD8DCE0},
      {"Popup", 0xE8EBEE},
      {"RulerLabel", 0x1C2026},
      {"Selection", 0x1A4C9C},
      {"Surface", 0xF0F2F4},
      {"Text", 0x202428}}},
    {"Beige",
     0.2,
     0.5,
     {{"Band1", 0x905030},
      {"Border", 0x7A6C58},
      {"Button", 0xC8BCA8},
      {"ButtonUnderlay", 0xB8AC96},
      {"CaptionText", 0x6E3A1E},
      {"Disabled", 0xC0B4A0},
      {"DisabledText", 0x706656},
      {"HintPanel", 0xECE4D6},
      {"Panel", 0xD8CCB8},
      {"Popup", 0xE2D8C6},
      {"RulerLabel", 0x2A241C},
      {"Selection", 0x6E3A1E},
      {"Surface", 0xECE4D6},
      {"Text", 0x3A3228}}},
    {"Beige Soft",
     0.3,
     0.3,
     {{"Band1", 0xA87858},
      {"Border", 0x8A7C68},
      {"Button", 0xD6CCBC},
      {"ButtonUnderlay", 0xC6BCAA},
      {"CaptionText", 0x7A4A2C},
      {"Disabled", 0xCCC2B2},
      {"DisabledText", 0x7A7062},
      {"HintPanel", 0xF2ECE2},
      {"Panel", 0xE2D8C8},
      {"Popup", 0xEAE2D4},
      {"RulerLabel", 0x322A22},
      {"Selection", 0x7A4A2C},
      {"Surface", 0xF2ECE2},
      {"Text", 0x4A4238}}},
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
