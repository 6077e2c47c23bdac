// A test editor of the equalizer's band sliders (16 bands, the gain ruler on
// the left and the frequency ruler above) while one band is dragged: each
// iteration is one frame of the 40 frames a second the editor draws: the
// band moves, the surface asks for its track's redraw, the layout runs and
// only the sectors under the dirty rectangles are drawn again. The counters
// give the sectors drawn per frame and the share of one core the frames take
// at 40 a second; the idle case is the same frame with nothing moved.
#include "ViewTreeSupport.h"

#include "Graphics/CPaletteObject.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Render/CViewPass.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <set>
#include <utility>

using namespace nrv;

namespace {

constexpr int kBands = 16;
constexpr std::int32_t kWidth = 512, kHeight = 256;

const char* const kEditor = R"(
<palette name="p">
  <core:object name="RulerLabel" tone="98A4B0"/><core:object name="CSSliderBarPit" tone="2A2F36"/>
  <core:object name="Shadow" tone="0C0E10"/><core:object name="Band1" tone="E8A838"/>
  <core:object name="Band1_Hover" tone="FFD070"/>
</palette>
<ui:color-swatch name="swatch"><core:object name="c1" is-color="true" index="1" color="Band1"/></ui:color-swatch>
<template name="test:ruler-label" type="ui:view" placement="window-overlay"/>
<ui:min-max name="gain" min="-24" max="24"/>
<ui:min-max name="freqs" min="20" max="20000" is-log="true"/>
<ui:view name="root" is-root-view="true" width="512" height="256">
  <ui:ruler name="ruler-freqs" placement="top" width="full" height="17" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.freqs" hairline-lengths="4 5 6 8" is-show-hairlines="true" is-show-labels="true" is-hairline-inward="true"
    label-tag="test:ruler-label" label-format="%.0f" label-size="32" ruler-size="17" ruler-stepping="1/6"/>
  <ui:ruler name="ruler-gain" placement="left" height="full" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.gain" hairline-lengths="4 5 6 8" is-show-hairlines="true" is-show-labels="true" is-hairline-inward="true"
    label-tag="test:ruler-label" label-format="%.1f" label-size="17" label-shift="3" ruler-size="29"
    ruler-stepping="0.5/1/3 1/3/6 3/6/12 6/12/24"/>
  <ui:control-surface name="control-surface" placement="full" width="full" height="full" is-slider-mode="true"
    color-swatch="ui.swatch" ruler="^ruler-gain ^ruler-freqs"/>
</ui:view>)";

struct Editor {
  Editor() {
    viewtest::ApplicationEnvironment().SetUp();
    nrvtest::registerTags(
        {{"ui:control-surface", &CControlSurfaceVisual::create, &CControlSurfaceVisual::registerClass}});
    tree = std::make_unique<viewtest::ViewTree>("SurfaceDragBench.xml", kEditor);
    tree->find("ui.root")->colorTable()->setPalette(tree->find<CPaletteObject>("ui.p")->palette());
    surface = tree->find<CControlSurfaceVisual>("ui.root.control-surface");
    surface->addLayer(CTextString("sliders"));
    auto* layer = surface->layerAt(0);
    layer->isEditable = layer->isVertical = true;
    layer->pointCount = kBands;
    for (int i = 0; i < kBands; ++i) {
      auto* p = surface->getPoint(0, i);
      p->x = p->editX = double(i) / (kBands - 1);
      p->y = p->editY = 0.5;
      p->colorIndex = 1;
      layer->order.push_back(i);
    }
    (void)surface->switchSelection();
    surface->area()->markChanged();
    (void)tree->find("ui.root")->updateNow();
    for (const char* name : {"ui.root.ruler-freqs", "ui.root.ruler-gain", "ui.root.control-surface"})
      views.push_back(tree->find(name));
    sector.resize(256, 128);
    surface->trackDrawnPointChanges(); // records the drawn states
    (void)surface->rebuildGraphPoints();
    surface->clearDirty();
  }

  /// One frame: moves the band when asked, lays out and redraws the dirty
  /// sectors; returns how many were drawn.
  std::int32_t frame(bool move) {
    if (move) {
      phase += 0.05;
      surface->layerAt(0)->points[5].y = 0.5 + 0.4 * std::sin(phase);
    }
    surface->trackDrawnPointChanges();
    (void)tree->find("ui.root")->updateNow();
    std::set<std::pair<std::int32_t, std::int32_t>> dirty;
    const CRealRect& area = surface->area()->totalRect();
    for (std::uint32_t i = 0; i < surface->dirtyRectCount(); ++i) {
      const CRealRect& r = surface->dirtyRect(i);
      const auto x0 = std::int32_t(std::floor(area.x + r.x)) / 256, x1 = std::int32_t(area.x + r.x + r.width) / 256;
      const auto y0 = std::int32_t(std::floor(area.y + r.y)) / 128, y1 = std::int32_t(area.y + r.y + r.height) / 128;
      for (std::int32_t c = std::max(0, x0); c <= std::min(kWidth / 256 - 1, x1); ++c)
        for (std::int32_t row = std::max(0, y0); row <= std::min(kHeight / 128 - 1, y1); ++row)
          dirty.insert({c, row});
    }
    surface->clearDirty();
    if (dirty.empty())
      return 0;
    ++pass;
    std::vector<CView*> drawn;
    for (CView* v : views)
      if (prepareForPass(v->render(), pass))
        drawn.push_back(v);
    for (const auto& [column, row] : dirty) {
      CSectorDrawContext context;
      context.target = &sector;
      context.sectorX = column * 256;
      context.sectorY = row * 128;
      context.sectorColumn = column;
      context.sectorRow = row;
      context.clipRect = {0, 0, 256, 128};
      for (CView* v : drawn)
        renderSector(v->render(), context);
    }
    return std::int32_t(dirty.size());
  }

  std::unique_ptr<viewtest::ViewTree> tree;
  CControlSurfaceVisual* surface = nullptr;
  std::vector<CView*> views;
  CLinearBitmap sector;
  std::int32_t pass = 1000;
  double phase = 0.0;
};

Editor& editor() {
  static Editor e;
  return e;
}

void runFrames(benchmark::State& state, bool move) {
  Editor& e = editor();
  std::int64_t sectors = 0;
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  for (auto _ : state)
    sectors += e.frame(move);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  const double seconds = double(end.tv_sec - start.tv_sec) + 1e-9 * double(end.tv_nsec - start.tv_nsec);
  const auto frames = double(state.iterations());
  state.counters["sectors_per_frame"] = benchmark::Counter(double(sectors) / frames);
  // CPU seconds per frame times 40 frames, as a percentage of one core.
  state.counters["core_pct_at_40fps"] = benchmark::Counter(seconds / frames * 40.0 * 100.0);
}

void BM_SurfaceDragFrame(benchmark::State& state) {
  runFrames(state, true);
}
void BM_SurfaceIdleFrame(benchmark::State& state) {
  runFrames(state, false);
}

/// Ten seconds of frames at 40 a second: 400 frames of the drag.
void BM_SurfaceDragTenSeconds(benchmark::State& state) {
  runFrames(state, true);
}

} // namespace

BENCHMARK(BM_SurfaceDragFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceDragTenSeconds)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SurfaceIdleFrame)->Unit(benchmark::kMicrosecond);
