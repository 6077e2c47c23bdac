// Preset and settings files from disk: any text goes through the INI store
// into the matrix, equalizer and plug-in preset readers and the settings
// readers; what they read stays within the panels' ranges, and a matrix
// preset written back reads again to the same values.
#include "EqualizerPresets.h"
#include "IniFile.h"
#include "MatrixMixingPresets.h"
#include "SettingsFile.h"
#include "VSTPluginPresets.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace lanternmix;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    TIniFile file;
    file.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));

    TMatrixMixingPreset m;
    ReadMatrixMixingPreset(file, m);
    Check(m.InputChannels >= 0 && m.InputChannels <= kMaxMatrixChannels);
    Check(m.OutputChannels >= 0 && m.OutputChannels <= kMaxMatrixChannels);
    Check(int(m.MixingMatrix.size()) == m.OutputChannels);
    for (const auto& row : m.MixingMatrix) {
        Check(int(row.size()) == m.InputChannels);
        for (float v : row) Check(std::isfinite(v));
    }
    TIniFile again;
    again.LoadFromText(file.ToText());
    TMatrixMixingPreset back;
    ReadMatrixMixingPreset(again, back);
    Check(back.MixingMatrix == m.MixingMatrix && back.Name == m.Name);

    TEqualizerPreset e;
    ReadEqualizerPreset(file, e);
    Check(e.Bandwith >= kEqualizerMinBandwith && e.Bandwith <= kEqualizerMaxBandwith);
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b)
        Check(e.Band(b) >= -kEqualizerMaxGain && e.Band(b) <= kEqualizerMaxGain);

    std::vector<float> params;
    const std::vector<std::string> sections = file.ReadSections();
    ReadVSTPreset(file, sections.empty() ? std::string("Eq") : sections.front(), 64, params);
    Check(params.size() == 64);
    for (float v : params) Check(v >= 0.0f && v <= 1.0f);

    TSettingsValues s;
    LoadSettings(file, s);
    Check(s.WASAPIBufferSize >= kMinWASAPIBufferSize && s.WASAPIBufferSize <= kMaxWASAPIBufferSize);
    Check(s.DefaultSampleRateIndex >= -1 && s.DefaultSampleRateIndex < int(kSettingsSampleRates.size()));
    TStateSettings st;
    LoadStateSettings(file, st);
    return 0;
}
