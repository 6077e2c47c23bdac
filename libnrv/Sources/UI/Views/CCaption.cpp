/*
 * Turns a title with inline image tags into a measured line and then into a list of positioned
 * pictures. The font and title handlers store their value and call updateCompactSize(), which
 * walks the title through nextItem() and keeps the width and height in window pixels.
 * prepareDraw() walks it again with the same nextItem() and advanceOf(), so the layout fills the
 * measured width, and it relies on that measurement being current for the title, font and scale.
 * drawContent() then only reads the finished list. The alignment and colour handlers change no
 * sizes, so they just ask for a redraw.
 */
#include "UI/Views/CCaption.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "Graphics/CFont.h"
#include "Graphics/CPalette.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/ViewArea/CViewAreaContext.h"
#include "UI/Views/CViewColorSource.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Resources/CImageSetObject.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset>
constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Views/CCaption.h", CCaption::kCaptionHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CCaption";

double roundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
}

// A null value reads as empty text, so attrTitle() clears the title on it and attrFontName()
// reports an error.
CTextString valueText(CAttrValue* value)
{
    return value ? value->getText() : CTextString();
}

// Gives 1 for the far edge, 0 for the centre and -1 for everything else. The far word differs per
// axis, so an empty text, or "bottom" on the horizontal axis, falls back to the near edge.
std::int8_t decodeAlignment(const CTextString& text, const char* far)
{
    if (text == far)
        return 1;
    return text == "center" ? 0 : -1;
}

/// The layer's full width or height at scale s: (pixels + pad) × s × k.
double fullWidth(const CImageLayer& layer, double s)
{
    return double(layer.data.width + layer.data.padWidth) * s * layer.data.inverseDensity;
}

double fullHeight(const CImageLayer& layer, double s)
{
    return double(layer.data.height + layer.data.padHeight) * s * layer.data.inverseDensity;
}

} // namespace

CObject* CCaption::create()
{
    return new CCaption;
}

void CCaption::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    // The template number is the position of the handler's declaration below kCaptionHandlersLine
    // in the header, counted from 0. Inserting or reordering declarations there means renumbering
    // here, or the recorded lines point at the wrong handlers.
    record.addAttrHandler("font-name", &attrHandlerThunk<CCaption, &CCaption::attrFontName, kHandlerSite<0>>);
    record.addAttrHandler("text-alignment", &attrHandlerThunk<CCaption, &CCaption::attrTextAlignment, kHandlerSite<1>>);
    record.addAttrHandler("text-alignment-v",
                          &attrHandlerThunk<CCaption, &CCaption::attrTextAlignmentV, kHandlerSite<2>>);
    record.addAttrHandler("text-color", &attrHandlerThunk<CCaption, &CCaption::attrTextColor, kHandlerSite<3>>);
    record.addAttrHandler("title", &attrHandlerThunk<CCaption, &CCaption::attrTitle, kHandlerSite<4>>);
}

CError* CCaption::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CCaption::init()
{
    if (CError* error = CView::init())
        return located(error, __LINE__);
    // A remembered scale of 0 differs from a real window scale, so the first area update asks for
    // a measurement at the actual scale.
    mRememberedScale = 0;
    // The member initialisers hold 0, which means centred; -1 makes left and top the default for a
    // caption without alignment attributes.
    mAlignH = -1;
    mAlignV = -1;
    mMeasuredWidth = 0;
    mMeasuredHeight = 0;
    return nullptr;
}

CError* CCaption::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    for (const char* side : {"width", "height"}) {
        const CTextString text = getAttrText(CTextString(side));
        // A "compact" side is left alone because updateCompactSize() writes the measured size for
        // it; copying would put the word itself into the compact attribute.
        if (text == "compact")
            continue;
        const CTextString compact(std::string(side) == "width" ? "compact-width" : "compact-height");
        if (CError* error = setAttrText(compact, text, true))
            return located(error, __LINE__);
    }
    if (CViewColorTable* table = colorTable())
        table->setSlotName(0, getAttrText(CTextString("text-color")));
    return nullptr;
}

// Null covers a missing font object, a missing regular style and a style without slots. Measuring
// then gives 0 × 0 and prepareDraw() lays out nothing.
const CFont* CCaption::regularFont() const
{
    if (!mFont)
        return nullptr;
    const CFont* font = mFont->style(CFontObject::kRegular);
    return font && font->slotCount() > 0 ? font : nullptr;
}

void CCaption::logBadTag() const
{
    std::string line = "Errors in caption: ";
    // Only the low byte of each character is kept, so characters above 0xFF show up as different
    // ones in the log.
    for (std::uint32_t i = 0; i < mTitle.length(); ++i)
        line.push_back(char(mTitle.at(i) & 0xFFu));
    const CTextString name = getFullName();
    if (!name.empty()) {
        line += " // ";
        line += name.toUtf8();
    }
    // The view's name stands at the end, so it is what a long title pushes out of the line first.
    if (line.size() > 1023)
        line.resize(1023);
    logText(line.c_str(), true);
}

// The returned last index is never below i, so the callers' loops, which continue at last + 1,
// always advance. An ordinary character consumes itself, a tag everything up to its closing
// bracket.
CCaption::CMarkupItem CCaption::nextItem(const CFont& font, std::int32_t i) const
{
    CMarkupItem out;
    out.last = i;
    const std::int32_t length = std::int32_t(mTitle.length());
    const std::uint32_t code = mTitle.at(std::uint32_t(i));
    if (code != '[') {
        // The character code is the slot index itself. A code beyond the slots, or a slot without
        // a layer, leaves the picture null and so takes no room.
        if (code < font.slotCount())
            if (const CImage* glyph = font.image(code))
                if (glyph->layerCount() > 0)
                    out.picture = &glyph->layer(0);
        return out;
    }
    // The length test guarantees that the four characters after the bracket exist before they are
    // compared.
    bool isImage = i + 4 < length;
    for (std::int32_t k = 0; isImage && k < 4; ++k)
        isImage = mTitle.at(std::uint32_t(i + 1 + k)) == std::uint32_t("IMG="[k]);
    const std::int32_t hash = isImage ? mTitle.indexOf('#', i + 5) : -1;
    std::int32_t end = hash >= 0 ? mTitle.indexOf(']', hash + 1) : -1;
    // A ':' counts only inside the tag: "[IMG=a#b] x:y" has no colour.
    std::int32_t colon = hash >= 0 ? mTitle.indexOf(':', hash + 1) : -1;
    if (colon >= 0 && end >= 0 && colon > end)
        colon = -1;
    if (colon >= 0)
        end = mTitle.indexOf(']', colon + 1);
    // A broken tag is skipped up to the next ']', or to the end of the title if there is none.
    // Measuring and layout both come through here, so one bad tag can be logged repeatedly.
    if (hash < 0 || end < 0) {
        logBadTag();
        const std::int32_t close = mTitle.indexOf(']', i + 1);
        out.last = close >= 0 ? close : length - 1;
        return out;
    }
    // For "[IMG=a#b:Red]" at i = 0 the hash is at 6, the colon at 8 and the end at 12, which gives
    // path "a", name "b", colour "Red" and a last index of 12.
    const CTextString path = mTitle.mid(i + 5, hash - (i + 5));
    const std::int32_t nameEnd = colon >= 0 ? colon : end;
    const CTextString name = mTitle.mid(hash + 1, nameEnd - hash - 1);
    // The default name "Text" matters: a non-empty colour name is how advanceOf() and
    // prepareDraw() tell an image from a glyph.
    out.colorName = colon >= 0 ? mTitle.mid(colon + 1, end - colon - 1) : CTextString("Text");
    if (CImage* image = CImageSetObject::findImage(this, path, name, true))
        if (image->layerCount() > 0)
            out.picture = &image->layer(0);
    out.last = end;
    return out;
}

// The item must have a picture. An advance of 10.6 moves the pen 10 pixels inside the line but 11
// for the last character.
double CCaption::advanceOf(const CMarkupItem& item, bool isLastCharacter, double s) const
{
    const CImageLayer& layer = *item.picture;
    if (!item.colorName.empty())
        return roundHalfAway(fullWidth(layer, s));
    const double advance = layer.data.advance * s * layer.data.inverseDensity;
    return isLastCharacter ? roundHalfAway(advance) : std::floor(advance);
}

std::int32_t CCaption::roundPosition(double v)
{
    // The first rounding lifts values just below a half: 2.498 × 128 = 319.744 becomes 320, which
    // is 2.5 again and rounds to 3, where rounding once would give 2.
    return std::int32_t(roundHalfAway(roundHalfAway(v * 128) / 128));
}

CError* CCaption::updateCompactSize()
{
    mMeasuredWidth = 0;
    mMeasuredHeight = 0;
    const double s = area() ? area()->scale() : 1.0;
    const CFont* font = regularFont();
    if (font && !mTitle.empty()) {
        mMeasuredHeight = (font->ascent + font->descent) * s;
        const std::int32_t length = std::int32_t(mTitle.length());
        for (std::int32_t i = 0; i < length; ++i) {
            const CMarkupItem item = nextItem(*font, i);
            if (item.picture) {
                if (!item.colorName.empty())
                    mMeasuredHeight = std::max(mMeasuredHeight, fullHeight(*item.picture, s));
                mMeasuredWidth += advanceOf(item, item.last == length - 1, s);
            }
            i = item.last;
        }
    }
    // The members stay in window pixels for prepareDraw(), while the attributes are stored without
    // the scale: at scale 2 a measured 45 × 31 becomes 22.5 × 16.
    if (getAttrText(CTextString("width")) == "compact")
        if (CError* error = setAttrDouble(CTextString("compact-width"), mMeasuredWidth / s))
            return located(error, __LINE__);
    if (getAttrText(CTextString("height")) == "compact")
        if (CError* error = setAttrDouble(CTextString("compact-height"), std::ceil(mMeasuredHeight / s)))
            return located(error, __LINE__);
    return nullptr;
}

CError* CCaption::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__);
    // Advances are rounded to whole window pixels, so the old sizes cannot simply be multiplied by
    // the new scale.
    if (area() && area()->scale() != mRememberedScale) {
        // Stored before queueing, so the pass that follows finds the scale unchanged and does not
        // queue yet another one.
        mRememberedScale = area()->scale();
        // Measured again at the new scale in the next pass.
        if (area()->context() && area()->areaUpdateBatchCount() == 0)
            area()->context()->queueAreaUpdate(area());
    }
    return nullptr;
}

const CColor* CCaption::namedColor(const CTextString& name) const
{
    // The root view's table decides; the caption's own table is used only when there is no root.
    // The prepared items keep the returned pointer, so the colour has to outlive them.
    CView* root = rootCView();
    CViewColorTable* table = root ? root->colorTable() : colorTable();
    if (!table)
        return nullptr;
    if (table->palette())
        return &table->palette()->findColor(name, 0.0);
    if (table->dynamicPalette())
        return &table->dynamicPalette()->findViewColor(name, 0.0);
    return nullptr;
}

bool CCaption::prepareDraw()
{
    const CFont* font = regularFont();
    if (!font || mTitle.empty() || !area())
        return false;
    const double s = area()->scale();
    const CRealRect& a = area()->totalRect();
    // With an area at 10, 200 wide, a line of 50, scale 1 and a right border of 4, "right" starts
    // the pen at 10 + 200 - 50 - 2 - 4 = 154.
    double x = a.x;
    if (mAlignH == 0)
        x = a.x + (a.width - mMeasuredWidth) * 0.5;
    else if (mAlignH == 1)
        x = a.x + a.width - mMeasuredWidth - 2 * s - area()->value(CViewArea::Reg::innerBorderRight);
    double top = a.y;
    if (mAlignV == 0)
        top = a.y + (a.height - mMeasuredHeight) * 0.5;
    else if (mAlignV == 1)
        top = a.y + a.height - mMeasuredHeight;
    // When an image is taller than the font, the extra height is split evenly above and below the
    // text: ascent 12, descent 4 and a line height of 24 put the baseline at top + 16.
    const double baseline = top + font->ascent * s + (mMeasuredHeight - (font->ascent + font->descent) * s) * 0.5;
    mItems.clear();
    const std::int32_t length = std::int32_t(mTitle.length());
    for (std::int32_t i = 0; i < length; ++i) {
        const CMarkupItem step = nextItem(*font, i);
        if (step.picture) {
            CCaptionItem item;
            item.image = step.picture;
            item.x = roundPosition(x);
            const bool isImage = !step.colorName.empty();
            item.y = roundPosition(isImage ? a.y + (a.height - fullHeight(*step.picture, s)) * 0.5 : baseline);
            // The text colour is left open until drawing, because it depends on the state drawn;
            // other names are resolved now.
            if (!isImage || step.colorName == "Text")
                item.isTextColor = true;
            else
                item.color = namedColor(step.colorName);
            mItems.add(item);
            x += advanceOf(step, step.last == length - 1, s);
        }
        i = step.last;
    }
    return true;
}

void CCaption::drawContent(CSectorDrawContext& context) const
{
    const CColor* text = render().slotColorFor(context, 0);
    for (std::uint32_t i = 0; i < mItems.size(); ++i) {
        const CCaptionItem& item = mItems[i];
        const CColor* color = item.isTextColor ? text : item.color;
        if (!color || !item.image)
            continue;
        render().drawLayer(context, *item.image, item.x, item.y, render().totalAreaIndex(), *color, 1.0, true, false);
    }
}

CError* CCaption::attrFontName(CAttrValue* value)
{
    const CTextString path = valueText(value);
    if (path.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CCaption_attrFontName_FontNameEmpty Attribute 'font-name' is empty"));
    // An object of another type counts as not found. Both errors leave the previous font in place.
    auto* font = dynamic_cast<CFontObject*>(findObject(path));
    if (!font) {
        const CTextString* args[] = {&path};
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CCaption_attrFontName_NoFont Font '%1' not found.").formatArgs(args, 1));
    }
    if (font == mFont)
        return nullptr;
    mFont = font;
    if (CError* error = updateCompactSize())
        return located(error, __LINE__);
    invalidate();
    return nullptr;
}

CError* CCaption::attrTextAlignment(CAttrValue* value)
{
    const std::int8_t align = decodeAlignment(valueText(value), "right");
    if (align != mAlignH) {
        mAlignH = align;
        invalidate();
    }
    return nullptr;
}

CError* CCaption::attrTextAlignmentV(CAttrValue* value)
{
    const std::int8_t align = decodeAlignment(valueText(value), "bottom");
    if (align != mAlignV) {
        mAlignV = align;
        invalidate();
    }
    return nullptr;
}

CError* CCaption::attrTextColor(CAttrValue* value)
{
    if (CViewColorTable* table = colorTable())
        table->setSlotName(0, valueText(value));
    invalidate();
    return nullptr;
}

CError* CCaption::attrTitle(CAttrValue* value)
{
    const CTextString title = valueText(value);
    if (title == mTitle)
        return nullptr;
    // The title has to be stored first, since updateCompactSize() measures the member.
    mTitle = title;
    if (CError* error = updateCompactSize())
        return located(error, __LINE__);
    invalidate();
    return nullptr;
}

} // namespace nrv
