// A keystroke in a parameter edit box until the repaint is presented: the
// key injected into the memory back end, the character through the edit
// box's widget and the drawn control, and the box and its parent painted.

#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"

#include <benchmark/benchmark.h>

#include <platform/gui/Backend.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <memory>

namespace {

using namespace Wicker;
using platform::gui::Rect;
using platform::gui::Window;

constexpr const char* kClass = "WickerBenchEditParent";

void BM_ParamEditBoxKeystrokeToRepaint(benchmark::State& state) {
  auto backendOwned = std::make_unique<platform::gui::MemoryBackend>();
  platform::gui::MemoryBackend* backend = backendOwned.get();
  auto ui = platform::gui::UiThread::adoptCurrent(std::move(backendOwned));
  platform::gui::ClassRegistry::add({kClass, 0, 0xFFF0F0F0u});
  DataModel::Objects::CCaptureParam param;
  param.GetEditableInfo().SetMax(100);
  GUI::CWidgetBase parent;
  platform::gui::CreateParams p;
  p.className = kClass;
  p.bounds = Rect::ofSize(0, 0, 200, 60);
  p.style = platform::gui::ws::kVisible;
  p.proc = &GUI::CWidgetBase::WidgetProc;
  p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&parent));
  Window* root = Window::create(*ui, p);
  DataModel::GUIWidgets::CGUISysParamTextEditBox box(&param);
  box.SetPosition(Core::C2DPoint(10, 10));
  if (root == nullptr || !box.CreateNativeWindow(&parent)) {
    state.SkipWithError("no window");
    return;
  }
  box.SetFocus(true);
  ui->pumpUntilIdle();
  std::uint32_t time = 1000;
  for (auto _ : state) {
    // The whole text selected, so the box keeps one character.
    box.GetEdit()->setSelection(0, std::string::npos);
    platform::gui::InputEvent e;
    e.kind = platform::gui::InputKind::KeyDown;
    e.vk = '5';
    e.character = U'5';
    time += 10;
    backend->inject(root->handle(), e, time);
    ui->pumpUntilIdle();
    root->update();
    benchmark::DoNotOptimize(box.GetEdit()->text().size());
  }
  root->destroy();
  ui->pumpUntilIdle();
}
BENCHMARK(BM_ParamEditBoxKeystrokeToRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
