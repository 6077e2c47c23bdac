#pragma once
// The colour fill (tag "ui:color-fill"): paints the view's visible area in
// one colour that its owner sets in code (the view's "color" attribute does
// not change it), at the colour's opacity times the view's draw opacity;
// while the view is disabled in its tree, in the view's disabled colour.
// Before an owner sets a colour it paints nothing.
//
// UI thread, but for drawContent (any drawing thread, only reading).
#include "Core/CClassRecord.h"
#include "Graphics/CColor.h"
#include "UI/Views/CView.h"

namespace nrv {

class CColorFill : public CView {
public:
    static CObject* create();
    /// The view's tables; the fill adds no handlers of its own.
    static void registerHandlers(CClassRecord& record);

    /// The colour painted: shade 255 of a straight ramp to the 8-bit red,
    /// green and blue, so that shade is the colour itself. Invalidates the
    /// view so it is drawn again.
    void setPaintColor(int red, int green, int blue);
    /// The opacity of the painted colour (1 unless set), clamped to 0 … 1.
    void setPaintOpacity(double opacity);
    const CColor& paintColor() const { return mPaintColor; }

    /// Shade 255 of the colour over the view's visible area.
    void drawContent(CSectorDrawContext& context) const override;

private:
    CColor mPaintColor;
};

} // namespace nrv
