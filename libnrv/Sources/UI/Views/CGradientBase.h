#pragma once
// The gradient overlay (tag "ui:gradient-base"): shades what was drawn
// beneath it with a vertical three-point profile, top to centre over the
// upper half of the view and centre to bottom over the lower half. In
// multiplier mode each of a pixel's blue, green and red bytes c becomes
// min(255, (k × c) >> 16) with k = ⌊(1 + (m − 1) × opacity) × 65536⌋ for the
// row's blended multiplier m; in colour mode ("is-rgb-mode") each row is
// painted in the blend of two colours (0xRRGGBB integers), rounded half away
// from zero, without the draw opacity. Byte 3 is never touched. The
// attributes are read once, at init.
//
// k is held in 0 … 2^24: a negative profile paints black, a huge one
// saturates every byte above 0, and no product leaves 32 bits.
//
// UI thread, but for drawContent (any drawing thread, only reading).
#include "Core/CClassRecord.h"
#include "UI/Views/CView.h"

#include <cstdint>

namespace nrv {

class CGradientBase : public CView {
public:
    struct CRgb {
        std::uint8_t red = 0, green = 0, blue = 0;
    };

    static CObject* create();
    /// The view's tables; the overlay adds no handlers of its own.
    static void registerHandlers(CClassRecord& record);

    /// CView's init, then is-rgb-mode, mult-top, mult-center, mult-bottom,
    /// color-top, color-center and color-bottom (absent or unreadable: 0).
    CError* init() override;
    /// The rows of the content layer inside the drawing clip.
    void drawContent(CSectorDrawContext& context) const override;

    /// The row's weight k for a multiplier blended at t (0 top, 1 bottom).
    std::uint32_t multiplierWeight(double t, double opacity) const;
    /// The row's colour at t.
    CRgb rowColor(double t) const;

    bool isRgbMode() const { return mIsRgbMode; }

private:
    CRgb mTopColor, mCenterColor, mBottomColor;
    double mTopMultiplier = 0, mCenterMultiplier = 0, mBottomMultiplier = 0;
    bool mIsRgbMode = false;
};

} // namespace nrv
