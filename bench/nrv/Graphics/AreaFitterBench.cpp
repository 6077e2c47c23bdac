// The area fitter on the glyph areas of the base font (189 areas, the whole
// 15000-step budget), beside a shelf packer of the same areas (tallest
// first, rows of at most 1024 pixels, narrowest bin that keeps one page):
// time, and the packed pixels each gives.
#include "Core/CResourceTable.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CAreaFitter.h"
#include "Graphics/CFont.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<nrv::CAreaFitter::Area> glyphAreas()
{
    std::vector<nrv::CAreaFitter::Area> areas;
    nrvgfx::registerGraphicsResources();
    nrv::CFont font;
    if (nrv::CError* error = font.loadResource(nrv::CTextString("../../../Gfx/Fonts/base.fnt"))) {
        delete error;
        return areas;
    }
    for (std::uint32_t k = 0; k < font.slotCount(); ++k)
        if (const nrv::CImage* glyph = font.image(k)) {
            nrv::CAreaFitter::Area area;
            area.w = glyph->layer(0).data.width + 5;
            area.h = glyph->layer(0).data.height + 5;
            areas.push_back(area);
        }
    return areas;
}

// Shelves of the given width: the pixels of the bounding box.
std::int64_t shelfPack(std::vector<nrv::CAreaFitter::Area> areas, std::int32_t width)
{
    std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) { return a.h > b.h; });
    std::int32_t x = 0, y = 0, shelf = 0, used = 0;
    for (const auto& a : areas) {
        if (x + a.w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        x += a.w;
        used = std::max(used, x);
        shelf = std::max(shelf, a.h);
    }
    return std::int64_t(used) * (y + shelf);
}

// The best shelf width that stays within one 1024-pixel page.
std::int64_t bestShelf(const std::vector<nrv::CAreaFitter::Area>& areas)
{
    std::int64_t best = 0;
    for (std::int32_t width = 32; width <= 1024; ++width) {
        const std::int64_t total = shelfPack(areas, width);
        if (total / width <= 1024 && (best == 0 || total < best))
            best = total;
    }
    return best;
}

void BM_AreaFitterGlyphs(benchmark::State& state)
{
    const auto areas = glyphAreas();
    if (areas.size() != 189) {
        state.SkipWithError("the base font did not load");
        return;
    }
    nrv::CAreaFitter::Result result;
    for (auto _ : state)
        benchmark::DoNotOptimize(nrv::CAreaFitter::fitAreas(areas, result));
    std::int64_t own = 0;
    for (const auto& a : areas)
        own += std::int64_t(a.w) * a.h;
    state.counters["packed_px"] = double(result.total);
    state.counters["areas_px"] = double(own);
    state.counters["bins"] = double(result.bins.size());
}
BENCHMARK(BM_AreaFitterGlyphs)->Unit(benchmark::kMillisecond);

void BM_ShelfPackerGlyphs(benchmark::State& state)
{
    const auto areas = glyphAreas();
    if (areas.size() != 189) {
        state.SkipWithError("the base font did not load");
        return;
    }
    std::int64_t total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = bestShelf(areas));
    state.counters["packed_px"] = double(total);
}
BENCHMARK(BM_ShelfPackerGlyphs)->Unit(benchmark::kMillisecond);

} // namespace
