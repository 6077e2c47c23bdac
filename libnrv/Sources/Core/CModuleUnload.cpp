/*
 * Keeps up to 32 deleter and object pairs in a fixed static table, which atModuleUnload fills and
 * runModuleUnload empties backwards before the allocator releases its memory.
 */
#include "Core/CModuleUnload.h"

#include "Core/CMemSizeClass.h"

#include <atomic>

namespace nrv {
namespace {
struct Entry {
    void (*deleter)(void*);
    void* object;
};
constexpr int kMaxEntries = 32;
// Zero-initialised storage: usable before any constructor of the module ran.
Entry gEntries[kMaxEntries];
std::atomic<int> gCount{0};
} // namespace

void atModuleUnload(void (*deleter)(void*), void* object)
{
    const int at = gCount.fetch_add(1);
    if (at >= kMaxEntries) {
        // Pulls the count back to 32, so repeated refused calls do not keep raising it.
        gCount.store(kMaxEntries);
        return;
    }
    gEntries[at] = Entry{deleter, object};
}

void runModuleUnload()
{
    int count = gCount.exchange(0);
    if (count > kMaxEntries)
        count = kMaxEntries;
    for (int i = count - 1; i >= 0; --i) {
        const Entry e = gEntries[i];
        gEntries[i] = Entry{nullptr, nullptr};
        if (e.deleter)
            e.deleter(e.object);
    }
    memReleaseAll();
}

} // namespace nrv
