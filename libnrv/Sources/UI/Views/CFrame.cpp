/*
 * Splits the view into a grid of image pieces and draws them, or draws a single fill. With
 * borders, init reserves one clip area per grid cell and keeps its index; later steps only change
 * the rectangles behind those indices. A move or resize merely sets a dirty flag, and prepareDraw
 * does the pending work: rectangles, then image origins, then colours. drawFrame reads those
 * results without changing the object, so prepareDraw has to run before it.
 */
#include "UI/Views/CFrame.h"

#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CFrame";
// Serves twice in layoutPieces: a frame smaller than this gets no layout, and a single piece must
// exceed it in both directions or its rectangle is empty.
constexpr double kMinSize = 0.1;
constexpr double kCaptionGap = 5;

// Entries by column and row; column 3 uses only its top row.
constexpr std::int32_t kEntries[CFrame::kColumns][CFrame::kRows] = {{6, 1, 4}, {3, 8, 0}, {7, 2, 5}, {3, 8, 0}};

// Halves move away from zero, so 2.5 gives 3 and -2.5 gives -3; opposite offsets therefore shift
// the texture by equal amounts.
std::int32_t roundAway(double v)
{
    return std::int32_t(v >= 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v));
}

} // namespace

CObject* CFrame::create()
{
    return new CFrame;
}

void CFrame::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
}

// The indices are not checked: column must be 0..3 and row 0..2.
std::int32_t CFrame::pieceEntry(std::int32_t column, std::int32_t row)
{
    return kEntries[column][row];
}

CError* CFrame::init()
{
    if (CError* error = CView::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mCaptionTarget.init(this, CTextString(), CTextString(), nullptr, CTextString("path-caption"));
    mHasBorders = getAttrBool(CTextString("has-borders"));
    mHasCenter = getAttrBool(CTextString("has-center"));
    mIsFixedFrame = getAttrBool(CTextString("is-fixed-frame"));
    mIsIgnoreColorOpacity = getAttrBool(CTextString("is-ignore-color-opacity"));
    mIsTexturedBackground = getAttrBool(CTextString("is-textured-background"));
    mTexturedBackgroundOffsetX = getAttrInt(CTextString("textured-background-offset-x"));
    // Without borders the indices stay 0, which does no harm because prepareDraw and drawFrame
    // both return before using them.
    if (mHasBorders)
        for (auto& column : mPieceLayers)
            for (std::int32_t& layer : column)
                layer = render().addClipArea();
    const CTextString second = getAttrText(CTextString("second-layer-color"));
    if (!second.empty() && colorTable()) {
        // The name goes into slot 1 behind a slash, so "accent" becomes "/accent", and slot 0 gets
        // an empty name. Without the attribute or a colour table both slots keep what they had.
        colorTable()->setSlotName(0, CTextString());
        CTextString slot("/");
        slot.append(second);
        colorTable()->setSlotName(1, slot);
    }
    return nullptr;
}

CError* CFrame::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // Only marks the work, so several updates before one drawing cost a single layout.
    mIsLayoutDirty = true;
    return nullptr;
}

void CFrame::layoutPieces()
{
    // Cleared before the early returns: a view without an area or too small then draws no pieces,
    // although the clip areas still hold their former rectangles.
    mHasPieces = false;
    if (!area())
        return;
    const CRealRect& total = area()->totalRect();
    const CRealRect& frame = mIsFixedFrame ? area()->clipRect() : total;
    const double width = frame.width, height = frame.height;
    if (width < kMinSize || height < kMinSize)
        return;
    double w[4][2];
    // Entries 4 to 7 land in w[0] to w[3], width first, then height. Each outer column or row
    // takes the larger of its two corners.
    for (std::int32_t e = 4; e <= 7; ++e)
        render().getImageSize(e, true, true, w[e - 4][0], w[e - 4][1]);
    // w[0] bottom-left, w[1] bottom-right, w[2] top-left, w[3] top-right.
    double left = std::max(w[2][0], w[0][0]), right = std::max(w[1][0], w[3][0]);
    double top = std::max(w[2][1], w[3][1]), bottom = std::max(w[0][1], w[1][1]);
    // For example, corners of 30 and 20 in a width of 40 exceed it by 10, so each gives up 5: 25
    // and 15 remain and the middle column is 0 wide.
    if (left + right > width) {
        const double half = (left + right - width) * 0.5;
        left -= half;
        right -= half;
    }
    if (top + bottom > height) {
        const double half = (top + bottom - height) * 0.5;
        top -= half;
        bottom -= half;
    }
    // Piece rectangles are relative to the view's own origin. A fixed frame follows the clip
    // rectangle instead, so with total.x = 100 and frame.x = 120 each piece moves right by 20.
    const double offsetX = mIsFixedFrame ? frame.x - total.x : 0, offsetY = mIsFixedFrame ? frame.y - total.y : 0;
    const double xs[3] = {0, left, width - right}, ws[3] = {left, width - left - right, right};
    const double ys[3] = {0, top, height - bottom}, hs[3] = {top, height - top - bottom, bottom};
    CView* caption = mCaptionTarget.resolve();
    const double gap = kCaptionGap * render().windowScale();
    for (std::int32_t c = 0; c < 3; ++c)
        for (std::int32_t r = 0; r < 3; ++r) {
            // Starts empty and is still handed to the clip area when the piece has no room, so a
            // rectangle from an earlier layout cannot linger.
            CRealRect rect{};
            if (ws[c] > kMinSize && hs[r] > kMinSize) {
                rect = CRealRect{xs[c] + offsetX, ys[r] + offsetY, ws[c], hs[r]};
                // The top-left corner alone sets the flag. When it has no room, drawFrame skips
                // the other pieces and the centre fill too.
                if (c == 0 && r == 0)
                    mHasPieces = true;
            }
            if (c == 1 && r == 0 && caption && caption->area()) {
                const double captionWidth = caption->area()->totalRect().width;
                // An empty middle column leaves no top edge on either side.
                if (rect.width <= 0) {
                    render().clearClipAreaRect(mPieceLayers[1][0]);
                    render().clearClipAreaRect(mPieceLayers[3][0]);
                    continue;
                }
                // With a full width of 200, a caption of 60 and a gap of 5, each half is (200 -
                // 60) / 2 - 5 = 65 wide. The right half starts 65 + 10 + 60 = 135 further on and
                // ends at 200. A caption too wide for the edge leaves both halves 0 wide.
                const double fullWidth = rect.width;
                rect.width = std::max(0.0, (fullWidth - captionWidth) * 0.5 - gap);
                render().setClipAreaRect(mPieceLayers[1][0], rect);
                CRealRect right = rect;
                right.x = rect.x + rect.width + 2 * gap + captionWidth;
                render().setClipAreaRect(mPieceLayers[3][0], right);
                continue;
            }
            render().setClipAreaRect(mPieceLayers[c][r], rect);
            // Without a caption the middle piece covers the whole top edge, so the right half left
            // by an earlier layout with a caption must go.
            if (c == 1 && r == 0)
                render().clearClipAreaRect(mPieceLayers[3][0]);
        }
}

bool CFrame::isPieceDrawn(std::int32_t column, std::int32_t row) const
{
    if (column == 3 && row > 0)
        return false;
    return !(column == 1 && row == 1) || mIsTexturedBackground;
}

void CFrame::alignPieces()
{
    const std::int32_t shift = roundAway(mTexturedBackgroundOffsetX * render().windowScale());
    for (std::int32_t c = 0; c < kColumns; ++c)
        for (std::int32_t r = 0; r < kRows; ++r) {
            if (!isPieceDrawn(c, r))
                continue;
            std::int32_t* origin = mPieceOrigins[c][r];
            render().getAlignedImageCoords(kEntries[c][r], true, c == 2 ? 1 : -1, r == 2 ? 1 : -1, mPieceLayers[c][r],
                                           origin[0], origin[1]);
            // Applied after alignment to the top edge, centre and bottom edge; corners and side
            // edges stay put. An offset of 3 at scale 1.5 is 4.5, rounded to 5. Both top halves
            // get the same shift.
            if (c == 1 || c == 3)
                origin[0] += shift;
        }
}

bool CFrame::prepareDraw()
{
    mFillColor = render().getImageColor(5, true, mFillShade);
    if (!mHasBorders)
        return mFillColor != nullptr;
    if (mIsLayoutDirty) {
        mIsLayoutDirty = false;
        // The order matters: alignPieces works on the clip areas whose rectangles layoutPieces has
        // just set.
        layoutPieces();
        alignPieces();
    }
    // Outside the dirty test, so the colours are renewed on each pass and a colour change needs no
    // new layout.
    if (mHasPieces)
        render().prepareImageColors(6, true, mPreparedColors);
    return true;
}

void CFrame::drawContent(CSectorDrawContext& context) const
{
    drawFrame(context);
}

void CFrame::drawFrame(CSectorDrawContext& context) const
{
    if (!mHasBorders) {
        if (mFillColor)
            render().fillClipArea(context, render().totalAreaIndex(), *mFillColor, mFillShade);
        return;
    }
    if (!mHasPieces)
        return;
    // The texture piece uses this same clip area, so the plain fill is drawn only when there is no
    // texture.
    if (mHasCenter && !mIsTexturedBackground && mFillColor)
        render().fillClipArea(context, mPieceLayers[1][1], *mFillColor, mFillShade);
    // A cross-fade draws each side in its own colour row.
    CViewRender::CPreparedColors rowColors;
    const CViewRender::CPreparedColors* colors = &mPreparedColors;
    // The row's colours go into a local because several drawing threads may be in here at once;
    // writing them to mPreparedColors would disturb the others.
    if (context.colorRow >= 0) {
        render().prepareImageColors(context, 6, true, rowColors);
        colors = &rowColors;
    }
    // The two flags passed after the opacity of 1.0 mark the pieces whose length follows the
    // frame: columns 1 and 3 across, row 1 down. The centre has both set, the corners neither.
    for (std::int32_t c = 0; c < kColumns; ++c)
        for (std::int32_t r = 0; r < kRows; ++r)
            if (isPieceDrawn(c, r))
                render().drawLayers(context, kEntries[c][r], true, *colors, mPieceOrigins[c][r][0],
                                    mPieceOrigins[c][r][1], mPieceLayers[c][r], 1.0, c == 1 || c == 3, r == 1,
                                    mIsIgnoreColorOpacity);
}

} // namespace nrv
