// The drawn controls on the memory back end: a keystroke in an edit box to
// its repaint presented (a character typed, then Backspace, so the text
// keeps its length), and a 30-item popup menu from open to its first present.
#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/controls/Edit.h>
#include <platform/gui/controls/PopupMenu.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace platform::gui;

// Shared setup for both benchmarks: a visible 400x200 root on the memory back end, already painted
// once, so the first full paint stays out of the timed loops.
struct Dialog {
  MemoryBackend* backend = nullptr;
  std::unique_ptr<UiThread> ui;
  Window* root = nullptr;
  Dialog() {
    auto owned = std::make_unique<MemoryBackend>();
    // Taken before the move, which leaves owned null; backend is a borrowed pointer and ownership
    // goes to the UiThread.
    backend = owned.get();
    ui = UiThread::adoptCurrent(std::move(owned));
    ClassRegistry::add({"LmxBenchDialog", 0, 0xFFF0F0F0u});
    CreateParams p;
    p.className = "LmxBenchDialog";
    p.style = ws::kVisible;
    p.bounds = Rect::ofSize(0, 0, 400, 200);
    root = Window::create(*ui, p);
    ui->pumpUntilIdle();
    ui->tree().paintAll();
  }
};

void BM_EditKeystrokeToRepaint(benchmark::State& state) {
  Dialog d;
  controls::Edit* edit = controls::Edit::create(
      {d.root, Rect::ofSize(10, 10, 240, 22), 1, ws::kVisible, "The quick brown fox jumps over"});
  edit->window().setFocus();
  // Start equals end, so nothing is selected and the caret sits after "over": x is appended and
  // Backspace removes just that x.
  edit->setSelection(edit->text().size(), edit->text().size());
  d.ui->tree().paintAll();
  std::uint32_t time = 1000;
  // Injects at the root's handle, so the edit box needs the focus set above to get the key. time
  // is captured by reference and rises with each event: 1001 for the first x, 1002 for its
  // Backspace.
  const auto key = [&](std::uint32_t vk, char32_t ch) {
    InputEvent e;
    e.kind = InputKind::KeyDown;
    e.vk = vk;
    e.character = ch;
    d.backend->inject(d.root->handle(), e, ++time);
    d.ui->pumpUntilIdle();
    d.ui->tree().paintAll();
  };
  for (auto _ : state) {
    key('X', U'x');
    key(vk::kBack, U'\b');
  }
  // Two keystrokes an iteration: items_per_second counts keystrokes.
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_EditKeystrokeToRepaint)->Unit(benchmark::kMicrosecond);

void BM_PopupMenu30OpenToFirstPresent(benchmark::State& state) {
  Dialog d;
  std::vector<controls::MenuItem> items;
  for (int i = 0; i < 30; ++i) {
    controls::MenuItem m;
    m.text = "&Item number " + std::to_string(i);
    // Checks items 0, 7, 14, 21 and 28, so both checked and plain rows are drawn.
    m.checked = i % 7 == 0;
    items.push_back(std::move(m));
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto menu = controls::PopupMenu::open(*d.ui, items, 50, 50, [](std::optional<controls::MenuPath>) {});
    d.ui->tree().paintAll();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    // Closing and draining the queue come after the second clock reading, so teardown is not
    // counted and the next pass opens its own menu.
    menu->close();
    d.ui->pumpUntilIdle();
  }
}
BENCHMARK(BM_PopupMenu30OpenToFirstPresent)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
