/*
 * Blends the pixels beneath a view towards one colour, less and less with distance from a centre.
 * The work is split by how often it changes: init builds the fixed falloff curve, an area update
 * only marks the geometry dirty, prepareDraw then resolves centre and radius, and drawContent
 * scales the curve and hands each row to a span kernel. prepareDraw has to run before drawContent,
 * because init leaves the radius at 0, which draws nothing. The scaled tables live on
 * drawContent's stack, so threads drawing different sectors do not share them.
 */
#include "UI/Views/CSpotlightBase.h"

#include "Graphics/CColor.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CSpotlightBase";

} // namespace

CObject* CSpotlightBase::create()
{
    return new CSpotlightBase;
}

void CSpotlightBase::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
}

double CSpotlightBase::falloffEntry(std::int32_t i)
{
    const double a = 11.768513091756;
    const double x = 7.0 * i / 100.0;
    const double x2 = x * x;
    // Entry 0 is a / a = 1. At i = 100, x is 7, still below a, so the numerator stays positive and
    // the last entry is about 0.0017.
    return (a - x) / (x2 * x2 + 5.82967906616499 * x2 + 10.6368849774454 * x + a);
}

double CSpotlightBase::readLength(const CTextString& text, double percentOf, double scale)
{
    if (text.matchWildcard(CTextString("*%"))) {
        // The percent sign is cut off before parsing. "50%" of 300 gives 150 whatever the scale,
        // while a plain "50" at scale 2 gives 100.
        const double percent = text.mid(0, int(text.length()) - 1).toReal(0.0);
        return percent / 100.0 * percentOf;
    }
    return text.toReal(0.0) * scale;
}

CError* CSpotlightBase::init()
{
    if (CError* error = CView::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    for (std::int32_t i = 0; i < kSpotlightTableSize; ++i)
        mFalloff[i] = falloffEntry(i);
    mCenterX = mCenterY = 0.5;
    mIsGeometryDirty = true;
    mRadius = 0;
    mBrightness = getAttrDouble(CTextString("brightness"));
    // A NaN or infinite brightness would spread into every weight in drawContent.
    if (!std::isfinite(mBrightness))
        mBrightness = 0;
    mUseWindowSizeCenter = getAttrBool(CTextString("use-window-size-center"));
    return nullptr;
}

CError* CSpotlightBase::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return passError(error, kSourcePath, __LINE__, getFullName());
    mIsGeometryDirty = true;
    return nullptr;
}

void CSpotlightBase::updateGeometry()
{
    mIsGeometryDirty = false;
    if (!area())
        return;
    const double scale = area()->scale();
    const CRealRect& view = area()->totalRect();
    // Percentages of the centre refer to this rectangle; the radius and the offsets use the view's
    // own in both modes.
    CRealRect window = view;
    if (mUseWindowSizeCenter && rootCView() && rootCView()->area())
        window = rootCView()->area()->totalRect();
    mCenterX = readLength(getAttrText(CTextString("center-x")), window.width, scale);
    mCenterY = readLength(getAttrText(CTextString("center-y")), window.height, scale);
    // Offset percentages can turn a window position into a view position. With a window 800 wide,
    // a centre of "50%" is 400; an offset of "-100%" in a view at x = 30 makes it 370, measured
    // from the view's left edge as drawContent expects.
    mCenterX += readLength(getAttrText(CTextString("offset-x")), view.x, scale);
    mCenterY += readLength(getAttrText(CTextString("offset-y")), view.y, scale);
    mRadius =
        readLength(getAttrText(CTextString("radius")), view.width > view.height ? view.width : view.height, scale);
}

bool CSpotlightBase::prepareDraw()
{
    CView::prepareDraw();
    if (mIsGeometryDirty)
        updateGeometry();
    return true;
}

void CSpotlightBase::drawContent(CSectorDrawContext& context) const
{
    // A radius of 0 or less (or unreadable) has no distance scale: nothing
    // is lit rather than reading outside the table.
    if (!(mRadius > 0) || !std::isfinite(mRadius) || !context.target || !area())
        return;
    const CColor* color = render().colorFor(context, 0);
    if (!color || !color->ramp())
        return;
    const CViewClipArea* layer = render().clipArea(render().totalAreaIndex());
    CSectorRect r;
    if (!layer || !layer->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r) || r.width <= 0 ||
        r.height <= 0)
        return;
    const CRealRect& view = area()->totalRect();
    if (!(view.width > 0) || !(view.height > 0))
        return;
    const double j = double(kSpotlightFullWeight) * mBrightness * color->opacity;
    double weights[kSpotlightTableSize];
    double slopes[kSpotlightTableSize];
    for (std::int32_t i = 0; i < kSpotlightTableSize; ++i)
        weights[i] = j * mFalloff[i];
    for (std::int32_t i = 0; i + 1 < kSpotlightTableSize; ++i)
        slopes[i] = weights[i + 1] - weights[i];
    // The last entry has no successor; a slope of 0 keeps the curve flat there.
    slopes[kSpotlightTableSize - 1] = 0;
    const double ratio = 1.5 / mRadius;
    CSpotlightRow row;
    // A squared distance times k is a position in the table, so no square root is needed. At one
    // radius it is 100 / 7 × 2.25, about 32.1; position 100 is reached at √(7 / 2.25), about 1.764
    // radii.
    row.k = (100.0 / 7.0) * (ratio * ratio);
    row.weights = weights;
    row.slopes = slopes;
    row.red = color->ramp()[255];
    row.green = color->ramp()[256 + 255];
    row.blue = color->ramp()[512 + 255];
    row.centerX = mCenterX;
    row.x0 = double(context.sectorX + r.x) - view.x;
    const COverlayKernels& kernels = overlayKernels();
    for (std::int32_t y = r.y; y < r.y + r.height; ++y) {
        // Measured from the view's top edge, the same origin as mCenterY. It is constant along a
        // row, so its square is computed once per span.
        const double dy = (double(context.sectorY + y) - view.y) - mCenterY;
        row.dy2 = dy * dy;
        kernels.spotlightSpan(context.target->pixelAt(r.x, y), r.width, row);
    }
}

} // namespace nrv
