// Formula curves as displays use them: one curve evaluated at every pixel
// column, against the same law written in C++; and the parse-and-build
// cost of a skin's worth of short formulas.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FormulaBuilders.h"

namespace {

// Six syntax nodes: +, *, sin, x, 2, x.
const char* const kCurve = "sin(x)*2+x";

void BM_FormulaCurve1024Points(benchmark::State& state) {
  // The formula is parsed and built here, outside the timed loop, so the iterations measure
  // evaluation alone.
  std::unique_ptr<Wicker::Math::IFunction> curve(CreateFunctionFromFormula(kCurve));
  std::vector<double> ys(1024);
  for (auto _ : state) {
    // Dividing by 1023 rather than 1024 makes the last column land exactly on 1: i = 0 gives x = 0
    // and i = 1023 gives x = 1. The hand-written curve has to use the same abscissas for the two
    // timings to be comparable.
    for (int i = 0; i < 1024; ++i)
      ys[static_cast<std::size_t>(i)] = curve->Evaluate(i / 1023.0);
    benchmark::DoNotOptimize(ys.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_FormulaCurve1024Points);

void BM_HandWrittenCurve1024Points(benchmark::State& state) {
  std::vector<double> ys(1024);
  for (auto _ : state) {
    for (int i = 0; i < 1024; ++i) {
      const double x = i / 1023.0;
      ys[static_cast<std::size_t>(i)] = std::sin(x) * 2 + x;
    }
    // Makes the buffer count as used, so the compiler cannot drop the loop that fills it.
    benchmark::DoNotOptimize(ys.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_HandWrittenCurve1024Points);

std::vector<std::string> ShortFormulas() {
  // Each shape must hold exactly one %d, because a single int is passed for all of them; the
  // doubled %% prints as one percent sign, so the last shape becomes "x % 1".
  const char* const shapes[] = {"x*%d+1", "sin(x*pi)^%d", "min(x, %d) - max(x, 0.5)", "a*x+%d", "(x > 0.%d) * x",
                                "sqrt(abs(x - %d))", "-x^2 + %d*x", "round(x*%d)/4", "exp(-x*%d)", "x %% %d"};
  std::vector<std::string> formulas;
  char text[64];
  for (int i = 0; i < 100; ++i) {
    // The units digit of i picks the shape and the tens digit, plus one, the number: i = 37 takes
    // shape 7 with 4 and gives "round(x*4)/4". The numbers run from 1 to 10, which keeps every
    // text far below the 64 characters of the buffer.
    std::snprintf(text, sizeof text, shapes[i % 10], i / 10 + 1);
    formulas.emplace_back(text);
  }
  return formulas;
}

void BM_Parse100ShortFormulas(benchmark::State& state) {
  const std::vector<std::string> formulas = ShortFormulas();
  for (auto _ : state) {
    int built = 0;
    for (const std::string& f : formulas) {
      // The function is destroyed at the end of each pass, so its release is part of the measured
      // cost.
      std::unique_ptr<Wicker::Math::TIParametrizedFunction<Wicker::Math::IFunction>> p(
          CreateParametrizedFunctionFromFormula(f.c_str()));
      built += p != nullptr ? 1 : 0;
    }
    if (built != 100)
      state.SkipWithError("a formula did not build");
    benchmark::DoNotOptimize(built);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Parse100ShortFormulas);

} // namespace
