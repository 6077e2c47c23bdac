// A view's images and drawing operations: the image queries views lay
// themselves out with, and the operations drawContent draws one sector with,
// each inside one clip area's cell of that sector. The drawing operations
// only read the view (several sectors are drawn at once); colours reach them
// prepared (prepareImageColors in prepareDraw, the rows in prepareForPass).
#include "UI/Views/CViewRender.h"

#include "Core/CDebugLog.h"
#include "Graphics/CColor.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "UI/Render/CBrushCache.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewStateData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nrv {
namespace {

// The first layer stands for the whole image wherever a size, a position or a tile step is worked
// out.
const CImageLayer* firstLayer(const CImage* image)
{
    return image && image->layerCount() > 0 ? &image->layer(0) : nullptr;
}

/// (int)((size + pad) × scale × inverse density), 0 for what no int holds.
std::int32_t scaledSize(std::int32_t size, std::int32_t pad, double scale, double inverse)
{
    // The cast cuts the fraction off: size 31 without padding, at scale 1.5 and inverse density
    // 0.5, is 23.25 and gives 23. A NaN fails both comparisons and gives 0 as well.
    const double v = (double(size) + pad) * scale * inverse;
    return v > -2e9 && v < 2e9 ? std::int32_t(v) : 0;
}

std::int32_t roundAway(double v)
{
    // Halves move away from zero, 2.5 to 3 and -2.5 to -3, so an image that overhangs its area is
    // rounded in the same way as one that fits.
    const double r = std::round(v);
    return r > -2e9 && r < 2e9 ? std::int32_t(r) : 0;
}

CBitmapArea areaOf(const CSectorRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace

double CViewRender::windowScale() const
{
    const CViewBasePlacement* root = mView.rootView();
    const double* pair = root && root->area() ? root->area()->scalePair() : nullptr;
    // The second value of the pair is used for both directions; without a root, an area or a pair
    // the scale is 1.
    return pair ? pair[1] : 1.0;
}

// Gives the slot at which a named group begins. An empty name, a missing image set and an unknown
// group all give 0, so the caller's index then counts from the start of the set.
std::int32_t CViewRender::rangeStart(const CTextString& name) const
{
    if (name.empty() || !mImageSet)
        return 0;
    if (const CImageSet::Range* range = mImageSet->findGroup(name))
        return range->first;
    // The conversion changes the string in place, so it is made on a copy. A long name is cut to
    // fit the line.
    CTextString narrow(name);
    narrow.narrow();
    char line[256];
    std::snprintf(line, sizeof line, "Range not found <%.*s>", int(narrow.length()), narrow.narrowChars());
    logText(line, true);
    return 0;
}

CTextString CViewRender::queryRangeName() const
{
    // The live state (UI thread): the pass's copy may be a frame old.
    if (const CViewStateData* data = mView.stateData(); data && !data->fromVisual.imageSetRange.empty())
        return data->fromVisual.imageSetRange;
    return mView.getAttrText(CTextString("image-set-range"));
}

// The drawing counterpart of getImage. The group comes from the context or, when that is empty,
// from mRangeAttr, so no live state is read and several sectors can call it together.
const CImage* CViewRender::imageForDrawing(const CSectorDrawContext& context, std::int32_t index, bool useRange) const
{
    if (!mImageSet)
        return nullptr;
    const CTextString& contextRange = context.imageSetRange ? *context.imageSetRange : sharedEmptyString();
    // The attribute as the pass found it: drawing never reads the attributes.
    const std::int32_t start = useRange ? rangeStart(contextRange.empty() ? mRangeAttr : contextRange) : 0;
    // Added in 64 bits so that a large index cannot wrap. From start 10, index -3 reaches slot 7,
    // while -11 gives -1 and thus no image. The limit tested is the whole set, not the named
    // group.
    const std::int64_t k = std::int64_t(start) + index;
    return k >= 0 && k < std::int64_t(mImageSet->slotCount()) ? mImageSet->image(std::uint32_t(k)) : nullptr;
}

const CColor* CViewRender::colorFor(const CSectorDrawContext& context, std::uint32_t index) const
{
    // A null is returned only for a view without a colour table; an unknown index or row gives the
    // default colour.
    const CViewColorTable* table = mView.colorTable();
    return table ? &table->colorInRow(index, context.colorRow) : nullptr;
}

const CColor* CViewRender::slotColorFor(const CSectorDrawContext& context, std::uint32_t index) const
{
    const CViewColorTable* table = mView.colorTable();
    return table ? &table->slotColorInRow(index, context.colorRow) : nullptr;
}

void CViewRender::prepareImageColors(const CSectorDrawContext& context, std::int32_t index, bool useRange,
                                     CPreparedColors& colors) const
{
    // Ends up with one entry per layer, in layer order, which drawLayers relies on when it pairs
    // them by position. The list is emptied first, so a missing image or table leaves no colours
    // from an earlier call.
    colors.setSize(0);
    const CImage* image = imageForDrawing(context, index, useRange);
    const CViewColorTable* table = mView.colorTable();
    if (!image || !table)
        return;
    // A view disabled in its tree draws every layer in the one disabled colour, whatever the slots
    // say.
    const bool disabled = mPassState.isDisabledInTreeNow;
    for (std::uint32_t i = 0; i < image->layerCount(); ++i)
        colors.add(disabled ? &table->preparedDisabledColor()
                            : &table->slotColorInRow(std::uint32_t(std::uint16_t(image->layer(i).colorSlot)),
                                                     context.colorRow));
}

// Reads the range from the live state through queryRangeName, so it belongs to the UI thread;
// drawing uses imageForDrawing.
const CImage* CViewRender::getImage(std::int32_t index, bool useRange) const
{
    if (!mImageSet)
        return nullptr;
    const std::int64_t k = std::int64_t(useRange ? rangeStart(queryRangeName()) : 0) + index;
    return k >= 0 && k < std::int64_t(mImageSet->slotCount()) ? mImageSet->image(std::uint32_t(k)) : nullptr;
}

void CViewRender::getImageSize(std::int32_t index, bool useRange, bool windowScaled, double& width,
                               double& height) const
{
    width = height = 0;
    const CImageLayer* layer = firstLayer(getImage(index, useRange));
    if (!layer)
        return;
    // Without window scaling the padding and the inverse density still apply; only the window's
    // factor is left out. The results are whole numbers although they are returned as doubles.
    const double s = windowScaled ? windowScale() : 1.0;
    width = scaledSize(layer->data.width, layer->data.padWidth, s, layer->data.inverseDensity);
    height = scaledSize(layer->data.height, layer->data.padHeight, s, layer->data.inverseDensity);
}

void CViewRender::getAlignedImageCoords(std::int32_t index, bool useRange, std::int32_t alignH, std::int32_t alignV,
                                        std::int32_t areaIndex, std::int32_t& x, std::int32_t& y) const
{
    if (areaIndex == 0)
        logLine("getAlignedImageCoords CLIP 0", mView.getFullName());
    const CImageLayer* layer = firstLayer(getImage(index, useRange));
    const CViewClipArea* area = clipArea(areaIndex);
    // Returns without touching x and y, so the caller's own values remain when there is no image
    // or area.
    if (!layer || !area)
        return;
    const double s = windowScale();
    const std::int32_t w = scaledSize(layer->data.width, layer->data.padWidth, s, layer->data.inverseDensity);
    const std::int32_t h = scaledSize(layer->data.height, layer->data.padHeight, s, layer->data.inverseDensity);
    const CPixelRect& r = area->rect();
    x = r.x;
    y = r.y;
    // 0 centres, 1 aligns to the far edge, and other values keep the near edge. In an area at 10
    // with width 100, an image 31 wide is centred at 10 + round(34.5) = 45, and aligned to the far
    // edge at 79.
    if (alignH == 0)
        x += roundAway((r.width - w) * 0.5);
    else if (alignH == 1)
        x += r.width - w;
    if (alignV == 0)
        y += roundAway((r.height - h) * 0.5);
    else if (alignV == 1)
        y += r.height - h;
}

const CColor* CViewRender::getImageColor(std::int32_t index, bool useRange, std::int32_t& tone) const
{
    // Set before the checks, so the tone is defined even when null is returned.
    tone = 0;
    const CImageLayer* layer = firstLayer(getImage(index, useRange));
    CViewColorTable* colors = mView.colorTable();
    if (!layer || !colors)
        return nullptr;
    // Shade 65536 becomes 65535, 32768 becomes 32767 and 0 stays 0. The product is formed in 64
    // bits because it would not fit in 32.
    tone = std::int32_t((std::int64_t(layer->data.shade) * 65535) / 65536);
    return &colors->getColor(std::uint32_t(std::uint16_t(layer->colorSlot)));
}

// Does the same as the variant with a context, but for the selected row and through getters that
// prepare the table when needed. That may rewrite the table's lists, so it must not run while
// sectors are being drawn.
void CViewRender::prepareImageColors(std::int32_t index, bool useRange, CPreparedColors& colors) const
{
    colors.setSize(0);
    const CImage* image = getImage(index, useRange);
    CViewColorTable* table = mView.colorTable();
    if (!image || !table)
        return;
    const bool disabled = mPassState.isDisabledInTreeNow;
    for (std::uint32_t i = 0; i < image->layerCount(); ++i)
        colors.add(disabled ? &table->getDisabledColor()
                            : &table->getSlotColor(std::uint32_t(std::uint16_t(image->layer(i).colorSlot))));
}

void CViewRender::drawLayers(CSectorDrawContext& context, std::int32_t index, bool useRange,
                             const CPreparedColors& colors, std::int32_t x, std::int32_t y, std::int32_t areaIndex,
                             double opacity, bool tileH, bool tileV, bool opaque) const
{
    const CImage* image = imageForDrawing(context, index, useRange);
    if (!image || image->layerCount() == 0)
        return;
    // The colours were gathered earlier, possibly for an image with another number of layers.
    // Going on would pair layers with wrong entries or read past the list, so nothing is drawn.
    if (image->layerCount() != colors.size()) {
        logLine("PreparedColors mismatch", mView.getFullName());
        return;
    }
    const CViewClipArea* area = clipArea(areaIndex);
    CSectorRect r;
    if (!area || !context.target || !area->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
        return;
    const double scale = windowScale();
    const double alpha = opacity * mView.drawOpacityInTree();
    const CBitmapArea clip = areaOf(r);
    // Positions arrive in window pixels and the target is one sector, so the sector's origin is
    // subtracted. The clip rectangle is already relative to the sector.
    if (!tileH && !tileV) {
        for (std::uint32_t i = 0; i < image->layerCount(); ++i)
            context.target->drawLayer(image->layer(i), x - context.sectorX, y - context.sectorY, clip, *colors[i],
                                      alpha, opaque, scale);
        return;
    }
    // The first layer's size sets the step for all layers, which keeps them in register from tile
    // to tile.
    const CImageLayerData& first = image->layer(0).data;
    const std::int32_t stepW = scaledSize(first.width, first.padWidth, scale, first.inverseDensity);
    const std::int32_t stepH = scaledSize(first.height, first.padHeight, scale, first.inverseDensity);
    // A step of 0 would divide by zero below and keep the loops from advancing.
    if (stepW <= 0 || stepH <= 0)
        return;
    // The first tile at or before the sector's edge a whole number of steps
    // from the position, then only the tiles that meet the sector.
    const std::int64_t x0 =
        tileH ? x + std::int64_t(stepW) * std::int64_t(std::floor(double(context.sectorX - x) / stepW)) : x;
    // The floor is needed for positions beyond the sector's edge. With step 32 and sector start
    // 256, a position of 10 gives 10 + 7 × 32 = 234. A position of 300 gives 300 - 2 × 32 = 236;
    // cutting the fraction off would give 268 and leave a gap of 12 pixels.
    const std::int64_t y0 =
        tileV ? y + std::int64_t(stepH) * std::int64_t(std::floor(double(context.sectorY - y) / stepH)) : y;
    // The end is exclusive. In a direction that is not tiled it lies one past the start, so that
    // loop runs exactly once.
    const std::int64_t xEnd = tileH ? context.sectorX + context.sectorWidth : x0 + 1;
    const std::int64_t yEnd = tileV ? context.sectorY + context.sectorHeight : y0 + 1;
    // Layers form the outer loop, so each layer is laid over all tiles before the next one begins
    // and overlapping tiles keep the layer order.
    for (std::uint32_t i = 0; i < image->layerCount(); ++i)
        for (std::int64_t ty = y0; ty < yEnd; ty += stepH)
            for (std::int64_t tx = x0; tx < xEnd; tx += stepW)
                context.target->drawLayer(image->layer(i), std::int32_t(tx - context.sectorX),
                                          std::int32_t(ty - context.sectorY), clip, *colors[i], alpha, opaque, scale);
}

void CViewRender::drawLayer(CSectorDrawContext& context, const CImageLayer& layer, std::int32_t x, std::int32_t y,
                            std::int32_t areaIndex, const CColor& color, double opacity, bool isText, bool opaque) const
{
    const CViewClipArea* area = clipArea(areaIndex);
    CSectorRect r;
    if (!area || !context.target || !area->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
        return;
    // The disabled colour replaces the caller's, with a separate one for text. The prepared
    // getters are used because this runs while sectors are drawn and must not rebuild the table.
    const CColor* use = &color;
    if (mPassState.isDisabledInTreeNow && mView.colorTable())
        use = isText ? &mView.colorTable()->preparedDisabledTextColor() : &mView.colorTable()->preparedDisabledColor();
    context.target->drawLayer(layer, x - context.sectorX, y - context.sectorY, areaOf(r), *use,
                              opacity * mView.drawOpacityInTree(), opaque, windowScale());
}

void CViewRender::fillClipArea(CSectorDrawContext& context, std::int32_t areaIndex, const CColor& color,
                               std::int32_t tone) const
{
    const CViewClipArea* area = clipArea(areaIndex);
    CSectorRect r;
    if (!area || !context.target || !area->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
        return;
    const CColor* use = &color;
    if (mPassState.isDisabledInTreeNow && mView.colorTable())
        use = &mView.colorTable()->preparedDisabledColor();
    // The tone is limited to 0 to 255 before it is handed on, so callers may pass values outside
    // that range.
    context.target->fillRect(areaOf(r), *use, std::clamp(tone, 0, 255), mView.drawOpacityInTree());
}

void CViewRender::invertClipArea(CSectorDrawContext& context, std::int32_t areaIndex) const
{
    const CViewClipArea* area = clipArea(areaIndex);
    CSectorRect r;
    if (!area || !context.target || !area->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
        return;
    // Takes no colour or opacity, so the disabled state and the view's opacity have no effect
    // here.
    context.target->xorRect(areaOf(r), 0xff, 0xff, 0xff, 0x40);
}

void CViewRender::drawLine(CSectorDrawContext& context, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                           std::int32_t y1, double opacity, const CColor& color, std::int32_t tone) const
{
    // Turns the opacity into a fixed-point alpha where 65536 is opaque: 0.5 × 0.5 gives 16384. The
    // negated test also rejects a NaN, which must not reach the integer cast below.
    const double a = std::round(color.opacity * opacity * 65536);
    if (!(a >= 1))
        return;
    const std::int32_t alpha = a > 65536 ? 65536 : std::int32_t(a);
    const CViewClipArea* area = totalClipArea();
    CSectorRect r;
    if (!area || !context.target || !area->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
        return;
    const std::int32_t t = std::clamp(tone, 0, 255);
    // The ramp holds 256 red values, then 256 green, then 256 blue, so tone 200 reads bytes 200,
    // 456 and 712. The clamp above keeps each read within its own part. Without a ramp the line is
    // white.
    const std::uint8_t* ramp = color.ramp();
    const std::uint8_t red = ramp ? ramp[t] : 255, green = ramp ? ramp[256 + t] : 255,
                       blue = ramp ? ramp[512 + t] : 255;
    // Only upright and level lines are drawn. Equal x values select the upright case, which
    // includes a single point; otherwise the line is level at y0 and y1 is not used.
    if (x0 == x1) {
        const std::int64_t column = std::int64_t(x0) - context.sectorX;
        if (column < r.x || column >= r.x + r.width)
            return;
        // The ends may come in either order and both are included, hence the - 1 in the upper
        // limit. In a sector starting at 256 with a clip from 0 and height 100, a line from 250 to
        // 300 becomes rows 0 to 44.
        const std::int64_t from = std::max<std::int64_t>(std::int64_t(std::min(y0, y1)) - context.sectorY, r.y);
        const std::int64_t to =
            std::min<std::int64_t>(std::int64_t(std::max(y0, y1)) - context.sectorY, r.y + r.height - 1);
        if (from <= to)
            context.target->drawVertLine(std::int32_t(column), std::int32_t(from), std::int32_t(to), red, green, blue,
                                         alpha);
        return;
    }
    const std::int64_t row = std::int64_t(y0) - context.sectorY;
    if (row < r.y || row >= r.y + r.height)
        return;
    const std::int64_t from = std::max<std::int64_t>(std::int64_t(std::min(x0, x1)) - context.sectorX, r.x);
    const std::int64_t to = std::min<std::int64_t>(std::int64_t(std::max(x0, x1)) - context.sectorX, r.x + r.width - 1);
    if (from <= to)
        context.target->drawHorzLine(std::int32_t(from), std::int32_t(to), std::int32_t(row), red, green, blue, alpha);
}

void CViewRender::drawCurve(CSectorDrawContext& context, const double* points, std::int32_t count, double penWidth,
                            double opacity, const CColor& color, std::int32_t tone, bool trim) const
{
    // The points are x, y pairs and count is the number of pairs, so the array must hold twice
    // that many doubles.
    if (!points || count <= 0 || !(penWidth > 0))
        return;
    const CViewClipArea* area = totalClipArea();
    CSectorRect r;
    if (!area || !context.target || !area->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
        return;
    std::int64_t skip = 0, end = count;
    if (trim) {
        // One point per pixel column from the first point's column: keep the
        // columns within a pen's reach of the part drawn.
        const std::int64_t margin = std::int64_t(std::ceil(penWidth * 0.5)) + 1;
        const double first = std::floor(points[0]);
        // A NaN, an infinity or a value too large for the 64-bit cast below ends the drawing here.
        if (!(first > -4e18 && first < 4e18))
            return;
        const std::int64_t column = std::int64_t(first);
        const std::int64_t left = std::int64_t(context.sectorX) + r.x, right = left + r.width;
        if (column > right + margin)
            return;
        // The caller must keep one point per column when asking for trimming, since the index is
        // computed from the column. With the first column 100, pen width 3 (margin 3) and a drawn
        // part from 256 to 512, skip is 256 - 3 - 100 = 153 and end is 512 + 3 - 100 + 1 = 416,
        // which keeps columns 253 to 515.
        skip = std::max<std::int64_t>(0, left - margin - column);
        end = std::min<std::int64_t>(count, right + margin - column + 1);
        // Covers a curve that stops before the drawn part begins, where skip lies at or beyond the
        // last point.
        if (end <= skip)
            return;
    }
    // The pointer moves two doubles per skipped point. The points stay in window coordinates and
    // the negative offsets bring them into the sector.
    context.target->drawPolyline(points + 2 * skip, std::int32_t(end - skip), -double(context.sectorX),
                                 -double(context.sectorY), CBrushCache::shared().brushFor(penWidth), areaOf(r), color,
                                 std::clamp(tone, 0, 255), opacity * mView.drawOpacityInTree());
}

} // namespace nrv
