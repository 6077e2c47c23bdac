/*
 * Draws a thumb on a three-piece track and turns mouse gestures into calls on a parameter
 * controller. handleViewAreaUpdate derives the travel, the value per pixel and the image positions
 * from the view's rectangle. Gestures never write mValue; it changes only in onUIParamUpdate,
 * which asks for a redraw. prepareDraw then fixes the thumb centre and the colours in members, and
 * the const drawContent reads them. Thumb positions are kept in window coordinates but mouse
 * positions arrive in view coordinates, so the mouse code subtracts the area's corner first.
 */
#include "UI/Controls/CSimpleSlider.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Render/CViewPass.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Params/CUIParam.h"

#include <cmath>
#include <limits>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CSimpleSlider.h",
                                                          CSimpleSlider::kSimpleSliderHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CSimpleSlider";

std::int32_t roundHalfAway(double v)
{
    // Ties go away from zero: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5) alone would give
    // -2. The argument must be finite and fit 32 bits, as the conversion is undefined otherwise.
    return std::int32_t(v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5));
}

} // namespace

CObject* CSimpleSlider::create()
{
    return new CSimpleSlider;
}

void CSimpleSlider::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addAttrHandler("ui-style-shadow-hidden",
                          &attrHandlerThunk<CSimpleSlider, &CSimpleSlider::attrUiStyleShadowHidden, kHandlerSite<0>>);
}

CError* CSimpleSlider::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CSimpleSlider::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__);
    mIsVertical = getAttrBool(CTextString("is-vertical"));
    // One clip area for each track piece. handleViewAreaUpdate sets their rectangles and
    // drawContent draws the pieces through these indices.
    for (std::int32_t& layer : mTrackLayers)
        layer = render().addClipArea();
    return nullptr;
}

CError* CSimpleSlider::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    // mController is null until this has succeeded, so the mouse handlers and the drawing code
    // test it.
    if (CError* error = findObjectChecked(CTextString(".ui-param-controller"), mController))
        return located(error, __LINE__);
    return nullptr;
}

CError* CSimpleSlider::attrUiStyleShadowHidden(CAttrValue* value)
{
    bool hidden = false;
    if (!value || !value->toBoolean(hidden))
        hidden = false;
    mIsShadowHidden = hidden;
    invalidate();
    return nullptr;
}

void CSimpleSlider::onUIParamConnected(CUIParam*)
{
    // This callback returns nothing, so an error from setDisabled can only be logged.
    logAndDiscardError(setDisabled(false));
}

void CSimpleSlider::onUIParamDisconnected(CUIParam*)
{
    logAndDiscardError(setDisabled(true));
}

CError* CSimpleSlider::onUIParamUpdate(CUIParam* param, std::int32_t, std::int32_t)
{
    if (!param)
        return nullptr;
    const double v = param->getNormalizedValues(0).v[0];
    // Differences up to about 2.2e-16 count as no change, which spares a redraw when the same
    // value is reported again.
    if (std::fabs(v - mValue) > std::numeric_limits<double>::epsilon()) {
        mValue = v;
        invalidate();
    }
    return nullptr;
}

CError* CSimpleSlider::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__);
    render().getImageSize(0, true, true, mThumbWidth, mThumbHeight);
    // A view 200 long with a thumb of 20 leaves 180 pixels of travel, so one pixel is 1/180 of the
    // range. The test below is a negated comparison, so a NaN also ends up as 1.
    mTravel = mIsVertical ? total.height - mThumbHeight : total.width - mThumbWidth;
    // A thumb as long as the view (or longer) leaves no travel; one pixel
    // keeps the value per pixel finite.
    if (!(mTravel >= 1.0))
        mTravel = 1.0;
    mValuePerPixel = 1.0 / mTravel;
    mThumbOriginX = roundHalfAway(total.x);
    mThumbOriginY = roundHalfAway(total.y);
    render().getAlignedImageCoords(0, true, -1, -1, render().totalAreaIndex(), mThumbOriginX, mThumbOriginY);
    // The coordinate across the slider is settled here. The one along it is only a placeholder,
    // which thumbCenterNow replaces with a position computed from mValue.
    mThumbCenterX = mThumbOriginX;
    mThumbCenterY = mThumbOriginY;
    if (mIsVertical)
        mThumbCenterX += roundHalfAway(total.width * 0.5);
    else
        mThumbCenterY += roundHalfAway(total.height * 0.5);

    double w2 = 0, h2 = 0, w4 = 0, h4 = 0;
    render().getImageSize(2, true, true, w2, h2);
    render().getImageSize(4, true, true, w4, h4);
    const double start = mIsVertical ? h2 : w2, end = mIsVertical ? h4 : w4;
    const double length = mIsVertical ? total.height : total.width;
    const double across = mIsVertical ? total.width : total.height;
    // Each pair is an offset and a length along the slider. A length of 200 with caps of 10 and 12
    // gives {0, 10}, {10, 178} and {188, 12}. Caps longer than the view would make the middle
    // negative, so fmax holds it at 0.
    const double pieces[3][2] = {{0, start}, {start, std::fmax(0.0, length - start - end)}, {length - end, end}};
    for (int i = 0; i < 3; ++i) {
        // The clip rectangles count from the view's own corner, unlike the image positions further
        // down, which add total.x and total.y.
        const CRealRect r = mIsVertical ? CRealRect{0, pieces[i][0], across, pieces[i][1]}
                                        : CRealRect{pieces[i][0], 0, pieces[i][1], across};
        render().setClipAreaRect(mTrackLayers[i], r);
    }
    // Image positions (top-left corners): the caps at the ends, the middle
    // piece tiled from the start cap's end; centred across the slider.
    double wi[3] = {w2, 0, w4}, hi[3] = {h2, 0, h4};
    render().getImageSize(3, true, true, wi[1], hi[1]);
    for (int i = 0; i < 3; ++i) {
        const double along = (mIsVertical ? total.y : total.x) + pieces[i][0];
        // An image 8 thick on a slider 20 across starts 6 in from the edge; a thicker image than
        // the slider gives a negative offset and overhangs evenly on both sides.
        const double cross = (mIsVertical ? total.x : total.y) + (across - (mIsVertical ? wi[i] : hi[i])) * 0.5;
        mTrackX[i] = roundHalfAway(mIsVertical ? cross : along);
        mTrackY[i] = roundHalfAway(mIsVertical ? along : cross);
    }
    return nullptr;
}

CError* CSimpleSlider::updateCompactSize()
{
    double w = 0, h = 0;
    render().getImageSize(0, true, true, w, h);
    // The compact size is the thumb image's size with the window scale taken out: 30 at a scale of
    // 1.5 gives 20. A scale of 0 or less is replaced by 1, which keeps the division defined.
    const double scale = render().windowScale() > 0 ? render().windowScale() : 1.0;
    if (CError* error = setAttrDouble(CTextString("compact-width"), w / scale))
        return located(error, __LINE__);
    if (CError* error = setAttrDouble(CTextString("compact-height"), h / scale))
        return located(error, __LINE__);
    return nullptr;
}

double CSimpleSlider::thumbCenterAlong(double v) const
{
    const double origin = mIsVertical ? mThumbOriginY : mThumbOriginX;
    const double half = (mIsVertical ? mThumbHeight : mThumbWidth) * 0.5;
    // With origin 100, travel 180, a thumb of 20 and v = 0.5 the centre is 100 + 90 + 10 = 200.
    // Origin and rounded offset are both whole numbers, so the sum is too.
    return origin + roundHalfAway(v * mTravel + half);
}

void CSimpleSlider::thumbCenterNow(double& x, double& y) const
{
    x = mThumbCenterX;
    y = mThumbCenterY;
    (mIsVertical ? y : x) = thumbCenterAlong(mValue);
}

bool CSimpleSlider::isOnThumb(double x, double y) const
{
    double cx = 0, cy = 0;
    thumbCenterNow(cx, cy);
    if (const CViewArea* a = area()) {
        cx -= a->totalRect().x;
        cy -= a->totalRect().y;
    }
    const double w = mThumbWidth, h = mThumbHeight;
    // 0.4 to each side of the centre makes up the central 80 %: a thumb 20 wide centred on 100 is
    // hit from 92 to 108, both ends included.
    return cx - 0.4 * w <= x && x <= cx + 0.4 * w && cy - 0.4 * h <= y && y <= cy + 0.4 * h;
}

void CSimpleSlider::prepareInColor(std::int32_t index, const char* color, const char* state,
                                   CViewRender::CPreparedColors& colors)
{
    CViewColorTable* table = colorTable();
    if (!table) {
        render().prepareImageColors(index, true, colors);
        return;
    }
    // The slider's parts do not take the view's colour: each has its own
    // palette colour. The row is the view's again afterwards, so its visual
    // states keep theirs.
    const CTextString viewRow = table->rowName(std::uint32_t(table->selectedRow()));
    table->setName(CTextString(color));
    table->selectRow(CTextString(state));
    render().prepareImageColors(index, true, colors);
    table->selectRow(viewRow);
}

bool CSimpleSlider::prepareDraw()
{
    double x = 0, y = 0;
    thumbCenterNow(x, y);
    // The centre is frozen here for the whole pass, so the drawing threads do not compute it from
    // mValue. It is already whole, so the casts lose nothing.
    mThumbCenterX = std::int32_t(x);
    mThumbCenterY = std::int32_t(y);
    for (int i = 0; i < 3; ++i)
        prepareInColor(2 + i, "CSSliderBarPit", "", mTrackColors[i]);
    if (!mIsShadowHidden)
        prepareInColor(5, "Shadow", "", mShadowColors);
    // drawContent repeats this test to choose the image. The two must agree, or the thumb would be
    // drawn with colours prepared for the other image.
    const bool dragging = mController && mController->isDragActive();
    prepareInColor(dragging ? 1 : 0, "CSSliderBar", mIsHovered ? "Hover" : "", mThumbColors);
    return true;
}

void CSimpleSlider::drawContent(CSectorDrawContext& context) const
{
    // Only the middle piece sets a tiling flag, the one for the slider's direction. Its clip area
    // cuts the last tile off where the end cap begins.
    for (int i = 0; i < 3; ++i)
        render().drawLayers(context, 2 + i, true, mTrackColors[i], mTrackX[i], mTrackY[i], mTrackLayers[i], 1.0,
                            i == 1 && !mIsVertical, i == 1 && mIsVertical, false);
    const bool dragging = mController && mController->isDragActive();
    // The thumb and its shadow are centred on the thumb centre.
    const auto drawCentred = [&](std::int32_t index, const CViewRender::CPreparedColors& colors) {
        double w = 0, h = 0;
        // Each image is measured on its own, so a shadow larger than the thumb still sits centred:
        // around 200, a 30 wide shadow starts at 185 and a 20 wide thumb at 190.
        render().getImageSize(index, true, true, w, h);
        render().drawLayers(context, index, true, colors, mThumbCenterX - roundHalfAway(w * 0.5),
                            mThumbCenterY - roundHalfAway(h * 0.5), render().totalAreaIndex(), 1.0, false, false,
                            false);
    };
    // The shadow goes first so that the thumb covers it, and it is left out during a drag.
    if (!mIsShadowHidden && !dragging)
        drawCentred(5, mShadowColors);
    drawCentred(dragging ? 1 : 0, mThumbColors);
}

CError* CSimpleSlider::onMouseExit()
{
    if (mIsHovered) {
        mIsHovered = false;
        invalidate();
    }
    return nullptr;
}

CError* CSimpleSlider::onMouseMove(CAttrMap& args)
{
    // Hover is tested on each move, and dragMove is called on each move as well, whether or not a
    // button is held.
    const bool hovered = isOnThumb(getMapFiniteReal(args, "x"), getMapFiniteReal(args, "y"));
    if (hovered != mIsHovered) {
        mIsHovered = hovered;
        invalidate();
    }
    // A vertical slider has 0 at the top: the thumb follows the mouse down.
    if (mController)
        mController->dragMove(getMapBoolean(args, "is-shift"), mIsVertical, true);
    return nullptr;
}

CError* CSimpleSlider::onMousePress(CAttrMap& args)
{
    const double x = getMapFiniteReal(args, "x"), y = getMapFiniteReal(args, "y");
    if (!mController || !isOnThumb(x, y))
        return nullptr;
    // Returns before beginDrag, so a double click resets the value without starting a drag.
    if (getMapBoolean(args, "is-double-click")) {
        mController->resetElements(-1, -1);
        return nullptr;
    }
    double cx = 0, cy = 0;
    thumbCenterNow(cx, cy);
    if (const CViewArea* a = area()) {
        cx -= a->totalRect().x;
        cy -= a->totalRect().y;
    }
    // The distance from the thumb's centre is kept until onMouseRelease, which uses it to put the
    // pointer back on the same spot.
    mGrabOffsetX = x - cx;
    mGrabOffsetY = y - cy;
    mController->beginDrag(CUIParamController::kModeOffset, 0, 1, nullptr);
    const double scale = render().windowScale() > 0 ? render().windowScale() : 1.0;
    CDragInfo::Item& item = mController->dragInfo.item(0);
    // A travel of 180 at a window scale of 1.5 gives a factor of 1/270. Both axes get it, so the
    // orientation does not matter here.
    item.factorX = item.factorY = mValuePerPixel / scale;
    invalidate();
    return nullptr;
}

CError* CSimpleSlider::onMouseRelease(CAttrMap&)
{
    // Releases that end no drag stop here, so the pointer is moved only after a real drag.
    if (!mController || !mController->isDragActive())
        return nullptr;
    mController->endDrag();
    // The pointer lands on the thumb where it was grabbed, even when the
    // value was clamped at an end.
    double cx = 0, cy = 0;
    thumbCenterNow(cx, cy);
    if (const CViewArea* a = area()) {
        cx -= a->totalRect().x;
        cy -= a->totalRect().y;
    }
    // If the thumb was grabbed 3 pixels right of its centre, the pointer is put 3 pixels right of
    // the centre it has now.
    moveMouseCursorTo(cx + mGrabOffsetX, cy + mGrabOffsetY);
    // Tested at the place the pointer was just sent to, so the hover state is right without
    // waiting for a move event.
    mIsHovered = isOnThumb(cx + mGrabOffsetX, cy + mGrabOffsetY);
    invalidate();
    return nullptr;
}

CError* CSimpleSlider::onMouseCancel()
{
    CAttrMap none;
    // An empty map is enough, because onMouseRelease does not read its arguments.
    return onMouseRelease(none);
}

CError* CSimpleSlider::onMouseWheel(CAttrMap& args)
{
    // Unlike a press, the wheel works anywhere on the view: there is no isOnThumb test.
    if (mController)
        mController->wheelStep(getMapFiniteReal(args, "delta"), 0, 1, getMapBoolean(args, "is-shift"));
    return nullptr;
}

} // namespace nrv
