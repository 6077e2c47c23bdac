#pragma once
// The spotlight overlay (tag "ui:spotlight-base"): pulls every pixel drawn
// beneath it towards one colour (colour 0 of the view, named by "color")
// with a weight that falls off with the distance from a light centre: full
// weight at the centre, about a tenth at one radius and a floor of about
// 0.17 percent beyond 1.764 radii. The falloff is a 101-entry rational
// curve close to e^(−x), interpolated linearly.
//
// "brightness" and "use-window-size-center" are read at init; "center-x",
// "center-y", "offset-x", "offset-y" and "radius" at the first drawing after
// every move or resize: a text ending in "%" is a percentage (the centre of
// the window's or the view's size, the offset of the view's position in the
// window, the radius of the view's larger side), any other text unscaled
// pixels; unreadable numbers count as 0. The draw opacity is not used.
//
// Safe forms: a radius of 0 or less paints nothing (the distance scale
// would be infinite), and the weight is held in 0 … 32768, so brightness
// times colour opacity above 1 saturates at the colour instead of wrapping
// the bytes.
//
// UI thread, but for prepareDraw (the pass's thread while the UI thread
// waits) and drawContent (any drawing thread, only reading).
#include "Core/CClassRecord.h"
#include "UI/Views/CView.h"
#include "UI/Views/OverlayKernels.h"

namespace nrv {

class CSpotlightBase : public CView {
public:
    static CObject* create();
    /// The view's tables; the spotlight adds no handlers of its own.
    static void registerHandlers(CClassRecord& record);

    /// CView's init, then the falloff table, brightness and the centre mode.
    CError* init() override;
    /// CView's update; when it succeeds the geometry is read again before
    /// the next drawing.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    /// The geometry when it is dirty; always true.
    bool prepareDraw() override;
    /// The rows of the content layer inside the drawing clip.
    void drawContent(CSectorDrawContext& context) const override;

    /// Entry i: (a − x) / (x⁴ + b x² + c x + a) at x = 7 i / 100.
    static double falloffEntry(std::int32_t i);
    /// A length attribute: a percentage of percentOf, else pixels × scale.
    static double readLength(const CTextString& text, double percentOf, double scale);

    double brightness() const { return mBrightness; }
    double centerX() const { return mCenterX; }
    double centerY() const { return mCenterY; }
    double radius() const { return mRadius; }
    bool isGeometryDirty() const { return mIsGeometryDirty; }
    const double* falloff() const { return mFalloff; }

private:
    void updateGeometry();

    double mFalloff[kSpotlightTableSize] = {};
    double mBrightness = 0;
    double mCenterX = 0.5;
    double mCenterY = 0.5;
    bool mIsGeometryDirty = true;
    double mRadius = 0;
    bool mUseWindowSizeCenter = false;
};

} // namespace nrv
