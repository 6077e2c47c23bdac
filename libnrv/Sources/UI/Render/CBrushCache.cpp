#include "UI/Render/CBrushCache.h"

namespace nrv {

CBrushCache& CBrushCache::shared()
{
    // Never destroyed: a drawing thread still running while the process
    // image goes may keep reading a brush.
    static CBrushCache* cache = new CBrushCache;
    return *cache;
}

const CStrokeBrush& CBrushCache::brushFor(double width)
{
    // A NaN key would break the map's order; it gets the narrowest brush.
    const double key = width == width ? width : CStrokeBrush::kMinWidth;
    std::lock_guard<std::mutex> guard(mLock);
    auto& slot = mBrushes[key];
    if (!slot) {
        slot = std::make_unique<CStrokeBrush>(key);
        ++mBuilds;
    }
    return *slot;
}

std::size_t CBrushCache::brushCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mBrushes.size();
}

std::int64_t CBrushCache::buildCount() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mBuilds;
}

} // namespace nrv
