#pragma once
// What a view tells its window's sector map, and asks of it: the narrow face
// of CSectorMap the views are built against. The views never link the
// sector map (nor, through its bitmaps, the GUI platform), so a plug-in
// module without an editor stays free of the platform's libraries; the
// window layer makes the map and hands it to the root view. Window pixels;
// user-interface thread only.
#include "UI/ViewArea/CRealRect.h"
#include "UI/Render/CSectorView.h"

namespace nrv {

class CSectorRegistry {
public:
    virtual ~CSectorRegistry() = default;
    /// The view's clip rectangle moved from oldRect to newRect.
    virtual void moveView(CSectorView* view, const CRealRect& oldRect, const CRealRect& newRect) = 0;
    /// The view left the tree; rect is where it was registered.
    virtual void removeView(CSectorView* view, const CRealRect& rect) = 0;
    /// Repaint of rect on behalf of view (null: no cached view to drop).
    virtual void invalidateRect(const CRealRect& rect, const CSectorView* view) = 0;
    /// A static view becomes hidden: the caches holding it under rect go.
    virtual void markHidden(const CRealRect& rect, const CSectorView* view) = 0;
    /// The topmost counting view under (x, y), or null.
    virtual CSectorView* getViewAt(double x, double y, bool forHint) const = 0;
};

} // namespace nrv
