// Device state sections from disk: any text goes through the INI store into
// an input's and an output's LoadState; what they read is bounded (plug-in
// chunks too, whatever their base64 text), written back and read again to the
// same values.
#include "DeviceState.h"
#include "IniFile.h"
#include "VSTDSPPluginsManagement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace lanternmix;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckBounded(const TAudioDeviceStream& s) {
    Check(s.SampleRate >= 1 && s.SampleRate <= kMaxSampleRate);
    Check(s.Channels >= 1 && s.Channels <= kMaxMatrixChannels);
    Check(s.VSTDSPs.size() <= static_cast<std::size_t>(kMaxStatePlugins));
    for (const auto& p : s.VSTDSPs) {
      Check(p->Params.size() <= static_cast<std::size_t>(kMaxStatePluginParams));
      Check(p->Chunk.size() <= kMaxStatePluginChunkBytes);
    }
    Check(s.DeviceRecording.EncodingPresetType >= eptUnknown && s.DeviceRecording.EncodingPresetType <= eptAC3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    TIniFile file;
    file.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> sections = file.ReadSections();
    TInputAudioDeviceStream in;
    in.ID = sections.empty() ? std::string("Input: DS x") : sections.back();
    in.LoadState(file, true);
    CheckBounded(in);
    Check(in.OutputChannels.size() <= static_cast<std::size_t>(kMaxStateRoutes));
    for (const TOutputChannel& r : in.OutputChannels) {
        Check(r.MixingMatrix.size() <= static_cast<std::size_t>(kMaxMatrixChannels));
        for (const auto& row : r.MixingMatrix) Check(row.size() <= static_cast<std::size_t>(kMaxMatrixChannels));
    }
    TOutputAudioDeviceStream out;
    out.ID = sections.empty() ? std::string("Output: DS x") : sections.front();
    out.LoadState(file);
    CheckBounded(out);

    // Written and read back, the values stay what they were read as.
    TIniFile again;
    again.WriteInteger(kStateGlobalSection, "Version", kStateFileVersion);
    in.SaveState(again, true);
    TIniFile reread;
    reread.LoadFromText(again.ToText());
    TInputAudioDeviceStream back;
    back.ID = in.ID;
    back.LoadState(reread, true);
    // Only a section name that survives its own line ("]" or blanks at its
    // ends do not) can be compared.
    const std::vector<std::string> names = reread.ReadSections();
    if (std::find(names.begin(), names.end(), in.ID) != names.end()) {
        Check(back.Channels == in.Channels && back.SampleRate == in.SampleRate && back.BitDepth == in.BitDepth);
        Check(back.VSTDSPs.size() == in.VSTDSPs.size());
        for (std::size_t i = 0; i < back.VSTDSPs.size(); ++i)
          Check(back.VSTDSPs[i]->Chunk == in.VSTDSPs[i]->Chunk);
        Check(back.OutputChannels.size() <= in.OutputChannels.size());
    }
    in.OutputChannels.clear();
    back.OutputChannels.clear();
    return 0;
}
