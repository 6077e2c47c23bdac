// Damage to present on the memory back end for an 800x600 root, beside a
// memcpy of the same bytes: 10 % as a rectangle (row by row), 10 % as a band
// of whole rows, and all of it.
#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace platform::gui;

constexpr int kWidth = 800, kHeight = 600;

// The damage of each row: {x, y, width, height}.
const Rect kShapes[] = {
    Rect::ofSize(273, 205, 253, 190),   // 10 %, a rectangle in the middle
    Rect::ofSize(0, 270, kWidth, 60),   // 10 %, whole rows
    Rect::ofSize(0, 0, kWidth, kHeight) // all
};

// The back end's present of the damage, as the loop calls it after painting.
void BM_Present(benchmark::State& state) {
  MemoryBackend backend;
  const WindowHandle root = 1;
  backend.createRoot(root, RootSpec{RootKind::Embedded, 0, Rect::ofSize(0, 0, kWidth, kHeight)});
  SharedImage back = backend.makeBackBuffer(root, kWidth, kHeight);
  std::memset(back.data(), 0x5A, back.byteSize());
  const Rect shape = kShapes[state.range(0)];
  const Region damage(shape);
  for (auto _ : state) {
    backend.present(root, back, damage);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(shape.width()) * shape.height() * 4);
}
BENCHMARK(BM_Present)->Arg(0)->Arg(1)->Arg(2);

// Damage to present through the tree: invalidate, an empty paint, present.
void BM_DamageToPresent(benchmark::State& state) {
  auto backendOwned = std::make_unique<MemoryBackend>();
  auto ui = UiThread::adoptCurrent(std::move(backendOwned));
  ClassRegistry::add({"LmxBenchRoot", 0, std::nullopt});
  CreateParams p;
  p.className = "LmxBenchRoot";
  p.style = ws::kVisible;
  p.bounds = Rect::ofSize(0, 0, kWidth, kHeight);
  Window* root = Window::create(*ui, p);
  ui->pumpUntilIdle();
  const Rect shape = kShapes[state.range(0)];
  for (auto _ : state) {
    root->invalidate(&shape);
    ui->tree().paintAll();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(shape.width()) * shape.height() * 4);
  root->destroy();
}
BENCHMARK(BM_DamageToPresent)->Arg(0)->Arg(1)->Arg(2);

// The copy the present is held to: the same number of bytes in one memcpy.
void BM_MemcpySameBytes(benchmark::State& state) {
  const Rect shape = kShapes[state.range(0)];
  const std::size_t bytes = std::size_t(shape.width()) * std::size_t(shape.height()) * 4u;
  std::vector<std::uint8_t> from(std::size_t(kWidth) * kHeight * 4, 0x5A), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes));
}
BENCHMARK(BM_MemcpySameBytes)->Arg(0)->Arg(1)->Arg(2);

} // namespace
