#include <platform/os/LockFreeStack.h>

namespace platform::os {

namespace {

using Head = LockFreeStack::Head;

constexpr std::uint64_t kDepthMask = 0xffffffffu;
constexpr std::uint64_t kSequenceStep = std::uint64_t(1) << 32;

static_assert(sizeof(Head) == 16 && alignof(Head) == 16, "cmpxchg16b needs an aligned 16-byte operand");

inline StackNode* topOf(const Head& h) noexcept { return reinterpret_cast<StackNode*>(static_cast<std::uintptr_t>(h.top)); }
inline std::uint32_t depthOf(const Head& h) noexcept { return static_cast<std::uint32_t>(h.tag & kDepthMask); }

// Every successful change bumps the sequence (high half of the tag), so the
// same top reappearing after pops and pushes never compares equal.
inline Head makeHead(StackNode* top, const Head& old, std::uint32_t depth) noexcept
{
    return Head{reinterpret_cast<std::uintptr_t>(top), ((old.tag & ~kDepthMask) + kSequenceStep) | depth};
}

// A torn read is harmless: it only serves as the expected value of the swap,
// which fails unless both words match the current head.
inline Head loadHead(const Head* head) noexcept
{
    Head h;
    h.tag = __atomic_load_n(&head->tag, __ATOMIC_ACQUIRE);
    h.top = __atomic_load_n(&head->top, __ATOMIC_ACQUIRE);
    return h;
}

// One `lock cmpxchg16b`: a full barrier. Written out rather than through the
// 16-byte __atomic builtins, which compile to a libatomic call that may lock.
// On failure expected receives the current head.
inline bool swapHead(Head* head, Head& expected, const Head& desired) noexcept
{
    bool swapped;
    __asm__ __volatile__("lock cmpxchg16b %0"
                         : "+m"(*head), "=@ccz"(swapped), "+a"(expected.top), "+d"(expected.tag)
                         : "b"(desired.top), "c"(desired.tag)
                         : "memory");
    return swapped;
}

} // namespace

LockFreeStack::LockFreeStack() noexcept : mHead{0, 0} {}

void LockFreeStack::push(StackNode* node) noexcept { pushChain(node, node, 1); }

void LockFreeStack::pushChain(StackNode* first, StackNode* last, std::uint32_t count) noexcept
{
    Head old = loadHead(&mHead);
    for (;;) {
        last->next.store(topOf(old), std::memory_order_relaxed);
        // The swap is a full barrier: the nodes' contents and links are published with it.
        if (swapHead(&mHead, old, makeHead(first, old, depthOf(old) + count)))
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
        if (swapHead(&mHead, old, makeHead(next, old, depthOf(old) - 1)))
            return top;
    }
}

StackNode* LockFreeStack::popAll() noexcept
{
    Head old = loadHead(&mHead);
    for (;;) {
        if (topOf(old) == nullptr)
            return nullptr;
        if (swapHead(&mHead, old, makeHead(nullptr, old, 0)))
            return topOf(old);
    }
}

std::uint32_t LockFreeStack::size() const noexcept
{
    return static_cast<std::uint32_t>(__atomic_load_n(&mHead.tag, __ATOMIC_RELAXED) & kDepthMask);
}

} // namespace platform::os
