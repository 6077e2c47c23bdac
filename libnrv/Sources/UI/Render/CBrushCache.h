#pragma once
// The shared cache of polyline brushes: one CStrokeBrush per width (widths
// compared exactly; a NaN width is the narrowest brush), built on first use
// under the cache's lock and kept to the end of the process image, so a
// brush handed out stays valid while any drawing thread reads it. Every
// anti-aliased polyline of the views (curves, the control surface's
// segments) takes its brush from here.
//
// Any thread: lookups and builds take the lock; the brushes are only read.
#include "UI/Render/CStrokeBrush.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace nrv {

class CBrushCache {
public:
    /// The process's cache.
    static CBrushCache& shared();

    /// The brush of a width, built now when it is the first request.
    const CStrokeBrush& brushFor(double width);
    /// Brushes held, and built so far (equal unless a build is running).
    std::size_t brushCount() const;
    std::int64_t buildCount() const;

private:
    mutable std::mutex mLock;
    std::map<double, std::unique_ptr<CStrokeBrush>> mBrushes;
    std::int64_t mBuilds = 0;
};

} // namespace nrv
