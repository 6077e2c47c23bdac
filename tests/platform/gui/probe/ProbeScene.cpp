/*
 * Registers the probe's window classes and creates its three nested windows from one set of fixed
 * rectangles, so that every back end draws the same scene.
 */
#include "ProbeScene.h"

namespace platform::gui::probe {
namespace {

Rect scaled(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, int f) {
  return Rect::ofSize(x * f, y * f, w * f, h * f);
}

} // namespace

Scene buildScene(UiThread& ui, RootKind kind, std::uint64_t nativeParent, int pixelFactor, WindowProc proc) {
  // Registering again finds the classes registered: any order of callers works.
  ClassRegistry::add({"LmxProbeRoot", cs::kDblClks, kRootColor});
  ClassRegistry::add({"LmxProbeA", cs::kDblClks, kAColor});
  ClassRegistry::add({"LmxProbeB", cs::kDblClks, kBColor});
  // Zero and negative factors count as 1. At factor 2, child A lies at (80, 60) and measures
  // 240x160.
  const int f = pixelFactor < 1 ? 1 : pixelFactor;
  Scene s;
  CreateParams p;
  p.className = "LmxProbeRoot";
  p.style = ws::kVisible | ws::kClipChildren;
  p.bounds = scaled(0, 0, kWidth, kHeight, f);
  p.rootKind = kind;
  p.nativeParent = nativeParent;
  p.proc = std::move(proc);
  s.root = Window::create(ui, p);
  if (!s.root)
    return {};
  // p is reused: the children keep the root's style and handler, and only class, parent and bounds
  // change. Bounds are relative to the parent.
  p.className = "LmxProbeA";
  p.parent = s.root;
  p.bounds = scaled(40, 30, 120, 80, f);
  s.a = Window::create(ui, p);
  p.className = "LmxProbeB";
  p.parent = s.a;
  p.bounds = scaled(10, 10, 40, 40, f);
  s.b = Window::create(ui, p);
  return s;
}

} // namespace platform::gui::probe
