#pragma once
// One 256 × 128 sector of a window: its finished picture (a device bitmap a
// root can be painted from), its cached background of static views, the
// views that overlap it by z-index, and what must be drawn again.
#include "UI/Render/CLinearBitmapDC.h"
#include "UI/Render/CSectorView.h"

#include <atomic>
#include <map>
#include <vector>

namespace nrv {

class CSector : public CCheckedObject {
public:
    static constexpr std::int32_t kWidth = 256;
    static constexpr std::int32_t kHeight = 128;

    CSector(std::int32_t column, std::int32_t row) : column(column), row(row) {}

    /// Gives both bitmaps their 256 × 128 pixels.
    CError* init();

    /// The smallest rectangle holding dirtyRect and rect; an empty rect is
    /// never united.
    void uniteDirty(const CRealRect& rect);
    /// Adds the view to its z-index entry once; false when it was there.
    bool addToLayer(CSectorView* view);
    /// Removes the view from its z-index entry; false when it was not there.
    bool removeFromLayer(CSectorView* view);
    bool hasLayer(std::int32_t z) const { return zLayers.find(z) != zLayers.end(); }
    bool isCached(const CSectorView* view) const;

    /// A reader of the picture outside the pass (a window's put of its
    /// pixels still in flight) holds it from beginRead to endRead; a pass
    /// that takes the sector again waits for every reader first, so pixels
    /// are never changed under a transfer. Any thread.
    void beginRead() { mReaders.fetch_add(1, std::memory_order_acq_rel); }
    void endRead() { mReaders.fetch_sub(1, std::memory_order_acq_rel); }
    bool isBeingRead() const { return mReaders.load(std::memory_order_acquire) > 0; }
    /// Yields until no reader holds the picture.
    void waitUntilRead() const;

    const std::int32_t column;
    const std::int32_t row;
    CLinearBitmapDC picture;
    bool isDrawn = false;
    CRealRect dirtyRect;
    /// Listed dirty without a rectangle that covers what changed (made,
    /// resized, a view hidden or a cached one gone): the next draw redraws
    /// all of it; otherwise only dirtyRect is drawn again.
    bool isWhollyDirty = true;
    CLinearBitmap background;
    std::vector<CSectorView*> cachedViews;
    /// Views by z-index, each list in the order the views were added.
    std::map<std::int32_t, std::vector<CSectorView*>> zLayers;

private:
    std::atomic<std::int32_t> mReaders{0};
};

} // namespace nrv
