// Loading every font and image set of one module from its embedded
// resources (parsing, in-place layers and the decompression of every
// texture page), beside a bare lzf_decompress of the same packed pages into
// buffers allocated once, and into buffers allocated per page.
#include "Core/CResourceTable.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CFont.h"

#include <benchmark/benchmark.h>
#include <lzf.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kFonts[] = {"base", "base_b", "compact", "micro", "micro-sm", "small", "title"};
const char* const kSets[] = {"autoscroll", "button",  "buttonab", "checkbox",  "colorpicker", "csurface", "editbox",
                             "frame",      "framex1", "framex2",  "groupcaption", "instancename", "multichange", "popup",
                             "popup2",     "ruler",   "scroller", "shadow",    "shadowhard",  "statusbar", "texture",
                             "norvane"};

std::vector<std::string> fontNames()
{
    std::vector<std::string> out;
    for (const char* f : kFonts)
        out.push_back(std::string("../../../Gfx/Fonts/") + f + ".fnt");
    return out;
}

std::vector<std::string> setNames()
{
    std::vector<std::string> out;
    for (const char* s : kSets)
        out.push_back(std::string("../../../Gfx/Imagesets/") + s + ".is");
    return out;
}

// One loaded data set of every resource: what an editor holds after opening.
void loadAll(std::vector<std::unique_ptr<nrv::CImageSet>>& out)
{
    nrvgfx::registerGraphicsResources();
    out.clear();
    for (const std::string& name : fontNames()) {
        auto font = std::make_unique<nrv::CFont>();
        if (nrv::CError* error = font->loadResource(nrv::CTextString(name.c_str()))) {
            delete error;
            out.clear();
            return;
        }
        out.push_back(std::move(font));
    }
    for (const std::string& name : setNames()) {
        auto set = std::make_unique<nrv::CImageSet>();
        if (nrv::CError* error = set->loadResource(nrv::CTextString(name.c_str()))) {
            delete error;
            out.clear();
            return;
        }
        out.push_back(std::move(set));
    }
}

void BM_LoadModuleGraphics(benchmark::State& state)
{
    std::vector<std::unique_ptr<nrv::CImageSet>> sets;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        loadAll(sets);
        benchmark::DoNotOptimize(sets.data());
        // Freeing the sets is the editor's close, not its open.
        state.PauseTiming();
        std::vector<std::unique_ptr<nrv::CImageSet>> old;
        old.swap(sets);
        old.clear();
        state.ResumeTiming();
    }
    loadAll(sets);
    if (sets.size() != 29) {
        state.SkipWithError("a resource did not load");
        return;
    }
    for (auto& set : sets)
        for (std::int32_t i = 0; set->getTexture(i); ++i)
            bytes += set->getTexture(i)->pixelBytes();
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["unpacked_bytes"] = double(bytes);
}
BENCHMARK(BM_LoadModuleGraphics)->Unit(benchmark::kMillisecond);

struct PackedPage {
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> unpacked;
};

// The same pages packed as the writer packs them.
std::vector<PackedPage> packedPages(std::int64_t& bytes)
{
    std::vector<std::unique_ptr<nrv::CImageSet>> sets;
    loadAll(sets);
    std::vector<PackedPage> pages;
    bytes = 0;
    for (auto& set : sets)
        for (std::int32_t i = 0; const nrv::CImageTextureItem* item = set->getTexture(i); ++i) {
            PackedPage page;
            page.unpacked.resize(item->pixelBytes());
            page.packed.resize(std::size_t(item->pixelBytes()) * 33 / 32 + 1);
            const unsigned n =
                lzf_compress(item->pixels(), item->pixelBytes(), page.packed.data(), unsigned(page.packed.size()));
            page.packed.resize(n);
            bytes += item->pixelBytes();
            pages.push_back(std::move(page));
        }
    return pages;
}

// The anchor of the same pages packed as the writer packs them, unpacked
// with nothing around it.
void BM_BareLzfDecompress(benchmark::State& state)
{
    std::int64_t bytes = 0;
    std::vector<PackedPage> pages = packedPages(bytes);
    for (auto _ : state)
        for (PackedPage& page : pages)
            benchmark::DoNotOptimize(lzf_decompress(page.packed.data(), unsigned(page.packed.size()), page.unpacked.data(),
                                                    unsigned(page.unpacked.size())));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BareLzfDecompress)->Unit(benchmark::kMillisecond);

// The same, each page into a buffer of its own allocated for it (as a load
// must), so the difference to the load is the parsing.
void BM_BareLzfDecompressFreshBuffers(benchmark::State& state)
{
    std::int64_t bytes = 0;
    std::vector<PackedPage> pages = packedPages(bytes);
    for (auto _ : state)
        for (PackedPage& page : pages) {
            std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[page.unpacked.size()]);
            benchmark::DoNotOptimize(
                lzf_decompress(page.packed.data(), unsigned(page.packed.size()), out.get(), unsigned(page.unpacked.size())));
        }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BareLzfDecompressFreshBuffers)->Unit(benchmark::kMillisecond);

} // namespace
