/*
 * Saves a stream's settings, plug-ins and recording options to the INI section named by its device
 * ID, and restores them from there. Input streams also keep their routes and mixing matrices in
 * that section and leave the rest to the base class methods. Values read back are checked against
 * ranges, so a damaged file yields defaults or limits instead of unusable settings.
 */
#include "DeviceState.h"

#include "Base64.h"
#include "IniFile.h"
#include "VSTDSPPluginsManagement.h"

#include <algorithm>
#include <cmath>

namespace lanternmix {

namespace {

const char* const kEqKeys[TEqualizerSettings::kBandCount] = {"EQ 31", "EQ 62", "EQ 125", "EQ 250", "EQ 500", "EQ 1K",
                                                             "EQ 2K", "EQ 4K", "EQ 7K",  "EQ 11K", "EQ 16K"};
// Ends the plug-in list in a section. It is also the default when a plug-in key is missing, so a
// section without the marker ends the list too.
const std::string kEndOfList = "End of list";

// A value outside Lo..Hi is replaced by Default, not moved to the nearest limit: 0 channels with a
// default of 2 reads as 2. Default itself is not checked.
int ReadRange(const TIniFile& F, const std::string& S, const char* Key, int Lo, int Hi, int Default) {
    const int V = F.ReadInteger(S, Key, Default);
    return V >= Lo && V <= Hi ? V : Default;
}

std::string PluginKey(std::size_t i) { return "VST DSP plugin " + std::to_string(i); }

// The route keys of one route: version 2 appends " " + ID (cell keys "-" + ID).
struct TRouteKeys {
    std::string Enabled, Faded, Inputs, Outputs, CellSuffix;
    // A null ID gives the plain version 1 keys. The ID is copied into the strings, so the pointer
    // need not outlive the constructor.
    explicit TRouteKeys(const std::string* ID)
        : Enabled("Mixing matrix enabled"),
          Faded("Mixing matrix faded"),
          Inputs("Mixing matrix input chanels"),
          Outputs("Mixing matrix output chanels") {
        if (ID) {
            Enabled += " " + *ID;
            Faded += " " + *ID;
            Inputs += " " + *ID;
            Outputs += " " + *ID;
            CellSuffix = "-" + *ID;
        }
    }
    // Row r is the output channel and column c the input channel; for ID "X", cell (1, 0) is
    // "Matrix-1-0-X".
    std::string Cell(std::size_t r, std::size_t c) const {
        return "Matrix-" + std::to_string(r) + "-" + std::to_string(c) + CellSuffix;
    }
};

TOutputChannel ReadRoute(const TIniFile& F, const std::string& S, const std::string& DeviceID, const TRouteKeys& K) {
    TOutputChannel R;
    R.OutputDeviceID = DeviceID;
    R.MixingMatrixEnabled = F.ReadBool(S, K.Enabled, false);
    R.MixingMatrixFaded = F.ReadBool(S, K.Faded, true);
    // Both counts are limited before the matrix is created, so a damaged count cannot make it
    // huge. If either is 0 the route keeps an empty matrix.
    const int Outs = std::clamp(F.ReadInteger(S, K.Outputs, 0), 0, kMaxMatrixChannels);
    const int Ins = std::clamp(F.ReadInteger(S, K.Inputs, 0), 0, kMaxMatrixChannels);
    if (Outs > 0 && Ins > 0) {
        CreateMixingMatrix(R.MixingMatrix, Ins, Outs);
        for (int r = 0; r < Outs; ++r)
            for (int c = 0; c < Ins; ++c) {
                const double V = F.ReadFloat(S, K.Cell(static_cast<std::size_t>(r), static_cast<std::size_t>(c)), 0.0);
                R.MixingMatrix[r][c] = static_cast<float>(std::clamp(V, -1000.0, 1000.0));
            }
    }
    return R;
}

void WriteRoute(TIniFile& F, const std::string& S, const TOutputChannel& R, const TRouteKeys& K) {
    F.WriteBool(S, K.Enabled, R.MixingMatrixEnabled);
    F.WriteBool(S, K.Faded, R.MixingMatrixFaded);
    // The zeros stand when the matrix is empty, replacing counts left in the section; otherwise
    // the real sizes overwrite them below.
    F.WriteInteger(S, K.Inputs, 0);
    F.WriteInteger(S, K.Outputs, 0);
    if (R.MixingMatrix.empty()) return;
    const std::size_t Cells = R.MixingMatrix[0].size();
    F.WriteInteger(S, K.Inputs, static_cast<int>(Cells));
    F.WriteInteger(S, K.Outputs, static_cast<int>(R.MixingMatrix.size()));
    // The first row sets the width for all rows: a shorter row is filled up with 0 and a longer
    // one is cut, so the cells match the stored counts.
    for (std::size_t r = 0; r < R.MixingMatrix.size(); ++r)
        for (std::size_t c = 0; c < Cells; ++c)
            F.WriteFloat(S, K.Cell(r, c), c < R.MixingMatrix[r].size() ? R.MixingMatrix[r][c] : 0.0f);
}

}  // namespace

// The legacy section is used only while none exists under the current ID. Since saving writes to
// the current ID, the next load prefers the new section.
std::string TAudioDeviceStream::SectionToRead(const TIniFile& File) const {
    if (!File.SectionExists(ID) && !LegacyID.empty() && File.SectionExists(LegacyID)) return LegacyID;
    return ID;
}

void TAudioDeviceStream::SaveState(TIniFile& File) {
    const std::string& S = ID;
    File.WriteString(S, "Display name", Name);
    File.WriteBool(S, "Enabled", GetEnabled());
    File.WriteInteger(S, "Sample rate", SampleRate);
    File.WriteInteger(S, "Channels", Channels);
    File.WriteInteger(S, "Bit depth", BitDepth);
    File.WriteFloat(S, "Volume", Volume);
    File.WriteBool(S, "Muted", Muted);
    File.WriteInteger(S, "Solo state", SoloState);
    File.WriteBool(S, "EQ enabled", EqualizerSettings->Enabled);
    File.WriteFloat(S, "EQ bandwith", EqualizerSettings->Bandwith);
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) File.WriteInteger(S, kEqKeys[b], EqualizerSettings->Band(b));
    for (std::size_t i = 0; i < VSTDSPs.size(); ++i) {
        TVSTDSPPluginAssigned& P = *VSTDSPs[i];
        P.GetParams();  // a live instance writes its current values
        P.GetChunk();
        const std::string K = PluginKey(i);
        File.WriteString(S, K, P.Name);
        // Records whether an instance exists at the time of saving, not the Activate flag that
        // LoadState sets.
        File.WriteBool(S, K + " - Activate", P.Handle != 0);
        File.WriteInteger(S, K + " - Param count", static_cast<int>(P.Params.size()));
        for (std::size_t j = 0; j < P.Params.size(); ++j)
            File.WriteFloat(S, K + " - Param " + std::to_string(j), P.Params[j]);
        // An output's section is written over, not erased first: a chunk left
        // from another plug-in at this index would be handed to this one. A
        // chunk past the reader's bound is not written either (it would only
        // be dropped, and bring the file nearer the INI store's size limit).
        if (!P.Chunk.empty() && P.Chunk.size() <= kMaxStatePluginChunkBytes)
            File.WriteString(S, K + " - Chunk", EncodeBase64(P.Chunk));
        else
            File.DeleteKey(S, K + " - Chunk");
    }
    // Needed even after a shorter list: if three plug-ins were saved before and one now, the
    // marker at index 1 hides the old entry at index 2.
    File.WriteString(S, PluginKey(VSTDSPs.size()), kEndOfList);
    File.WriteString(S, "Recording file name", DeviceRecording.FileName);
    File.WriteInteger(S, "Recording sample rate", DeviceRecording.SampleRate);
    File.WriteInteger(S, "Recording channels", DeviceRecording.Channels);
    File.WriteInteger(S, "Recording bit depth", DeviceRecording.BitDepth);
    File.WriteInteger(S, "Recording bit rate", DeviceRecording.BitRate);
    File.WriteInteger(S, "Recording encoding format", DeviceRecording.EncodingPresetType);
}

// Existing plug-ins are freed first because the loop below appends. Most stream settings keep
// their current value when the key is missing or out of range. The saved enabled state only goes
// into Start; this method does not enable the stream.
void TAudioDeviceStream::LoadState(const TIniFile& File) {
    FreeVSTDSPs();
    const std::string S = SectionToRead(File);
    Name = File.ReadString(S, "Display name", Name);
    Start = File.ReadBool(S, "Enabled", false);
    // The fallback is the server's rate when one is known, since such a server accepts no other,
    // and not the stream's current rate.
    SampleRate = ReadRange(File, S, "Sample rate", 1, kMaxSampleRate,
                           ServerSampleRate > 0 ? ServerSampleRate : DefaultSampleRate);
    Channels = ReadRange(File, S, "Channels", 1, kMaxMatrixChannels, Channels);
    BitDepth = static_cast<TAudioBitDepth>(ReadRange(File, S, "Bit depth", abd16bit, abd32bitfloat, BitDepth));
    const double V = File.ReadFloat(S, "Volume", Volume);
    // An out-of-range volume leaves the current one in place; a NaN fails both comparisons and is
    // ignored as well.
    if (V >= 0.0 && V <= 100.0) Volume = static_cast<float>(V);
    Muted = File.ReadBool(S, "Muted", false);
    SoloState = static_cast<TAudioDeviceSoloState>(ReadRange(File, S, "Solo state", adssNone, adssSoloing, SoloState));
    TEqualizerSettings& E = *EqualizerSettings;
    E.Enabled = File.ReadBool(S, "EQ enabled", E.Enabled);
    const double B = File.ReadFloat(S, "EQ bandwith", E.Bandwith);
    // Zero is excluded here, unlike for the volume.
    if (B > 0.0 && B <= 10.0) E.Bandwith = static_cast<float>(B);
    // Bands are clamped rather than reset: a stored 40 becomes 15.
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b)
        E.Band(b) = std::clamp(File.ReadInteger(S, kEqKeys[b], E.Band(b)), -15, 15);
    // A saved section holds one line per parameter value, so the values all
    // plug-ins declare together never outnumber its lines. Counts beyond that
    // come from a damaged file; bounding them by the lines keeps reading
    // linear in the file's size (256 declarations of 10 000 values each made a
    // 15 KB file take millions of lookups).
    std::size_t ParamLines = File.ReadSection(S).size();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxStatePlugins); ++i) {
        const std::string K = PluginKey(i);
        const std::string PluginName = File.ReadString(S, K, kEndOfList);
        if (PluginName == kEndOfList) break;
        auto P = std::make_unique<TVSTDSPPluginAssigned>();
        P->Name = PluginName;
        P->Activate = File.ReadBool(S, K + " - Activate", false);
        const int Declared = std::clamp(File.ReadInteger(S, K + " - Param count", 0), 0, kMaxStatePluginParams);
        // The line budget is shared by all plug-ins of the section: with 50 lines and two plug-ins
        // declaring 40 values each, the first gets 40 and the second the remaining 10.
        const int Count = static_cast<int>(std::min(static_cast<std::size_t>(Declared), ParamLines));
        ParamLines -= static_cast<std::size_t>(Count);
        P->Params.resize(static_cast<std::size_t>(Count));
        for (int j = 0; j < Count; ++j)
            P->Params[static_cast<std::size_t>(j)] =
                static_cast<float>(File.ReadFloat(S, K + " - Param " + std::to_string(j), 0.0));
        // A chunk that is no base64 or too large is dropped; the parameters
        // above still reach the plug-in.
        DecodeBase64(File.ReadString(S, K + " - Chunk", ""), kMaxStatePluginChunkBytes, P->Chunk);
        VSTDSPs.push_back(std::move(P));
    }
    TAudioDeviceRecording& R = DeviceRecording;
    R.FileName = File.ReadString(S, "Recording file name", R.FileName);
    // From here on the fallbacks are fixed values, not the current recording settings; only the
    // file name keeps its old value.
    R.SampleRate = ReadRange(File, S, "Recording sample rate", 1, kMaxSampleRate, 44100);
    const int Ch = File.ReadInteger(S, "Recording channels", 2);
    // Negative values from -3 to -1 are valid here beside the positive counts. ReadRange would not
    // do, as it would let the 0 between them through.
    R.Channels = (Ch >= -3 && Ch <= kMaxMatrixChannels && Ch != 0) ? Ch : 2;
    R.BitDepth = static_cast<TAudioBitDepth>(ReadRange(File, S, "Recording bit depth", abd16bit, abd32bitfloat, abd32bitfloat));
    R.BitRate = ReadRange(File, S, "Recording bit rate", 1, 100000, 320);
    R.EncodingPresetType =
        static_cast<TEncodingPresetType>(ReadRange(File, S, "Recording encoding format", eptUnknown, eptAC3, eptWAV));
}

// The order matters: erase, then routes, then the base class, which adds its keys without erasing.
// Without SaveConnections the erase still removes routes saved earlier.
void TInputAudioDeviceStream::SaveState(TIniFile& File, bool SaveConnections) {
    // The section is this stream's alone: keys of an earlier save (routes since
    // removed) must not come back when it is read.
    File.EraseSection(ID);
    const std::string& S = ID;
    if (SaveConnections) {
        // Indexes run without gaps because the reader stops at the first missing one. The other
        // keys of a route carry the device ID instead of the index.
        for (std::size_t i = 0; i < OutputChannels.size(); ++i) {
            const TOutputChannel& R = OutputChannels[i];
            File.WriteString(S, "Output device ID " + std::to_string(i), R.OutputDeviceID);
            WriteRoute(File, S, R, TRouteKeys(&R.OutputDeviceID));
        }
        File.WriteString(S, "Output monitor device ID", OutputMonitorDeviceID);
    }
    TAudioDeviceStream::SaveState(File);
}

// The file's version selects the route layout; with a version other than 1 or 2 no routes are
// read, but the base settings still are. Routes are appended, so those already in OutputChannels
// stay.
void TInputAudioDeviceStream::LoadState(const TIniFile& File, bool LoadConnections) {
    const int Version = File.ReadInteger(kStateGlobalSection, "Version", 0);
    const std::string S = SectionToRead(File);
    if (LoadConnections && Version == 1) {
        // Version 1 holds a single route under keys without a suffix, hence the null ID.
        OutputChannels.push_back(ReadRoute(File, S, File.ReadString(S, "Output device ID", ""), TRouteKeys(nullptr)));
        OutputMonitorDeviceID = File.ReadString(S, "Output monitor device ID", "");
    } else if (LoadConnections && Version == 2) {
        for (int i = 0; i < kMaxStateRoutes; ++i) {
            const std::string DeviceID = File.ReadString(S, "Output device ID " + std::to_string(i), "");
            // A missing key reads as empty and ends the list, so the loop usually stops well
            // before kMaxStateRoutes.
            if (DeviceID.empty()) break;
            OutputChannels.push_back(ReadRoute(File, S, DeviceID, TRouteKeys(&DeviceID)));
        }
        OutputMonitorDeviceID = File.ReadString(S, "Output monitor device ID", "");
    }
    // The base class picks the section again by the same rule, so routes and settings come from
    // the same one, legacy or current.
    TAudioDeviceStream::LoadState(File);
}

}  // namespace lanternmix
