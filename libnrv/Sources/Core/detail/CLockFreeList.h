#pragma once
// ABA-safe lock-free LIFO of 16-byte aligned blocks: a {pointer, tag} head
// swapped with one 16-byte compare-and-swap (cmpxchg16b, -mcx16). A free
// block holds its link in its first 8 bytes. Blocks pushed here must stay
// mapped for the life of the list (the allocator never returns chunks while
// loaded): a pop may read the link of a block another thread just took.
#include "Core/CCheckedObject.h"

#include <cstdint>

namespace nrv {

class CLockFreeList : public CCheckedObject {
public:
    constexpr CLockFreeList() = default;

    /// Any thread, lock-free. block must be 16-byte aligned.
    void push(void* block)
    {
        for (;;) {
            const std::uint64_t tag = __atomic_load_n(&mHead.tag, __ATOMIC_ACQUIRE);
            void* top = __atomic_load_n(&mHead.ptr, __ATOMIC_ACQUIRE);
            __atomic_store_n(static_cast<void**>(block), top, __ATOMIC_RELAXED);
            if (cas(top, tag, block, tag + 1))
                return;
        }
    }

    /// Any thread, lock-free. Null when the list is (or briefly looked) empty.
    void* pop()
    {
        for (;;) {
            const std::uint64_t tag = __atomic_load_n(&mHead.tag, __ATOMIC_ACQUIRE);
            void* top = __atomic_load_n(&mHead.ptr, __ATOMIC_ACQUIRE);
            if (!top)
                return nullptr;
            // The link may be stale when another thread popped top meanwhile;
            // the tag in the compare-and-swap then fails and we retry.
            void* next = __atomic_load_n(static_cast<void**>(top), __ATOMIC_RELAXED);
            if (cas(top, tag, next, tag + 1))
                return top;
        }
    }

    /// Empties the list (set-up only, no other thread may use it).
    void clear()
    {
        mHead.ptr = nullptr;
        mHead.tag = 0;
    }

    /// Number of blocks on the list. Only meaningful while no other thread uses it.
    std::uint32_t countUnsafe() const
    {
        std::uint32_t n = 0;
        for (void* p = mHead.ptr; p; p = *static_cast<void**>(p))
            ++n;
        return n;
    }

private:
    struct alignas(16) Head {
        void* ptr = nullptr;
        std::uint64_t tag = 0;
    };

    bool cas(void* oldPtr, std::uint64_t oldTag, void* newPtr, std::uint64_t newTag)
    {
        using U128 = unsigned __int128;
        const U128 expected = (static_cast<U128>(oldTag) << 64) | reinterpret_cast<std::uintptr_t>(oldPtr);
        const U128 desired = (static_cast<U128>(newTag) << 64) | reinterpret_cast<std::uintptr_t>(newPtr);
        return __sync_bool_compare_and_swap(reinterpret_cast<U128*>(&mHead), expected, desired);
    }

    Head mHead;
};

} // namespace nrv
