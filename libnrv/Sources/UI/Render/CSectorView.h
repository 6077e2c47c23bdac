#pragma once
// What the sector map needs of a view: the narrow face through which the
// view framework's views are registered, hit-tested and cached per sector.
// All rectangles are window pixels. Read on the user-interface thread only.
#include "UI/ViewArea/CRealRect.h"

#include <cstdint>

namespace nrv {

class CSectorView {
public:
    virtual std::int32_t zIndex() const = 0;
    /// Drawn for looks only: never answered by a hit test unless for a hint
    /// and the view has one.
    virtual bool isDecorative() const = 0;
    /// Redrawn on every pass; a static view is drawn once into the cache.
    virtual bool isDynamic() const = 0;
    /// The area and all its ancestors are visible.
    virtual bool isVisibleInTree() const = 0;
    virtual CRealRect clipRect() const = 0;
    virtual CSectorView* parentView() const = 0;
    /// The "hint" attribute is present and not empty.
    virtual bool hasHint() const = 0;
    /// The view at the "redirect-get-view-at" path, or null.
    virtual CSectorView* redirectedView() const = 0;
    virtual std::int32_t childViewCount() const = 0;
    virtual CSectorView* childView(std::int32_t index) const = 0;

protected:
    ~CSectorView() = default;
};

} // namespace nrv
