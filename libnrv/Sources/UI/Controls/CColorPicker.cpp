/*
 * Turns mouse positions on a square and a strip into a six-digit tone and keeps tone, contrast and
 * opacity in step with the selected palette colour. Mouse handlers pass points to setSquarePoint
 * and setStripPoint, which store hue, saturation and value; a pending flag then lets onUpdateTimer
 * carry them through the read-out into the colour. In the other direction, loadSelectedColor
 * copies the colour into read-out and sliders and moves the selectors to match. initChilds has to
 * bind the targets before this can work. mIsToneWriteGuard keeps the selectors still during the
 * tick's own tone write.
 */
#include "UI/Controls/CColorPicker.h"
#include "Core/CHandlerThunk.h"

#include "Core/CColorRamp.h"
#include "Core/CDebugLog.h"
#include "Core/NumberText.h"
#include "UI/ViewArea/CViewArea.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CColorPicker.h",
                                                          CColorPicker::kColorPickerHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CColorPicker";
// The side of the square and the height of the strip, unscaled pixels.
constexpr double kSide = 256.0;
// A point on a picture's edge counts as inside it.
constexpr double kTolerance = 0.01;
// The gap between 1.0 and the next larger double, so comparisons with it forgive just the last bit
// of values in 0 … 1.
constexpr double kEpsilon = 0x1p-52;

bool same(double a, double b)
{
    return std::fabs(a - b) <= kEpsilon;
}

// A null view counts as success, so callers can pass the result of getChecked() directly.
CError* setHidden(CView* view, bool hidden)
{
    if (!view)
        return nullptr;
    return view->setAttrText(CTextString("is-hidden"), CTextString(hidden ? "true" : "false"), true);
}

} // namespace

CObject* CColorPicker::create()
{
    return new CColorPicker;
}

void CColorPicker::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addEvent("color-readout-changed",
                    &plainHandlerThunk<CColorPicker, &CColorPicker::onColorReadoutChanged, kHandlerSite<0>>);
    record.addEvent("color-index-update",
                    &plainHandlerThunk<CColorPicker, &CColorPicker::onColorIndexUpdate, kHandlerSite<1>>);
    record.addEvent("contrast-update",
                    &plainHandlerThunk<CColorPicker, &CColorPicker::onContrastUpdate, kHandlerSite<2>>);
    record.addEvent("opacity-update",
                    &plainHandlerThunk<CColorPicker, &CColorPicker::onOpacityUpdate, kHandlerSite<3>>);
    record.addEvent("palette-updated-from-param",
                    &plainHandlerThunk<CColorPicker, &CColorPicker::onPaletteUpdatedFromParam, kHandlerSite<4>>);
    // The offset jumps from 4 to 6 because a comment line stands above onUpdateTimer in the
    // header; the offsets count lines, not handlers.
    record.addEvent("update-timer", &plainHandlerThunk<CColorPicker, &CColorPicker::onUpdateTimer, kHandlerSite<6>>);
}

CColorPicker::~CColorPicker()
{
    // The references unlisten through this view: before its base goes.
    mColorFill.reset();
    mColorList.reset();
    mColorListObject.reset();
    mColorReadout.reset();
    mColorReadoutWrapper.reset();
    mContrastParam.reset();
    mGrad.reset();
    mGradSelector.reset();
    mOpacityParam.reset();
    mSpec.reset();
    mSpecSelector.reset();
    mDynamicColor.reset();
    mUpdateTimer.reset();
}

CError* CColorPicker::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

// Example: y = 128 at scale 2 is 64 unscaled pixels, t = 0.25 and the hue 0.75. Points beyond the
// ends clamp to 1 or 0, which lets a drag leave the strip.
double CColorPicker::hueOfStrip(double y, double scale)
{
    // Written as a negation so that a NaN scale falls back to 1 as well as zero and negative ones.
    if (!(scale > 0))
        scale = 1.0;
    const double t = y / scale / kSide;
    return 1.0 - (t > 0 ? std::min(t, 1.0) : 0.0);
}

// Example at scale 1: the point (192, 64) gives saturation 0.75 and value 1 - 0.25 = 0.75. Both
// results are clamped to 0 … 1, so points outside the square land on its nearest edge.
void CColorPicker::svOfSquare(double x, double y, double scale, double& saturation, double& value)
{
    if (!(scale > 0))
        scale = 1.0;
    const double tx = x / scale / kSide, ty = y / scale / kSide;
    saturation = tx > 0 ? std::min(tx, 1.0) : 0.0;
    value = 1.0 - (ty > 0 ? std::min(ty, 1.0) : 0.0);
}

// Example: pure red (1, 0, 0) with saturation 0.5 and value 1 lightens to (1, 0.5, 0.5). The
// channels become 255, 128 and 128, as 127.5 rounds up, and the text is "ff8080".
std::string CColorPicker::toneText(const double hueRgb[3], double saturation, double value)
{
    int c[3];
    for (int i = 0; i < 3; ++i) {
        const double lit = std::clamp(hueRgb[i] + (1.0 - hueRgb[i]) * (1.0 - saturation), 0.0, 1.0);
        c[i] = std::clamp(int(std::floor(lit * value * 255.0 + 0.5)), 0, 255);
    }
    // Six digits and the terminator fit because the clamp above holds each channel to two
    // hexadecimal digits.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c[0], c[1], c[2]);
    return text;
}

// Inverse of toneText. Bits above the low 24 are ignored, and out is left untouched when the text
// does not parse.
bool CColorPicker::hsvOfTone(const CTextString& text, Hsv& out)
{
    CTextString number("$");
    number.append(text);
    bool ok = false;
    const auto bits = std::uint32_t(parseInt(number, &ok));
    if (!ok)
        return false;
    const double r = double((bits >> 16) & 0xFFu) / 255.0;
    const double g = double((bits >> 8) & 0xFFu) / 255.0;
    const double b = double(bits & 0xFFu) / 255.0;
    const double v = std::max({r, g, b});
    const double d = v - std::min({r, g, b});
    out = Hsv{0.0, 0.0, v};
    // Greys, black included, leave here with hue and saturation 0. The divisions by v and d below
    // would otherwise divide by zero.
    if (d <= kEpsilon)
        return true;
    out.s = d / v;
    // Each branch starts from the sector of the largest channel: 0 for red, 1/3 for green, 2/3 for
    // blue. For "0000ff", v = d = 1 and both deltas are 2/3, so they cancel and the hue is 2/3.
    const auto delta = [&](double x) { return ((v - x) / 6.0 + d / 2.0) / d; };
    double h = 0.0;
    if (same(r, v))
        h = delta(b) - delta(g);
    else if (same(g, v))
        h = 1.0 / 3.0 + delta(r) - delta(b);
    else
        h = 2.0 / 3.0 + delta(g) - delta(r);
    // Hue is a circle, so values outside 0 … 1 wrap: "ff0080" gives about -0.084, which becomes
    // 0.916.
    if (h < 0)
        h += 1.0;
    else if (h > 1)
        h -= 1.0;
    out.h = h;
    return true;
}

double CColorPicker::scale() const
{
    const double s = render().windowScale();
    return s > 0 ? s : 1.0;
}

CError* CColorPicker::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__);
    mIsToneWriteGuard = mIsGradDragging = mIsSpecDragging = mIsToneCopied = false;
    // Nothing has been loaded from a colour yet; a loadSelectedColor that runs to its end clears
    // these flags again.
    mIsTonePending = mIsContrastPending = mIsOpacityPending = true;
    return nullptr;
}

CError* CColorPicker::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    // The two setters and the load further down reach the children through these references, so
    // the binding has to come first.
    const auto bind = [this](auto& target, const char* attr) {
        target.init(this, CTextString(), CTextString(), nullptr, CTextString(attr));
        target.isRequired = true;
    };
    bind(mColorFill, "color-fill");
    bind(mColorList, "color-list");
    bind(mColorListObject, "color-list-object");
    bind(mColorReadout, "color-readout");
    bind(mColorReadoutWrapper, "color-readout-wrapper");
    bind(mContrastParam, "contrast-param");
    bind(mGrad, "grad");
    bind(mGradSelector, "grad-selector");
    bind(mOpacityParam, "opacity-param");
    bind(mSpec, "spec");
    bind(mSpecSelector, "spec-selector");
    bind(mUpdateTimer, "update-timer");
    // S = 0, V = 1, H = 1: red fill, marker at the strip's top, cross-hair
    // in the square's top-left corner.
    setSquarePoint(0, 0);
    setStripPoint(0);
    mColorListObject.listenTargetEvent(CTextString("selected-paragraph-changed"), CTextString("color-index-update"));
    mColorReadout.listenTargetEvent(CTextString("text-changed"), CTextString("color-readout-changed"));
    mContrastParam.listenTargetEvent(CTextString("value-changed"), CTextString("contrast-update"));
    mOpacityParam.listenTargetEvent(CTextString("value-changed"), CTextString("opacity-update"));
    mUpdateTimer.listenTargetEvent(CTextString("tick"), CTextString("update-timer"));
    // The events report later changes, so the initial selection has to be loaded by a direct call.
    if (CError* error = onColorIndexUpdate())
        return located(error, __LINE__);
    listenObject(resolveFullName(CTextString("ui.palette")), CTextString("palette-updated-from-param"),
                 CTextString("palette-updated-from-param"));
    return nullptr;
}

void CColorPicker::setStripPoint(double y)
{
    const double s = scale();
    const double hue = hueOfStrip(y, s);
    hueToRgb(hue, mHueRgb[0], mHueRgb[1], mHueRgb[2]);
    if (CColorFill* fill = mColorFill.getChecked())
        fill->setPaintColor(roundHalfAway(255 * mHueRgb[0]), roundHalfAway(255 * mHueRgb[1]),
                            roundHalfAway(255 * mHueRgb[2]));
    // The marker picture is twice the strip's height and placed at its top:
    // this border puts its middle on the chosen point.
    if (CPicture* marker = mSpecSelector.getChecked())
        if (CViewArea* a = marker->area())
            a->setOuterBorderTop(-kSide * hue * s);
}

void CColorPicker::setSquarePoint(double x, double y)
{
    const double s = scale();
    svOfSquare(x, y, s, mSaturation, mValue);
    // The cross-hair picture is 30 pixels across; its centre marks the point.
    if (CPicture* cross = mGradSelector.getChecked())
        if (CViewArea* a = cross->area()) {
            // Placed from the clamped members, not from x and y, so the centre stays within the
            // square. With saturation and value 0.75 at scale 1 the borders are 177 and 49, which
            // centres the cross-hair on (192, 64).
            a->setOuterBorderLeft((kSide * mSaturation - 15) * s);
            a->setOuterBorderTop((kSide * (1 - mValue) - 15) * s);
        }
}

CError* CColorPicker::writeReadoutFromSelectors()
{
    if (mIsToneCopied)
        return nullptr;
    CReadOut* readout = mColorReadout.getChecked();
    if (!readout)
        return nullptr;
    const std::string tone = toneText(mHueRgb, mSaturation, mValue);
    if (CError* error = readout->setAttrText(CTextString("title"), CTextString(tone.c_str()), true))
        return located(error, __LINE__);
    // Cleared after the title was written: a failed write or a missing read-out leaves the tone
    // pending for a later tick.
    mIsTonePending = false;
    return nullptr;
}

// Text that does not parse, such as a half-typed tone, leaves the selectors where they are.
CError* CColorPicker::syncSelectorsFromReadout()
{
    if (mIsToneWriteGuard)
        return nullptr;
    CReadOut* readout = mColorReadout.getChecked();
    if (!readout)
        return nullptr;
    Hsv hsv;
    if (!hsvOfTone(readout->getAttrText(CTextString("title")), hsv))
        return nullptr;
    const double s = scale();
    // The setters expect window pixels and divide by the scale again, so it is multiplied in here.
    // A hue of 0.75 at scale 2 becomes y = 128, which hueOfStrip turns back into 0.75.
    setStripPoint((1 - hsv.h) * kSide * s);
    setSquarePoint(hsv.s * kSide * s, (1 - hsv.v) * kSide * s);
    return nullptr;
}

// Serves both a new selection and a palette change. The early returns leave the pending flags
// alone; the steps after them overwrite read-out and sliders with the colour's stored values.
CError* CColorPicker::loadSelectedColor()
{
    CTextView* listView = mColorListObject.getChecked();
    CValueList* list = mColorList.getChecked();
    if (!listView || !list)
        return nullptr;
    const std::int32_t index = listView->getAttrInt(CTextString("selected-paragraph"));
    CTextString entry;
    // A negative or too large index leaves the entry empty, and the field count below then ends
    // the load.
    if (index >= 0 && std::uint32_t(index) < list->values.count())
        entry = list->values[std::uint32_t(index)];
    // Every ";" splits, empty fields included: headings have one field.
    CTextStringArray fields;
    entry.split(fields, ';', false, true);
    // The second field is the colour's name under "ui.palette". An entry without one returns
    // before mDynamicColor is bound again, so the previous colour stays the edited one.
    if (fields.count() != 2)
        return nullptr;
    CTextString path("ui.palette.");
    path.append(fields[1]);
    mDynamicColor.init(this, path, CTextString(), nullptr, CTextString());
    mDynamicColor.isRequired = true;
    CDynamicColor* colour = mDynamicColor.getChecked();
    CReadOut* readout = mColorReadout.getChecked();
    if (!colour || !readout)
        return nullptr;
    if (CError* error = readout->setAttrText(CTextString("title"), colour->getAttrText(CTextString("tone")), true))
        return located(error, __LINE__);
    // The slider runs opposite to the stored contrast: a contrast of 0.7 shows as 0.3.
    // onUpdateTimer applies the same inversion when writing back, so the two must change together.
    if (CUIParam* contrast = mContrastParam.getChecked())
        if (CError* error = contrast->setAttrDouble(CTextString("shared-attribute-value"),
                                                    1.0 - colour->getAttrDouble(CTextString("contrast"))))
            return located(error, __LINE__);
    if (CUIParam* opacity = mOpacityParam.getChecked())
        if (CError* error = opacity->setAttrDouble(CTextString("shared-attribute-value"),
                                                   colour->getAttrDouble(CTextString("opacity"))))
            return located(error, __LINE__);
    mIsToneCopied = colour->getAttrBool(CTextString("is-tone-copied"));
    if (CError* error = setHidden(mGradSelector.getChecked(), mIsToneCopied))
        return located(error, __LINE__);
    if (CError* error = setHidden(mSpecSelector.getChecked(), mIsToneCopied))
        return located(error, __LINE__);
    if (CError* error = setHidden(mColorReadoutWrapper.getChecked(), mIsToneCopied))
        return located(error, __LINE__);
    if (CError* error = syncSelectorsFromReadout())
        return located(error, __LINE__);
    // Comes last so that marks set by the slider handlers during the writes above are dropped too;
    // otherwise the next tick would write the just loaded values back.
    mIsTonePending = mIsContrastPending = mIsOpacityPending = false;
    return nullptr;
}

// Takes the read-out's text straight to the colour without waiting for a tick. The text is passed
// on as it stands, with no check that it is a tone.
CError* CColorPicker::onColorReadoutChanged()
{
    if (mIsToneCopied)
        return nullptr;
    CDynamicColor* colour = mDynamicColor.resolve();
    CReadOut* readout = mColorReadout.getChecked();
    if (!colour || !readout)
        return nullptr;
    if (CError* error = colour->setAttrText(CTextString("tone"), readout->getAttrText(CTextString("title")), true))
        return located(error, __LINE__);
    return nullptr;
}

CError* CColorPicker::onColorIndexUpdate()
{
    if (CError* error = loadSelectedColor())
        return located(error, __LINE__);
    return nullptr;
}

CError* CColorPicker::onContrastUpdate()
{
    mIsContrastPending = true;
    return nullptr;
}

CError* CColorPicker::onOpacityUpdate()
{
    mIsOpacityPending = true;
    return nullptr;
}

CError* CColorPicker::onPaletteUpdatedFromParam()
{
    if (CError* error = loadSelectedColor())
        return located(error, __LINE__);
    return nullptr;
}

void CColorPicker::logTargetNull() const
{
    CTextString line("target null");
    const CTextString name = getFullName();
    if (!name.empty()) {
        line.appendNarrow(" // ");
        line.append(name);
    }
    std::string narrow;
    // The log takes narrow text: only the low byte of a character is kept, so names outside
    // Latin-1 come out altered.
    for (std::uint32_t i = 0; i < line.length(); ++i)
        narrow.push_back(char(line.at(i) & 0xFFu));
    logText(narrow.c_str(), true);
}

// Each flag stands for one write, and tone goes first because the colour takes its text from the
// read-out that writeReadoutFromSelectors has just filled. When the tone step finds no colour the
// tick ends there, and contrast and opacity stay pending.
CError* CColorPicker::onUpdateTimer()
{
    if (mIsTonePending) {
        if (CError* error = writeReadoutFromSelectors())
            return located(error, __LINE__);
        CDynamicColor* colour = mDynamicColor.resolve();
        if (!colour) {
            logTargetNull();
            return nullptr;
        }
        if (!mIsToneCopied) {
            if (CReadOut* readout = mColorReadout.getChecked()) {
                // The colour's change comes back as a palette update; the
                // guard keeps it from moving the selectors under the drag.
                mIsToneWriteGuard = true;
                CError* error =
                    colour->setAttrText(CTextString("tone"), readout->getAttrText(CTextString("title")), true);
                // Lowered before the error is examined, so a failed write cannot leave the
                // selectors cut off from the read-out.
                mIsToneWriteGuard = false;
                if (error)
                    return located(error, __LINE__);
            }
        }
    }
    if (mIsContrastPending) {
        // Cleared before the write, so a slider change arriving during it marks a new write
        // instead of being lost.
        mIsContrastPending = false;
        CDynamicColor* colour = mDynamicColor.resolve();
        if (!colour) {
            logTargetNull();
            return nullptr;
        }
        if (CUIParam* contrast = mContrastParam.getChecked())
            if (CError* error = colour->setAttrDouble(
                    CTextString("contrast"), 1.0 - contrast->getAttrDouble(CTextString("shared-attribute-value"))))
                return located(error, __LINE__);
    }
    if (mIsOpacityPending) {
        mIsOpacityPending = false;
        CDynamicColor* colour = mDynamicColor.resolve();
        if (!colour) {
            logTargetNull();
            return nullptr;
        }
        if (CUIParam* opacity = mOpacityParam.getChecked())
            if (CError* error = colour->setAttrDouble(CTextString("opacity"),
                                                      opacity->getAttrDouble(CTextString("shared-attribute-value"))))
                return located(error, __LINE__);
    }
    return nullptr;
}

// Example: an event at x = 10 in a view whose area starts at 100, over a picture starting at 80,
// gives 10 + 100 - 80 = 30. On false, x and y are not written.
bool CColorPicker::pointIn(CPicture* picture, CAttrMap& args, double& x, double& y) const
{
    const CViewArea* mine = area();
    const CViewArea* theirs = picture ? picture->area() : nullptr;
    if (!mine || !theirs)
        return false;
    // The event's point is relative to this view; the picture's areas are
    // in window pixels.
    x = getMapFiniteReal(args, "x") + mine->totalRect().x - theirs->totalRect().x;
    y = getMapFiniteReal(args, "y") + mine->totalRect().y - theirs->totalRect().y;
    return true;
}

bool CColorPicker::contains(CPicture* picture, double x, double y) const
{
    const CViewArea* a = picture ? picture->area() : nullptr;
    if (!a)
        return false;
    const CRealRect& r = a->totalRect();
    return x >= -kTolerance && y >= -kTolerance && x <= r.width + kTolerance && y <= r.height + kTolerance;
}

// A press on either picture is consumed here and does not reach CView; other presses go on to the
// base class.
CError* CColorPicker::onMousePress(CAttrMap& args)
{
    double x = 0, y = 0;
    CPicture* grad = mGrad.resolve();
    // pointIn must run first, since it fills the x and y that contains tests.
    if (pointIn(grad, args, x, y) && contains(grad, x, y)) {
        mIsGradDragging = true;
        setSquarePoint(x, y);
        mIsTonePending = true;
        return nullptr;
    }
    CPicture* spec = mSpec.resolve();
    if (pointIn(spec, args, x, y) && contains(spec, x, y)) {
        // With a copied tone the press is still consumed, but no drag starts.
        if (mIsToneCopied)
            return nullptr;
        mIsSpecDragging = true;
        setStripPoint(y);
        mIsTonePending = true;
        return nullptr;
    }
    if (CError* error = CView::onMousePress(args))
        return located(error, __LINE__);
    return nullptr;
}

// A running drag skips the contains test, so the mouse may leave the picture while the setters
// clamp the point to its edge. Moves during a drag are not passed to CView.
CError* CColorPicker::onMouseMove(CAttrMap& args)
{
    double x = 0, y = 0;
    if (mIsGradDragging) {
        if (pointIn(mGrad.resolve(), args, x, y)) {
            setSquarePoint(x, y);
            mIsTonePending = true;
        }
        return nullptr;
    }
    if (mIsSpecDragging) {
        if (!mIsToneCopied && pointIn(mSpec.resolve(), args, x, y)) {
            setStripPoint(y);
            mIsTonePending = true;
        }
        return nullptr;
    }
    if (CError* error = CView::onMouseMove(args))
        return located(error, __LINE__);
    return nullptr;
}

CError* CColorPicker::onMouseRelease(CAttrMap& args)
{
    // A pending tone is kept, so the last position of the drag still reaches the colour on the
    // next tick.
    mIsGradDragging = mIsSpecDragging = false;
    if (CError* error = CView::onMouseRelease(args))
        return located(error, __LINE__);
    return nullptr;
}

} // namespace nrv
