// The size classes' chunk source: small chunks handed out front to back
// from 2 MiB-aligned regions, large ones from the heap, both usable whole.
#include "Core/CMemChunkRegions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace nrv;

namespace {

constexpr std::uintptr_t kRegion = std::uintptr_t(2) << 20;

bool chunksFromHeap()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

TEST(CMemChunkRegions, SmallChunksFollowOneAnotherInsideAlignedRegions)
{
    if (chunksFromHeap())
        GTEST_SKIP() << "under AddressSanitizer every chunk comes from the heap";
    struct Case {
        std::size_t asked;
        std::size_t taken; // rounded up to 16 bytes
    };
    const Case cases[] = {{24 + 32, 64}, {24 + 16 * 129, 2096}, {24 + 4096 * 64, 262176}, {1000, 1008}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        std::vector<unsigned char*> chunks;
        for (int i = 0; i < 12; ++i) {
            auto* p = static_cast<unsigned char*>(memChunkAlloc(c.asked));
            ASSERT_NE(p, nullptr);
            const auto at = reinterpret_cast<std::uintptr_t>(p);
            EXPECT_EQ(at % 16, 0u);
            EXPECT_EQ(at / kRegion, (at + c.asked - 1) / kRegion) << "a chunk never crosses a region's end";
            if (!chunks.empty() && at % kRegion != 0) {
                EXPECT_EQ(p, chunks.back() + c.taken) << "the next chunk follows the last one in its region";
            }
            std::memset(p, 0xA5, c.asked);
            chunks.push_back(p);
        }
        for (unsigned char* p : chunks) {
            EXPECT_EQ(p[0], 0xA5);
            EXPECT_EQ(p[c.asked - 1], 0xA5) << "no chunk overlaps the next";
            memChunkFree(p);
        }
    }
}

TEST(CMemChunkRegions, LargeChunksAreHeapBlocksGivenBackAtOnce)
{
    // Over a quarter of a region: from the heap whatever the build, so that
    // regions are not left mostly unused.
    for (std::size_t asked : {std::size_t(512 * 1024 + 16), std::size_t(3) << 20}) {
        SCOPED_TRACE(asked);
        auto* p = static_cast<unsigned char*>(memChunkAlloc(asked));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        std::memset(p, 0x5A, asked);
        EXPECT_EQ(p[asked - 1], 0x5A);
        memChunkFree(p); // a heap block: freed (AddressSanitizer and the heap check it)
    }
}

TEST(CMemChunkRegions, ChunksGivenBackWithTheirSizeServeTheNextOfThatSize)
{
    if (chunksFromHeap())
        GTEST_SKIP() << "under AddressSanitizer every chunk comes from the heap";
    // Sizes as asked; a given-back chunk serves any size that rounds to its own.
    struct Case {
        const char* name;
        std::size_t freed;
        std::size_t asked;
        bool reused;
    };
    const Case cases[] = {{"same size", 98352, 98352, true},
                          {"same after rounding", 1000, 1001, true},
                          {"larger", 1008, 1024, false},
                          {"smaller", 4096, 2048, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* chunk = memChunkAlloc(c.freed);
        ASSERT_NE(chunk, nullptr);
        std::memset(chunk, 0x3C, c.freed);
        memChunkFree(chunk, c.freed);
        void* next = memChunkAlloc(c.asked);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next == chunk, c.reused);
        std::memset(next, 0xC3, c.asked);
        memChunkFree(next, c.asked);
        if (!c.reused) {
            // The one given back first still waits for its size.
            EXPECT_EQ(memChunkAlloc(c.freed), chunk);
            memChunkFree(chunk, c.freed);
        }
    }
    // Two of one size come back newest first, and each is handed out once.
    void* a = memChunkAlloc(5000);
    void* b = memChunkAlloc(5000);
    memChunkFree(a, 5000);
    memChunkFree(b, 5000);
    EXPECT_EQ(memChunkAlloc(5000), b);
    EXPECT_EQ(memChunkAlloc(5000), a);
    void* fresh = memChunkAlloc(5000);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
}
