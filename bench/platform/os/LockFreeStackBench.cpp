/*
 * Compares a lock-free stack with a mutex-guarded vector as a free list of 1024 nodes, each thread
 * repeatedly taking one node and putting it back. The containers are static so that all threads of
 * a run share them. Thread 0 fills them before its loop, and the library's barrier at loop start
 * holds the other threads until then.
 */
#include <platform/os/LockFreeStack.h>

#include <benchmark/benchmark.h>
#include <mutex>
#include <vector>

namespace {

struct Node : platform::os::StackNode {
    int payload = 0;
};

// One pop and one push of a node: a free-list allocation and release.
void BM_LockFreeStack_PopPush(benchmark::State& state)
{
    static platform::os::LockFreeStack stack;
    static std::vector<Node> nodes(1024);
    if (state.thread_index() == 0)
        for (Node& n : nodes)
            stack.push(&n);
    for (auto _ : state) {
        platform::os::StackNode* n = stack.pop();
        benchmark::DoNotOptimize(n);
        if (n != nullptr)
            stack.push(n);
    }
    // Draining leaves the static stack empty, so the next run does not push nodes that are still
    // linked in it.
    if (state.thread_index() == 0)
        while (stack.pop() != nullptr) {
        }
}
BENCHMARK(BM_LockFreeStack_PopPush)->Threads(1)->Threads(2)->Threads(4);

// Reference: the same free list behind a mutex.
void BM_MutexList_PopPush(benchmark::State& state)
{
    static std::mutex m;
    static std::vector<Node*> list;
    static std::vector<Node> nodes(1024);
    if (state.thread_index() == 0) {
        list.clear();
        for (Node& n : nodes)
            list.push_back(&n);
    }
    for (auto _ : state) {
        Node* n = nullptr;
        {
            std::lock_guard lock(m);
            if (!list.empty()) {
                n = list.back();
                list.pop_back();
            }
        }
        benchmark::DoNotOptimize(n);
        if (n != nullptr) {
            std::lock_guard lock(m);
            list.push_back(n);
        }
    }
}
BENCHMARK(BM_MutexList_PopPush)->Threads(1)->Threads(2)->Threads(4);

} // namespace
