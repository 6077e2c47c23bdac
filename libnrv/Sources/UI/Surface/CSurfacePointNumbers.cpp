// The surface's point numbers: one label view per graph point (template
// "point-num-tag", created on demand and kept), titled with the point's
// number character and centred on the point, hidden when the point gets no
// number; nothing at all while "max-point-number-shown" is below 1.
#include "Core/CAttrValue.h"
#include "Core/NumberText.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Surface/CControlSurfaceVisual.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CControlSurfaceVisual";

/// A position put on a 1/128-pixel grid, then on whole pixels.
double snapped(double v)
{
    return roundHalfAway(roundHalfAway(v * 128.0) / 128.0);
}

} // namespace

CTextString surfacePointNumber(std::int32_t group, std::int32_t point, std::int32_t numberBase, std::int32_t maxShown,
                               std::int32_t maxShownGroups)
{
    if (group < 0 || group >= maxShownGroups || point < 0 || point >= maxShown)
        return CTextString();
    // One 8-bit character: after '9' come the characters that follow it.
    const char text[2] = {char(std::uint8_t(point + numberBase)), 0};
    return CTextString(text);
}

CTextString CControlSurfaceVisual::getPointLabel(const CPointRef& ref)
{
    for (const auto& [group, temp] : sweep.tempPoints)
        if (temp == ref)
            return CTextString();
    const CPointData* point = isValidPointRef(ref) ? getPointByRef(ref) : nullptr;
    if (!point)
        return CTextString();
    return surfacePointNumber(getLayerGroup(ref.layer), ref.point, point->numberBase, maxPointNumberShown,
                              maxPointNumberShownGroups);
}

CError* CControlSurfaceVisual::updatePointNumbers()
{
    if (maxPointNumberShown < 1)
        return nullptr;
    const CTextString tag = getAttrText(CTextString("point-num-tag"));
    while (pointNumberViews.size() < graphPoints.size()) {
        CObject* child = nullptr;
        if (CError* error = createChild(child, tag, CTextString("point-num"), true, nullptr, nullptr))
            return passError(error, kSourcePath, __LINE__, getFullName());
        auto* view = dynamic_cast<CView*>(child);
        if (!view) {
            destroyTree(child);
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid class "
                                        "created (child tag '%1', child name '%2')."),
                            tag, CTextString("point-num"));
        }
        pointNumberViews.push_back(view);
    }
    const double s = windowScale;
    for (std::size_t i = 0; i < pointNumberViews.size(); ++i) {
        CView* view = pointNumberViews[i];
        const CTextString label = i < graphPoints.size() ? getPointLabel(graphPoints[i].ref) : CTextString();
        if (label.empty()) {
            if (CError* error = view->setAttrInt(CTextString("is-hidden"), 1))
                return passError(error, kSourcePath, __LINE__, getFullName());
            continue;
        }
        if (CError* error = view->setAttrText(CTextString("title"), label, true))
            return passError(error, kSourcePath, __LINE__, getFullName());
        if (CError* error = view->setAttrInt(CTextString("is-hidden"), 0))
            return passError(error, kSourcePath, __LINE__, getFullName());
        // Centres the 20 × 20 label of the editor's template on the point.
        if (CViewArea* a = view->area()) {
            a->setOuterBorderLeft(snapped(graphPoints[i].x - 10.0 * s));
            a->setOuterBorderTop(snapped(graphPoints[i].y - 10.0 * s));
        }
    }
    return nullptr;
}

} // namespace nrv
