#pragma once
// The palette colour picker (tag "ui:color-picker"): edits the selected
// dynamic colour of "ui.palette" through child views of the definition that
// it finds by its attributes and drives in code: a list of the palette's
// editable colours (".color-list-object" over "color-list"), a vertical hue
// strip ("spec", marker "spec-selector"), a square of saturation (across)
// and value (down) over a fill of the pure hue ("grad", "grad-selector",
// "color-fill"), a six-digit hexadecimal read-out ("color-readout" inside
// "color-readout-wrapper") and contrast and opacity sliders over UI
// parameters ("contrast-param", "opacity-param"). It draws nothing itself.
//
// Drags and slider moves only mark writes pending; the ticks of the timer
// "update-timer" carry them into the colour, so many moves between two
// ticks write once, with the last value. A colour that copies its tone from
// another ("is-tone-copied") keeps contrast and opacity editable only: the
// strip, the cross-hair and the read-out are hidden and ignored.
//
// The UI thread only; no lock.
#include "Core/CClassRecord.h"
#include "Core/CTarget.h"
#include "UI/Window/CUpdateTimer.h"
#include "UI/Views/CView.h"
#include "UI/Views/CColorFill.h"
#include "UI/Views/CPicture.h"
#include "UI/Controls/CReadOut.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CValueList.h"
#include "UI/Text/CTextView.h"

#include <string>

namespace nrv {

class CColorPicker : public CView {
public:
    /// Hue, saturation and value, each 0 … 1.
    struct Hsv {
        double h = 0.0, s = 0.0, v = 0.0;
    };

    static CObject* create();
    /// The view's tables plus the picker's six events.
    static void registerHandlers(CClassRecord& record);
    ~CColorPicker() override;

    /// CView's init; then the drag and guard flags cleared and all three
    /// writes pending.
    CError* init() override;
    /// Binds the twelve targets (required), puts the strip at its top and
    /// the cross-hair at the square's top-left corner, listens to the
    /// children's events and loads the selected colour.
    CError* initChilds() override;

    CError* onMousePress(CAttrMap& args) override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;

    static constexpr int kColorPickerHandlersLine = __LINE__;
    virtual CError* onColorReadoutChanged();
    virtual CError* onColorIndexUpdate();
    virtual CError* onContrastUpdate();
    virtual CError* onOpacityUpdate();
    virtual CError* onPaletteUpdatedFromParam();
    /// The pending writes: tone (read-out first), contrast, opacity.
    virtual CError* onUpdateTimer();

    /// A point in the hue strip, window pixels from its top at window
    /// scale: sets the hue colour, the fill and the marker.
    void setStripPoint(double y);
    /// A point in the square, window pixels from its top-left corner:
    /// sets saturation and value and moves the cross-hair.
    void setSquarePoint(double x, double y);
    /// The read-out's title := the tone of hue colour, saturation and value.
    CError* writeReadoutFromSelectors();
    /// Moves strip and square to the read-out's text when it is hexadecimal.
    CError* syncSelectorsFromReadout();
    /// Points the edited colour at the list's selected entry and shows it.
    CError* loadSelectedColor();

    // The colour model, exposed for the definition's tests.
    /// Hue of a strip point: 1 at the top, 0 at the bottom.
    static double hueOfStrip(double y, double scale);
    /// Saturation across and value down (1 at the top) of a square point.
    static void svOfSquare(double x, double y, double scale, double& saturation, double& value);
    /// "rrggbb", lowercase, of a hue colour lightened by 1 - S and scaled by V.
    static std::string toneText(const double hueRgb[3], double saturation, double value);
    /// Hue, saturation and value of a tone text (six hexadecimal digits, or
    /// what parseInt reads after "$"); false when it does not parse.
    static bool hsvOfTone(const CTextString& text, Hsv& out);

    double saturation() const { return mSaturation; }
    double value() const { return mValue; }
    const double* hueRgb() const { return mHueRgb; }
    bool isToneCopied() const { return mIsToneCopied; }
    bool isTonePending() const { return mIsTonePending; }
    bool isContrastPending() const { return mIsContrastPending; }
    bool isOpacityPending() const { return mIsOpacityPending; }
    bool isGradDragging() const { return mIsGradDragging; }
    bool isSpecDragging() const { return mIsSpecDragging; }

private:
    CError* located(CError* error, int line) const;
    double scale() const;
    /// The mouse relative to a picture's area in window pixels; false when
    /// the picture has no area.
    bool pointIn(CPicture* picture, CAttrMap& args, double& x, double& y) const;
    bool contains(CPicture* picture, double x, double y) const;
    void logTargetNull() const;

    CTarget<CColorFill*> mColorFill;
    CTarget<CValueList*> mColorList;
    CTarget<CTextView*> mColorListObject;
    CTarget<CReadOut*> mColorReadout;
    CTarget<CView*> mColorReadoutWrapper;
    CTarget<CUIParam*> mContrastParam;
    CTarget<CPicture*> mGrad;
    CTarget<CPicture*> mGradSelector;
    double mSaturation = 0.0;
    double mValue = 0.0;
    bool mIsToneWriteGuard = false;
    bool mIsGradDragging = false;
    bool mIsSpecDragging = false;
    bool mIsToneCopied = false;
    CTarget<CUIParam*> mOpacityParam;
    bool mIsTonePending = false;
    bool mIsContrastPending = false;
    bool mIsOpacityPending = false;
    CTarget<CPicture*> mSpec;
    double mHueRgb[3] = {0.0, 0.0, 0.0};
    CTarget<CPicture*> mSpecSelector;
    CTarget<CDynamicColor*> mDynamicColor;
    CTarget<CUpdateTimer*> mUpdateTimer;
};

} // namespace nrv
