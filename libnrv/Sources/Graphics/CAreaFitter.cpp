/*
 * Packs rectangles into bins by a depth-first search with a step budget, looking for the smallest
 * sum of bin areas. searchDepth picks an unplaced area and a free rectangle, place puts the area
 * there, splits the rest and calls searchDepth again for the areas left. Every change to the
 * lists, bins and total is undone in reverse order on the way back. A complete packing that beats
 * the best one goes into SharedContext, and its figures become the bounds that cut off hopeless
 * branches. fitAreas runs one worker and sorts what it found.
 */
#include "Graphics/CAreaFitter.h"

#include <algorithm>

namespace nrv {

namespace {

// Marks that no packing has been found yet; fitAreas tests for it.
constexpr std::int64_t kNoPacking = 0x7FFFFFFF;
// Steps drawn from the shared budget at a time, so that the lock is not taken for every single
// step.
constexpr std::int32_t kChunkSteps = 512;

// The best packing and the step budget, shared by the workers of one call.
struct SharedContext {
    CCriticalSection lock{50};
    std::vector<CAreaFitter::Area> bestAreas;
    std::vector<CAreaFitter::Bin> bestBins;
    std::int64_t bestTotal = kNoPacking;
    std::int64_t bestBinCount = kNoPacking;
    // Steps not yet drawn by a worker.
    std::int32_t budget = 0;
};

// Searches on its own copy of the areas; only the best packing and the budget are shared, under
// the lock. Lists are linked by index rather than by pointer, so they survive the growth of mRects
// during the recursion.
class Worker {
public:
    Worker(const std::vector<CAreaFitter::Area>& input, SharedContext& shared) : mShared(shared), mAreas(input)
    {
        const int n = int(mAreas.size());
        // Widest first; equal widths keep their input order, so packings
        // are the same from run to run.
        std::stable_sort(mAreas.begin(), mAreas.end(),
                         [](const CAreaFitter::Area& a, const CAreaFitter::Area& b) { return a.w > b.w; });
        // Sized once, since place and searchDepth index it by area.
        mTries.assign(std::size_t(n), 0);
        mPrev.resize(std::size_t(n) + 1);
        mNext.resize(std::size_t(n) + 1);
        // Index n is the head of the circular list of unplaced areas.
        for (int i = 0; i <= n; ++i) {
            // For two areas this gives next = 1, 2, 0 and prev = 2, 0, 1, with 2 as the head.
            mPrev[std::size_t(i)] = i == 0 ? n : i - 1;
            mNext[std::size_t(i)] = i == n ? 0 : i + 1;
        }
        if (n == 0)
            mNext[0] = mPrev[0] = 0;
        // Bin 0 is open from the start and each area opens at most one more, hence n + 1.
        mBins.assign(std::size_t(n) + 1, CAreaFitter::Bin{});
        // Rectangle 0 is the head of the free list.
        mRects.push_back(Rect{});
        mRects[0].prev = mRects[0].next = 0;
    }

    // Starts with bin 0 as a single free square. Steps drawn but not used go back to the shared
    // budget at the end, and the number of steps taken is returned.
    std::int32_t run()
    {
        mBinCount = 1;
        const int first = newRect(0, 0, 0, CAreaFitter::kBinSide, CAreaFitter::kBinSide);
        insertByHeight(first);
        searchDepth();
        CCriticalSectionLock hold(mShared.lock);
        mShared.budget += mUnspent;
        return mSpent;
    }

private:
    struct Rect {
        std::int32_t bin = 0, x = 0, y = 0, w = 0, h = 0;
        int prev = 0, next = 0;
    };

    int head() const { return int(mAreas.size()); }
    // True when this branch cannot win any more: the total never shrinks as areas are added, and a
    // better packing needs a smaller total in no more bins.
    bool bounded() const { return mTotal >= mBoundArea || mBinCount > mBoundBins; }

    // Takes a dropped index before growing mRects. Growth can move the elements, so no reference
    // into mRects may be used after this call. The new rectangle is in no list until
    // insertByHeight links it.
    int newRect(std::int32_t bin, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h)
    {
        int index;
        if (!mSpare.empty()) {
            index = mSpare.back();
            mSpare.pop_back();
        } else {
            index = int(mRects.size());
            mRects.push_back(Rect{});
        }
        Rect& r = mRects[std::size_t(index)];
        r.bin = bin;
        r.x = x;
        r.y = y;
        r.w = w;
        r.h = h;
        return index;
    }

    // After every rectangle at most as high, so the list runs lowest first
    // and keeps insertion order among equal heights.
    void insertByHeight(int index)
    {
        // Stops at the head, index 0, when nothing is higher; linking in front of the head then
        // appends at the end.
        int at = mRects[0].next;
        while (at != 0 && mRects[std::size_t(at)].h <= mRects[std::size_t(index)].h)
            at = mRects[std::size_t(at)].next;
        const int before = mRects[std::size_t(at)].prev;
        mRects[std::size_t(index)].prev = before;
        mRects[std::size_t(index)].next = at;
        mRects[std::size_t(before)].next = index;
        mRects[std::size_t(at)].prev = index;
    }

    // Unlinking keeps the node's own links, so relink puts it back at its
    // place once everything unlinked after it is unlinked again.
    void unlinkRect(int index)
    {
        const Rect& r = mRects[std::size_t(index)];
        mRects[std::size_t(r.prev)].next = r.next;
        mRects[std::size_t(r.next)].prev = r.prev;
    }

    void relinkRect(int index)
    {
        const Rect& r = mRects[std::size_t(index)];
        mRects[std::size_t(r.prev)].next = index;
        mRects[std::size_t(r.next)].prev = index;
    }

    // A negative index stands for a piece that was not made and is ignored.
    void dropPiece(int index)
    {
        if (index < 0)
            return;
        unlinkRect(index);
        mSpare.push_back(index);
    }

    // Works like unlinkRect: the area keeps its own links, so relinkArea must run in reverse order
    // of the unlinking.
    void unlinkArea(int a)
    {
        mNext[std::size_t(mPrev[std::size_t(a)])] = mNext[std::size_t(a)];
        mPrev[std::size_t(mNext[std::size_t(a)])] = mPrev[std::size_t(a)];
    }

    void relinkArea(int a)
    {
        mNext[std::size_t(mPrev[std::size_t(a)])] = a;
        mPrev[std::size_t(mNext[std::size_t(a)])] = a;
    }

    // One step of the budget; false means leave this depth (the bounds were
    // refreshed from the shared best, or the budget is spent and the search
    // ends).
    bool takeStep()
    {
        if (mUnspent == 0) {
            CCriticalSectionLock hold(mShared.lock);
            // Bounds improved by another worker are adopted before more steps are drawn; no step
            // is spent in that case.
            if (mShared.bestTotal < mBoundArea || mShared.bestBinCount < mBoundBins) {
                mBoundArea = mShared.bestTotal;
                mBoundBins = mShared.bestBinCount;
                return false;
            }
            // Setting mEnded makes all levels of the recursion unwind. A budget of 600 is drawn as
            // 512, then 88, and the next request ends here.
            if (mShared.budget == 0) {
                mEnded = true;
                return false;
            }
            mUnspent = std::min(kChunkSteps, mShared.budget);
            mShared.budget -= mUnspent;
        }
        --mUnspent;
        ++mSpent;
        return true;
    }

    void searchDepth()
    {
        // Tries each unplaced area as the next one to place. The area is linked again before the
        // loop advances, so its next link is valid.
        for (int a = mNext[std::size_t(head())]; a != head(); a = mNext[std::size_t(a)]) {
            if (mEnded || bounded())
                return;
            if (!takeStep())
                return;
            // Hides the area from the deeper levels, which walk the same list.
            unlinkArea(a);
            mTries[std::size_t(a)] = 0;
            const CAreaFitter::Area& area = mAreas[std::size_t(a)];
            for (int r = mRects[0].next; r != 0; r = mRects[std::size_t(r)].next) {
                // Not used after place, which may grow mRects; the loop reads the next link afresh
                // by index.
                const Rect& rect = mRects[std::size_t(r)];
                if (area.w <= rect.w && area.h <= rect.h) {
                    place(a, r);
                    if (mEnded || bounded())
                        break;
                }
            }
            // A new bin is opened only for an area that fitted no free rectangle. A placement
            // refused for its total counts as a try too, so it does not lead to a new bin.
            if (!mEnded && mTries[std::size_t(a)] == 0 && mBinCount < mBoundBins) {
                const std::int32_t bin = mBinCount;
                mBins[std::size_t(bin)] = CAreaFitter::Bin{};
                // An area larger than the standard side gets a bin stretched to its size.
                const int r = newRect(bin, 0, 0, std::max(area.w, CAreaFitter::kBinSide),
                                      std::max(area.h, CAreaFitter::kBinSide));
                insertByHeight(r);
                ++mBinCount;
                place(a, r);
                dropPiece(r);
                --mBinCount;
            }
            relinkArea(a);
        }
    }

    // Called with every area placed, so mAreas holds one complete set of positions.
    void recordPacking()
    {
        CCriticalSectionLock hold(mShared.lock);
        if (mTotal < mShared.bestTotal && mBinCount <= mShared.bestBinCount) {
            mShared.bestAreas = mAreas;
            mShared.bestBins.assign(mBins.begin(), mBins.begin() + mBinCount);
            mShared.bestTotal = mTotal;
            mShared.bestBinCount = mBinCount;
        }
        // Done even when this packing lost, so the worker goes on with the best figures known.
        mBoundArea = mShared.bestTotal;
        mBoundBins = mShared.bestBinCount;
    }

    // Puts area a at the corner of free rectangle r, searches on from there and restores the state
    // before returning.
    void place(int a, int r)
    {
        CAreaFitter::Area& area = mAreas[std::size_t(a)];
        // Copies, not references: newRect below may move the rectangles, and the old bin size is
        // needed for the undo.
        const Rect rect = mRects[std::size_t(r)];
        const CAreaFitter::Bin old = mBins[std::size_t(rect.bin)];
        const std::int64_t oldTotal = mTotal;
        // A bin is as large as the box around its areas. In a 100 by 50 bin, an area of 40 by 60
        // at x 100, y 0 makes it 140 by 60, and the total rises from 5000 to 8400.
        const std::int32_t width = std::max(old.width, rect.x + area.w);
        const std::int32_t height = std::max(old.height, rect.y + area.h);
        const bool enlarged = width > old.width || height > old.height;
        if (enlarged) {
            const std::int64_t total = mTotal - std::int64_t(old.width) * old.height + std::int64_t(width) * height;
            if (total >= mBoundArea) {
                ++mTries[std::size_t(a)];
                return;
            }
            mBins[std::size_t(rect.bin)] = CAreaFitter::Bin{width, height};
            mTotal = total;
        }
        ++mTries[std::size_t(a)];
        area.bin = rect.bin;
        area.x = rect.x;
        area.y = rect.y;

        if (mNext[std::size_t(head())] == head()) {
            recordPacking();
        } else {
            // Smallest width and height still to be placed; a piece below either can hold none of
            // the remaining areas and is not made.
            std::int32_t minW = 0x7FFFFFFF, minH = 0x7FFFFFFF;
            for (int u = mNext[std::size_t(head())]; u != head(); u = mNext[std::size_t(u)]) {
                minW = std::min(minW, mAreas[std::size_t(u)].w);
                minH = std::min(minH, mAreas[std::size_t(u)].h);
            }
            unlinkRect(r);
            for (int split = 0; split < 2 && !mEnded; ++split) {
                // The second split only while the bounds still allow a better packing.
                if (split == 1 && bounded())
                    break;
                int right = -1, lower = -1;
                const std::int32_t restW = rect.w - area.w, restH = rect.h - area.h;
                // The first split gives the right piece the full height, the second gives the
                // lower piece the full width. An area of 60 by 30 in 100 by 100 leaves 40 by 100
                // and 60 by 70, then 40 by 30 and 100 by 70.
                if (split == 0) {
                    if (restW >= minW && rect.h >= minH)
                        right = newRect(rect.bin, rect.x + area.w, rect.y, restW, rect.h);
                    if (area.w >= minW && restH >= minH)
                        lower = newRect(rect.bin, rect.x, rect.y + area.h, area.w, restH);
                } else {
                    if (restW >= minW && area.h >= minH)
                        right = newRect(rect.bin, rect.x + area.w, rect.y, restW, area.h);
                    if (rect.w >= minW && restH >= minH)
                        lower = newRect(rect.bin, rect.x, rect.y + area.h, rect.w, restH);
                    // Without pieces the second split offers no space that the first did not, so
                    // searching again would gain nothing. The first split goes on even then, as
                    // other free rectangles may take the rest.
                    if (right < 0 && lower < 0)
                        break;
                }
                if (right >= 0)
                    insertByHeight(right);
                if (lower >= 0)
                    insertByHeight(lower);
                searchDepth();
                // Reverse order of insertion, and both before r is linked again, as the kept links
                // require.
                dropPiece(lower);
                dropPiece(right);
            }
            relinkRect(r);
        }
        // The area's own position is not reset: it is written anew before the area can be part of
        // another recorded packing.
        if (enlarged) {
            mBins[std::size_t(rect.bin)] = old;
            mTotal = oldTotal;
        }
    }

    SharedContext& mShared;
    std::vector<CAreaFitter::Area> mAreas;
    // Calls of place for each area since searchDepth last picked it, refused ones included.
    std::vector<int> mTries;
    std::vector<int> mPrev, mNext;
    std::vector<CAreaFitter::Bin> mBins;
    std::vector<Rect> mRects;
    std::vector<int> mSpare;
    std::int32_t mBinCount = 0;
    // Sum of width times height over the bins, kept up to date by place.
    std::int64_t mTotal = 0;
    // A total has to stay below this; the start value keeps every recorded total below kNoPacking.
    std::int64_t mBoundArea = kNoPacking - 1;
    // The number of bins may equal this but not exceed it.
    std::int64_t mBoundBins = kNoPacking;
    std::int32_t mUnspent = 0;
    std::int32_t mSpent = 0;
    bool mEnded = false;
};

} // namespace

bool CAreaFitter::fitAreas(const std::vector<Area>& areas, Result& result, std::int32_t budget)
{
    SharedContext shared;
    shared.budget = budget;
    Worker worker(areas, shared);
    // Set on failure as well, unlike the areas, bins and total, which are then left empty.
    result.steps = worker.run();
    result.areas.clear();
    result.bins.clear();
    result.total = 0;
    // Reached with empty input too, and when the budget ran out before any packing was complete.
    if (shared.bestTotal == kNoPacking)
        return false;
    result.areas = shared.bestAreas;
    // The result does not follow the input order: the worker sorted by width, and here bin, then
    // x, then y decide.
    std::stable_sort(result.areas.begin(), result.areas.end(), [](const Area& a, const Area& b) {
        if (a.bin != b.bin)
            return a.bin < b.bin;
        if (a.x != b.x)
            return a.x < b.x;
        return a.y < b.y;
    });
    result.bins = shared.bestBins;
    result.total = shared.bestTotal;
    return true;
}

} // namespace nrv
