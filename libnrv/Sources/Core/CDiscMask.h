#pragma once
// Anti-aliased coverage masks of a filled circle for every sub-pixel
// position (2^s per axis), and a process-wide cache of 16-position masks by
// exact diameter. A cached mask is never changed after it is returned.
#include "Core/CCriticalSection.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"

#include <cstdint>

namespace nrv {

class CDiscMask : public CCheckedObject {
public:
    /// n = ceil(1 + diameter); (2^s)² blocks of n × n bytes 0 … 255.
    void build(double diameter, int subPixelBits);

    double radius() const { return mRadius; }
    double diameter() const { return mDiameter; }
    int side() const { return mSide; }
    int subPixelBits() const { return mBits; }
    /// Coverage of pixel (x, y) of the block for sub-positions (p vertical, q horizontal).
    std::uint8_t at(int p, int q, int x, int y) const
    {
        const std::size_t n = std::size_t(mSide);
        return mMask[std::uint32_t(((std::size_t(p) << mBits) + std::size_t(q)) * n * n + std::size_t(y) * n +
                                   std::size_t(x))];
    }
    const std::uint8_t* block(int p, int q) const
    {
        return mMask.data() + ((std::size_t(p) << mBits) + std::size_t(q)) * std::size_t(mSide) * std::size_t(mSide);
    }

private:
    double mRadius = 0.0;
    double mDiameter = 0.0;
    int mSide = 0;
    int mBits = 0;
    CByteArray mMask;
};

class CDiscMaskCache : public CCheckedObject {
public:
    /// The mask of that exact diameter with 4 sub-pixel bits, built on first request. Any thread.
    const CDiscMask& get(double diameter);
    static CDiscMaskCache& instance();

private:
    CCriticalSection mLock;
    CSortedMap<double, CDiscMask*> mMasks;
};

} // namespace nrv
