#pragma once
// The caption (tag "ui:caption"): one line of text drawn glyph by glyph
// from the "regular" style of a bitmap font ("font-name", a font object),
// with inline images of image sets: "[IMG=<set path>#<image>]" in the text
// colour, "[IMG=<set path>#<image>:<colour>]" in a palette colour. Other
// "[" tags are logged ("Errors in caption: …") and skipped; characters
// without a glyph take no room.
//
// Measuring at window scale s, with k a layer's scale factor (1 / density):
// an image advances round(full width × s × k), the last character
// round(advance × s × k), every other glyph floor(advance × s × k); the
// line is (ascent + descent) × s high, or the tallest image. With "width"
// "compact" that width / s goes to "compact-width"; with "height" "compact"
// ⌈height / s⌉ to "compact-height". Other width or height texts are copied
// into the compact attributes once, when the children are initialised.
//
// Layout (each drawing after a change): the pen starts at the area's left,
// its centre, or 2 × s plus the right inner border before its right edge
// ("text-alignment" "center" or "right", else left); the line's top at the
// area's top, centre or bottom ("text-alignment-v"); glyphs sit on the
// baseline, images are centred vertically in the area. Positions are
// rounded to the nearest 1/128 and then to whole pixels. The text colour is
// colour slot 0 ("text-color"); a disabled caption draws in the disabled
// text colour.
//
// UI thread, but for prepareDraw (the pass's thread while the UI thread
// waits) and drawContent (any drawing thread, only reading).
#include "Core/CClassRecord.h"
#include "Core/CSmallArray.h"
#include "UI/Views/CView.h"

#include <cstdint>

namespace nrv {

class CColor;
class CFont;
class CFontObject;
class CImageLayer;

/// One prepared glyph or inline image.
struct CCaptionItem {
    /// Left edge (a glyph: its pen position), window pixels.
    std::int32_t x = 0;
    /// A glyph: the baseline; an image: its top.
    std::int32_t y = 0;
    const CImageLayer* image = nullptr;
    /// The colour of a named palette colour; null with isTextColor (slot 0
    /// of the state drawn) or when the view has no palette (not drawn).
    const CColor* color = nullptr;
    bool isTextColor = false;
};

class CCaption : public CView {
public:
    static CObject* create();
    /// The view's tables plus font-name, text-alignment, text-alignment-v,
    /// text-color and title.
    static void registerHandlers(CClassRecord& record);

    CError* init() override;
    /// The view's child initialisation, the compact attributes copied from
    /// width and height (unless "compact"), then the text colour's slot.
    CError* initChilds() override;
    CError* updateCompactSize() override;
    /// The view's update, then a new pass when the window scale changed.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    /// Lays the title out; false without font or title.
    bool prepareDraw() override;
    void drawContent(CSectorDrawContext& context) const override;

    static constexpr int kCaptionHandlersLine = __LINE__;
    virtual CError* attrFontName(CAttrValue* value);
    virtual CError* attrTextAlignment(CAttrValue* value);
    virtual CError* attrTextAlignmentV(CAttrValue* value);
    virtual CError* attrTextColor(CAttrValue* value);
    virtual CError* attrTitle(CAttrValue* value);

    /// One step of the mark-up from index i: the picture (or null), the
    /// colour name (empty for a glyph) and the index of the last character
    /// consumed.
    struct CMarkupItem {
        const CImageLayer* picture = nullptr;
        CTextString colorName;
        std::int32_t last = 0;
    };
    CMarkupItem nextItem(const CFont& font, std::int32_t i) const;

    /// round(round(v × 128) / 128), halves away from zero.
    static std::int32_t roundPosition(double v);

    const CFontObject* font() const { return mFont; }
    std::int32_t alignH() const { return mAlignH; }
    std::int32_t alignV() const { return mAlignV; }
    double measuredWidth() const { return mMeasuredWidth; }
    double measuredHeight() const { return mMeasuredHeight; }
    std::uint32_t itemCount() const { return mItems.size(); }
    const CCaptionItem& item(std::uint32_t i) const { return mItems[i]; }

private:
    /// The regular style when loaded, else null.
    const CFont* regularFont() const;
    /// The pen advance of one step at scale s.
    double advanceOf(const CMarkupItem& item, bool isLastCharacter, double s) const;
    const CColor* namedColor(const CTextString& name) const;
    void logBadTag() const;
    CError* located(CError* error, int line) const;

    CFontObject* mFont = nullptr;
    double mRememberedScale = 0;
    CTextString mTitle;
    std::int8_t mAlignH = 0;
    std::int8_t mAlignV = 0;
    double mMeasuredWidth = 0;
    double mMeasuredHeight = 0;
    CSmallArray<CCaptionItem, 2> mItems;
};

} // namespace nrv
