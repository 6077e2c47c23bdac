// Building one filter from a grid: the result cache, the segment terms and
// the weighted row sums shared with one pool worker.
#include "Audio/Vendrel/CDSPFIREQ.h"

#include "Audio/Vendrel/VendrelKernels.h"
#include "Core/CDebugLog.h"
#include "Core/CWorkerThreadPool.h"

#include <cmath>
#include <cstring>

namespace nrv {
namespace {

// Row products (segments times half) from which a build shares its sum with a
// pool worker; the equalizer's 12 ms at 48 kHz is some 19 000.
constexpr std::int64_t kPooledFromProducts = 1 << 16;

// Sums terms into out (length doubles): the first assigns, the others add;
// no terms leave zeros.
void sumTerms(const CDSPFIREQ::Term* terms, std::int32_t count, double* out, std::int32_t length)
{
    if (count <= 0) {
        std::memset(out, 0, sizeof(double) * std::size_t(length));
        return;
    }
    for (std::int32_t j = 0; j < count; ++j)
        weightedRowPair(terms[j].a, terms[j].b, terms[j].wA, terms[j].wB, out, length, j > 0);
}
} // namespace

CError* CDSPFIREQ::CBuildThread::doJob()
{
    sumTerms(mFirst, mCount, mOutput, mLength);
    return nullptr;
}

std::int32_t CDSPFIREQ::cachedCount()
{
    CCriticalSectionLock hold(mLock);
    return mCacheCount;
}

bool CDSPFIREQ::isCached(const double* gains, bool minPhase)
{
    CCriticalSectionLock hold(mLock);
    for (CCacheEntry* e = mCache; e; e = e->next) {
        bool same = e->minPhase == minPhase;
        for (std::int32_t j = 0; j < mPointCount && same; ++j)
            same = e->gains[std::uint32_t(j)] == gains[j];
        if (same)
            return true;
    }
    return false;
}

void CDSPFIREQ::clearCache()
{
    CCriticalSectionLock hold(mLock);
    while (mCache) {
        CCacheEntry* next = mCache->next;
        delete mCache;
        mCache = next;
    }
    mCacheCount = 0;
}

bool CDSPFIREQ::findCached(const double* gains, double* out, bool minPhase, std::int32_t pad)
{
    CCriticalSectionLock hold(mLock);
    CCacheEntry** link = &mCache;
    for (; *link; link = &(*link)->next) {
        CCacheEntry* e = *link;
        if (e->minPhase != minPhase)
            continue;
        bool same = true;
        // Ordered comparison: a NaN never matches.
        for (std::int32_t j = 0; j < mPointCount && same; ++j)
            same = e->gains[std::uint32_t(j)] == gains[j];
        if (!same)
            continue;
        std::memcpy(out, e->taps.data(), sizeof(double) * std::size_t(mFull - 1));
        if (pad > 0)
            std::memset(out + mFull - 1, 0, sizeof(double) * std::size_t(pad));
        *link = e->next;
        e->next = mCache;
        mCache = e;
        return true;
    }
    return false;
}

void CDSPFIREQ::store(const double* gains, const double* taps, bool minPhase)
{
    CCriticalSectionLock hold(mLock);
    CCacheEntry* entry = nullptr;
    if (mCacheCount >= kCacheSize) {
        // Reuse the least recently used entry.
        CCacheEntry** link = &mCache;
        while ((*link)->next)
            link = &(*link)->next;
        entry = *link;
        *link = nullptr;
    } else {
        entry = new CCacheEntry();
        ++mCacheCount;
    }
    entry->gains.setSize(std::uint32_t(mPointCount));
    std::memcpy(entry->gains.data(), gains, sizeof(double) * std::size_t(mPointCount));
    entry->taps.setSize(std::uint32_t(mFull - 1));
    std::memcpy(entry->taps.data(), taps, sizeof(double) * std::size_t(mFull - 1));
    entry->minPhase = minPhase;
    entry->next = mCache;
    mCache = entry;
}

std::int32_t CDSPFIREQ::formTerms(const double* gains, CSmallArray<Term, 16>& terms) const
{
    terms.setSize(std::uint32_t(mSegmentCount));
    for (std::int32_t s = 0; s < mSegmentCount; ++s) {
        const double a = mSegmentA[std::uint32_t(s)], b = mSegmentB[std::uint32_t(s)];
        const double ya = gains[mSegmentGainA[std::uint32_t(s)]];
        const double yb = gains[mSegmentGainB[std::uint32_t(s)]];
        Term& t = terms[std::uint32_t(s)];
        t.a = mRows + std::size_t(s) * std::size_t(mStride);
        t.b = mRows + (std::size_t(mSegmentCount) + std::size_t(s)) * std::size_t(mStride);
        t.wA = ya - yb;
        t.wB = yb * a - ya * b;
    }
    return mSegmentCount;
}

bool CDSPFIREQ::build(const double* gains, double* out, bool minPhase, std::int32_t pad)
{
    const std::int32_t taps = mFull - 1;
    bool finite = gains != nullptr;
    for (std::int32_t j = 0; finite && j < mPointCount; ++j)
        finite = std::isfinite(gains[j]);
    if (!finite) {
        std::memset(out, 0, sizeof(double) * std::size_t(taps + (pad > 0 ? pad : 0)));
        out[mHalf - 1] = 1.0;
        return false;
    }
    if (findCached(gains, out, minPhase, pad))
        return true;

    CSmallArray<Term, 16> terms;
    const std::int32_t count = formTerms(gains, terms);
    const std::int32_t own = count / 2;
    CSmallArray<double, 16> workerSum;
    workerSum.setSize(std::uint32_t(mHalf));
    auto* job = new CBuildThread(terms.data() + own, count - own, workerSum.data(), mHalf);
    CWorkerThreadArray threads;
    bool workerRuns = false;
    if (std::int64_t(count) * mHalf < kPooledFromProducts) {
        // Both shares here: handing half of a small sum to a worker (and, in
        // a fresh process, starting that worker) costs more than summing it.
    } else if (CError* error = CWorkerThreadPool::acquire(threads, job)) {
        logError(error);
        discardError(error);
    } else {
        workerRuns = true;
        CWorkerThreadPool::startJobs(threads);
    }

    // The caller's share, then the worker's share added in the same order
    // whether a worker ran it or not, so the taps do not depend on the pool.
    CSmallArray<double, 16> ownSum;
    ownSum.setSize(std::uint32_t(mHalf));
    sumTerms(terms.data(), own, ownSum.data(), mHalf);
    if (workerRuns) {
        if (CError* error = CWorkerThreadPool::waitJobs(threads)) {
            logError(error);
            discardError(error);
        }
    } else {
        job->doJob();
    }
    addDoubles(workerSum.data(), ownSum.data(), mHalf);
    if (workerRuns)
        CWorkerThreadPool::releaseAll(threads);
    else
        delete job;

    std::memcpy(out, ownSum.data(), sizeof(double) * std::size_t(mHalf));
    for (std::int32_t m = 1; m < mHalf; ++m)
        out[mHalf - 1 + m] = out[mHalf - 1 - m];
    if (minPhase)
        toMinimumPhase(out, taps);
    if (pad > 0)
        std::memset(out + taps, 0, sizeof(double) * std::size_t(pad));
    for (std::int32_t i = 0; i < taps; ++i) {
        if (!std::isfinite(out[i])) {
            std::memset(out, 0, sizeof(double) * std::size_t(taps));
            out[mHalf - 1] = 1.0;
            return false;
        }
    }
    store(gains, out, minPhase);
    return true;
}

} // namespace nrv
