/*
 * Compares the partitioned convolver, the short direct filter and their arithmetic kernels with
 * sums worked out in the tests. Both filters treat the signal before the first sample as constant
 * at input[0], so the reference loops use input[0] for negative indices. The convolver delays its
 * output by its first partition size and overwrites the output buffer; the direct filter has no
 * delay and can add onto what is there, which lets the two be joined into one long filter without
 * latency. Some comparisons allow rounding, others demand identical bits, and that difference is
 * part of what is tested.
 */
#include "Audio/Vendrel/CVendrelDirectFir.h"
#include "Audio/Vendrel/CVendrelPartitionedFir.h"
#include "Audio/Vendrel/VendrelKernels.h"
#include "SimdForms.h"

#include <Fft.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {
using nrv::CVendrelBlockSource;
using nrv::CVendrelDirectFir;
using nrv::CVendrelPartitionedFir;

// Also supplies input signals, not just taps. The fixed seed repeats the same values on each run,
// so a failing sample index can be reproduced; different seeds keep taps and input unrelated.
std::vector<double> randomTaps(std::int32_t count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> taps(static_cast<std::size_t>(count));
    for (double& t : taps)
        t = u(rng);
    return taps;
}

// Output of the convolver over a whole signal, fed in chunks of the given sizes (cycled).
std::vector<double> run(CVendrelPartitionedFir& fir, const std::vector<double>& input,
                        const std::vector<std::int32_t>& chunks)
{
    // -99 lies far outside the results expected here, so a sample that process() leaves unwritten
    // shows up in the comparison.
    std::vector<double> out(input.size(), -99.0);
    std::size_t pos = 0;
    for (std::size_t c = 0; pos < input.size(); ++c) {
        // The last chunk is cut to what remains: 9000 samples in chunks of 1000 divide evenly, but
        // in chunks of 129 the 70th call gets 99. The chunk list must not be empty, and at least
        // one size must be positive or pos would never reach the end.
        const std::int32_t n =
            std::int32_t(std::min<std::size_t>(std::size_t(chunks[c % chunks.size()]), input.size() - pos));
        fir.process(input.data() + pos, out.data() + pos, n);
        pos += std::size_t(n);
    }
    return out;
}

// The rounding error of a convolution grows with the sum of the tap magnitudes, so the bound
// scales with it. The added 1 keeps the bound above zero for very small taps. With 936 taps
// averaging 0.5 in magnitude it is about 4.7e-10.
double tolerance(const std::vector<double>& taps)
{
    double sum = 0.0;
    for (double t : taps)
        sum += std::fabs(t);
    return 1e-12 * (sum + 1.0);
}

struct Layout {
    std::int32_t firstSize;
    std::int32_t taps;
};
// The layouts of the planner's examples, so the segment boundaries are crossed.
const Layout kLayouts[] = {{128, 575}, {128, 2000}, {64, 936}, {128, 8192}, {16, 100}};

TEST(CVendrelPartitionedFir, ImpulseResponseIsTheTapsDelayedByTheLatency)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::to_string(layout.firstSize) + " / " + std::to_string(layout.taps));
        const auto taps = randomTaps(layout.taps, 7);
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), layout.firstSize, taps.data(), layout.taps);
        ASSERT_TRUE(fir.isReady());
        EXPECT_EQ(fir.latency(), layout.firstSize);
        // 37 is not a multiple of any partition size, so the impulse falls inside a block and not
        // on its edge.
        const std::int32_t p = 37;
        // The 300 extra samples check that the response also ends. For 128 / 575 it occupies
        // samples 165 to 739 of 1040. input[0] stays 0, so the assumed past is silent.
        std::vector<double> input(std::size_t(p + layout.firstSize + layout.taps + 300), 0.0);
        input[p] = 1.0;
        const auto out = run(fir, input, {128});
        const double tol = 1e-12;
        for (std::size_t i = 0; i < out.size(); ++i) {
            // k is the tap index that should appear at sample i; it is negative until both the
            // impulse position and the latency have passed.
            const std::int64_t k = std::int64_t(i) - p - layout.firstSize;
            const double expected = (k >= 0 && k < layout.taps) ? taps[std::size_t(k)] : 0.0;
            ASSERT_NEAR(out[i], expected, tol) << "sample " << i;
        }
    }
}

TEST(CVendrelPartitionedFir, ConstantInputGivesTheTapSumFromTheFirstSample)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(std::to_string(layout.firstSize) + " / " + std::to_string(layout.taps));
        const auto taps = randomTaps(layout.taps, 11);
        double sum = 0.0;
        for (double t : taps)
            sum += t;
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), layout.firstSize, taps.data(), layout.taps);
        // With a constant past, the first output is already c times the tap sum. A convolver
        // starting from zeros would ramp up over the length of the filter instead.
        const double c = -0.625;
        const std::vector<double> input(std::size_t(3 * layout.taps + 1000), c);
        const auto out = run(fir, input, {100});
        for (std::size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], c * sum, tolerance(taps)) << "sample " << i;
        // A restart starts again in the steady state of the next first sample.
        fir.restart();
        // The new constant differs from the old one, so any -0.625 left in the history after the
        // restart would pull the first samples away from 2.0 * sum.
        const std::vector<double> next(std::size_t(layout.taps + 500), 2.0);
        const auto again = run(fir, next, {33});
        for (std::size_t i = 0; i < again.size(); ++i)
            ASSERT_NEAR(again[i], 2.0 * sum, tolerance(taps)) << "sample " << i;
    }
}

TEST(CVendrelPartitionedFir, ChunkingDoesNotChangeTheOutput)
{
    const auto taps = randomTaps(2000, 3);
    const auto input = randomTaps(9000, 5);
    std::vector<double> whole;
    {
        // One call with the whole signal is the reference. 9000 is not a multiple of 128, so it
        // ends inside a block.
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, taps.data(), 2000);
        whole = run(fir, input, {9000});
    }
    const std::vector<std::vector<std::int32_t>> chunkings = {{1}, {129}, {1000}, {3, 77, 200}, {128}, {600}};
    for (const auto& chunks : chunkings) {
        SCOPED_TRACE(chunks.front());
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, taps.data(), 2000);
        // Compared without a tolerance: how the caller cuts the signal must not alter even the
        // rounding. The chunk sizes include single samples, an exact block, one sample more than a
        // block and a mixed cycle.
        EXPECT_EQ(run(fir, input, chunks), whole);
    }
}

TEST(CVendrelPartitionedFir, MatchesTheDirectConvolutionOfARandomSignal)
{
    // 936 taps at 64 is planned as 3 x 64 and 3 x 256, so the sum is checked across two segments
    // with different partition sizes.
    const auto taps = randomTaps(936, 17);
    const auto input = randomTaps(4000, 19);
    CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 64, taps.data(), 936);
    const auto out = run(fir, input, {64});
    // Before the first sample the signal is taken as constant at input[0].
    for (std::size_t i = 0; i < out.size(); ++i) {
        long double expected = 0.0L;
        for (std::int64_t m = 0; m < 936; ++m) {
            // Sample i sees the input delayed by the latency of 64 and by the tap index. At i = 0
            // each j is negative, so the expected value is input[0] times the tap sum.
            const std::int64_t j = std::int64_t(i) - 64 - m;
            expected += (long double)taps[std::size_t(m)] * (j >= 0 ? input[std::size_t(j)] : input[0]);
        }
        ASSERT_NEAR(out[i], double(expected), tolerance(taps)) << "sample " << i;
    }
}

TEST(CVendrelPartitionedFir, GenericFormsGiveTheSameOutput)
{
    const auto taps = randomTaps(2000, 23);
    const auto input = randomTaps(5000, 29);
    std::vector<double> fast;
    {
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, taps.data(), 2000);
        fast = run(fir, input, {128});
    }
    // The switch comes before the second convolver is built, so the preparation of its taps as
    // well as its processing runs with the generic forms.
    lmx::test::forceGenericSimd(true);
    EXPECT_FALSE(nrv::vendrelUsesFma());
    std::vector<double> generic;
    {
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, taps.data(), 2000);
        generic = run(fir, input, {128});
    }
    // Switched back before the comparison, so that later tests do not inherit the generic forms.
    lmx::test::forceGenericSimd(false);
    EXPECT_EQ(fast, generic);
}

TEST(CVendrelPartitionedFir, NoTapsBuildsNoSegmentsAndGivesSilence)
{
    // A null tap pointer is accepted together with a count of 0.
    CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, nullptr, 0);
    EXPECT_EQ(fir.segmentCount(), 0);
    // out starts at 5.0, so the silence has to be written; leaving the buffer untouched would
    // fail.
    std::vector<double> in(300, 1.0), out(300, 5.0);
    fir.process(in.data(), out.data(), 300);
    EXPECT_EQ(out, std::vector<double>(300, 0.0));
    // No expectation follows: this step passes when the call with a negative count simply returns.
    fir.process(in.data(), out.data(), -4);
}

TEST(CVendrelPartitionedFir, LastPartitionIsPaddedWithZeros)
{
    // 575 taps in 5 x 128: the last partition holds 63 taps and 65 zeros.
    const auto taps = randomTaps(575, 31);
    CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, taps.data(), 575);
    ASSERT_EQ(fir.segmentCount(), 1);
    EXPECT_EQ(fir.segment(0).partitionCount(), 5);
    std::vector<double> input(2000, 0.0);
    // A zero first sample makes the assumed past silent, which is why the impulse sits at index 1.
    input[0] = 0.0;
    input[1] = 1.0;
    const auto out = run(fir, input, {128});
    // The last tap is heard at 1 + 128 + 574 = 703, so the check starts at 704. Samples 704 to 768
    // are where the 65 padding entries of the last partition would be heard if they were not zero.
    for (std::size_t i = 1 + 128 + 575; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.0, 1e-12) << i;
}

TEST(CVendrelDirectFir, ConvolvesWithoutLatencyAndStartsSteady)
{
    for (std::int32_t count : {1, 5, 40, 64, 100}) {
        SCOPED_TRACE(count);
        const auto taps = randomTaps(count, 41);
        // The direct filter keeps at most 64 taps: with 100 given, the first 64 are used and the
        // other 36 are ignored.
        const std::int32_t used = std::min(count, 64);
        CVendrelDirectFir head(CVendrelBlockSource::heap(), taps.data(), count);
        EXPECT_EQ(head.tapCount(), used);
        const auto input = randomTaps(500, 43);
        std::vector<double> out(500, 1.0);
        // The last argument selects adding (true) or overwriting (false). Blocks at 50, 150, 250
        // and so on add onto the initial 1.0, while those at 0, 100, 200 replace it, so both modes
        // run within one continuous signal.
        for (std::size_t pos = 0; pos < 500; pos += 50)
            head.process(input.data() + pos, out.data() + pos, 50, pos % 100 == 50);
        for (std::size_t i = 0; i < 500; ++i) {
            long double expected = 0.0L;
            for (std::int64_t m = 0; m < used; ++m) {
                const std::int64_t j = std::int64_t(i) - m;
                expected += (long double)taps[std::size_t(m)] * (j >= 0 ? input[std::size_t(j)] : input[0]);
            }
            // Odd 50-blocks were added onto 1.0.
            const double offset = (i / 50) % 2 == 1 ? 1.0 : 0.0;
            ASSERT_NEAR(out[i], double(expected) + offset, 1e-12) << i;
        }
    }
}

TEST(CVendrelDirectFir, HeadPlusConvolverEqualsTheFullConvolution)
{
    // Zero latency with 1000 taps: a 64-tap head and a 936-tap convolver at B = 64.
    const auto taps = randomTaps(1000, 47);
    const auto input = randomTaps(3000, 53);
    CVendrelDirectFir head(CVendrelBlockSource::heap(), taps.data(), 64);
    // The tail's latency of 64 equals the number of taps the head takes, so its first tap,
    // taps[64], lands exactly 64 samples late with no extra delay line. Changing either 64 alone
    // would open a gap or an overlap.
    CVendrelPartitionedFir tail(CVendrelBlockSource::heap(), 64, taps.data() + 64, 936);
    std::vector<double> out(3000);
    for (std::size_t pos = 0; pos < 3000; pos += 100) {
        // The convolver overwrites the output and the head then adds to it. In the reverse order
        // the head's part would be lost.
        tail.process(input.data() + pos, out.data() + pos, 100);
        head.process(input.data() + pos, out.data() + pos, 100, true);
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        long double expected = 0.0L;
        for (std::int64_t m = 0; m < 1000; ++m) {
            const std::int64_t j = std::int64_t(i) - m;
            expected += (long double)taps[std::size_t(m)] * (j >= 0 ? input[std::size_t(j)] : input[0]);
        }
        ASSERT_NEAR(out[i], double(expected), tolerance(taps)) << i;
    }
}

// The two forms may differ in the last bits, because a fused multiply-add rounds once where a
// separate multiply and add round twice; hence a small tolerance. The length 203 = 4 * 50 + 3
// leaves a remainder after groups of four.
TEST(VendrelKernels, GenericAndFmaFormsAgree)
{
    const auto a = randomTaps(203, 61);
    const auto b = randomTaps(203, 67);
    const double fast = nrv::dotDoubles(a.data(), b.data(), 203);
    // Both rows start from the same 0.5, so a difference at the end can come only from the kernel.
    std::vector<double> rowFast(203, 0.5), rowGeneric(203, 0.5);
    nrv::weightedRowPair(a.data(), b.data(), 0.3, -1.7, rowFast.data(), 203, true);
    lmx::test::forceGenericSimd(true);
    const double generic = nrv::dotDoubles(a.data(), b.data(), 203);
    nrv::weightedRowPair(a.data(), b.data(), 0.3, -1.7, rowGeneric.data(), 203, true);
    lmx::test::forceGenericSimd(false);
    EXPECT_NEAR(fast, generic, 1e-13);
    for (std::size_t k = 0; k < 203; ++k)
        EXPECT_NEAR(rowFast[k], rowGeneric[k], 4e-16 * (std::fabs(rowGeneric[k]) + 2.0));
}
TEST(VendrelKernels, SpectrumProductsSumEveryPartitionAndAgreeBitForBit)
{
    // Packed spectra of 2n points: DC and Nyquist reals, then n - 1 complex bins.
    struct Case {
        std::int32_t n, count;
    };
    // Whole and partial groups of four bins; one partition, a few, and more
    // than the vector forms keep in flight.
    for (const Case c : {Case{1, 3}, Case{2, 3}, Case{3, 1}, Case{5, 3}, Case{8, 7}, Case{9, 3}, Case{13, 1},
                         Case{128, 3}, Case{129, 7}}) {
        SCOPED_TRACE(testing::Message() << "n " << c.n << " count " << c.count);
        const std::int32_t n = c.n, count = c.count;
        std::vector<std::vector<double>> x, packed, xSplit, split;
        for (std::int32_t j = 0; j < count; ++j) {
            x.push_back(randomTaps(2 * n, 71 + unsigned(j)));
            packed.push_back(randomTaps(2 * n, 83 + unsigned(j)));
            // The split form has its own length, given by splitSpectrumSize(n), so it must not be
            // sized as 2 * n like the packed form.
            xSplit.emplace_back(std::size_t(nrv::splitSpectrumSize(n)));
            nrv::splitSpectrum(x.back().data(), xSplit.back().data(), n);
            split.emplace_back(std::size_t(nrv::splitSpectrumSize(n)));
            nrv::splitSpectrum(packed.back().data(), split.back().data(), n);
        }
        std::vector<const double*> xs, hs;
        for (std::int32_t j = 0; j < count; ++j) {
            xs.push_back(xSplit[std::size_t(j)].data());
            hs.push_back(split[std::size_t(j)].data());
        }
        std::vector<double> fast(std::size_t(2 * n)), generic(std::size_t(2 * n));
        // The factors go in as split spectra, one pointer per partition, but the summed product
        // comes out packed, with 2 * n doubles.
        nrv::multiplySplitSpectra(xs.data(), hs.data(), count, fast.data(), n);
        lmx::test::forceGenericSimd(true);
        nrv::multiplySplitSpectra(xs.data(), hs.data(), count, generic.data(), n);
        std::vector<double> genericSplit(std::size_t(nrv::splitSpectrumSize(n)));
        nrv::splitSpectrum(x.back().data(), genericSplit.data(), n);
        lmx::test::forceGenericSimd(false);
        // The splitting itself is checked too, on the last partition, since x.back() is the one
        // split again with the generic form.
        EXPECT_EQ(genericSplit, xSplit.back());
        EXPECT_EQ(fast, generic);
        // The reference works on the packed originals, independently of the split form, stepping
        // over one pair of doubles at a time.
        for (std::int32_t k = 0; k < 2 * n; k += 2) {
            long double re = 0.0L, im = 0.0L;
            for (std::int32_t j = 0; j < count; ++j) {
                const auto& a = x[std::size_t(j)];
                const auto& b = packed[std::size_t(j)];
                // The first pair holds two unrelated reals, DC and Nyquist, which are multiplied
                // separately. Treating them as one complex number would mix them.
                if (k == 0) {
                    re += (long double)a[0] * b[0];
                    im += (long double)a[1] * b[1];
                } else {
                    re += (long double)a[std::size_t(k)] * b[std::size_t(k)] -
                          (long double)a[std::size_t(k + 1)] * b[std::size_t(k + 1)];
                    im += (long double)a[std::size_t(k)] * b[std::size_t(k + 1)] +
                          (long double)a[std::size_t(k + 1)] * b[std::size_t(k)];
                }
            }
            EXPECT_NEAR(fast[std::size_t(k)], double(re), 1e-14) << k;
            EXPECT_NEAR(fast[std::size_t(k + 1)], double(im), 1e-14) << k;
        }
    }
}
} // namespace

namespace {
TEST(CVendrelPartitionedFir, TheFftLevelChangesOnlyRounding)
{
    const auto taps = randomTaps(8192, 71);
    const auto input = randomTaps(20000, 73);
    // Read before the selection, for the failure message alone. If the level does not change, the
    // two runs simply use the same one.
    const std::int32_t before = fftGetCpuLevel();
    std::vector<double> reference;
    {
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, taps.data(), 8192);
        reference = run(fir, input, {128});
    }
    // Must come after the reference run; a convolver is then built anew, so that its tap spectra
    // and its processing both use the selected level.
    fftSelectCpuLevel();
    std::vector<double> selected;
    {
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), 128, taps.data(), 8192);
        selected = run(fir, input, {128});
    }
    for (std::size_t i = 0; i < reference.size(); ++i)
        ASSERT_NEAR(selected[i], reference[i], tolerance(taps)) << i << " level " << before << " -> " << fftGetCpuLevel();
}
} // namespace

// Each segment keeps its input blocks in a ring of several blocks and moves
// the newest to the top only when the ring is full: across many wraps of the
// rings of every size (16-sample partitions up to 1024), and after a restart
// in the middle of a ring, the output is still the direct convolution and a
// restarted convolver continues exactly as a fresh one.
TEST(CVendrelPartitionedFir, InputRingsWrapAndRestartWithoutTrace)
{
    for (const std::int32_t first : {16, 128, 1024}) {
        SCOPED_TRACE(first);
        // Three taps more than two first-size partitions, so the filter reaches back over more
        // than two blocks of history: 35 taps for 16.
        const std::int32_t tapCount = 2 * first + 3;
        const auto taps = randomTaps(tapCount, 31);
        const auto input = randomTaps(std::size_t(21 * first + 5), 37);
        CVendrelPartitionedFir fir(CVendrelBlockSource::heap(), first, taps.data(), tapCount);
        // Alternates a chunk just over half a block with one of three blocks, 9 and 48 samples for
        // a first size of 16, so calls start and end at shifting places inside the blocks.
        const auto out = run(fir, input, {first / 2 + 1, 3 * first});
        for (std::size_t i = 0; i < out.size(); ++i) {
            long double expected = 0.0L;
            for (std::int64_t m = 0; m < tapCount; ++m) {
                const std::int64_t j = std::int64_t(i) - first - m;
                expected += (long double)taps[std::size_t(m)] * (j >= 0 ? input[std::size_t(j)] : input[0]);
            }
            ASSERT_NEAR(out[i], double(expected), tolerance(taps)) << "sample " << i;
        }
        // A restart 13 blocks (and a part) in, against a fresh convolver.
        const std::vector<double> tail(input.begin() + 13 * first + 7, input.end());
        // By now the whole input has passed, 21 blocks and 5 samples, so the restart has to drop a
        // partly filled block as well as the older history.
        fir.restart();
        const auto again = run(fir, tail, {first});
        CVendrelPartitionedFir fresh(CVendrelBlockSource::heap(), first, taps.data(), tapCount);
        // Exact equality is asked for, as any remnant of the old signal, however small, would show
        // here.
        EXPECT_EQ(again, run(fresh, tail, {first}));
    }
}
