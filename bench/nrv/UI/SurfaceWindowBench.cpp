// The band sliders' test editor (16 bands, the gain ruler on the left and
// the frequency ruler above with caption labels, hairlines beside every
// track) in a main window on the memory back end, drawn by its render timer
// at 40 frames a second with render workers, while one band is dragged by
// injected pointer events for ten seconds: a press on its knob, one move
// every 25 ms up and down its track, the release. The surface's stand-in
// drag (the editing gestures are not part of this editor) moves the band to
// the pointer and asks for its track's redraw, as the real drag does; the
// hairlines views and their rulers are decorative, so the pointer reaches
// the surface through them. The
// counters: the share of one core the whole process took (UI thread and
// render workers), the render passes, the frames that drew (and presented),
// the sectors drawn per drawn frame, the most workers a drawing pass used and
// the band moves the drag made; the idle case is the same ten seconds
// without events.
#include "ViewTreeSupport.h"

#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CPaletteObject.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowCreatorRows.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <platform/gui/Keys.h>
#include <platform/gui/Monitors.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace gui = platform::gui;
using namespace nrv;

namespace {

constexpr int kBands = 16;
constexpr int kDragged = 5;
constexpr std::int32_t kWidth = 512, kHeight = 256;

/// The surface with a stand-in drag: while the left button is down, the
/// dragged band follows the pointer's height.
class DragSurface : public CControlSurfaceVisual {
public:
  static CObject* create() { return new DragSurface; }
  CError* onMouseMove(CAttrMap& args) override {
    double y = 0.0;
    auto* button = args.find(CTextString("is-button-l"));
    auto* at = args.find(CTextString("y"));
    bool down = false;
    if (button)
      button->value.toBoolean(down);
    if (!down || !at || !at->value.toReal(y) || plotHeight <= 0.0)
      return nullptr;
    auto* p = getPoint(0, kDragged);
    p->y = p->editY = std::fmin(1.0, std::fmax(0.0, 1.0 - (y - plotTop) / plotHeight));
    if (CError* error = rebuildGraphPoints())
      return error;
    trackDrawnPointChanges();
    ++moves;
    return nullptr;
  }
  std::int64_t moves = 0;
};

std::string definition() {
  return R"(<user-interface><ui:ui-event-bridge name="ui">
<template name="core:timer" type="core:timer"/>
<template name="ui:update-timer-group" type="ui:update-timer-group" timer-tag="core:timer"/>
<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
<palette name="p">
  <core:object name="RulerLabel" tone="98A4B0"/><core:object name="CSSliderBarPit" tone="2A2F36"/>
  <core:object name="Shadow" tone="0C0E10"/><core:object name="Band1" tone="E8A838"/>
  <core:object name="Band1_Hover" tone="FFD070"/>
</palette>
<ui:color-swatch name="swatch"><core:object name="c1" is-color="true" index="1" color="Band1"/></ui:color-swatch>
<font name="ruler-font"><core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/compact.fnt"/></font>
<template name="test:ruler-label" type="ui:caption" placement="window-overlay" font-name="ui.ruler-font"
  text-color="/RulerLabel" text-alignment="center" is-decorative="true" is-click-through="true"/>
<template name="test:surface-hairlines" type="ui:view" placement="overlay" height="full" is-decorative="true">
  <ui:ruler name="ruler1" placement="left" height="full" ruled-view="^center" min-max="ui.gain" ruler-stepping="1/6"
    hairline-lengths="4 5 6 8" is-show-hairlines="true" ruler-size="10" label-tag="test:ruler-label" color="RulerLabel"
    is-decorative="true"/>
  <ui:ruler name="ruler2" placement="right" height="full" ruled-view="^center" min-max="ui.gain" ruler-stepping="1/6"
    hairline-lengths="4 5 6 8" is-show-hairlines="true" ruler-size="10" label-tag="test:ruler-label" color="RulerLabel"
    is-decorative="true"/>
  <ui:view name="center" placement="full" width="full" height="full" is-decorative="true"/>
</template>
<ui:min-max name="gain" min="-24" max="24"/>
<ui:min-max name="freqs" min="20" max="20000" is-log="true"/>
<ui:view name="main" is-root-view="true" width="512" height="256">
  <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
    <ui:update-timer name="render-timer" fps="40"/>
    <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                       update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
  <ui:ruler name="ruler-freqs" placement="top" width="full" height="17" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.freqs" hairline-lengths="4 5 6 8" is-show-labels="true" is-hairline-inward="true"
    label-font-height="14" label-tag="test:ruler-label" label-format="%.0f" label-size="32" ruler-size="17"
    ruler-stepping="1/6"/>
  <ui:ruler name="ruler-gain" placement="left" height="full" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.gain" hairline-lengths="4 5 6 8" is-show-labels="true" is-hairline-inward="true"
    label-font-height="14" label-tag="test:ruler-label" label-format="%.1f" label-size="17" label-shift="3"
    ruler-size="29" ruler-stepping="0.5/1/3 1/3/6 3/6/12 6/12/24"/>
  <test:drag-surface name="control-surface" placement="full" width="full" height="full" is-slider-mode="true"
    color-swatch="ui.swatch" ruler="^ruler-gain ^ruler-freqs" hairlines-tag="test:surface-hairlines"/>
</ui:view></ui:ui-event-bridge></user-interface>)";
}

struct Window {
  Window() {
    static const bool ready = [] {
      std::uint32_t count = 0;
      const CCreatorTableEntry* rows = windowCreatorRows(count);
      static std::vector<CCreatorTableEntry> all(rows, rows + count);
      all.push_back({"test:drag-surface", &DragSurface::create, &CControlSurfaceVisual::registerClass});
      static CCreatorTable table(all.data(), std::uint32_t(all.size()));
      viewtest::registerDefinition("SharedData.xml", "<shared/>");
      if (CError* error = CApplication::init(table.entries(), nullptr))
        discardError(error);
      nrvgfx::registerGraphicsResources();
      viewtest::registerDefinition("SurfaceWindowBench.xml", definition());
      return true;
    }();
    (void)ready;
    // One screen the size of the window: it sits at the origin, and
    // screen points are window points.
    gui::Monitors::setFake(
        {{gui::Rect::ofSize(0, 0, kWidth, kHeight), gui::Rect::ofSize(0, 0, kWidth, kHeight), true}});
    auto backend = std::make_unique<gui::MemoryBackend>();
    memory = backend.get();
    ui = gui::UiThread::adoptCurrent(std::move(backend));
    discardError(CWindowClass::instance().init(CTextString("Bench Surface VST2 ")));
    discardError(CApplication::initRootObject(root, CTextString()));
    discardError(root->setAttrDouble(CTextString("VisualScale"), 1.0));
    discardError(root->loadXMLData(CTextString("SurfaceWindowBench.xml"), true));
    renderer = dynamic_cast<CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
    auto* main = dynamic_cast<CView*>(root->findObject(CTextString("ui.main")));
    surface = dynamic_cast<DragSurface*>(root->findObject(CTextString("ui.main.control-surface")));
    main->colorTable()->setPalette(dynamic_cast<CPaletteObject*>(root->findObject(CTextString("ui.p")))->palette());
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
    discardError(surface->switchSelection());
    surface->area()->markChanged();
    discardError(main->updateNow());
    main->invalidateTree();
    settle();
  }
  ~Window() {
    CObject::destroyTree(root);
    ui->pumpUntilIdle();
    gui::Monitors::setFake({});
  }
  /// Runs the loop for a second, so the first full frames are drawn.
  void settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end)
      ui->iterate(std::chrono::milliseconds(5));
  }
  void inject(gui::InputKind kind, int x, int y, std::uint32_t modifiers = 0) {
    gui::InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = 1;
    e.modifiers = modifiers;
    time += 25;
    e.time = time;
    memory->inject(renderer->window()->handle(), e, time);
  }
  /// The loop until the wall clock reaches until, counting the frames
  /// rendered and the sectors they drew.
  void runUntil(std::chrono::steady_clock::time_point until) {
    for (;;) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= until)
        break;
      ui->iterate(std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1));
      if (renderer->renderCount() != lastRender) {
        lastRender = renderer->renderCount();
        ++passes;
      }
      // A pass that drew presents its damage; one that found nothing
      // dirty presents nothing.
      const std::size_t presented = memory->presentCount(renderer->window()->handle());
      if (presented != lastPresent) {
        lastPresent = presented;
        ++frames;
        sectors += std::int64_t(renderer->lastDrawn().size());
        workers = std::max(workers, renderer->lastWorkers());
      }
    }
  }

  gui::MemoryBackend* memory = nullptr;
  std::unique_ptr<gui::UiThread> ui;
  CObject* root = nullptr;
  CWindowRenderer* renderer = nullptr;
  DragSurface* surface = nullptr;
  std::uint32_t time = 100000;
  std::int32_t lastRender = 0;
  std::size_t lastPresent = 0;
  std::int64_t passes = 0, frames = 0, sectors = 0;
  std::int32_t workers = 0;
};

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

/// Ten seconds, one iteration per 25 ms frame.
void runTenSeconds(benchmark::State& state, bool drag) {
  Window w;
  const auto& track = w.surface->sliderTracks[kDragged];
  const int x = track.knobX;
  const double top = w.surface->area()->totalRect().y + w.surface->plotTop;
  const double height = w.surface->plotHeight;
  if (drag) {
    w.inject(gui::InputKind::PointerMove, x, track.knobY);
    w.inject(gui::InputKind::ButtonDown, x, track.knobY);
  }
  w.passes = w.frames = w.sectors = 0;
  w.workers = 0;
  w.lastRender = w.renderer->renderCount();
  w.lastPresent = w.memory->presentCount(w.renderer->window()->handle());
  const double cpu0 = processSeconds();
  const auto start = std::chrono::steady_clock::now();
  auto next = start;
  int k = 0;
  for (auto _ : state) {
    if (drag) {
      // Up and down the track, a full sweep every two seconds.
      const double phase = 2.0 * M_PI * double(k) / 80.0;
      w.inject(gui::InputKind::PointerMove, x, int(std::lround(top + height * (0.5 + 0.45 * std::sin(phase)))),
               gui::mods::kLButton);
    }
    ++k;
    next += std::chrono::milliseconds(25);
    w.runUntil(next);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = processSeconds() - cpu0;
  if (drag)
    w.inject(gui::InputKind::ButtonUp, x, track.knobY);
  state.counters["core_pct"] = benchmark::Counter(100.0 * cpu / wall);
  state.counters["passes"] = benchmark::Counter(double(w.passes));
  state.counters["frames_drawn"] = benchmark::Counter(double(w.frames));
  state.counters["sectors_per_frame"] = benchmark::Counter(w.frames ? double(w.sectors) / double(w.frames) : 0.0);
  state.counters["workers"] = benchmark::Counter(double(w.workers));
  state.counters["band_moves"] = benchmark::Counter(double(w.surface->moves));
}

void BM_SurfaceWindowDrag(benchmark::State& state) {
  runTenSeconds(state, true);
}
void BM_SurfaceWindowIdle(benchmark::State& state) {
  runTenSeconds(state, false);
}

} // namespace

BENCHMARK(BM_SurfaceWindowDrag)->Iterations(400)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceWindowIdle)->Iterations(400)->UseRealTime()->Unit(benchmark::kMillisecond);
