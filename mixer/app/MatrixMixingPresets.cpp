/*
 * Moves a mixing matrix between a preset and a section of an INI file, and turns gains, slider
 * positions and channel numbers into the panel's texts. Loading fills a TIniFile and hands it to
 * ReadMatrixMixingPreset, which settles the two counts first, sizes the matrix by them and only
 * then reads the cells. Saving walks the matrix rows themselves. The text functions keep no state;
 * a slider value is a gain in thousandths, so 1000 is unity.
 */
#include "MatrixMixingPresets.h"

#include "IniFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lanternmix {

namespace {

constexpr const char* kSection = "Matrix mixing preset";

// The row is the output and the column the input, both from 0: output 1 fed by input 0 is
// "Matrix-1-0".
std::string CellKey(int Row, int Column) { return "Matrix-" + std::to_string(Row) + "-" + std::to_string(Column); }

std::string Fixed(double Value, int Decimals) {
    char B[64];
    std::snprintf(B, sizeof B, "%.*f", Decimals, Value);
    return B;
}

}  // namespace

bool LoadMatrixMixingPreset(const std::string& File, TMatrixMixingPreset& Preset) {
    TIniFile Ini;
    const bool Read = Ini.LoadFromFile(File);
    Preset.FileName = File;
    ReadMatrixMixingPreset(Ini, Preset);
    return Read;
}

void ReadMatrixMixingPreset(const TIniFile& Ini, TMatrixMixingPreset& Preset) {
    Preset.Name = Ini.ReadString(kSection, "Name", "Unnamed");
    // The key's spelling is part of the file format: reader and writer must agree on it, or saved
    // counts are not found again.
    Preset.InputChannels = std::clamp(Ini.ReadInteger(kSection, "Input chanels", Preset.InputChannels), 0, kMaxMatrixChannels);
    Preset.OutputChannels = std::clamp(Ini.ReadInteger(kSection, "Output chanels", Preset.OutputChannels), 0, kMaxMatrixChannels);
    Preset.ApplyFaded = Ini.ReadBool(kSection, "Apply faded", Preset.ApplyFaded);
    // Must follow both limits and precede the loops, which index the matrix by these counts.
    CreateMixingMatrix(Preset.MixingMatrix, Preset.InputChannels, Preset.OutputChannels);
    for (int i = 0; i < Preset.OutputChannels; ++i)
        for (int j = 0; j < Preset.InputChannels; ++j) {
            // NaN fails the comparison below too, so it also becomes 0.
            const double V = Ini.ReadFloat(kSection, CellKey(i, j), 0.0);
            // A gain the mixer cannot use (beyond ±1e6) reads as silence, not as noise.
            Preset.MixingMatrix[i][j] = std::fabs(V) <= 1e6 ? static_cast<float>(V) : 0.0f;
        }
}

bool SaveMatrixMixingPreset(const std::string& File, TMatrixMixingPreset& Preset) {
    TIniFile Ini;
    // The result is ignored because a new preset has no file yet; only the final write decides
    // what is returned.
    Ini.LoadFromFile(File);
    Preset.FileName = File;
    Ini.WriteString(kSection, "Name", Preset.Name);
    Ini.WriteInteger(kSection, "Input chanels", Preset.InputChannels);
    Ini.WriteInteger(kSection, "Output chanels", Preset.OutputChannels);
    Ini.WriteBool(kSection, "Apply faded", Preset.ApplyFaded);
    for (std::size_t i = 0; i < Preset.MixingMatrix.size(); ++i)
        for (std::size_t j = 0; j < Preset.MixingMatrix[i].size(); ++j)
            Ini.WriteFloat(kSection, CellKey(static_cast<int>(i), static_cast<int>(j)), Preset.MixingMatrix[i][j]);
    return Ini.SaveToFile(File);
}

std::string FormatMatrixCell(double Value) {
    char B[64];
    std::snprintf(B, sizeof B, "%.4g", Value);
    return B;
}

double ParseMatrixCell(const std::string& Text) {
    double V = 0.0;
    return TIniFile::ParseFloat(Text, V) ? V : 0.0;
}

// Two decimals are coarser than the slider: 707 is written as "0.71", which reads back as position
// 710.
std::string MatrixSliderCellText(int Value) { return Fixed(Value / 1000.0, 2); }

std::string MatrixSliderLevelText(int Value) {
    if (Value <= 0) return "-inf dB";
    const float D = static_cast<float>(20.0 * std::log10(Value / 1000.0));
    std::string T = Fixed(D, 1);
    if (T == "-0.0") T = "0.0";  // a level just below unity rounds to zero, without a sign
    // The rounded text is tested as well as the sign: 1005 is about +0.04 dB and shows "0.0 dB",
    // without a plus.
    if (D > 0 && T != "0.0") return "+" + T + " dB";
    return T + " dB";
}

int MatrixSliderValue(double Gain) {
    const double V = std::nearbyint(Gain * 1000.0);  // the default rounding mode: halves to even
    // Written as a negation so that NaN gives 0 like a negative gain. The upper limit is applied
    // before the cast, because a huge double does not fit an int.
    if (!(V >= 0)) return 0;
    return static_cast<int>(std::min(V, 1500.0));
}

std::string SpeakerName(int Count, int Index) {
    // Row Count - 1 holds the names for Count channels. Short rows are filled up with null
    // pointers, so Index must stay below Count before a name becomes a std::string.
    static const char* const kNames[8][8] = {
        {"Mono"},
        {"Front Left", "Front Right"},
        {"Front Left", "Front Right", "Fr. Center"},
        {"Front Left", "Front Right", "Rear Left", "Rear Right"},
        {"Front Left", "Front Right", "Fr. Center", "Rear Left", "Rear Right"},
        {"Front Left", "Front Right", "Fr. Center", "LFE", "Rear Left", "Rear Right"},
        {"Front Left", "Front Right", "Fr. Center", "Rear Left", "Rear Right", "Side Left", "Side Right"},
        {"Front Left", "Front Right", "Fr. Center", "LFE", "Rear Left", "Rear Right", "Side Left", "Side Right"},
    };
    if (Count >= 1 && Count <= 8 && Index >= 0 && Index < Count) return kNames[Count - 1][Index];
    return "Channel " + std::to_string(Index + 1);
}

std::string GetChannelName(const std::string& T, int K) {
    const std::size_t Slash = T.rfind('/');
    if (Slash != std::string::npos) {
        const std::string After = T.substr(Slash + 1);
        if (K == 1) return T.substr(0, Slash);
        // The last blank at or before the slash keeps the common prefix ("Analog In ").
        const std::size_t Blank = Slash == 0 ? std::string::npos : T.rfind(' ', Slash - 1);
        if (Blank == std::string::npos || Blank == 0) return After;
        // "Analog In 1/2": the slash is at 11 and the blank at 9, so "Analog In " and "2" are
        // joined.
        return T.substr(0, Blank + 1) + After;
    }
    // No slash: a number at the end counts on ("Input 7" and "Input 8").
    const std::string Tail = T.size() >= 2 ? T.substr(T.size() - 2) : T;
    int M = -1;
    int TailValue = 0;
    if (TIniFile::ParseInteger(Tail, TailValue) && TailValue >= 0 && !T.empty()) M = TailValue;
    if (M < 0) return T + (K == 1 ? " 1" : " 2");
    if (K == 1) return T;
    const int Digits = static_cast<int>(std::to_string(M).size());
    // Cuts the number and the one character before it: "Input 12" has 8 characters, keeps 5 and
    // becomes "Input 13".
    const int Keep = std::max(0, static_cast<int>(T.size()) - Digits - 1);
    return T.substr(0, Keep) + " " + std::to_string(M + 1);
}

}  // namespace lanternmix
