#include "UI/Views/CColorFill.h"

#include <algorithm>

namespace nrv {

CObject* CColorFill::create()
{
    return new CColorFill;
}

void CColorFill::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
}

void CColorFill::setPaintColor(int red, int green, int blue)
{
    buildLinearRamp(mPaintColor, std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    invalidate();
}

void CColorFill::setPaintOpacity(double opacity)
{
    // NaN reads as nothing painted.
    mPaintColor.opacity = opacity > 0 ? std::min(opacity, 1.0) : 0.0;
    invalidate();
}

void CColorFill::drawContent(CSectorDrawContext& context) const
{
    // Without a ramp no owner has set a colour yet: nothing, not even the
    // disabled colour, is painted.
    if (!mPaintColor.ramp())
        return;
    render().fillClipArea(context, 0, mPaintColor, 255);
}

} // namespace nrv
