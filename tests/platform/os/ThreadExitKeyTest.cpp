/*
 * Follows a per-thread key through its life: set fails before create, each thread reads only its
 * own value, and the function given to create receives that value when the thread ends. recordEnd
 * gathers the values in a list shared by the threads.
 */
#include <platform/os/ThreadExitKey.h>

#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::os {
namespace {

std::mutex gEndedLock;
std::vector<void*> gEnded;

void recordEnd(void* value)
{
    // Runs on the thread that is ending, hence the lock.
    std::lock_guard<std::mutex> hold(gEndedLock);
    gEnded.push_back(value);
}

TEST(ThreadExitKey, EachThreadsOwnValueReachesTheFunctionWhenItEnds)
{
    gEnded.clear();
    ThreadExitKey key;
    EXPECT_FALSE(key.set(&gEnded)) << "not created yet";
    ASSERT_TRUE(key.create(&recordEnd));
    EXPECT_FALSE(key.create(&recordEnd)) << "once only";
    int first = 0;
    int second = 0;
    std::thread a([&] {
        EXPECT_EQ(key.get(), nullptr);
        EXPECT_TRUE(key.set(&first));
        EXPECT_EQ(key.get(), &first);
    });
    // Joining before the next thread starts fixes the order of the list: &first, then &second.
    a.join();
    std::thread b([&] { EXPECT_TRUE(key.set(&second)); });
    b.join();
    std::thread none([&] { EXPECT_EQ(key.get(), nullptr) << "another thread's value is not seen"; });
    none.join();
    {
        std::lock_guard<std::mutex> hold(gEndedLock);
        EXPECT_EQ(gEnded, (std::vector<void*>{&first, &second})) << "a thread that set nothing is not called";
    }
    key.destroy();
    EXPECT_FALSE(key.isCreated());
    std::thread after([&] { EXPECT_FALSE(key.set(&first)); });
    after.join();
    std::lock_guard<std::mutex> hold(gEndedLock);
    EXPECT_EQ(gEnded.size(), 2u) << "nothing is called after destroy";
}

} // namespace
} // namespace platform::os
