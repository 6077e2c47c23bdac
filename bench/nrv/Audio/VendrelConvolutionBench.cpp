// The equalizer's filter path: the partitioned convolver per 128-sample block
// of one channel for the default 575-tap filter, side by side with a
// direct-form FIR of the same taps, and at other first partition sizes; and
// a full rebuild after a band change (design on a new gain set, then the new convolver), up to the point where
// the new filter could start its crossfade.
#include "Audio/Filters/CAudioFilterFIRSplineGen.h"
#include "Audio/Vendrel/CDSPFIREQ.h"
#include "Audio/Vendrel/CVendrelPartitionedFir.h"
#include "Audio/Vendrel/VendrelKernels.h"
#include "SimdForms.h"

#include <Fft.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
constexpr int kBlock = 128;

std::vector<double> defaultTaps()
{
    // The default design: 12 ms at 48 kHz, 64 grid points 20 Hz .. 20 kHz.
    nrv::CDSPFIREQ* eq = nrv::CDSPFIREQ::getInstance(48000, 576, 64, 20, 20000, true);
    std::vector<double> gains(64), taps(std::size_t(eq->tapCount()));
    for (int k = 0; k < 64; ++k)
        gains[std::size_t(k)] = std::exp(0.11512925464970228 * 6.0 * std::sin(0.2 * k));
    eq->build(gains.data(), taps.data(), false, 0);
    nrv::CDSPFIREQ::releaseInstance(eq);
    return taps;
}

std::vector<double> signal(std::size_t n)
{
    std::vector<double> x(n);
    unsigned s = 1;
    for (double& v : x) {
        s = s * 1664525u + 1013904223u;
        v = double(s >> 8) / double(1u << 24) - 0.5;
    }
    return x;
}

void setForm(benchmark::State& state)
{
    fftSelectCpuLevel();
    lmx::test::forceGenericSimd(state.range(0) == 0);
    state.SetLabel(std::string(state.range(0) == 0 ? "generic" : "avx2-fma") + " fft-level " +
                   std::to_string(fftGetCpuLevel()));
}

void BM_PartitionedConvolver575(benchmark::State& state)
{
    setForm(state);
    const auto taps = defaultTaps();
    nrv::CVendrelPartitionedFir fir(nrv::CVendrelBlockSource::heap(), kBlock, taps.data(),
                                    std::int32_t(taps.size()));
    const auto in = signal(kBlock * 64);
    std::vector<double> out(kBlock);
    std::size_t pos = 0;
    for (auto _ : state) {
        fir.process(in.data() + pos, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
        pos = (pos + kBlock) % in.size();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    lmx::test::forceGenericSimd(false);
}
BENCHMARK(BM_PartitionedConvolver575)->Arg(0)->Arg(1);

// The same filter at other first partition sizes (the latency), fed in
// 4096-sample blocks: what the convolution alone costs per sample as the
// latency grows (the planner lays out the segments for each size).
void BM_PartitionedConvolver575AtFirstSize(benchmark::State& state) {
  setForm(state);
  const auto taps = defaultTaps();
  const auto first = std::int32_t(state.range(1));
  nrv::CVendrelPartitionedFir fir(nrv::CVendrelBlockSource::heap(), first, taps.data(), std::int32_t(taps.size()));
  constexpr std::int32_t kLong = 4096;
  const auto in = signal(kLong * 8);
  std::vector<double> out(kLong);
  std::size_t pos = 0;
  for (auto _ : state) {
    fir.process(in.data() + pos, out.data(), kLong);
    benchmark::DoNotOptimize(out.data());
    pos = (pos + kLong) % in.size();
  }
  state.SetItemsProcessed(state.iterations() * kLong);
  state.counters["segments"] = fir.segmentCount();
  lmx::test::forceGenericSimd(false);
}
BENCHMARK(BM_PartitionedConvolver575AtFirstSize)->ArgsProduct({{1}, {64, 128, 256, 512, 1024, 2048}});

// Direct form of the same taps: a doubled delay line and one dot product per sample.
void BM_DirectFormFir575(benchmark::State& state)
{
    setForm(state);
    const auto taps = defaultTaps();
    const std::int32_t count = std::int32_t(taps.size());
    std::vector<double> line(std::size_t(2 * count), 0.0);
    const auto in = signal(kBlock * 64);
    std::vector<double> out(kBlock);
    std::int32_t position = count - 1;
    std::size_t pos = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) {
            line[std::size_t(position)] = line[std::size_t(position + count)] = in[pos + std::size_t(i)];
            out[std::size_t(i)] = nrv::dotDoubles(taps.data(), line.data() + position, count);
            position = position == 0 ? count - 1 : position - 1;
        }
        benchmark::DoNotOptimize(out.data());
        pos = (pos + kBlock) % in.size();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
    lmx::test::forceGenericSimd(false);
}
BENCHMARK(BM_DirectFormFir575)->Arg(0)->Arg(1);

// A band change: a gain set the cache has not seen, designed (half on a pool
// worker), then the new convolver built from the taps.
void BM_FilterRebuildAfterBandChange(benchmark::State& state)
{
    setForm(state);
    nrv::CDSPFIREQ* eq = nrv::CDSPFIREQ::getInstance(48000, 576, 64, 20, 20000, true);
    std::vector<double> gains(64, 1.0), taps(std::size_t(eq->tapCount()));
    int change = 0;
    for (auto _ : state) {
        ++change;
        gains[std::size_t(change % 64)] = 1.0 + 1e-6 * double(change);
        eq->build(gains.data(), taps.data(), state.range(1) != 0, 0);
        nrv::CVendrelPartitionedFir fir(nrv::CVendrelBlockSource::heap(), kBlock, taps.data(), eq->tapCount());
        benchmark::DoNotOptimize(&fir);
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "generic" : "avx2-fma") +
                   (state.range(1) ? " min-phase" : " linear") + " fft-level " + std::to_string(fftGetCpuLevel()));
    nrv::CDSPFIREQ::releaseInstance(eq);
    lmx::test::forceGenericSimd(false);
}
BENCHMARK(BM_FilterRebuildAfterBandChange)->Args({0, 0})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMicrosecond);
// The same change through the equalizer's generator, as a module would run it:
// one of 16 band gains moves, the spline curve and the design follow, and
// the new 575-tap convolver is built.
void BM_GeneratorRebuildAfterBandChange(benchmark::State& state)
{
    setForm(state);
    nrv::CAudioFilterGenParams::NameMap names;
    const char* keys[] = {"length", "min-phase", "min-freq", "max-freq", "precision", "element-size",
                          "element-count", "point-count"};
    const double values[] = {0.012, 0.0, 20.0, 20000.0, 64.0, 1.0, 16.0, 16.0};
    for (int i = 0; i < 8; ++i)
        names.obtain(nrv::CTextString(keys[i]))->value = i;
    std::vector<double> gains(16, 1.0);
    nrv::CAudioFilterGenParams params;
    params.names = &names;
    params.values = values;
    params.valueCount = 8;
    params.points = gains.data();
    params.pointValueCount = 16;
    nrv::CAudioFilterFIRSplineGen generator;
    int change = 0;
    for (auto _ : state) {
        ++change;
        gains[std::size_t(change % 16)] = std::exp(0.11512925464970228 * (1e-4 * double(change % 100000)));
        nrv::CAudioFilterGenOutput output;
        generator.generate(output, 48000.0, params, nullptr);
        const auto& taps = output.results[0]->numerator;
        nrv::CVendrelPartitionedFir fir(nrv::CVendrelBlockSource::heap(), kBlock, taps.data(),
                                        std::int32_t(taps.size()));
        benchmark::DoNotOptimize(&fir);
    }
    lmx::test::forceGenericSimd(false);
}
BENCHMARK(BM_GeneratorRebuildAfterBandChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
