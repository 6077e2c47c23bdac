#pragma once
// The control surface created for the tag "ui:control-surface": the model
// (CControlSurfaceBase) as a view of the editor. Its layers are children of
// tag "ui:control-surface-layer" that register in their own init.
//
// Threads: the user-interface thread only.
#include "UI/Surface/CControlSurfaceBase.h"

namespace nrv {

class CControlSurface : public CControlSurfaceBase {
public:
    /// The view's init, the selection of the empty key, the undo group on
    /// the "interface-client", the switches ("is-slider-mode",
    /// "is-snap-add-band", "colorized-bands-enable"), "unhold-time", the
    /// read-out attributes' starting values and "add-band-auto-types".
    CError* init() override;
    /// The view's children (the layers build their points), then
    /// "control-surface-ready" and "colorized-bands-enable-changed".
    CError* initChilds() override;
    void requestRedraw() override;

    /// Replaces a layer's point records, keeping the surviving points'
    /// free axes and filter types, then reloads the layer.
    CError* setLayerPoints(std::int32_t layer, std::vector<CPointData> points);

    static CObject* create() { return new CControlSurface; }
    static void registerClass(CClassRecord& record);

private:
    bool isViewReady = false;
};

} // namespace nrv
