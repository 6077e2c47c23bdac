// A value to its position and back on a logarithmically mapped parameter
// (20 Hz to 20 kHz, continuous), through the viewer configuration and as
// the plain formula written out in C++ (logarithms of the precomputed
// ratio), over the same values. The configuration's extra cost is its
// response curve, reversal, quantisation and zoom steps.

#include "Wicker/DataModel/Controls/CParamViewerConfig.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace Wicker::DataModel;

constexpr double kMin = 20.0;
constexpr double kMax = 20000.0;

std::vector<double> Values() {
  std::vector<double> values(1024);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = kMin * std::pow(kMax / kMin, double(i) / double(values.size() - 1));
  return values;
}

void BM_LogMappingThroughTheConfiguration(benchmark::State& state) {
  Objects::CParamInfo info(Objects::kParamTypeReal, kMin, kMax, 1000.0);
  Controls::CParamViewerConfig config(&info);
  config.SetLogScale(true);
  const std::vector<double> values = Values();
  for (auto _ : state) {
    double sum = 0.0;
    for (double v : values)
      sum += config.PositionToValue(config.ValueToPosition(v, true));
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}
BENCHMARK(BM_LogMappingThroughTheConfiguration);

void BM_LogMappingPlainFormula(benchmark::State& state) {
  const double ratio = kMax / kMin;
  const double inverseLogSpan = 1.0 / std::log(ratio);
  const std::vector<double> values = Values();
  for (auto _ : state) {
    double sum = 0.0;
    for (double v : values) {
      benchmark::DoNotOptimize(v);
      const double position = std::clamp(std::log(v / kMin) * inverseLogSpan, 0.0, 1.0);
      sum += kMin * std::pow(ratio, position);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(values.size()));
}
BENCHMARK(BM_LogMappingPlainFormula);

} // namespace
