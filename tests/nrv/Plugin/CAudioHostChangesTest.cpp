// The hand-over of the audio thread's parameter values and program
// selections keeps their order, also when the ring is full: the hand-over
// thread is held in its first apply while the writer fills the ring, selects
// a program that no longer fits and goes on writing once it is let go. The
// value set before the program gives way to it, the values set after it
// stay, the last one last.
#include "Plugin/CAudioHostChanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

class CRecordingTarget : public nrv::CAudioHostChanges::CTarget {
public:
    struct Applied {
        std::int32_t index; ///< -1: a program
        double value;
    };
    void applyHostValue(std::int32_t index, double value) override { record(index, value); }
    void applyHostProgram(std::int32_t program) override { record(-1, double(program)); }

    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::mutex lock;
    std::vector<Applied> log;

private:
    void record(std::int32_t index, double value)
    {
        if (!entered.exchange(true)) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!released.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::lock_guard<std::mutex> hold(lock);
        log.push_back(Applied{index, value});
    }
};

/// The position of the last record of index in the log, -1 when none.
int lastOf(const std::vector<CRecordingTarget::Applied>& log, std::int32_t index)
{
    for (int i = int(log.size()) - 1; i >= 0; --i)
        if (log[std::size_t(i)].index == index)
            return i;
    return -1;
}

} // namespace

TEST(CAudioHostChanges, AFullRingKeepsTheOrderOfValuesAndPrograms)
{
    CRecordingTarget target;
    nrv::CAudioHostChanges changes(3);
    changes.start(&target);
    ASSERT_TRUE(changes.write(0, 0.5));
    while (!target.entered.load())
        std::this_thread::yield();
    for (std::uint32_t k = 0; k < nrv::CAudioHostChanges::kRingSize + 16; ++k)
        changes.write(1, double(k));
    changes.writeProgram(7);
    std::int32_t program = -1;
    EXPECT_TRUE(changes.programOf(program));
    EXPECT_EQ(program, 7);
    target.released.store(true);
    constexpr int kAfter = 20000;
    for (int k = 1; k <= kAfter; ++k)
        changes.write(2, double(k));
    ASSERT_TRUE(changes.flush(20.0));

    EXPECT_FALSE(changes.programOf(program));
    double value = 0.0;
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(changes.valueOf(i, value)) << i;
    std::lock_guard<std::mutex> hold(target.lock);
    const int programAt = lastOf(target.log, -1);
    const int beforeAt = lastOf(target.log, 1);
    const int afterAt = lastOf(target.log, 2);
    ASSERT_GE(programAt, 0);
    ASSERT_GE(beforeAt, 0);
    ASSERT_GE(afterAt, 0);
    EXPECT_EQ(target.log[std::size_t(programAt)].value, 7.0);
    EXPECT_LT(beforeAt, programAt);
    EXPECT_LT(programAt, afterAt);
    EXPECT_EQ(target.log[std::size_t(beforeAt)].value, double(nrv::CAudioHostChanges::kRingSize + 15));
    EXPECT_EQ(target.log[std::size_t(afterAt)].value, double(kAfter));
    // Nothing of slot 2 was applied before the program.
    for (int i = 0; i < programAt; ++i)
        EXPECT_NE(target.log[std::size_t(i)].index, 2) << i;
}

TEST(CAudioHostChanges, OutstandingValuesAreListedUntilTheHandOverThreadTookThem)
{
    CRecordingTarget target;
    nrv::CAudioHostChanges changes(4);
    auto outstanding = [&changes] {
        std::vector<std::pair<std::int32_t, double>> seen;
        changes.forEachOutstanding([&seen](std::int32_t index, double value) { seen.emplace_back(index, value); });
        return seen;
    };
    EXPECT_TRUE(outstanding().empty());
    changes.start(&target);
    // Held in its first apply: both writes stay outstanding, each with its latest value.
    ASSERT_TRUE(changes.write(1, 0.25));
    while (!target.entered.load())
        std::this_thread::yield();
    ASSERT_TRUE(changes.write(3, 0.5));
    ASSERT_TRUE(changes.write(3, 0.75));
    const auto held = outstanding();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0], std::make_pair(std::int32_t(1), 0.25));
    EXPECT_EQ(held[1], std::make_pair(std::int32_t(3), 0.75));
    target.released.store(true);
    ASSERT_TRUE(changes.flush(20.0));
    EXPECT_TRUE(outstanding().empty());
    // A write after everything was taken is listed again.
    ASSERT_TRUE(changes.write(0, 1.0));
    const auto again = outstanding();
    if (!again.empty()) {
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0], std::make_pair(std::int32_t(0), 1.0));
    }
    ASSERT_TRUE(changes.flush(20.0));
    EXPECT_TRUE(outstanding().empty());
}
