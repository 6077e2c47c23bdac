#pragma once
// One set of points of a control surface (tag "ui:control-surface-layer",
// a direct child of the surface): registers with the surface, hands its
// settings to the surface's layer record, collects its UI parameters by
// child name and rebuilds its point list when the point count changes.
// Read at init: "base-point-num", "color", "kind", "is-fixed-x",
// "is-fixed-y", "is-balanced", "is-vertical", "is-editable", "is-sorted",
// "is-hidden", "is-drag-segments", "linked-layer", "min-distance",
// "freeform-drawing-distance-threshold", "freeform-drawing-point-count",
// "filter-mode-value-list", "point-count", and the axis ranges
// "min-max-x", "min-max-y", "min-max-y-alt" (paths of CMinMax objects), and
// "color-swatch". Changed later, each of them but "point-count",
// "filter-mode-value-list" and "name" is handed on again; a changed point
// setting ("base-point-num", "color", "kind", "is-balanced", "is-fixed-x",
// "is-fixed-y") rebuilds the points.
//
// Threads: the user-interface thread only.
#include "Core/CObject.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "UI/Surface/CControlSurfaceStructs.h"

namespace nrv {

class CControlSurface;

class CControlSurfaceLayer : public CObject, public CUIParamUpdateHandler {
public:
    CError* init() override;
    /// The children, then the first point list.
    CError* initChilds() override;

    void onUIParamCreated(CUIParam* param) override;
    void onUIParamConnected(CUIParam* param) override;
    void onUIParamDisconnected(CUIParam* param) override;
    /// A count change rebuilds the points first; every update then reaches
    /// the surface's loading.
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    /// "point-count" points spread evenly over 0..1 along the free axis of
    /// a balanced layer (x for a vertical one), one at 0.5 when there is
    /// only one; with a count of 0, one point per "ui:cs-point" child, in
    /// child order, each taking what its "color" (-1: the layer's),
    /// "is-fixed-x", "is-fixed-y", "kind", "x" and "y" give.
    CError* buildPoints();
    /// "anchor" 3, "point" 0, anything else the template's kind.
    std::int32_t parseKind(const CTextString& text) const;

    std::int32_t getLayerIndex() const { return layerIndex; }
    const CControlSurfaceStructs::CPointData& getPointTemplate() const { return pointTemplate; }

    static CObject* create() { return new CControlSurfaceLayer; }
    static void registerClass(CClassRecord& record);

    /// Later changes of the settings (init reads them all at set-up). A
    /// point setting rebuilds the points when it changes; the others are
    /// handed to the surface's record of the layer; the ranges and the
    /// swatch are bound again by name.
    static constexpr int kControlSurfaceLayerHandlersLine = __LINE__;
    virtual CError* attrBasePointNum(CAttrValue* value);
    virtual CError* attrColor(CAttrValue* value);
    virtual CError* attrColorSwatch(CAttrValue* value);
    virtual CError* attrFreeformDrawingDistanceThreshold(CAttrValue* value);
    virtual CError* attrFreeformDrawingPointCount(CAttrValue* value);
    virtual CError* attrIsBalanced(CAttrValue* value);
    virtual CError* attrIsDragSegments(CAttrValue* value);
    virtual CError* attrIsEditable(CAttrValue* value);
    virtual CError* attrIsFixedX(CAttrValue* value);
    virtual CError* attrIsFixedY(CAttrValue* value);
    virtual CError* attrIsSorted(CAttrValue* value);
    virtual CError* attrIsVertical(CAttrValue* value);
    virtual CError* attrIsHidden(CAttrValue* value);
    virtual CError* attrLinkedLayer(CAttrValue* value);
    virtual CError* attrKind(CAttrValue* value);
    virtual CError* attrMinDistance(CAttrValue* value);
    virtual CError* attrMinMaxX(CAttrValue* value);
    virtual CError* attrMinMaxY(CAttrValue* value);
    virtual CError* attrMinMaxYAlt(CAttrValue* value);

private:
    /// Stores a point setting; a change after set-up rebuilds the points.
    template <typename T> CError* setTemplateField(T& field, T value);
    /// The layer's colour swatch from "color-swatch" (none when empty).
    CError* bindColorSwatch();
    /// The axis range of "min-max-x" (0), "min-max-y" (1) or
    /// "min-max-y-alt" (2); the surface listens to the x and y ranges'
    /// "min-max-update". A failed lookup keeps the previous binding.
    CError* bindRange(std::int32_t axis);
    /// Lays a "ui:cs-point" child's settings over a counted point's.
    void definePoint(CObject& definition, CControlSurfaceStructs::CPointData& point) const;

    CControlSurface* surface = nullptr;
    bool isBuilt = false;
    std::int32_t layerIndex = -1;
    CUIParam* countParam = nullptr;
    CControlSurfaceStructs::CPointData pointTemplate;
    bool isBalanced = false;
    bool isVertical = false;
};

} // namespace nrv
