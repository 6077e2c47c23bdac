// The editor-side channel-group solo of the reverb, in its own core: the
// reverb has no router, so both its channels are in group 0. Soloing
// another group leaves them at the anti-denormal noise, soloing their own
// group keeps them bit for bit, and solo off gives back the output of a
// core that was never soloed.
#include "DunmerrowSoloedOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

using dunmerrowtest::soloedOutputs;

TEST(DunmerrowGroupSolo, SoloOfAnotherGroupSilencesTheChannelsAndSoloOffRestoresThem)
{
    struct Row {
        const char* name;
        std::vector<double> solo;
        /// Both channels silent while the phase holds.
        bool silent;
    };
    const Row rows[] = {
        {"no group soloed", {0, 0}, false},          {"their own group soloed", {1, 0}, false},
        {"another group soloed", {0, 1}, true},      {"both groups soloed", {1, 1}, false},
        {"another group alone again", {0, 1}, true}, {"solo off again", {0, 0}, false},
    };
    std::vector<std::vector<double>> phases;
    for (const Row& r : rows)
        phases.push_back(r.solo);
    const auto outputs = soloedOutputs(phases);
    // The same core, never soloed, for the same blocks.
    const auto open = soloedOutputs(std::vector<std::vector<double>>(std::size(rows)));
    ASSERT_EQ(outputs.size(), std::size(rows));
    ASSERT_EQ(open.size(), std::size(rows));
    for (std::size_t p = 0; p < std::size(rows); ++p) {
        const Row& r = rows[p];
        SCOPED_TRACE(r.name);
        for (std::size_t c = 0; c < 2; ++c) {
            SCOPED_TRACE("channel " + std::to_string(c + 1));
            double openLoudest = 0.0;
            for (double v : open[p][c])
                openLoudest = std::fmax(openLoudest, std::fabs(v));
            EXPECT_GT(openLoudest, 0.01) << "the reverb is silent without a solo";
            const std::vector<double>& y = outputs[p][c];
            if (r.silent) {
                double loudest = 0.0;
                for (double v : y)
                    loudest = std::fmax(loudest, std::fabs(v));
                EXPECT_LE(loudest, 1e-11);
            } else {
                EXPECT_EQ(y, open[p][c]);
            }
        }
    }
}
