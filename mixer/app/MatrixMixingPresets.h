#pragma once
// Matrix-mixing presets (one INI file each, section "Matrix mixing preset")
// and the texts of the matrix-mixing panel: cell values, the slider's level,
// speaker and ASIO channel names. No Qt; GUI thread.
#include "MatrixMixing.h"

#include <string>

namespace lanternmix {

class TIniFile;

/// A named matrix for one pair of channel counts.
struct TMatrixMixingPreset {
    std::string Name;
    std::string FileName;
    int InputChannels = 0;   ///< cells per row
    int OutputChannels = 0;  ///< rows
    bool ApplyFaded = false;
    TBASSMixingMatrix MixingMatrix;
};

/// Reads `File` into `Preset` (missing keys keep the defaults: "Unnamed", the
/// preset's current counts and flag, cells 0). Counts outside
/// 0..kMaxMatrixChannels are limited to it, so a hostile file cannot ask for
/// a huge matrix. False when the file cannot be read (the preset then holds
/// the defaults and no rows).
bool LoadMatrixMixingPreset(const std::string& File, TMatrixMixingPreset& Preset);
/// The same from a store already read (FileName is left as it is).
void ReadMatrixMixingPreset(const TIniFile& Ini, TMatrixMixingPreset& Preset);
/// Writes the preset's keys into `File`, keeping the other keys already in it.
/// Stores `File` in FileName. False when the file cannot be written.
bool SaveMatrixMixingPreset(const std::string& File, TMatrixMixingPreset& Preset);

/// A cell as the grid shows it: general format, 4 significant digits ("0.7071").
std::string FormatMatrixCell(double Value);
/// A cell text as a gain: "." or "," as separator; a text that does not parse is 0.
double ParseMatrixCell(const std::string& Text);
/// The slider value (0..1500) as the cell text the slider writes ("0.50").
std::string MatrixSliderCellText(int Value);
/// The slider value as the level label's text ("-inf dB", "-6.0 dB", "0.0 dB", "+3.5 dB").
std::string MatrixSliderLevelText(int Value);
/// The slider position for a cell gain: gain·1000 rounded half to even, limited to 0..1500.
int MatrixSliderValue(double Gain);

/// The header of channel `Index` (0-based) in a stream of `Count` channels
/// (the speaker names for 1..8, "Channel n" otherwise).
std::string SpeakerName(int Count, int Index);
/// The first (K = 1) or second (K = 2) channel name in an ASIO pair text
/// ("Analog In 1/2" gives "Analog In 1" and "Analog In 2"; "Input 7" gives
/// "Input 7" and "Input 8").
std::string GetChannelName(const std::string& Text, int K);

}  // namespace lanternmix
