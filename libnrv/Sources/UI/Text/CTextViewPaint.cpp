// The text view's clip areas, its per-pass snapshot and its drawing.
#include "Graphics/CColor.h"
#include "Graphics/CPalette.h"
#include "UI/Views/CViewColorSource.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Text/CTextPainter.h"
#include "UI/Text/CTextView.h"

namespace nrv {

namespace {

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, "libnrv/Sources/UI/CTextView", line, object->getFullName(), sharedEmptyString())
                 : nullptr;
}

// The view's colour table as the snapshot asks for it. The palette names of
// linked images resolve in the palette the table uses: the static one, else
// the dynamic one; a table without either gives none (the default colour is
// drawn), and a palette answers a name it lacks with its default colour.
class TableColors : public CTextColorSource {
public:
    explicit TableColors(CViewColorTable* table) : mTable(table) {}
    const CColor* textColor(std::int32_t index) override
    {
        return mTable && mTable->isColorSet(std::uint32_t(index)) ? &mTable->getColor(std::uint32_t(index)) : nullptr;
    }
    const CColor* paletteColor(const CTextString& name) override
    {
        if (!mTable)
            return nullptr;
        if (const CPalette* palette = mTable->palette())
            return &palette->findColor(name, 0.0);
        if (CViewColorSource* dynamic = mTable->dynamicPalette())
            return &dynamic->findViewColor(name, 0.0);
        return nullptr;
    }
    const CColor& defaultColor() override { return mTable ? mTable->defaultColor() : mNeutral; }

private:
    CViewColorTable* mTable;
    CColor mNeutral;
};

// Draws through the view's clip areas into the pass's sector.
class ViewCanvas : public CTextCanvas {
public:
    ViewCanvas(const CViewRender& render, CSectorDrawContext& context, std::int32_t textArea,
               const std::int32_t (&areas)[6])
        : mRender(render), mContext(context), mTextArea(textArea), mAreas(areas)
    {
    }
    void fillRect(Area area, const CRealRect&, const CColor& color) override
    {
        mRender.fillClipArea(mContext, mAreas[area], color, 255);
    }
    void drawLayer(const CImageLayer& layer, std::int32_t x, std::int32_t y, const CColor& color,
                   double opacity) override
    {
        mRender.drawLayer(mContext, layer, x, y, mTextArea, color, opacity, true, false);
    }
    void invertRect(Area area, const CRealRect&) override { mRender.invertClipArea(mContext, mAreas[area]); }

private:
    const CViewRender& mRender;
    CSectorDrawContext& mContext;
    std::int32_t mTextArea;
    const std::int32_t (&mAreas)[6];
};

} // namespace

void CTextView::updateAreaRects()
{
    if (!mEditor || mCaretArea < 0)
        return;
    // The snapshot's rectangles are the clip areas' rectangles.
    CTextSnapshot rects;
    bool used = mSelectionAreasUsed;
    rects.takeAreas(*mEditor, area() ? area()->totalRect().width : mEditor->availableWidth(), used);
    render().setClipAreaRect(mHoverArea, rects.hoverRect);
    render().setClipAreaRect(mSelectArea, rects.selectRect);
    for (int k = 0; k < 3; ++k)
        render().setClipAreaRect(mSelectionAreas[k], rects.selectionRects[k]);
    render().setClipAreaRect(mCaretArea, rects.caretRect);
    mSelectionAreasUsed = used;
}

bool CTextView::prepareDraw()
{
    if (!mEditor)
        return true;
    TableColors colors(colorTable());
    mSnapshot.take(*mEditor, colors, area() ? area()->totalRect().width : mEditor->availableWidth(),
                   mSelectionAreasUsed);
    // The arrow after every line of a paragraph whose item opens a sub-list.
    mSnapshot.arrow = nullptr;
    if (mArrowImage)
        if (CDynListObject* list = mDynListTarget.resolve()) {
            mSnapshot.arrow = mArrowImage;
            for (CTextSnapshot::Line& line : mSnapshot.lines)
                line.hasArrow = list->getChildList(mDynListId, line.paragraph) != -1;
        }
    mSnapshot.editedParagraph = editedParagraph;
    mSnapshot.disabledOpacity = mDisabledParagraphOpacity;
    mSnapshot.isDisabledInTree = render().passState().isDisabledInTreeNow;
    return true;
}

void CTextView::drawContent(CSectorDrawContext& context) const
{
    const CViewClipArea* text = render().clipArea(mTextArea);
    if (!text || mCaretArea < 0)
        return;
    const std::int32_t areas[6] = {mSelectArea,        mHoverArea,         mSelectionAreas[0],
                                   mSelectionAreas[1], mSelectionAreas[2], mCaretArea};
    ViewCanvas canvas(render(), context, mTextArea, areas);
    const CPixelRect& r = text->rect();
    CTextPaintArea place;
    place.sector = {double(context.sectorX), double(context.sectorY), double(context.sectorWidth),
                    double(context.sectorHeight)};
    place.left = r.x;
    place.top = r.y;
    place.scrollX = mScrollX;
    place.right = r.x + r.width;
    place.scale = textDisplayScale() > 0 ? textDisplayScale() : 1.0;
    paintTextSnapshot(mSnapshot, place, canvas);
}

CError* CTextView::dumpTree(CObject* object, std::int32_t depth, const CTextStringArray* extraLines)
{
    // The base dump recurses through this operation for the children and
    // prints extra lines only at the top: the layout is collected once.
    if (depth != 0 || !mEditor)
        return located(CView::dumpTree(object, depth, extraLines), __LINE__, this);
    CTextStringArray lines;
    mEditor->dumpLayout(lines);
    return located(CView::dumpTree(object, depth, &lines), __LINE__, this);
}

} // namespace nrv
