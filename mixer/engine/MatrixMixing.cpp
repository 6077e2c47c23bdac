/*
 * Builds, copies and flattens gain matrices and supplies the fixed ones for going between 1 to 8
 * channels. The fixed ones are kept as text, parsed again at each request and copied into a matrix
 * the caller has already sized, so CreateMixingMatrix has to run on the target before
 * GetUpDownMixingMatrix. The functions share no changing state; they work on their arguments and
 * on constant tables. MixingMatrixToBlock is the last step before a matrix goes to the mixer
 * library, which takes one unbroken run of floats instead of nested rows.
 */
#include "MatrixMixing.h"

#include <charconv>
#include <cstring>

namespace lanternmix {

namespace {

// The built-in matrices, written as rows from output channel 0 on ("/" between
// rows, blanks between the cells of input channel 0 on). Equal counts are the
// identity and not listed. Cells are the floats nearest to the decimals, so
// 0.166, 0.142 and 0.14 stay what they say, not 1/6 or 1/7.
struct TUpDownEntry {
    int Inputs;
    int Outputs;
    // Must hold Outputs rows of Inputs cells each. A shorter text would leave the remaining cells
    // of the target as the caller made them.
    const char* Rows;
};

// Each unequal pair of counts from 1 to 8 has one entry. Reading {3, 2}: output 0 is 0.75 of input
// 0 plus 0.25 of input 2, output 1 is 0.75 of input 1 plus 0.25 of input 2, so input samples 1, 0,
// 1 give 1.0 and 0.25.
constexpr TUpDownEntry kUpDown[] = {
    {1, 2, "1 / 1"},
    {1, 3, "1 / 1 / 0.5"},
    {1, 4, "1 / 1 / 1 / 1"},
    {1, 5, "1 / 1 / 0.5 / 1 / 1"},
    {1, 6, "1 / 1 / 0.5 / 0.5 / 1 / 1"},
    {1, 7, "1 / 1 / 0.5 / 1 / 1 / 0.75 / 0.75"},
    {1, 8, "1 / 1 / 0.5 / 0.5 / 1 / 1 / 0.75 / 0.75"},
    {2, 1, "0.5 0.5"},
    {2, 3, "1 0 / 0 1 / 0.5 0.5"},
    {2, 4, "1 0 / 0 1 / 1 0 / 0 1"},
    {2, 5, "1 0 / 0 1 / 0.5 0.5 / 1 0 / 0 1"},
    {2, 6, "1 0 / 0 1 / 0.5 0.5 / 0.5 0.5 / 1 0 / 0 1"},
    {2, 7, "1 0 / 0 1 / 0.5 0.5 / 1 0 / 0 1 / 0.75 0.25 / 0.25 0.75"},
    {2, 8, "1 0 / 0 1 / 0.5 0.5 / 0.5 0.5 / 1 0 / 0 1 / 0.75 0.25 / 0.25 0.75"},
    {3, 1, "0.4 0.2 0.4"},
    {3, 2, "0.75 0 0.25 / 0 0.75 0.25"},
    {3, 4, "0.75 0 0.25 / 0 0.75 0.25 / 0.75 0 0.25 / 0 0.75 0.25"},
    {3, 5, "1 0 0 / 0 1 0 / 0 0 1 / 1 0 0 / 0 1 0"},
    {3, 6, "1 0 0 / 0 1 0 / 0 0 1 / 0.25 0.25 0.5 / 1 0 0 / 0 1 0"},
    {3, 7, "1 0 0 / 0 1 0 / 0 0 1 / 1 0 0 / 0 1 0 / 0.75 0 0.25 / 0 0.75 0.25"},
    {3, 8, "1 0 0 / 0 1 0 / 0 0 1 / 0.25 0.25 0.5 / 1 0 0 / 0 1 0 / 0.75 0 0.25 / 0 0.75 0.25"},
    {4, 1, "0.25 0.25 0.25 0.25"},
    {4, 2, "0.75 0 0.25 0 / 0 0.75 0 0.25"},
    {4, 3, "0.75 0 0.25 0 / 0 0.75 0 0.25 / 0.25 0.25 0.25 0.25"},
    {4, 5, "1 0 0 0 / 0 1 0 0 / 0.25 0.25 0.25 0.25 / 0 0 1 0 / 0 0 0 1"},
    {4, 6, "1 0 0 0 / 0 1 0 0 / 0.25 0.25 0.25 0.25 / 0.25 0.25 0.25 0.25 / 0 0 1 0 / 0 0 0 1"},
    {4, 7, "1 0 0 0 / 0 1 0 0 / 0.25 0.25 0.25 0.25 / 0 0 1 0 / 0 0 0 1 / 0.4 0 0.4 0 / 0 0.4 0 0.4"},
    {4, 8, "1 0 0 0 / 0 1 0 0 / 0.25 0.25 0.25 0.25 / 0.25 0.25 0.25 0.25 / 0 0 1 0 / 0 0 0 1 / "
           "0.4 0 0.4 0 / 0 0.4 0 0.4"},
    {5, 1, "0.2 0.2 0.2 0.2 0.2"},
    {5, 2, "0.5 0 0.25 0.25 0 / 0 0.5 0.25 0 0.25"},
    {5, 3, "0.5 0 0.25 0.25 0 / 0 0.5 0.25 0 0.25 / 0 0 1 0 0"},
    {5, 4, "0.75 0 0.25 0 0 / 0 0.75 0.25 0 0 / 0 0 0 1 0 / 0 0 0 0 1"},
    {5, 6, "1 0 0 0 0 / 0 1 0 0 0 / 0 0 1 0 0 / 0.2 0.2 0.2 0.2 0.2 / 0 0 0 1 0 / 0 0 0 0 1"},
    {5, 7, "1 0 0 0 0 / 0 1 0 0 0 / 0 0 1 0 0 / 0 0 0 1 0 / 0 0 0 0 1 / 0.4 0 0 0.4 0 / 0 0.4 0 0 0.4"},
    {5, 8, "1 0 0 0 0 / 0 1 0 0 0 / 0 0 1 0 0 / 0.2 0.2 0.2 0.2 0.2 / 0 0 0 1 0 / 0 0 0 0 1 / "
           "0.4 0 0 0.4 0 / 0 0.4 0 0 0.4"},
    {6, 1, "0.166 0.166 0.166 0.166 0.166 0.166"},
    {6, 2, "0.5 0 0.125 0.125 0.25 0 / 0 0.5 0.125 0.125 0 0.25"},
    {6, 3, "0.75 0 0 0 0.25 0 / 0 0.75 0 0 0 0.25 / 0 0 0.75 0.25 0 0"},
    {6, 4, "0.75 0 0.125 0.125 0 0 / 0 0.75 0.125 0.125 0 0 / 0 0 0.125 0.125 0.75 0 / "
           "0 0 0.125 0.125 0 0.75"},
    {6, 5, "1 0 0 0 0 0 / 0 1 0 0 0 0 / 0 0 0.75 0.25 0 0 / 0 0 0 0 1 0 / 0 0 0 0 0 1"},
    {6, 7, "1 0 0 0 0 0 / 0 1 0 0 0 0 / 0 0 0.75 0.25 0 0 / 0 0 0 0 1 0 / 0 0 0 0 0 1 / "
           "0.4 0 0 0 0.4 0 / 0 0.4 0 0 0 0.4"},
    {6, 8, "1 0 0 0 0 0 / 0 1 0 0 0 0 / 0 0 1 0 0 0 / 0 0 0 1 0 0 / 0 0 0 0 1 0 / 0 0 0 0 0 1 / "
           "0.4 0 0 0 0.4 0 / 0 0.4 0 0 0 0.4"},
    {7, 1, "0.142 0.142 0.142 0.142 0.142 0.142 0.142"},
    {7, 2, "0.75 0 0 0.125 0 0.125 0 / 0 0.75 0 0 0.125 0 0.125"},
    {7, 3, "0.75 0 0 0.125 0 0.125 0 / 0 0.75 0 0 0.125 0 0.125 / 0 0 1 0 0 0 0"},
    {7, 4, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0.75 0 0.25"},
    {7, 5, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 1 0 0 0 0 / 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0.75 0 0.25"},
    {7, 6, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 1 0 0 0 0 / 0.14 0.14 0.14 0.14 0.14 0.14 0.14 / "
           "0 0 0 0.75 0 0.25 0 / 0 0 0 0 0.75 0 0.25"},
    {7, 8, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 1 0 0 0 0 / 0.14 0.14 0.14 0.14 0.14 0.14 0.14 / "
           "0 0 0 1 0 0 0 / 0 0 0 0 1 0 0 / 0 0 0 0 0 1 0 / 0 0 0 0 0 0 1"},
    {8, 1, "0.125 0.125 0.125 0.125 0.125 0.125 0.125 0.125"},
    {8, 2, "0.5 0 0.125 0.125 0.125 0 0.125 0 / 0 0.5 0.125 0.125 0 0.125 0 0.125"},
    {8, 3, "0.75 0 0 0 0.125 0 0.125 0 / 0 0.75 0 0 0 0.125 0 0.125 / 0 0 0 0.75 0.25 0 0 0"},
    {8, 4, "0.7 0 0.05 0 0.125 0 0.125 0 / 0 0.7 0.05 0 0 0.125 0 0.125 / 0 0 0 0.05 0.7 0 0.25 0 / "
           "0 0 0 0.05 0 0.7 0 0.25"},
    {8, 5, "1 0 0 0 0 0 0 0 / 0 1 0 0 0 0 0 0 / 0 0 0.75 0.25 0 0 0 0 / 0 0 0 0 0.75 0 0.25 0 / "
           "0 0 0 0 0 0.75 0 0.25"},
    {8, 6, "1 0 0 0 0 0 0 0 / 0 1 0 0 0 0 0 0 / 0 0 1 0 0 0 0 0 / 0 0 0 1 0 0 0 0 / "
           "0 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0 0.75 0 0.25"},
    {8, 7, "1 0 0 0 0 0 0 0 / 0 1 0 0 0 0 0 0 / 0 0 0.75 0.25 0 0 0 0 / 0 0 0 0 1 0 0 0 / "
           "0 0 0 0 0 1 0 0 / 0 0 0 0 0 0 1 0 / 0 0 0 0 0 0 0 1"},
};

// Parses one table text into rows; locale-independent (from_chars).
TBASSMixingMatrix ParseRows(const char* Text) {
    // One row exists from the start, so the first cell has a place to go and each "/" only has to
    // open the next one: "1 / 1" has one slash and gives two rows of one cell.
    TBASSMixingMatrix Rows(1);
    const char* P = Text;
    const char* End = Text + std::strlen(Text);
    while (P < End) {
        if (*P == ' ') {
            ++P;
        } else if (*P == '/') {
            Rows.emplace_back();
            ++P;
        } else {
            float Value = 0.0f;
            // Stops at the first character that does not belong to the number; in "0.75 0" the
            // returned pointer lands on the blank.
            const auto R = std::from_chars(P, End, Value);
            Rows.back().push_back(Value);
            // If nothing could be read the pointer has not moved, so the loop steps over one
            // character itself; otherwise it would never end.
            P = R.ptr == P ? P + 1 : R.ptr;
        }
    }
    return Rows;
}

}  // namespace

void CreateMixingMatrix(TBASSMixingMatrix& Matrix, int InputCount, int OutputCount) {
    // The counts are tested before the casts because a negative int would turn into a huge size.
    // assign also replaces whatever the matrix held, so no old gain survives a resize.
    Matrix.assign(OutputCount > 0 ? static_cast<std::size_t>(OutputCount) : 0,
                  TBASSMixingRow(InputCount > 0 ? static_cast<std::size_t>(InputCount) : 0, 0.0f));
}

bool SameMixingMatrixSize(const TBASSMixingMatrix& A, const TBASSMixingMatrix& B) {
    // Comes first so that B[0] exists whenever A[0] does. Looking at the first row alone is enough
    // as long as all rows of a matrix have one length.
    if (A.size() != B.size()) return false;
    return A.empty() || A[0].size() == B[0].size();
}

void GetUpDownMixingMatrix(TBASSMixingMatrix& Matrix, int InputCount, int OutputCount) {
    if (InputCount < 1 || InputCount > 8 || OutputCount < 1 || OutputCount > 8) return;
    TBASSMixingMatrix Source;
    if (InputCount == OutputCount) {
        CreateMixingMatrix(Source, InputCount, OutputCount);
        // Equal counts pass each channel straight through: for 2 and 2, cells [0][0] and [1][1]
        // are 1 and the others stay 0.
        for (int i = 0; i < InputCount; ++i) Source[i][i] = 1.0f;
    } else {
        for (const TUpDownEntry& E : kUpDown)
            if (E.Inputs == InputCount && E.Outputs == OutputCount) Source = ParseRows(E.Rows);
    }
    // Bounded by both matrices, so a target made for smaller counts is filled only as far as it
    // reaches, and cells beyond the source keep their values.
    for (std::size_t o = 0; o < Matrix.size() && o < Source.size(); ++o)
        for (std::size_t i = 0; i < Matrix[o].size() && i < Source[o].size(); ++i) Matrix[o][i] = Source[o][i];
}

std::string GetChannelConfigurationName(int Count) {
    static const char* const kNames[] = {"1 channel (Mono)",          "2 channels (Stereo)", "3 channels",
                                         "4 channels (Quadrophonic)", "5 channels",          "6 channels (5.1)",
                                         "7 channels (6.1)",          "8 channels (7.1)"};
    if (Count <= 0) return "Not active";
    if (Count > 8) return std::to_string(Count) + " channels";
    // The two returns above keep Count within 1 to 8 here, so the index stays within 0 to 7.
    return kNames[Count - 1];
}

void CopyMixingMatrix(const TBASSMixingMatrix& Source, TBASSMixingMatrix& Destination) {
    // Without rows there is no first row to take the width from.
    if (Source.empty()) {
        Destination.clear();
        return;
    }
    // The shape comes from the source's first row: a shorter later row leaves zeros behind, a
    // longer one is cut. Source and Destination must be different objects, because the target is
    // zeroed here before the cells are read.
    CreateMixingMatrix(Destination, static_cast<int>(Source[0].size()), static_cast<int>(Source.size()));
    for (std::size_t o = 0; o < Source.size(); ++o)
        for (std::size_t i = 0; i < Destination[o].size() && i < Source[o].size(); ++i)
            Destination[o][i] = Source[o][i];
}

std::vector<float> MixingMatrixToBlock(const TBASSMixingMatrix& Matrix) {
    std::vector<float> Block;
    if (Matrix.empty()) return Block;
    const std::size_t Cells = Matrix[0].size();
    Block.reserve(Matrix.size() * Cells);
    // Short rows are padded with zeros and long ones cut to the first row's length, so cell [o][i]
    // is at index o * Cells + i. With 2 inputs and 3 outputs, cell [2][0] is at index 4.
    for (const TBASSMixingRow& Row : Matrix)
        for (std::size_t i = 0; i < Cells; ++i) Block.push_back(i < Row.size() ? Row[i] : 0.0f);
    return Block;
}

}  // namespace lanternmix
