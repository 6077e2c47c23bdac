#pragma once
// Channel matrices of routes: the matrix type, its operations, the built-in
// up/down-mix matrices for 1 to 8 channels on each side and the names of
// channel configurations. Pure functions: any thread, no locks.
#include <string>
#include <vector>

namespace lanternmix {

/// Row per output channel, cell per input channel: cell [o][i] is the gain of
/// input channel i in output channel o (1.0 = unity). All rows have one length.
using TBASSMixingRow = std::vector<float>;
using TBASSMixingMatrix = std::vector<TBASSMixingRow>;

/// Largest channel count a matrix may have on either side (the layer's limit).
constexpr int kMaxMatrixChannels = 32;

/// Makes `Matrix` OutputCount rows of InputCount zero cells (negative counts: 0).
void CreateMixingMatrix(TBASSMixingMatrix& Matrix, int InputCount, int OutputCount);
/// Same row count and, when there are rows, the same first-row length.
bool SameMixingMatrixSize(const TBASSMixingMatrix& A, const TBASSMixingMatrix& B);
/// For counts 1..8 on both sides copies the built-in matrix into `Matrix`
/// (made by CreateMixingMatrix for the same counts), each row as long as the
/// matrix row holds; other counts leave `Matrix` as it is.
void GetUpDownMixingMatrix(TBASSMixingMatrix& Matrix, int InputCount, int OutputCount);
/// "1 channel (Mono)" ... "8 channels (7.1)", "<n> channels" above 8, "Not active" for 0 or less.
std::string GetChannelConfigurationName(int Count);
/// Destination takes the source's shape and cells; an empty source gives an empty copy.
void CopyMixingMatrix(const TBASSMixingMatrix& Source, TBASSMixingMatrix& Destination);
/// The cells row after row (row 0 first), as the mixer library takes them.
std::vector<float> MixingMatrixToBlock(const TBASSMixingMatrix& Matrix);

}  // namespace lanternmix
