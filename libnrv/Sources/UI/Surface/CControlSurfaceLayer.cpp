/*
 * Builds a layer's points from its attributes and child definitions and hands them, with the
 * layer's settings, to the parent surface. The init method takes the surface from the parent, gets
 * a layer index from it and reads the settings; initChilds then makes the first point list through
 * buildPoints. Later attribute changes either write one setting to the surface under that index,
 * or change the point template and rebuild the whole list. Parameter callbacks file each parameter
 * by name in the surface's layer record and report connections and updates to the surface. Without
 * a surface nothing is forwarded or built.
 */
#include "UI/Surface/CControlSurfaceLayer.h"

#include "Core/CHandlerThunk.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/Surface/CControlSurfaceLayer";
using S = CControlSurfaceStructs;
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Surface/CControlSurfaceLayer.h",
                                    CControlSurfaceLayer::kControlSurfaceLayerHandlersLine + 1 + Offset};

// A null value and one that does not convert both read as false, so a handler never has to deal
// with a failed conversion.
bool valueBool(CAttrValue* value)
{
    bool out = false;
    return value && value->toBoolean(out) && out;
}

// Falls back to 0 for a null or unconvertible value. A caller cannot tell that from a real 0.
std::int32_t valueInt(CAttrValue* value)
{
    std::int32_t out = 0;
    return value && value->toInteger(out) ? out : 0;
}

double valueReal(CAttrValue* value)
{
    double out = 0.0;
    return value && value->toReal(out) ? out : 0.0;
}

// Null gives an empty text, which handlers such as attrBasePointNum and parseKind treat as no
// change.
CTextString valueText(CAttrValue* value)
{
    CTextString out;
    if (value)
        value->toText(out);
    return out;
}

} // namespace

void CControlSurfaceLayer::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    using L = CControlSurfaceLayer;
    record.addAttrHandler("base-point-num", &attrHandlerThunk<L, &L::attrBasePointNum, kHandlerSite<0>>);
    record.addAttrHandler("color", &attrHandlerThunk<L, &L::attrColor, kHandlerSite<1>>);
    record.addAttrHandler("color-swatch", &attrHandlerThunk<L, &L::attrColorSwatch, kHandlerSite<2>>);
    record.addAttrHandler("freeform-drawing-distance-threshold",
                          &attrHandlerThunk<L, &L::attrFreeformDrawingDistanceThreshold, kHandlerSite<3>>);
    record.addAttrHandler("freeform-drawing-point-count",
                          &attrHandlerThunk<L, &L::attrFreeformDrawingPointCount, kHandlerSite<4>>);
    record.addAttrHandler("is-balanced", &attrHandlerThunk<L, &L::attrIsBalanced, kHandlerSite<5>>);
    record.addAttrHandler("is-drag-segments", &attrHandlerThunk<L, &L::attrIsDragSegments, kHandlerSite<6>>);
    record.addAttrHandler("is-editable", &attrHandlerThunk<L, &L::attrIsEditable, kHandlerSite<7>>);
    record.addAttrHandler("is-fixed-x", &attrHandlerThunk<L, &L::attrIsFixedX, kHandlerSite<8>>);
    record.addAttrHandler("is-fixed-y", &attrHandlerThunk<L, &L::attrIsFixedY, kHandlerSite<9>>);
    // The number is the position of the handler's declaration in the header, not its place in this
    // list, which is why 12 stands between 9 and 10. Moving a declaration means changing its
    // number here: offset 12 gives the anchor line plus 13.
    record.addAttrHandler("is-hidden", &attrHandlerThunk<L, &L::attrIsHidden, kHandlerSite<12>>);
    record.addAttrHandler("is-sorted", &attrHandlerThunk<L, &L::attrIsSorted, kHandlerSite<10>>);
    record.addAttrHandler("is-vertical", &attrHandlerThunk<L, &L::attrIsVertical, kHandlerSite<11>>);
    record.addAttrHandler("linked-layer", &attrHandlerThunk<L, &L::attrLinkedLayer, kHandlerSite<13>>);
    record.addAttrHandler("kind", &attrHandlerThunk<L, &L::attrKind, kHandlerSite<14>>);
    record.addAttrHandler("min-distance", &attrHandlerThunk<L, &L::attrMinDistance, kHandlerSite<15>>);
    record.addAttrHandler("min-max-x", &attrHandlerThunk<L, &L::attrMinMaxX, kHandlerSite<16>>);
    record.addAttrHandler("min-max-y", &attrHandlerThunk<L, &L::attrMinMaxY, kHandlerSite<17>>);
    record.addAttrHandler("min-max-y-alt", &attrHandlerThunk<L, &L::attrMinMaxYAlt, kHandlerSite<18>>);
}

// The base is a character code, not a parsed number: "1" gives 49, "A" gives 65, and "10" also
// gives 49 because only the first byte counts. An empty text leaves the base as it was.
CError* CControlSurfaceLayer::attrBasePointNum(CAttrValue* value)
{
    const std::string text = valueText(value).toUtf8();
    if (text.empty())
        return nullptr;
    // Going through unsigned char keeps bytes above 127 positive. The cast to int32_t is needed as
    // well, because setTemplateField deduces one type from both arguments and they must match
    // exactly.
    return setTemplateField(pointTemplate.numberBase, std::int32_t(static_cast<unsigned char>(text[0])));
}

CError* CControlSurfaceLayer::attrColor(CAttrValue* value)
{
    return setTemplateField(pointTemplate.colorIndex, valueInt(value));
}

// The value is not used: bindColorSwatch reads the attribute by name, so init and later changes
// share one path.
CError* CControlSurfaceLayer::attrColorSwatch(CAttrValue*)
{
    return bindColorSwatch();
}

CError* CControlSurfaceLayer::attrFreeformDrawingDistanceThreshold(CAttrValue* value)
{
    if (surface)
        surface->setLayerFreeformThreshold(layerIndex, valueReal(value));
    return nullptr;
}

CError* CControlSurfaceLayer::attrFreeformDrawingPointCount(CAttrValue* value)
{
    if (surface)
        surface->setLayerFreeformPointCount(layerIndex, valueInt(value));
    return nullptr;
}

CError* CControlSurfaceLayer::attrIsBalanced(CAttrValue* value)
{
    return setTemplateField(isBalanced, valueBool(value));
}

CError* CControlSurfaceLayer::attrIsDragSegments(CAttrValue* value)
{
    if (surface)
        surface->setLayerDragSegments(layerIndex, valueBool(value));
    return nullptr;
}

CError* CControlSurfaceLayer::attrIsEditable(CAttrValue* value)
{
    if (surface)
        surface->setLayerEditable(layerIndex, valueBool(value));
    return nullptr;
}

CError* CControlSurfaceLayer::attrIsFixedX(CAttrValue* value)
{
    return setTemplateField(pointTemplate.isFixedX, valueBool(value));
}

CError* CControlSurfaceLayer::attrIsFixedY(CAttrValue* value)
{
    return setTemplateField(pointTemplate.isFixedY, valueBool(value));
}

CError* CControlSurfaceLayer::attrIsSorted(CAttrValue* value)
{
    if (surface)
        surface->setLayerSorted(layerIndex, valueBool(value));
    return nullptr;
}

// The flag is kept here as well as in the surface because buildPoints reads it to choose the axis
// that balanced points are spread along.
CError* CControlSurfaceLayer::attrIsVertical(CAttrValue* value)
{
    isVertical = valueBool(value);
    if (surface)
        surface->setLayerVertical(layerIndex, isVertical);
    return nullptr;
}

// The attribute is the opposite of the surface's setting, so a null or unreadable value makes the
// layer visible.
CError* CControlSurfaceLayer::attrIsHidden(CAttrValue* value)
{
    if (surface)
        surface->setLayerVisible(layerIndex, !valueBool(value));
    return nullptr;
}

CError* CControlSurfaceLayer::attrLinkedLayer(CAttrValue* value)
{
    if (surface)
        surface->layerAt(layerIndex)->linkedLayerName = valueText(value);
    return nullptr;
}

// An unknown text comes back from parseKind as the current kind, so setTemplateField sees no
// change and the points are left alone.
CError* CControlSurfaceLayer::attrKind(CAttrValue* value)
{
    return setTemplateField(pointTemplate.kind, parseKind(valueText(value)));
}

CError* CControlSurfaceLayer::attrMinDistance(CAttrValue* value)
{
    if (surface)
        surface->layerAt(layerIndex)->minDistance = valueReal(value);
    return nullptr;
}

CError* CControlSurfaceLayer::attrMinMaxX(CAttrValue*)
{
    return bindRange(0);
}

CError* CControlSurfaceLayer::attrMinMaxY(CAttrValue*)
{
    return bindRange(1);
}

CError* CControlSurfaceLayer::attrMinMaxYAlt(CAttrValue*)
{
    return bindRange(2);
}

// Stores a template setting and rebuilds the points from it. The comparison matters because a
// rebuild replaces the layer's whole point list, which assigning the same value again must not do.
// The field is stored before buildPoints runs, since that method reads the template rather than an
// argument.
template <typename T> CError* CControlSurfaceLayer::setTemplateField(T& field, T value)
{
    if (field == value)
        return nullptr;
    field = value;
    // Before the layer is set up its init reads every setting itself.
    if (!surface || !isBuilt)
        return nullptr;
    if (CError* error = buildPoints())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CControlSurfaceLayer::bindColorSwatch()
{
    if (!surface)
        return nullptr;
    CColorSwatch* swatch = nullptr;
    // An empty attribute passes null on to the surface and so removes the swatch. A name that
    // cannot be resolved returns the error before the surface is called, so the earlier swatch
    // stays.
    if (!getAttrText(CTextString("color-swatch")).empty())
        if (CError* error = findObjectByAttr(CTextString("color-swatch"), swatch))
            return passError(error, kSourcePath, __LINE__, getFullName());
    surface->setLayerColorSwatch(layerIndex, swatch);
    return nullptr;
}

// Points one axis of the layer at the range named by its attribute: 0 is x, 1 is y and 2 is the
// alternative y. The lookup comes first, so an error leaves both the old range and its listener in
// place.
CError* CControlSurfaceLayer::bindRange(std::int32_t axis)
{
    if (!surface)
        return nullptr;
    static const char* const kAttrs[] = {"min-max-x", "min-max-y", "min-max-y-alt"};
    S::CLayerData* data = surface->layerAt(layerIndex);
    CMinMax** slot = axis == 0 ? &data->minMaxX : axis == 1 ? &data->minMaxY : &data->minMaxYAlt;
    CMinMax* range = nullptr;
    // An empty text leaves the axis mapped one to one.
    if (!getAttrText(CTextString(kAttrs[axis])).empty())
        if (CError* error = findObjectByAttr(CTextString(kAttrs[axis]), range))
            return passError(error, kSourcePath, __LINE__, getFullName());
    // Binding the same range again stops here, so its event is not subscribed a second time.
    if (range == *slot)
        return nullptr;
    const CTextString event("min-max-update");
    // The x and y ranges reload the points when they change; a range two
    // axes share stays listened to while either still uses it.
    const auto isListened = [&](const CMinMax* r) { return r && (r == data->minMaxX || r == data->minMaxY); };
    // The slot must take the new range before isListened is asked, or the old one would still
    // count as used by this axis. If x and y share range A and x moves to B, y still holds A and
    // it stays listened to; once y moves to B too, A is dropped.
    CMinMax* old = *slot;
    *slot = range;
    if (old && !isListened(old))
        surface->unlistenObject(old->getFullName(), event);
    // The alternative y range is stored but gets no listener of its own.
    if (axis < 2 && range)
        surface->listenObject(range->getFullName(), event, event);
    return nullptr;
}

// The match is exact and case-sensitive. Any other text, an empty one included, keeps the
// template's kind, which is how a point definition without a kind inherits the layer's.
std::int32_t CControlSurfaceLayer::parseKind(const CTextString& text) const
{
    const std::string t = text.toUtf8();
    if (t == "anchor")
        return 3;
    if (t == "point")
        return 0;
    return pointTemplate.kind;
}

// The order matters: the surface comes first, then the layer index, and only then the settings and
// bindings that are stored under that index. No points are built yet, because they may depend on
// the children.
CError* CControlSurfaceLayer::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    surface = dynamic_cast<CControlSurface*>(getParent());
    // The direct parent itself must be the surface; a layer nested any deeper ends here with an
    // error.
    if (!surface)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_findObjectChecked_CastError Incompatible type of object '%1' "
                                    "('%2')"),
                        CTextString("^"), getFullName());
    layerIndex = surface->addLayer(getShortName());
    S::CLayerData* data = surface->layerAt(layerIndex);

    const std::string base = getAttrText(CTextString("base-point-num")).toUtf8();
    if (!base.empty())
        pointTemplate.numberBase = static_cast<unsigned char>(base[0]);
    // Template fields are written directly rather than through setTemplateField, since initChilds
    // builds the points from the finished template anyway.
    pointTemplate.colorIndex = getAttrInt(CTextString("color"));
    pointTemplate.kind = parseKind(getAttrText(CTextString("kind")));
    pointTemplate.isFixedX = getAttrBool(CTextString("is-fixed-x"));
    pointTemplate.isFixedY = getAttrBool(CTextString("is-fixed-y"));
    isBalanced = getAttrBool(CTextString("is-balanced"));
    isVertical = getAttrBool(CTextString("is-vertical"));
    surface->setLayerVertical(layerIndex, isVertical);
    surface->setLayerEditable(layerIndex, getAttrBool(CTextString("is-editable")));
    surface->setLayerSorted(layerIndex, getAttrBool(CTextString("is-sorted")));
    surface->setLayerVisible(layerIndex, !getAttrBool(CTextString("is-hidden")));
    data->isDragSegments = getAttrBool(CTextString("is-drag-segments"));
    data->linkedLayerName = getAttrText(CTextString("linked-layer"));
    // Asking for the attribute first lets a missing one keep the value already in the layer's
    // record. The two freeform settings below work the same way.
    if (hasAttr(CTextString("min-distance")))
        data->minDistance = getAttrDouble(CTextString("min-distance"));
    if (hasAttr(CTextString("freeform-drawing-distance-threshold")))
        data->freeformThreshold = getAttrDouble(CTextString("freeform-drawing-distance-threshold"));
    if (hasAttr(CTextString("freeform-drawing-point-count")))
        data->freeformPointCount = getAttrInt(CTextString("freeform-drawing-point-count"));
    // Kept as a full name: the surface and the popup look it up from
    // elsewhere than the layer.
    data->filterModeValueList = resolveFullName(getAttrText(CTextString("filter-mode-value-list")));
    if (CError* error = bindColorSwatch())
        return passError(error, kSourcePath, __LINE__, getFullName());
    for (std::int32_t axis = 0; axis < 3; ++axis)
        if (CError* error = bindRange(axis))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CControlSurfaceLayer::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Set only after the children's own setup, so template changes made during it are stored
    // without a rebuild. From here on each real change rebuilds.
    isBuilt = true;
    if (CError* error = buildPoints())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Makes the full point list anew from the count, the template and any child definitions, then
// gives it to the surface. Nothing from the previous list is carried over.
CError* CControlSurfaceLayer::buildPoints()
{
    if (!surface)
        return nullptr;
    const std::int32_t counted = getAttrInt(CTextString("point-count"));
    // Without a count the layer's "ui:cs-point" children define the points.
    std::vector<CObject*> definitions;
    if (counted == 0)
        for (std::uint32_t i = 0; i < childCount(); ++i)
            if (getChild(i)->getTag() == "ui:cs-point")
                definitions.push_back(getChild(i));
    // A negative count from the definition builds nothing.
    const std::int32_t n = counted == 0 ? std::int32_t(definitions.size()) : std::max(counted, 0);
    // Balanced points run evenly from 0 to 1: five points get a step of 0.25 and sit at 0, 0.25,
    // 0.5, 0.75 and 1. A single point would divide by zero, so it takes step 0 and sits at 0.5.
    const double step = n > 1 ? 1.0 / double(n - 1) : 0.0;
    double p = n > 1 ? 0.0 : 0.5;
    std::vector<S::CPointData> points;
    points.reserve(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i, p += step) {
        S::CPointData d;
        d.numberBase = pointTemplate.numberBase;
        d.colorIndex = pointTemplate.colorIndex;
        d.isFixedX = pointTemplate.isFixedX;
        d.isFixedY = pointTemplate.isFixedY;
        d.kind = pointTemplate.kind;
        // Only one axis is spread, x for a vertical layer and y otherwise; the other starts at 0.
        // Without balancing both start at 0.
        d.x = d.editX = isBalanced && isVertical ? p : 0.0;
        d.y = d.editY = isBalanced && !isVertical ? p : 0.0;
        // Runs last so that a child's own settings override the template and the balanced
        // position. The index is valid because n equals the number of definitions in this case.
        if (counted == 0)
            definePoint(*definitions[std::size_t(i)], d);
        points.push_back(d);
    }
    surface->layerAt(layerIndex)->pointDefaults = pointTemplate;
    if (CError* error = surface->setPointCount(layerIndex, n))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // The list has exactly the n entries just announced through setPointCount; keep the two equal.
    // It is moved, so it must not be used afterwards.
    if (CError* error = surface->setLayerPoints(layerIndex, std::move(points)))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CControlSurfaceLayer::definePoint(CObject& definition, CControlSurfaceStructs::CPointData& point) const
{
    // Each setting left empty keeps the layer's.
    const auto text = [&](const char* name) { return definition.getAttrText(CTextString(name)); };
    // For the colour, -1 is the mark for keeping the layer's; any other number, 0 included, is
    // taken as given.
    const std::int32_t color = definition.getAttrInt(CTextString("color"));
    point.colorIndex = color == -1 ? pointTemplate.colorIndex : color;
    // The text is checked first because the boolean alone cannot tell an absent setting from an
    // explicit false.
    if (!text("is-fixed-x").empty())
        point.isFixedX = definition.getAttrBool(CTextString("is-fixed-x"));
    if (!text("is-fixed-y").empty())
        point.isFixedY = definition.getAttrBool(CTextString("is-fixed-y"));
    point.kind = parseKind(text("kind"));
    if (!text("x").empty())
        point.x = point.editX = definition.getAttrDouble(CTextString("x"));
    if (!text("y").empty())
        point.y = point.editY = definition.getAttrDouble(CTextString("y"));
}

// Matches the short name against the child name of each role. A parameter with no matching name is
// ignored, and a later one with the same name replaces the earlier.
void CControlSurfaceLayer::onUIParamCreated(CUIParam* param)
{
    if (!surface)
        return;
    const std::string name = param->getShortName().toUtf8();
    for (std::int32_t role = 0; role < S::kParamRoleCount; ++role)
        if (name == S::paramChildName(role)) {
            surface->layerAt(layerIndex)->params[role] = param;
            // Remembered separately so that onUIParamUpdate can recognise a change of the point
            // count by comparing pointers.
            if (role == S::kParamCount)
                countParam = param;
        }
}

void CControlSurfaceLayer::onUIParamConnected(CUIParam* param)
{
    (void)param;
    if (surface)
        surface->onLayerParamConnected(layerIndex);
}

void CControlSurfaceLayer::onUIParamDisconnected(CUIParam* param)
{
    (void)param;
    if (surface)
        surface->onLayerParamDisconnected(layerIndex);
}

// A change of the count parameter rebuilds the points before the surface hears of the update, so
// the surface handles it with the new list in place. Other parameters go straight to the surface.
CError* CControlSurfaceLayer::onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count)
{
    if (!surface)
        return nullptr;
    if (param == countParam) {
        const double v = param->getValues(0).v[0];
        // The count travels through the attribute because buildPoints reads it from there. A value
        // of 0 does not mean an empty layer: it makes buildPoints fall back to the child
        // definitions.
        if (CError* error = setAttrDouble(CTextString("point-count"), v))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (CError* error = buildPoints())
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    if (CError* error = surface->onLayerParamUpdate(layerIndex, param, first, count))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
