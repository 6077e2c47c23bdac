/*
 * Shades a view's rows with a vertical profile of three stops. init reads the stops once;
 * drawContent, called for one sector at a time, turns each bitmap row into a position t down the
 * view, gets that row's colour from rowColor or its weight from multiplierWeight, and lets a span
 * kernel apply it to the whole row. Both helpers split t through halfOf, so the two modes bend at
 * the same height.
 */
#include "UI/Views/CGradientBase.h"

#include "UI/Render/CLinearBitmap.h"
#include "UI/Render/BitmapKernels.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/OverlayKernels.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CGradientBase";

CGradientBase::CRgb colorOf(std::int32_t value)
{
    return {std::uint8_t((value >> 16) & 0xff), std::uint8_t((value >> 8) & 0xff), std::uint8_t(value & 0xff)};
}

/// The two ends of the half t falls in and the weight u of the far end.
struct Half {
    double u;
    bool lower;
};

Half halfOf(double t)
{
    // t = 0.25 gives the upper half with u = 0.5. Exactly 0.5 goes to the lower half with u = 0,
    // which is the centre stop itself, so the halves meet without a step.
    return t < 0.5 ? Half{2 * t, false} : Half{2 * t - 1, true};
}

std::uint8_t blendChannel(std::uint8_t a, std::uint8_t b, double u)
{
    const double v = a * (1 - u) + b * u;
    // Clamped before the narrowing, so a t slightly outside 0 … 1 cannot wrap the byte. With a =
    // 10, b = 21 and u = 0.5, v is 15.5 and the result 16.
    return std::uint8_t(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
}

} // namespace

CObject* CGradientBase::create()
{
    return new CGradientBase;
}

void CGradientBase::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
}

CError* CGradientBase::init()
{
    if (CError* error = CView::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mIsRgbMode = getAttrBool(CTextString("is-rgb-mode"));
    mTopMultiplier = getAttrDouble(CTextString("mult-top"));
    mCenterMultiplier = getAttrDouble(CTextString("mult-center"));
    mBottomMultiplier = getAttrDouble(CTextString("mult-bottom"));
    mTopColor = colorOf(getAttrInt(CTextString("color-top")));
    mCenterColor = colorOf(getAttrInt(CTextString("color-center")));
    mBottomColor = colorOf(getAttrInt(CTextString("color-bottom")));
    return nullptr;
}

std::uint32_t CGradientBase::multiplierWeight(double t, double opacity) const
{
    const Half h = halfOf(t);
    const double m = h.lower ? mCenterMultiplier * (1 - h.u) + mBottomMultiplier * h.u
                             : mTopMultiplier * (1 - h.u) + mCenterMultiplier * h.u;
    // Opacity fades the multiplier towards 1 (no change), not towards 0: m = 0.5 at opacity 0.5
    // gives 0.75, so k = 49152.
    const double k = std::trunc((1 + (m - 1) * opacity) * 65536);
    // NaN (an unreadable real) falls to 0 with the negative weights.
    if (!(k > 0))
        return 0;
    // Compared as a double, because converting a value beyond the 32-bit range would be undefined.
    return k >= kOverlayMaxWeight ? std::uint32_t(kOverlayMaxWeight) : std::uint32_t(k);
}

CGradientBase::CRgb CGradientBase::rowColor(double t) const
{
    const Half h = halfOf(t);
    const CRgb& a = h.lower ? mCenterColor : mTopColor;
    const CRgb& b = h.lower ? mBottomColor : mCenterColor;
    return {blendChannel(a.red, b.red, h.u), blendChannel(a.green, b.green, h.u), blendChannel(a.blue, b.blue, h.u)};
}

void CGradientBase::drawContent(CSectorDrawContext& context) const
{
    const double opacity = drawOpacityInTree();
    // A draw opacity of practically zero skips both modes, although colour mode otherwise ignores
    // the opacity.
    if (std::fabs(opacity) <= 0x1p-52 || !context.target || !area())
        return;
    const CViewClipArea* layer = render().clipArea(render().totalAreaIndex());
    CSectorRect r;
    if (!layer || !layer->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r) || r.width <= 0 ||
        r.height <= 0)
        return;
    const CRealRect& total = area()->totalRect();
    // The negated test also catches a NaN height, which could not serve as the divisor of t.
    if (!(total.height > 0))
        return;
    const COverlayKernels& multiply = overlayKernels();
    const CBitmapKernels& fill = bitmapKernels();
    for (std::int32_t row = r.y; row < r.y + r.height; ++row) {
        // Adding sectorY puts the row in the coordinates of total, so t runs on evenly across
        // sector borders. For a view at y = 100 and 200 high, row 10 of a sector at 140 gives (150
        // − 100) / 200 = 0.25.
        const double t = (double(context.sectorY) + row - total.y) / total.height;
        std::uint8_t* pixels = context.target->pixelAt(r.x, row);
        if (mIsRgbMode) {
            const CRgb c = rowColor(t);
            fill.fillSpan(pixels, r.width,
                          std::uint32_t(c.blue) | std::uint32_t(c.green) << 8 | std::uint32_t(c.red) << 16,
                          kBlendFullWeight);
        } else {
            multiply.multiplySpan(pixels, r.width, multiplierWeight(t, opacity));
        }
    }
}

} // namespace nrv
