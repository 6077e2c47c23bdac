// Relayout of a 1000-view tree: after a change of scale (every scaled length
// and everything that depends on it) and after one leaf's width change (its
// row, the rows after it and the compact sizes above). Each run also reports
// the register evaluations per change.
#include "UI/ViewArea/CViewArea.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using nrv::CViewArea;

/// root → 10 panels (docked top) → 10 groups each (inline, five to a row,
/// compact size from their content) → 9 leaves each (inline, fixed sizes,
/// borders): 1011 views.
class Window {
public:
    // Views are added parent first and configured while updates are pending. The flush at the end
    // does the first layout, so a benchmark that builds its Window before the loop times only
    // later changes.
    Window()
    {
        root = add(nullptr);
        root->setWidthFixed(1200);
        root->setHeightFixed(900);
        for (int p = 0; p < 10; ++p) {
            CViewArea* panel = add(root);
            panel->setPlacement(CViewArea::placementTop);
            panel->setWidthRatio(1.0);
            panel->setHeightCompact();
            panel->setInnerBorderTop(4);
            panel->setInnerBorderLeft(4);
            for (int g = 0; g < 10; ++g) {
                CViewArea* group = add(panel);
                group->setPlacement(CViewArea::placementInline);
                // Groups 0 and 5 start a row, which gives each panel two rows of five.
                group->setNewInlineRow(g % 5 == 0);
                group->setWidthCompact();
                group->setHeightCompact();
                group->setOuterBorderLeft(3);
                group->setOuterBorderRight(3);
                for (int l = 0; l < 9; ++l) {
                    CViewArea* leaf = add(group);
                    leaf->setPlacement(CViewArea::placementInline);
                    // Leaves 0, 3 and 6 start a row, so a group holds three rows of three, with
                    // leaf widths running from 20 to 28.
                    leaf->setNewInlineRow(l % 3 == 0);
                    leaf->setWidthFixed(20 + l);
                    leaf->setHeightFixed(12);
                    leaf->setOuterBorderLeft(1);
                    leaf->setOuterBorderTop(1);
                    leaf->setAlignmentV(1);
                    leaves.push_back(leaf);
                }
            }
        }
        flush();
    }
    // Frees the views in reverse order of creation, so a child goes before the parent it was
    // given; the vector's own destructor promises no such order. The loop ends at index 1 and the
    // root, always at index 0, goes last.
    ~Window()
    {
        for (std::size_t i = areas.size(); i-- > 1;)
            areas[i].reset();
        areas[0].reset();
    }
    CViewArea* add(CViewArea* parent)
    {
        // Each view is a separate heap object, so root, leaves and the parent pointers stay valid
        // when the vector grows. The views also get the handler's address, so a Window must stay
        // where it was built.
        areas.push_back(std::make_unique<CViewArea>(&handler, parent, false));
        return areas.back().get();
    }
    void flush()
    {
        if (nrv::CError* error = root->flushPendingUpdates())
            nrv::discardError(error);
    }
    std::uint64_t evaluations() const { return root->context()->evaluationCount(); }

    // Declared before the views so that it is destroyed after them.
    nrv::CViewAreaUpdateHandler handler;
    std::vector<std::unique_ptr<CViewArea>> areas;
    std::vector<CViewArea*> leaves;
    CViewArea* root = nullptr;
};

void BM_RelayoutAfterScaleChange(benchmark::State& state)
{
    Window window;
    double scales[2] = {2.0, 1.0};
    // Read after the constructor's flush, which keeps the first layout's evaluations out of the
    // average.
    std::uint64_t before = window.evaluations();
    std::size_t n = 0;
    for (auto _ : state) {
        // The scale alternates 2.0, 1.0, 2.0, so that a run does not set the same value twice in a
        // row.
        window.root->setScale(scales[n++ & 1], 1.0);
        window.flush();
    }
    state.counters["views"] = double(window.areas.size());
    state.counters["evaluations"] = double(window.evaluations() - before) / double(n);
    state.counters["constants"] = double(window.root->context()->constantCount());
}
BENCHMARK(BM_RelayoutAfterScaleChange)->Unit(benchmark::kMicrosecond);

void BM_RelayoutAfterLeafWidthChange(benchmark::State& state)
{
    Window window;
    // Index 450 of 900 is the first leaf of the sixth panel's first group (450 = 5 * 90). It was
    // built 20 wide, so both 31 and 24 are real changes, the first iteration included.
    CViewArea* leaf = window.leaves[window.leaves.size() / 2];
    double widths[2] = {31.0, 24.0};
    std::uint64_t before = window.evaluations();
    std::size_t n = 0;
    for (auto _ : state) {
        leaf->setWidthFixed(widths[n++ & 1]);
        window.flush();
    }
    state.counters["views"] = double(window.areas.size());
    state.counters["evaluations"] = double(window.evaluations() - before) / double(n);
}
BENCHMARK(BM_RelayoutAfterLeafWidthChange)->Unit(benchmark::kMicrosecond);

void BM_BuildAndFirstLayout(benchmark::State& state)
{
    // The Window is destroyed inside the loop body, so the time covers teardown as well as
    // building and layout.
    for (auto _ : state) {
        Window window;
        benchmark::DoNotOptimize(window.root->totalRect());
    }
}
BENCHMARK(BM_BuildAndFirstLayout)->Unit(benchmark::kMillisecond);

} // namespace
