// One full layout pass over 1000 cells: a column of 40 rows of 24 leaves,
// with flex shares and a table of 2 x 10 at the end (goal: under 1 ms).
#include "Wicker/Layout/CGroupLayoutCell.h"
#include "Wicker/Layout/CTableLayoutCell.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Wicker;
using namespace Wicker::Layout;

CGroupLayoutCell* Leaf(int w, int h) {
  auto* leaf = new CGroupLayoutCell(w, h, 0, 0, 0, kLayoutStack);
  leaf->SetAutoSize(false);
  return leaf;
}

std::unique_ptr<CGroupLayoutCell> BuildTree(int& cells) {
  auto root = std::make_unique<CGroupLayoutCell>(0, 0, 4, 4, 2, kLayoutColumn);
  cells = 1;
  CLayoutOptions flex;
  flex.SetFlex(1);
  for (int r = 0; r < 40; ++r) {
    auto* row = new CGroupLayoutCell(0, 0, 2, 2, 3, kLayoutRow);
    for (int i = 0; i < 24; ++i)
      row->AddCell(Leaf(10 + i % 7, 8 + i % 3), i % 4 == 0 ? flex : CLayoutOptions(), 1);
    root->AddCell(row, CLayoutOptions(), 1);
    cells += 25;
  }
  auto* table = new CTableLayoutCell(0, 0, 2, 2, 4, 4);
  for (int r = 0; r < 2; ++r) {
    table->AddRow({});
    for (int i = 0; i < 17; ++i)
      table->AddCell(Leaf(12, 6 + r), CLayoutOptions(), 1);
  }
  root->AddCell(table, CLayoutOptions(), 1);
  cells += 1 + 34;
  return root;
}

void BM_LayoutPassOf1000Cells(benchmark::State& state) {
  int cells = 0;
  auto root = BuildTree(cells);
  root->SetLayoutEnabled(true, true);
  int flip = 0;
  for (auto _ : state) {
    // A limit change on the root: one full pass over the tree.
    flip ^= 1;
    root->SetMinSize(Core::C2DSize(900 + flip, -1));
    benchmark::DoNotOptimize(root->GetSize());
  }
  state.counters["cells"] = cells;
}
BENCHMARK(BM_LayoutPassOf1000Cells)->Unit(benchmark::kMicrosecond);

} // namespace
