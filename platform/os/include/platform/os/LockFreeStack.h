#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::os {

/// The link a type embeds (or derives from) to live in a LockFreeStack.
/// The stack never owns, allocates or frees nodes.
struct StackNode {
    std::atomic<StackNode*> next{nullptr};
};

/// A lock-free LIFO of intrusive nodes, safe for any number of threads pushing
/// and popping at once (the interlocked singly linked list of Windows).
///
/// ABA-safe: the head is a {top, tag} pair swapped in one 16-byte compare-and-swap
/// (lock cmpxchg16b, x86-64), and every change bumps the tag, so a pop that read a top which
/// was popped and pushed back meanwhile fails and retries instead of linking a
/// stale next.
///
/// Memory rule: a popper may still read `next` of a node another thread has just
/// popped, so node memory must stay readable while the stack is in use (pool it,
/// do not unmap it); the value read is discarded by the failing swap.
///
/// Any thread; never blocks, never allocates, no system call: usable on an audio
/// thread. Each call is lock-free (a retry only happens when another thread made
/// progress).
class LockFreeStack {
public:
    LockFreeStack() noexcept;
    LockFreeStack(const LockFreeStack&) = delete;
    LockFreeStack& operator=(const LockFreeStack&) = delete;

    /// Puts a node on top. The node must not be in any stack.
    void push(StackNode* node) noexcept;
    /// Puts a chain first..last (linked by next) on top in one step; count nodes.
    void pushChain(StackNode* first, StackNode* last, std::uint32_t count) noexcept;
    /// Takes the top node; nullptr when empty.
    StackNode* pop() noexcept;
    /// Takes every node at once; returns the former top (linked by next, last next nullptr).
    StackNode* popAll() noexcept;
    /// The number of nodes, a snapshot that may be stale by the time it is read.
    std::uint32_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }

    /// The two words swapped together; only the stack touches them.
    struct alignas(16) Head {
        std::uint64_t top;  ///< the top node's address
        std::uint64_t tag;  ///< sequence << 32 | depth
    };

private:
    Head mHead;
};

} // namespace platform::os
