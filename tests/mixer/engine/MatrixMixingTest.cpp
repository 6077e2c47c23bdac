// The channel matrices: the up/down-mix table for every pair of 1 to 8
// channels, the configuration names and the matrix operations.
#include "MatrixMixing.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>

using namespace lanternmix;

namespace {

// The expected matrices in the form a reader of the mixer's documentation
// sees them: rows from output channel 0, "/" between rows.
struct Case {
    // The number of cells in each row of the text.
    int inputs;
    // The number of rows, which are divided by "/".
    int outputs;
    // Cell i of row o is the gain from input i to output o. For 3 to 2 channels, "0.75 0 0.25 / 0
    // 0.75 0.25" makes output 0 from 0.75 of input 0 and 0.25 of input 2.
    const char* rows;
};

// Holds the 56 pairs with different counts; the 8 equal pairs are missing because the test expects
// an identity matrix for them. The gains are fixed values and not the result of a formula: some
// rows add up to 1, others do not, such as "0.4 0 0.4 0" in the 4 to 7 entry. They can't be
// replaced by a normalising calculation.
const Case kTable[] = {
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
    {4, 8, "1 0 0 0 / 0 1 0 0 / 0.25 0.25 0.25 0.25 / 0.25 0.25 0.25 0.25 / 0 0 1 0 / 0 0 0 1 / 0.4 0 0.4 0 / 0 0.4 0 0.4"},
    {5, 1, "0.2 0.2 0.2 0.2 0.2"},
    {5, 2, "0.5 0 0.25 0.25 0 / 0 0.5 0.25 0 0.25"},
    {5, 3, "0.5 0 0.25 0.25 0 / 0 0.5 0.25 0 0.25 / 0 0 1 0 0"},
    {5, 4, "0.75 0 0.25 0 0 / 0 0.75 0.25 0 0 / 0 0 0 1 0 / 0 0 0 0 1"},
    {5, 6, "1 0 0 0 0 / 0 1 0 0 0 / 0 0 1 0 0 / 0.2 0.2 0.2 0.2 0.2 / 0 0 0 1 0 / 0 0 0 0 1"},
    {5, 7, "1 0 0 0 0 / 0 1 0 0 0 / 0 0 1 0 0 / 0 0 0 1 0 / 0 0 0 0 1 / 0.4 0 0 0.4 0 / 0 0.4 0 0 0.4"},
    {5, 8, "1 0 0 0 0 / 0 1 0 0 0 / 0 0 1 0 0 / 0.2 0.2 0.2 0.2 0.2 / 0 0 0 1 0 / 0 0 0 0 1 / 0.4 0 0 0.4 0 / 0 0.4 0 0 0.4"},
    {6, 1, "0.166 0.166 0.166 0.166 0.166 0.166"},
    {6, 2, "0.5 0 0.125 0.125 0.25 0 / 0 0.5 0.125 0.125 0 0.25"},
    {6, 3, "0.75 0 0 0 0.25 0 / 0 0.75 0 0 0 0.25 / 0 0 0.75 0.25 0 0"},
    {6, 4, "0.75 0 0.125 0.125 0 0 / 0 0.75 0.125 0.125 0 0 / 0 0 0.125 0.125 0.75 0 / 0 0 0.125 0.125 0 0.75"},
    {6, 5, "1 0 0 0 0 0 / 0 1 0 0 0 0 / 0 0 0.75 0.25 0 0 / 0 0 0 0 1 0 / 0 0 0 0 0 1"},
    {6, 7, "1 0 0 0 0 0 / 0 1 0 0 0 0 / 0 0 0.75 0.25 0 0 / 0 0 0 0 1 0 / 0 0 0 0 0 1 / 0.4 0 0 0 0.4 0 / 0 0.4 0 0 0 0.4"},
    {6, 8, "1 0 0 0 0 0 / 0 1 0 0 0 0 / 0 0 1 0 0 0 / 0 0 0 1 0 0 / 0 0 0 0 1 0 / 0 0 0 0 0 1 / 0.4 0 0 0 0.4 0 / 0 0.4 0 0 0 0.4"},
    {7, 1, "0.142 0.142 0.142 0.142 0.142 0.142 0.142"},
    {7, 2, "0.75 0 0 0.125 0 0.125 0 / 0 0.75 0 0 0.125 0 0.125"},
    {7, 3, "0.75 0 0 0.125 0 0.125 0 / 0 0.75 0 0 0.125 0 0.125 / 0 0 1 0 0 0 0"},
    {7, 4, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0.75 0 0.25"},
    {7, 5, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 1 0 0 0 0 / 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0.75 0 0.25"},
    {7, 6, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 1 0 0 0 0 / 0.14 0.14 0.14 0.14 0.14 0.14 0.14 / 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0.75 0 0.25"},
    {7, 8, "1 0 0 0 0 0 0 / 0 1 0 0 0 0 0 / 0 0 1 0 0 0 0 / 0.14 0.14 0.14 0.14 0.14 0.14 0.14 / 0 0 0 1 0 0 0 / 0 0 0 0 1 0 0 / 0 0 0 0 0 1 0 / 0 0 0 0 0 0 1"},
    {8, 1, "0.125 0.125 0.125 0.125 0.125 0.125 0.125 0.125"},
    {8, 2, "0.5 0 0.125 0.125 0.125 0 0.125 0 / 0 0.5 0.125 0.125 0 0.125 0 0.125"},
    {8, 3, "0.75 0 0 0 0.125 0 0.125 0 / 0 0.75 0 0 0 0.125 0 0.125 / 0 0 0 0.75 0.25 0 0 0"},
    {8, 4, "0.7 0 0.05 0 0.125 0 0.125 0 / 0 0.7 0.05 0 0 0.125 0 0.125 / 0 0 0 0.05 0.7 0 0.25 0 / 0 0 0 0.05 0 0.7 0 0.25"},
    {8, 5, "1 0 0 0 0 0 0 0 / 0 1 0 0 0 0 0 0 / 0 0 0.75 0.25 0 0 0 0 / 0 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0 0.75 0 0.25"},
    {8, 6, "1 0 0 0 0 0 0 0 / 0 1 0 0 0 0 0 0 / 0 0 1 0 0 0 0 0 / 0 0 0 1 0 0 0 0 / 0 0 0 0 0.75 0 0.25 0 / 0 0 0 0 0 0.75 0 0.25"},
    {8, 7, "1 0 0 0 0 0 0 0 / 0 1 0 0 0 0 0 0 / 0 0 0.75 0.25 0 0 0 0 / 0 0 0 0 1 0 0 0 / 0 0 0 0 0 1 0 0 / 0 0 0 0 0 0 1 0 / 0 0 0 0 0 0 0 1"},
};

// Turns the text of a table entry into a matrix. It starts with one empty row and each "/" opens
// another, so n slashes give n + 1 rows. The slash needs a blank on both sides: "/1" would be
// taken as one word, and std::stof throws on it.
TBASSMixingMatrix Expected(const char* text) {
    TBASSMixingMatrix m(1);
    std::istringstream in(text);
    // Keeps the splitting into words independent of the global C++ locale.
    in.imbue(std::locale::classic());
    std::string word;
    while (in >> word) {
        if (word == "/") {
            m.emplace_back();
            continue;
        }
        // Going through float matters: std::stof("0.142") is the same value as 0.142f, so the test
        // can compare cells exactly and needs no tolerance.
        m.back().push_back(std::stof(word));
    }
    return m;
}

TEST(MatrixMixingTest, UpDownTable_ExactForEveryPairOfOneToEightChannels) {
    int checked = 0;
    for (int in = 1; in <= 8; ++in)
        for (int out = 1; out <= 8; ++out) {
            SCOPED_TRACE(std::to_string(in) + " -> " + std::to_string(out));
            TBASSMixingMatrix m;
            // The order counts: this call gives the matrix its size, out rows of in cells, and the
            // next one fills in the gains.
            CreateMixingMatrix(m, in, out);
            GetUpDownMixingMatrix(m, in, out);
            ASSERT_EQ(m.size(), static_cast<std::size_t>(out));
            TBASSMixingMatrix want;
            // With equal counts each channel goes straight to the output of the same number, so
            // only the diagonal is 1.
            if (in == out) {
                CreateMixingMatrix(want, in, out);
                for (int i = 0; i < in; ++i) want[i][i] = 1.0f;
            } else {
                const Case* c = nullptr;
                for (const Case& k : kTable)
                    if (k.inputs == in && k.outputs == out) c = &k;
                // Stops the test if a pair has no entry, before the pointer is used.
                ASSERT_NE(c, nullptr);
                want = Expected(c->rows);
            }
            // Both sizes are checked before the cells, so a table entry with a "/" too few fails
            // here and is not read past its last row.
            ASSERT_EQ(want.size(), m.size());
            for (int o = 0; o < out; ++o) {
                ASSERT_EQ(m[o].size(), static_cast<std::size_t>(in));
                for (int i = 0; i < in; ++i) EXPECT_EQ(m[o][i], want[o][i]) << "row " << o << " cell " << i;
            }
            ++checked;
        }
    // Proves that the loops really went through all 8 * 8 pairs.
    EXPECT_EQ(checked, 64);
}

// A seventh is stored as 0.142 in the mix to mono and as 0.14 in row 3 of 7 to 6. Putting 1.0f / 7
// in the table would sound the same but fail here, since the comparison is exact.
TEST(MatrixMixingTest, UpDownTable_KeepsTheDecimalsNotTheFractions) {
    TBASSMixingMatrix m;
    CreateMixingMatrix(m, 7, 1);
    GetUpDownMixingMatrix(m, 7, 1);
    for (float v : m[0]) EXPECT_EQ(v, 0.142f);
    CreateMixingMatrix(m, 7, 6);
    GetUpDownMixingMatrix(m, 7, 6);
    for (float v : m[3]) EXPECT_EQ(v, 0.14f);
    CreateMixingMatrix(m, 2, 6);
    GetUpDownMixingMatrix(m, 2, 6);
    // Written as a literal and not taken from the text table, so this one matrix is also checked
    // without the parser above.
    const TBASSMixingMatrix want = {{1, 0}, {0, 1}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 1}};
    EXPECT_EQ(m, want);
}

// One count outside the range is enough to skip the table, on either side. Together the two checks
// show that the matrix is unchanged and that all its cells are still 0, so such a route passes no
// sound until gains are set.
TEST(MatrixMixingTest, CountsOutsideOneToEight_LeaveTheMatrixAsCreated) {
    struct C {
        int in, out;
    };
    for (const C c : {C{9, 2}, C{2, 9}, C{0, 2}, C{2, 0}, C{-1, 3}}) {
        SCOPED_TRACE(std::to_string(c.in) + " -> " + std::to_string(c.out));
        TBASSMixingMatrix m;
        CreateMixingMatrix(m, c.in, c.out);
        const TBASSMixingMatrix before = m;
        GetUpDownMixingMatrix(m, c.in, c.out);
        EXPECT_EQ(m, before);
        for (const auto& row : m)
            for (float v : row) EXPECT_EQ(v, 0.0f);
    }
}

TEST(MatrixMixingTest, ConfigurationNames) {
    struct C {
        int count;
        const char* name;
    };
    // The names in brackets belong to certain counts only; 3, 5 and those above 8 get the plain
    // number. Zero and negative counts both mean that nothing is active.
    for (const C c : {C{1, "1 channel (Mono)"}, C{2, "2 channels (Stereo)"}, C{3, "3 channels"},
                      C{4, "4 channels (Quadrophonic)"}, C{5, "5 channels"}, C{6, "6 channels (5.1)"},
                      C{7, "7 channels (6.1)"}, C{8, "8 channels (7.1)"}, C{9, "9 channels"},
                      C{12, "12 channels"}, C{0, "Not active"}, C{-1, "Not active"}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(GetChannelConfigurationName(c.count), c.name);
    }
}

TEST(MatrixMixingTest, SizeCopyAndBlock) {
    TBASSMixingMatrix a, b;
    // Two matrices without any rows count as the same size.
    EXPECT_TRUE(SameMixingMatrixSize(a, b));
    CreateMixingMatrix(a, 2, 2);
    // The arguments are inputs, then outputs, the reverse of the index order [output][input]. Here
    // only the number of inputs differs, so comparing the number of rows alone would miss it.
    CreateMixingMatrix(b, 3, 2);
    EXPECT_FALSE(SameMixingMatrixSize(a, b));
    CreateMixingMatrix(b, 2, 2);
    EXPECT_TRUE(SameMixingMatrixSize(a, b));

    TBASSMixingMatrix src;
    CreateMixingMatrix(src, 2, 3);
    src[2][1] = 0.25f;
    // The target starts with another size and a value of its own, so the copy has to resize it and
    // leave nothing of the 9 behind.
    TBASSMixingMatrix dst = {{9.0f}};
    CopyMixingMatrix(src, dst);
    EXPECT_EQ(dst, src);
    // Copying an empty matrix empties the target; it is not treated as "nothing to do".
    CopyMixingMatrix(TBASSMixingMatrix{}, dst);
    EXPECT_TRUE(dst.empty());

    // Cell i of row o lands at o * inputs + i, here 2 * 2 + 1 = 5. Code that hands the block on
    // must keep this order, or inputs and outputs are mixed up.
    const std::vector<float> block = MixingMatrixToBlock(src);
    ASSERT_EQ(block.size(), 6u);
    EXPECT_EQ(block[5], 0.25f);  // row 2 cell 1: rows one after the other
}

}  // namespace
