#include <platform/os/LockFreeStack.h>

// Compiled with -mcx16: the 16-byte __sync compare-and-swap below becomes one
// `lock cmpxchg16b` (the __atomic builtins would call libatomic, which may lock).

namespace platform::os {

namespace {

using Head = unsigned __int128;

constexpr std::uint64_t kDepthMask = 0xffffffffu;
constexpr std::uint64_t kSequenceStep = std::uint64_t(1) << 32;

inline StackNode* topOf(Head h) noexcept
{
    return reinterpret_cast<StackNode*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(h)));
}
inline std::uint64_t tagOf(Head h) noexcept { return static_cast<std::uint64_t>(h >> 64); }
inline Head makeHead(StackNode* top, std::uint64_t tag) noexcept
{
    return (static_cast<Head>(tag) << 64) | reinterpret_cast<std::uintptr_t>(top);
}
// Every successful change bumps the sequence (high half of the tag), so the
// same top reappearing after pops and pushes never compares equal.
inline std::uint64_t nextTag(std::uint64_t tag, std::uint32_t depth) noexcept
{
    return ((tag & ~kDepthMask) + kSequenceStep) | depth;
}

// A torn read is harmless: it only serves as the expected value of the swap,
// which fails unless both halves match the current head.
inline Head loadHead(const Head* head) noexcept
{
    const auto* words = reinterpret_cast<const std::uint64_t*>(head);
    const std::uint64_t tag = __atomic_load_n(&words[1], __ATOMIC_ACQUIRE);
    const std::uint64_t top = __atomic_load_n(&words[0], __ATOMIC_ACQUIRE);
    return (static_cast<Head>(tag) << 64) | top;
}

inline bool swapHead(Head* head, Head& expected, Head desired) noexcept
{
    const Head seen = __sync_val_compare_and_swap(head, expected, desired);
    if (seen == expected)
        return true;
    expected = seen;
    return false;
}

} // namespace

LockFreeStack::LockFreeStack() noexcept : mHead(0) {}

void LockFreeStack::push(StackNode* node) noexcept { pushChain(node, node, 1); }

void LockFreeStack::pushChain(StackNode* first, StackNode* last, std::uint32_t count) noexcept
{
    Head old = loadHead(&mHead);
    for (;;) {
        last->next.store(topOf(old), std::memory_order_relaxed);
        const std::uint32_t depth = static_cast<std::uint32_t>(tagOf(old) & kDepthMask) + count;
        // The swap is a full barrier: the node's contents and next are published with it.
        if (swapHead(&mHead, old, makeHead(first, nextTag(tagOf(old), depth))))
            return;
    }
}

StackNode* LockFreeStack::pop() noexcept
{
    Head old = loadHead(&mHead);
    for (;;) {
        StackNode* top = topOf(old);
        if (top == nullptr)
            return nullptr;
        // top may be popped and reused by another thread right now; the value
        // read is then stale and the tagged swap rejects it.
        StackNode* next = top->next.load(std::memory_order_relaxed);
        const std::uint32_t depth = static_cast<std::uint32_t>(tagOf(old) & kDepthMask) - 1;
        if (swapHead(&mHead, old, makeHead(next, nextTag(tagOf(old), depth))))
            return top;
    }
}

StackNode* LockFreeStack::popAll() noexcept
{
    Head old = loadHead(&mHead);
    for (;;) {
        if (topOf(old) == nullptr)
            return nullptr;
        if (swapHead(&mHead, old, makeHead(nullptr, nextTag(tagOf(old), 0))))
            return topOf(old);
    }
}

std::uint32_t LockFreeStack::size() const noexcept
{
    const auto* words = reinterpret_cast<const std::uint64_t*>(&mHead);
    return static_cast<std::uint32_t>(__atomic_load_n(&words[1], __ATOMIC_RELAXED) & kDepthMask);
}

} // namespace platform::os
