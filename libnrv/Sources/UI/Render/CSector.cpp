/*
 * Tracks what one sector must redraw and which views it shows. Dirty areas are merged into one
 * rectangle, and views are filed in lists keyed by z-index. Only the reader count is atomic, so
 * callers must keep the rectangle and lists from being changed concurrently.
 */
#include "UI/Render/CSector.h"

#include <algorithm>
#include <thread>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CSector";

} // namespace

CError* CSector::init()
{
    NRV_RETURN_IF_ERROR(picture.resize(kWidth, kHeight));
    NRV_RETURN_IF_ERROR(background.resize(kWidth, kHeight));
    return nullptr;
}

void CSector::uniteDirty(const CRealRect& rect)
{
    if (rect.isEmpty())
        return;
    // An empty dirtyRect is replaced, not united: an empty one at (0, 0) would stretch the union
    // back to the window's origin.
    if (dirtyRect.isEmpty()) {
        dirtyRect = rect;
        return;
    }
    const double left = std::min(dirtyRect.x, rect.x), top = std::min(dirtyRect.y, rect.y);
    const double right = std::max(dirtyRect.x + dirtyRect.width, rect.x + rect.width);
    const double bottom = std::max(dirtyRect.y + dirtyRect.height, rect.y + rect.height);
    dirtyRect = {left, top, right - left, bottom - top};
}

bool CSector::addToLayer(CSectorView* view)
{
    std::vector<CSectorView*>& list = zLayers[view->zIndex()];
    if (std::find(list.begin(), list.end(), view) != list.end())
        return false;
    list.push_back(view);
    return true;
}

bool CSector::removeFromLayer(CSectorView* view)
{
    // The lookup uses the view's present z-index, so a view must leave its layer before that index
    // changes.
    auto entry = zLayers.find(view->zIndex());
    if (entry == zLayers.end())
        return false;
    auto at = std::find(entry->second.begin(), entry->second.end(), view);
    if (at == entry->second.end())
        return false;
    // Empty entries stay: the next view of that z-index reuses them.
    entry->second.erase(at);
    return true;
}

bool CSector::isCached(const CSectorView* view) const
{
    return std::find(cachedViews.begin(), cachedViews.end(), view) != cachedViews.end();
}

void CSector::waitUntilRead() const
{
    // A transfer ends within a frame or two; yielding keeps the pass's
    // other threads drawing meanwhile.
    while (isBeingRead())
        std::this_thread::yield();
}

} // namespace nrv
