#pragma once
// The selected points of a control surface for one selection key (channel
// group and bridge), and the current band kept in step with the layers'
// "ui-param-sel" parameters and the surface attribute "curpos-band-sel".
//
// Threads: the user-interface thread only.
#include "UI/Surface/CControlSurfaceStructs.h"

#include <vector>

namespace nrv {

class CControlSurfaceBase;

class CControlSurfaceSelection {
public:
    using CPointRef = CControlSurfaceStructs::CPointRef;

    explicit CControlSurfaceSelection(CControlSurfaceBase* owner) : surface(owner) {}

    /// Nothing for an invalid point or one of a disconnected, freeform or
    /// hidden layer; picked says whether it joins or leaves the picked list.
    void add(const CPointRef& p, bool isPicked);
    void remove(const CPointRef& p);
    void clear(bool restoreAnchor);
    void selectOnly(const CPointRef& p);
    /// Writes p's index + 1 into its layer's "ui-param-sel" (0 into another
    /// bridge's old one); the current point follows when it reports back.
    void setCurrent(const CPointRef& p);
    CError* applyCurrentPoint(const CPointRef& p, bool clearPending);
    void applyPendingCurrent();
    CError* selectAt(double x, double y, bool toggle, bool editableOnly);
    /// The next drawn point by pixel x (wrapping), or point 0 of the
    /// current layer when there is no current point.
    CError* selectNeighbour(std::int32_t step);
    bool containsPosition(double x, double y) const;
    void beginGesture();
    void restoreGesture();
    void endGesture();
    void dropInvalid();
    const std::vector<CPointRef>& items(bool isPicked) const { return isPicked ? picked : selected; }
    bool contains(const CPointRef& p) const;
    bool isElementSelected(CUIParam* param, std::int32_t element) const;

    std::vector<CPointRef> selected;
    std::vector<CPointRef> segmentEnds;
    std::vector<CPointRef> picked;
    std::vector<CPointRef> previousSelected;
    std::vector<CPointRef> savedSelected;
    std::int32_t clickedSegment = -1;
    CControlSurfaceBase* surface = nullptr;
};

} // namespace nrv
