/*
 * Keeps built FFT setups for reuse in singly linked lists, one per order, linked through poolNext.
 * acquire unlinks a setup or builds one, and its holder then has the work buffer to itself until
 * release links it back. List and counter accesses go through one lock, while the transforms run
 * outside it.
 */
#include "Audio/Vendrel/CVendrelFftSetupPool.h"

#include <Fft.h>

#include <new>

namespace nrv {

CVendrelFftSetupPool& CVendrelFftSetupPool::instance()
{
    // Lives until exit, when the destructor frees every pooled setup.
    static CVendrelFftSetupPool pool;
    return pool;
}

CVendrelFftSetupPool::CVendrelFftSetupPool() = default;

CVendrelFftSetupPool::~CVendrelFftSetupPool()
{
    // The reference makes each step write back to the list itself, leaving every list empty.
    for (CVendrelFftSetup*& head : mLists) {
        while (head) {
            CVendrelFftSetup* next = head->poolNext;
            destroy(head);
            head = next;
        }
    }
}

// Builds a setup or returns null with everything it took freed again. The order must already be
// checked, since the size is 1 << order.
CVendrelFftSetup* CVendrelFftSetupPool::create(std::int32_t order)
{
    std::int32_t specBytes = 0, initBytes = 0, workBytes = 0;
    if (fftRealGetSize(order, 8, 1, &specBytes, &initBytes, &workBytes) != 0)
        return nullptr;
    auto* setup = new (std::nothrow) CVendrelFftSetup();
    if (!setup)
        return nullptr;
    setup->order = order;
    setup->size = 1 << order;
    setup->scale = 1.0 / double(setup->size);
    setup->level = fftGetCpuLevel();
    setup->specMemory = fftMalloc(specBytes > 0 ? specBytes : 64);
    setup->workBuffer = workBytes > 0 ? fftMalloc(workBytes) : nullptr;
    void* initBuffer = initBytes > 0 ? fftMalloc(initBytes) : nullptr;
    // A buffer counts as missing only if the FFT asked for a size above 0.
    const bool memoryOk = setup->specMemory && (workBytes <= 0 || setup->workBuffer) &&
                          (initBytes <= 0 || initBuffer);
    // A status other than 0 (or missing memory) must not leave a half-built
    // setup that the next transform would read.
    const bool built = memoryOk && fftRealInit(&setup->spec, order, 8, 1, setup->specMemory, initBuffer) == 0;
    // The init buffer serves only during initialisation and goes whether or not that succeeded.
    fftFree(initBuffer);
    if (!built) {
        destroy(setup);
        return nullptr;
    }
    return setup;
}

void CVendrelFftSetupPool::destroy(CVendrelFftSetup* setup)
{
    fftFree(setup->specMemory);
    fftFree(setup->workBuffer);
    delete setup;
}

CVendrelFftSetup* CVendrelFftSetupPool::acquire(std::int32_t order)
{
    // Order 30 is the highest whose size, 2^30, fits a signed 32-bit integer.
    if (order < 0 || order >= kOrderCount)
        return nullptr;
    CCriticalSectionLock hold(mLock);
    // A setup built for another processor level has that level's tables and
    // work size; once the level changed it is not used again.
    const std::int32_t level = fftGetCpuLevel();
    // Stops at the first setup of the current level. A stale one further down, or one still held
    // during the change, is dropped when an acquire finds it at the head.
    while (mLists[order] && mLists[order]->level != level) {
        CVendrelFftSetup* stale = mLists[order];
        mLists[order] = stale->poolNext;
        destroy(stale);
    }
    if (CVendrelFftSetup* head = mLists[order]) {
        mLists[order] = head->poolNext;
        head->poolNext = nullptr;
        return head;
    }
    CVendrelFftSetup* setup = create(order);
    if (setup)
        ++mCreated;
    return setup;
}

// Call once per acquire and do not touch the setup afterwards. It goes to the head, so the one
// used last is handed out first; a second release could link it to itself.
void CVendrelFftSetupPool::release(CVendrelFftSetup* setup)
{
    if (!setup)
        return;
    CCriticalSectionLock hold(mLock);
    setup->poolNext = mLists[setup->order];
    mLists[setup->order] = setup;
}

std::int32_t CVendrelFftSetupPool::pooledCount(std::int32_t order)
{
    if (order < 0 || order >= kOrderCount)
        return 0;
    CCriticalSectionLock hold(mLock);
    std::int32_t count = 0;
    for (CVendrelFftSetup* s = mLists[order]; s; s = s->poolNext)
        ++count;
    return count;
}

// Counts successful builds and is not lowered when stale setups are destroyed.
std::int64_t CVendrelFftSetupPool::createdCount()
{
    CCriticalSectionLock hold(mLock);
    return mCreated;
}

} // namespace nrv
