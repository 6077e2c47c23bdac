#pragma once
// What other controls ask of a control surface they found by name (the
// UI-parameter controller asks whether a band is selected). Never made on
// its own: the surface's chain derives from it.
//
// Threads: the user-interface thread only.
#include "Core/CError.h"
#include "UI/Views/CView.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CUIParam;

class CControlSurfaceExtern : public CView {
public:
    /// True when nothing is selected, else when a selected point of a layer
    /// whose xy or y parameter is param has that element as its index.
    virtual bool isElementSelected(CUIParam* param, std::int32_t element) = 0;
    virtual bool isColorizedBands() = 0;
    /// x of that point of the current layer, at most 1; 0 for a bad index.
    virtual double getPointX(std::int32_t point) = 0;
    /// The selected, active bands of the current layer plus extra (when
    /// >= 0); true when that list differs from current (which then moves to
    /// previous and takes the new list).
    virtual bool getActiveBands(std::int32_t extra, std::vector<std::int32_t>& current,
                                std::vector<std::int32_t>& previous) = 0;
    /// Curve following and the snap marker; nothing to follow here.
    virtual CError* updateGraphTracking() = 0;
};

} // namespace nrv
