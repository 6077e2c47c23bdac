/*
 * Computes circle coverage by cutting each pixel row into thin sample lines and adding up the
 * exact horizontal overlap of every line with every pixel. One block is made per sub-pixel shift
 * of the centre, vertical shift first. The cache builds a mask under its lock on the first request
 * for a diameter and hands out the same object afterwards.
 */
#include "Core/CDiscMask.h"
#include "Core/CModuleUnload.h"

#include "Core/NumberText.h"

#include <cmath>

namespace nrv {

void CDiscMask::build(double diameter, int subPixelBits)
{
    mDiameter = diameter;
    mRadius = diameter / 2.0;
    // The centre shifts by less than one pixel, so the extra 1 keeps the disc inside the block:
    // diameter 3 gives side 4, and with 4 bits the right edge reaches at most 3.9375.
    mSide = int(std::ceil(1.0 + diameter));
    mBits = subPixelBits;
    const int positions = 1 << subPixelBits;
    const std::size_t n = std::size_t(mSide);
    mMask.setSize(std::uint32_t(std::size_t(positions) * std::size_t(positions) * n * n));
    const double r2 = mRadius * mRadius;
    double sums[4096];
    double* rowSums = n <= 4096 ? sums : new double[n];
    for (int p = 0; p < positions; ++p) {
        for (int q = 0; q < positions; ++q) {
            const double cx = mRadius + double(q) / positions;
            const double cy = mRadius + double(p) / positions;
            std::uint8_t* out = mMask.data() + (std::size_t(p * positions + q)) * n * n;
            for (std::size_t y = 0; y < n; ++y) {
                for (std::size_t x = 0; x < n; ++x)
                    rowSums[x] = 0.0;
                // 40 sample lines per pixel row, at their centres.
                for (int line = 0; line < 40; ++line) {
                    const double dy = double(y) + (line + 0.5) / 40.0 - cy;
                    // Skips sample lines that miss the circle, which also keeps the square root's
                    // argument positive.
                    if (!(dy * dy < r2))
                        continue;
                    const double w = std::sqrt(r2 - dy * dy);
                    const double left = cx - w;
                    const double right = cx + w;
                    for (std::size_t x = 0; x < n; ++x) {
                        const double lo = left > double(x) ? left : double(x);
                        const double hi = right < double(x + 1) ? right : double(x + 1);
                        if (hi > lo)
                            rowSums[x] += hi - lo;
                    }
                }
                // 6.375 is 255 / 40: a fully covered pixel sums to 40 and gives 255, a half
                // covered one sums to 20 and gives 127.5, rounded to 128.
                for (std::size_t x = 0; x < n; ++x)
                    out[y * n + x] = std::uint8_t(roundHalfAway(rowSums[x] * 6.375));
            }
        }
    }
    if (rowSums != sums)
        delete[] rowSums;
}

const CDiscMask& CDiscMaskCache::get(double diameter)
{
    CCriticalSectionLock hold(mLock);
    auto* entry = mMasks.obtain(diameter);
    // A null value marks a diameter not built yet; the lock is still held, so two threads cannot
    // build the same mask.
    if (!entry->value) {
        entry->value = new CDiscMask();
        entry->value->build(diameter, 4);
    }
    return *entry->value;
}

CDiscMaskCache& CDiscMaskCache::instance()
{
    static CDiscMaskCache* cache = [] {
        CDiscMaskCache* created = new CDiscMaskCache();
        atModuleUnload(&deleteObject<CDiscMaskCache>, created);
        return created;
    }();
    return *cache;
}

} // namespace nrv
