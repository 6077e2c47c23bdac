// The native widget core's hot paths: one message (a mouse move among them)
// through pre-processing, the class handler and post-processing, and SyncExecute from a second thread
// onto a window's thread.

#include "Wicker/GUI/CWidgetBase.h"

#include <benchmark/benchmark.h>

#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <atomic>
#include <memory>

namespace {

using namespace Wicker;
using platform::gui::Rect;
using platform::gui::Window;

constexpr const char* kClass = "WickerBenchWidget";

platform::gui::CreateParams ParamsFor(GUI::CWidgetBase& widget) {
  platform::gui::CreateParams p;
  p.className = kClass;
  p.bounds = Rect::ofSize(0, 0, 200, 200);
  p.style = platform::gui::ws::kVisible;
  p.proc = &GUI::CWidgetBase::WidgetProc;
  p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(&widget));
  return p;
}

// range(0): the message; a mouse move also re-arms the tree's hover and
// leave tracking (TrackMouseEvent). The pointer is over no window here, so
// the first move queues the at-once leave and later ones find it waiting.
void BM_MessageDispatch(benchmark::State& state) {
  const auto message = static_cast<std::uint32_t>(state.range(0));
  auto ui = platform::gui::UiThread::adoptCurrent(std::make_unique<platform::gui::MemoryBackend>());
  platform::gui::ClassRegistry::add({kClass, 0, 0xFF000000u});
  GUI::CWidgetBase widget;
  Window* window = Window::create(*ui, ParamsFor(widget));
  if (window == nullptr) {
    state.SkipWithError("no window");
    return;
  }
  int x = 0;
  for (auto _ : state) {
    x = (x + 1) & 127;
    GUI::CWin32NativeEvent event(window->handle(), message, 0, platform::gui::makeLParam(x, 10));
    widget.DispatchNativeMessage(event);
    benchmark::DoNotOptimize(event.GetResult());
  }
  window->destroy();
}
BENCHMARK(BM_MessageDispatch)
    ->Arg(platform::gui::msg::kMouseMove)
    ->Arg(platform::gui::msg::kMouseHover)
    ->Arg(platform::gui::msg::kNcHitTest);

class CNoOp : public Core::ICommand {
public:
  void Execute() override { runs.fetch_add(1, std::memory_order_relaxed); }
  std::atomic<int> runs{0};
};

void BM_SyncExecuteFromSecondThread(benchmark::State& state) {
  GUI::CWidgetBase widget;
  std::atomic<bool> ready{false};
  std::unique_ptr<platform::gui::UiThread> ui =
      platform::gui::UiThread::start("wicker-bench", [] { return std::make_unique<platform::gui::MemoryBackend>(); });
  if (!ui) {
    state.SkipWithError("no UI thread");
    return;
  }
  ui->callFromHost(
      [&] {
        platform::gui::ClassRegistry::add({kClass, 0, 0xFF000000u});
        ready = Window::create(*ui, ParamsFor(widget)) != nullptr;
      },
      platform::gui::UiThread::kNoLimit);
  if (!ready) {
    state.SkipWithError("no window");
    return;
  }
  CNoOp command;
  for (auto _ : state) {
    if (!widget.GetThreadInvoker()->SyncExecute(&command, false)) {
      state.SkipWithError("refused");
      break;
    }
  }
  ui->callFromHost([&] { widget.DestroyWindow(); }, platform::gui::UiThread::kNoLimit);
  ui->stop();
}
BENCHMARK(BM_SyncExecuteFromSecondThread)->UseRealTime();

} // namespace
