/*
 * Checks that an arena can hold the delay rings of several lines in one aligned region without
 * changing what the lines put out. Bank builds the lines over its own pool and runs them on a
 * fixed input. The tests pass its pointers to layOut(), then compare slot addresses with the
 * arena's range, or the output with that of a second bank built from the same delays. A line can
 * leave the arena by growing or by clear().
 */
#include "Audio/Process/CRingArena.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Process/CDSPModDelay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using nrv::CDSPModDelay;
using nrv::CRingArena;

namespace {

struct Bank {
    explicit Bank(const std::vector<std::int32_t>& delays)
    {
        for (std::int32_t d : delays) {
            auto line = std::make_unique<CDSPModDelay>();
            line->pool = &pool;
            line->blockSize = 1000; // 8000 bytes: not a whole number of cache lines
            line->fadeLength = 16;
            line->hasFeedback = true;
            line->feedbackTap.delay = d / 2 + 1;
            line->feedbackTap.gain = 0.5;
            line->outputTap.delay = d;
            // The fields above are set directly, so kernel and capacity are worked out last, when
            // taps, block size and feedback are final.
            line->selectKernel();
            line->updateCapacity();
            lines.push_back(std::move(line));
        }
    }
    std::vector<nrv::CDSPModDelayBase*> pointers() const
    {
        std::vector<nrv::CDSPModDelayBase*> p;
        for (const auto& l : lines)
            p.push_back(l.get());
        return p;
    }
    /// Runs every line over the same input; the outputs one after the other.
    std::vector<double> run(int blocks)
    {
        std::vector<double> all;
        std::vector<double> in(256), out(256);
        for (int b = 0; b < blocks; ++b)
            for (auto& l : lines) {
                // A ramp from -48 to 48 that runs on across blocks: sample 0 of block 1 is 256 %
                // 97 - 48 = 14. Its period of 97 does not divide the block, so neighbouring blocks
                // differ.
                for (int t = 0; t < 256; ++t)
                    in[std::size_t(t)] = double((b * 256 + t) % 97) - 48.0;
                l->process(in.data(), out.data(), 256);
                l->fresh = false;
                all.insert(all.end(), out.begin(), out.end());
            }
        return all;
    }
    // Declared before the lines so that it outlives them, since each line holds a pointer to it.
    nrv::CAudioBufferPool pool;
    std::vector<std::unique_ptr<CDSPModDelay>> lines;
};

const std::vector<std::int32_t> kDelays = {300, 4100, 999, 12000};

} // namespace

TEST(CRingArena, LaysEveryRingOutInOrderInsideOneAlignedRegion)
{
    struct Case {
        const char* text;
        bool huge;
    };
    const Case cases[] = {{"huge pages asked for", true}, {"normal pages", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Bank bank(kDelays);
        CRingArena arena;
        arena.allowHugePages = c.huge;
        const auto lines = bank.pointers();
        const std::int32_t count = std::int32_t(lines.size());
        ASSERT_TRUE(arena.layOut(lines.data(), count));
        const auto base = reinterpret_cast<std::uintptr_t>(arena.data());
        EXPECT_EQ(base % (std::uintptr_t(2) << 20), 0u);
        EXPECT_EQ(arena.used(), CRingArena::bytesFor(lines.data(), count));
        EXPECT_LE(arena.used(), arena.size());
        if (!c.huge) {
            EXPECT_FALSE(arena.hugePagesRequested());
        }
        std::uintptr_t next = base;
        for (const auto* l : lines) {
            ASSERT_TRUE(l->usesStorage());
            const auto first = reinterpret_cast<std::uintptr_t>(l->slot(0));
            EXPECT_EQ(first % CRingArena::kRingAlignment, 0u);
            EXPECT_GE(first, next) << "rings in the order given, none overlapping";
            for (std::int32_t s = 0; s < l->slotCount(); ++s) {
                const auto at = reinterpret_cast<std::uintptr_t>(l->slot(s));
                EXPECT_EQ(at, first + std::uintptr_t(s) * 8000u) << "slots one after the other";
                // Steps of 333 probe samples 0, 333, 666 and 999, so the first and the last of a
                // slot are covered.
                for (std::int32_t t = 0; t < l->blockSize; t += 333)
                    ASSERT_EQ(l->slot(s)[t], 0.0);
            }
            // End of this ring in bytes, at 8 bytes a sample; the next ring may start later
            // because of its alignment, but not earlier.
            next = first + std::uintptr_t(l->storageSamples()) * 8u;
            EXPECT_LE(next, base + arena.used());
        }
    }
}

TEST(CRingArena, RingsInTheArenaSoundAsPoolRingsAndLeaveItCleanly)
{
    for (bool huge : {true, false}) {
        SCOPED_TRACE(huge ? "huge pages asked for" : "normal pages");
        Bank pooled(kDelays), laid(kDelays);
        for (auto& l : pooled.lines)
            l->takeEveryBlock();
        CRingArena arena;
        arena.allowHugePages = huge;
        const auto lines = laid.pointers();
        const std::int32_t count = std::int32_t(lines.size());
        ASSERT_TRUE(arena.layOut(lines.data(), count));
        // Read after layOut(), so that only blocks taken during run() would raise the count.
        const std::int64_t allocations = laid.pool.allocationCount();
        EXPECT_EQ(pooled.run(60), laid.run(60));
        EXPECT_EQ(laid.pool.allocationCount(), allocations) << "a laid-out ring takes no pool block";

        // A resize to another slot count moves the ring into pool blocks with
        // its samples; the others stay in the arena.
        auto& grown = *laid.lines[1];
        auto& grownPooled = *pooled.lines[1];
        // Both banks get the same change, so their outputs stay comparable. The line leaves the
        // arena within setTarget(), before another block is processed.
        grown.outputTap.setTarget(30000, 0.5);
        grownPooled.outputTap.setTarget(30000, 0.5);
        EXPECT_FALSE(grown.usesStorage());
        EXPECT_TRUE(laid.lines[0]->usesStorage());
        // These 20 blocks are 5120 samples, so the 12000-sample line still plays what the first
        // run wrote: equal output needs the old ring contents on both sides.
        EXPECT_EQ(pooled.run(20), laid.run(20));

        // A clear drops the arena's blocks without handing them to the pool.
        for (auto& l : laid.lines)
            l->clear();
        for (const auto& l : laid.lines) {
            EXPECT_FALSE(l->usesStorage());
            for (std::int32_t s = 0; s < l->slotCount(); ++s)
                EXPECT_EQ(l->slot(s), nullptr);
        }
        arena.release();
        EXPECT_EQ(arena.data(), nullptr);
        EXPECT_EQ(arena.used(), 0u);
    }
}

// An empty list is refused: layOut() returns false and data() stays null.
TEST(CRingArena, NothingToLayOutLeavesTheLinesToTheirPool)
{
    Bank bank({});
    CRingArena arena;
    EXPECT_FALSE(arena.layOut(nullptr, 0));
    EXPECT_EQ(arena.data(), nullptr);
}
