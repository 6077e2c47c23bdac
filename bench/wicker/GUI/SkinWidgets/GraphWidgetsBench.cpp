// The graphs' paints beside their floors, in one run:
// - a 400 x 300 surface colour map refilled and painted beside a plain loop
//   that evaluates the same function, colours it on the same gradient and
//   writes the same pixels (goal: within 1.5 x, under 5 ms);
// - a 500-column curve graph drawn through its viewer beside cairo stroking
//   the same polyline from precomputed points (goal: within 1.5 x);
// - one 50 ms tick of a 500 x 256 curve-over-time map (5 new columns, one of
//   them sampled) beside a memcpy of the bytes it writes (goal: under 2 ms).
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/GUI/SkinWidgets/CGUIGraphWidgets.h"
#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Wicker;
using namespace Wicker::DataModel::GUIWidgets;

double Field(double x, double y) {
  return 0.5 + 0.5 * std::sin(7 * x) * std::cos(5 * y);
}
double Wave(double x) {
  return 0.5 + 0.4 * std::sin(12 * x);
}

class CField : public Math::IBinaryFunction {
public:
  double Evaluate(double x, double y) const override { return Field(x, y); }
  IBinaryFunction* Clone() const override { return new CField; }
  const char* GetTypeId() const override { return "{bench-field}"; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
};

class CWave : public Math::IFunction {
public:
  double Evaluate(double x) const override { return Wave(x); }
  IFunction* Clone() const override { return new CWave; }
  const char* GetTypeId() const override { return "{bench-wave}"; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
};

const DataModel::Objects::CParamInfo kUnit(DataModel::Objects::kParamTypeReal, 0, 1, 0);

HSVColorGradient BlueToRed() {
  HSVColorGradient g;
  g.SetLowColor({0, 0, 255});
  g.SetHighColor({255, 0, 0});
  return g;
}

void SurfaceColorMap(benchmark::State& state) {
  CField field;
  DataModel::Objects::CCaptureSurface surface(&field, false);
  for (int axis = 0; axis < 3; ++axis)
    (axis == 0   ? surface.GetEditableInfo().SetXInfo(&kUnit)
     : axis == 1 ? surface.GetEditableInfo().SetYInfo(&kUnit)
                 : surface.GetEditableInfo().SetZInfo(&kUnit));
  CGUISurfaceColorMap map;
  map.GetViewer().Connect(&surface);
  map.GetGraph().SetLowColor({0, 0, 255});
  map.GetGraph().SetHighColor({255, 0, 0});
  map.GetGraph().SetSize(Core::C2DSize(400, 300));
  Graphics::CDIBBitmap target(Core::C2DSize(400, 300), 32);
  std::unique_ptr<Graphics::IDrawSurface> s(target.CreateDrawSurface(nullptr));
  for (auto _ : state) {
    map.GetGraph().Draw(*s);
    s->Flush();
    benchmark::DoNotOptimize(target.GetData());
  }
  state.counters["samples"] = map.GetGraph().GetColumns() * map.GetGraph().GetRows();
}

void PlainSurfaceLoop(benchmark::State& state) {
  // The same function object the surface holds, called through its
  // interface as any holder of a surface calls it (a direct call would let
  // the compiler hoist sin(7x) out of the loop, which no surface allows).
  CField field;
  const Math::IBinaryFunction* f = &field;
  benchmark::DoNotOptimize(f);
  const HSVColorGradient gradient = BlueToRed();
  std::vector<std::uint32_t> pixels(400 * 300);
  for (auto _ : state) {
    for (int k = 0; k < 300; ++k)
      for (int i = 0; i < 400; ++i) {
        const double z = f->Evaluate(i / 399.0, k / 299.0);
        pixels[std::size_t(299 - k) * 400 + i] = PremultipliedWord(GradientColor(gradient, z), 255);
      }
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}

void CurveGraph(benchmark::State& state) {
  CWave wave;
  DataModel::Objects::CCaptureCurve curve(&wave, false);
  curve.GetEditableInfo().SetXInfo(&kUnit);
  curve.GetEditableInfo().SetYInfo(&kUnit);
  CGUICurveViewer graph;
  graph.GetViewer().Connect(&curve);
  graph.GetGraph().SetSize(Core::C2DSize(500, 200));
  graph.GetGraph().SetColor({240, 200, 40});
  graph.GetGraph().SetAntiAlias(true);
  Graphics::CDIBBitmap target(Core::C2DSize(500, 200), 32);
  std::unique_ptr<Graphics::IDrawSurface> s(target.CreateDrawSurface(nullptr));
  for (auto _ : state) {
    graph.GetGraph().Draw(*s);
    s->Flush();
    benchmark::DoNotOptimize(target.GetData());
  }
  state.counters["evaluations"] = graph.GetGraph().GetLastEvaluations();
}

void CairoPolyline(benchmark::State& state) {
  std::vector<double> ys(500);
  for (int x = 0; x < 500; ++x)
    ys[std::size_t(x)] = Wave(x / 499.0) * 199;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 500, 200);
  cairo_t* cr = cairo_create(surface);
  for (auto _ : state) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 240 / 255.0, 200 / 255.0, 40 / 255.0);
    cairo_set_line_width(cr, 1.0);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    cairo_translate(cr, 0, 200);
    cairo_scale(cr, 1, -1);
    cairo_translate(cr, 0.5, 0.5);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, ys[0]);
    for (int x = 1; x < 500; ++x)
      cairo_line_to(cr, x, ys[std::size_t(x)]);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

/// Milliseconds moved by hand.
class CBenchClock : public DataModel::IClock {
public:
  std::int64_t GetTicks() const override { return now; }
  std::int64_t GetFrequency() const override { return 1000; }
  std::int64_t now = 0;
};

void CurveOverTimeTick(benchmark::State& state) {
  CWave wave;
  DataModel::Objects::CCaptureCurve curve(&wave, false);
  curve.GetEditableInfo().SetXInfo(&kUnit);
  curve.GetEditableInfo().SetYInfo(&kUnit);
  CBenchClock clock;
  CGUICurveOverTimeColorMap map(nullptr, &clock);
  map.GetViewer().Connect(&curve);
  map.GetGraph().SetSize(Core::C2DSize(500, 256));
  map.GetGraph().Reset();
  for (auto _ : state) {
    clock.now += 50;
    map.GetGraph().Tick();
  }
  state.counters["lines"] = map.GetGraph().GetLastLinesWritten();
}

void TickBytesMemcpy(benchmark::State& state) {
  // The five columns of 256 pixels one tick writes.
  std::vector<std::uint32_t> from(5 * 256, 0xFF102030u), to(5 * 256);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(SurfaceColorMap)->Name("SurfaceColorMap/400x300/widget")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainSurfaceLoop)->Name("SurfaceColorMap/400x300/plain_loop")->Unit(benchmark::kMillisecond);
BENCHMARK(CurveGraph)->Name("CurveGraph/500/widget")->Unit(benchmark::kMicrosecond);
BENCHMARK(CairoPolyline)->Name("CurveGraph/500/cairo_polyline")->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveOverTimeTick)->Name("CurveOverTime/500x256/tick")->Unit(benchmark::kMicrosecond);
BENCHMARK(TickBytesMemcpy)->Name("CurveOverTime/500x256/memcpy_of_tick_bytes")->Unit(benchmark::kMicrosecond);

} // namespace
