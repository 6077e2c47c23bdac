/*
 * Tests a stack that links caller-owned nodes through their own next field. Single-threaded tests
 * fix the order for push, pop, popAll and pushChain; the last one has four threads pop nodes and
 * push them back, then counts what is left. The items are declared before the stack in each test,
 * so they outlive it.
 */
#include <platform/os/LockFreeStack.h>

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace platform::os {
namespace {

struct Item : StackNode {
    int id = 0;
    // Set while a thread holds the item in the concurrent test; finding it already set means that
    // two threads got the same node.
    std::atomic<bool> taken{false};
};

// Valid only because each node pushed in these tests is an Item. A null from an empty stack stays
// null.
Item* asItem(StackNode* node) { return static_cast<Item*>(node); }

TEST(LockFreeStack, PopsInReverseOrderOfPushes)
{
    std::array<Item, 5> items;
    LockFreeStack stack;
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(stack.pop(), nullptr);
    for (int i = 0; i < 5; ++i) {
        items[i].id = i;
        stack.push(&items[i]);
        EXPECT_EQ(stack.size(), std::uint32_t(i + 1));
    }
    for (int i = 4; i >= 0; --i)
        EXPECT_EQ(asItem(stack.pop())->id, i);
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_EQ(stack.size(), 0u);
}

TEST(LockFreeStack, PopAllTakesTheWholeChainTopFirst)
{
    std::array<Item, 4> items;
    LockFreeStack stack;
    EXPECT_EQ(stack.popAll(), nullptr);
    for (int i = 0; i < 4; ++i) {
        items[i].id = i;
        stack.push(&items[i]);
    }
    StackNode* node = stack.popAll();
    EXPECT_TRUE(stack.empty());
    for (int expected = 3; expected >= 0; --expected) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(asItem(node)->id, expected);
        // The chain from popAll() stays linked, so the caller walks it through next until null.
        node = node->next.load();
    }
    EXPECT_EQ(node, nullptr);
}

TEST(LockFreeStack, PushChainPutsTheChainOnTopInOrder)
{
    std::array<Item, 4> items;
    for (int i = 0; i < 4; ++i)
        items[i].id = i;
    LockFreeStack stack;
    stack.push(&items[3]);
    // Chain 0 -> 1 -> 2 goes on top of 3.
    items[0].next = &items[1];
    items[1].next = &items[2];
    // The last node's own link is not set here: pushChain() joins it to the old top, giving 0, 1,
    // 2, 3. The count is passed in by the caller, and size() goes from 1 to 4 by it.
    stack.pushChain(&items[0], &items[2], 3);
    EXPECT_EQ(stack.size(), 4u);
    for (int expected = 0; expected < 4; ++expected)
        EXPECT_EQ(asItem(stack.pop())->id, expected);
}

// The ABA pattern in the wild: threads pop nodes and push the same nodes back
// at once, so a top is constantly popped and re-pushed under a reader. A lost
// or doubled node shows as a node taken twice or a wrong final set.
TEST(LockFreeStack, ConcurrentPopAndRepushNeverLosesOrDuplicatesANode)
{
    constexpr int kNodes = 16;
    constexpr int kThreads = 4;
    constexpr int kRounds = 50000;
    std::array<Item, kNodes> items;
    LockFreeStack stack;
    for (int i = 0; i < kNodes; ++i) {
        items[i].id = i;
        stack.push(&items[i]);
    }

    std::atomic<int> doubleTakes{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            Item* held[3] = {};
            for (int round = 0; round < kRounds; ++round) {
                // Hold one to three nodes, varying per thread and round.
                const int want = 1 + (round + t) % 3;
                // Counts the nodes really held, which can be fewer than wanted if a pop returns
                // null. For example, t = 1 in round 4 wants 1 + 5 % 3 = 3.
                int got = 0;
                for (; got < want; ++got) {
                    Item* item = asItem(stack.pop());
                    if (item == nullptr)
                        break;
                    // exchange() returns the old value and sets the new one in a single step, so
                    // of two threads holding the same node at least one sees true.
                    if (item->taken.exchange(true))
                        ++doubleTakes;
                    held[got] = item;
                }
                // Going backwards restores the old order: after popping A and then B, pushing B
                // and then A puts A on top again. That is the same top pointer a slower thread may
                // have read earlier.
                for (int i = got - 1; i >= 0; --i) {
                    // Must come before the push. Once the node is on the stack another thread can
                    // pop it at once, and would count a double take if the flag were still set.
                    held[i]->taken = false;
                    stack.push(held[i]);
                }
            }
        });
    }
    go = true;
    for (auto& th : threads)
        th.join();

    EXPECT_EQ(doubleTakes.load(), 0);
    EXPECT_EQ(stack.size(), std::uint32_t(kNodes));
    std::array<int, kNodes> seen{};
    int count = 0;
    // The bound on count ends the walk even if a damaged chain forms a loop: it stops at 17 and
    // the check below fails instead of the test hanging.
    for (StackNode* n = stack.popAll(); n != nullptr && count <= kNodes; n = n->next.load(), ++count)
        ++seen[asItem(n)->id];
    EXPECT_EQ(count, kNodes);
    for (int i = 0; i < kNodes; ++i)
        EXPECT_EQ(seen[i], 1) << "node " << i;
}

} // namespace
} // namespace platform::os
