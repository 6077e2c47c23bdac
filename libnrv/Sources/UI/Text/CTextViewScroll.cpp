// The scroll position of a scrollable text view kept in step with its text,
// and a paragraph scrolled into the middle of the view.
#include "UI/ViewArea/CViewArea.h"
#include "UI/ViewArea/CViewAreaContext.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {

// Keeps the "offset" and "ratio" attributes of a scrollable view in step with its laid-out text.
// Both are shares of the content, from 0 to 1: the ratio is the part that is visible, so 1 minus
// the ratio is the furthest offset. clampScroll refreshes the ratios, and scrollIntoSight builds
// on them; scrollToParagraph instead centres the paragraph that requestScrollToSelection stored.
// Changes are announced with "update-scroller".
constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

// The visible share of the content: 300 of 1200 gives 0.25. Content of 1 or less counts as fully
// visible, which also avoids dividing by zero, and above 0.99 the result becomes 1, so that a
// rounding remainder such as 995 of 1000 leaves nothing to scroll.
double ratioOf(double visible, double content)
{
    double ratio = content > 1 ? std::clamp(visible / content, 0.0, 1.0) : 1.0;
    return ratio > 0.99 ? 1.0 : ratio;
}

} // namespace

CError* CTextView::clampScroll()
{
    // Without a clip height there is nothing to measure against, and the ratios would come out as
    // 0.
    if (!isScrollable() || !area() || area()->clipRect().height < 1)
        return nullptr;
    double width = 0, height = 0;
    mEditor->getTextSize(width, height);
    const double contentWidth = std::round(width + area()->value(CViewArea::Reg::innerBorderLeft) +
                                           area()->value(CViewArea::Reg::innerBorderRight));
    const double contentHeight = std::round(height + area()->value(CViewArea::Reg::innerBorderTop) +
                                            area()->value(CViewArea::Reg::innerBorderBottom));
    const double offsetX = getAttrDouble(CTextString("offset-x"));
    const double offsetY = getAttrDouble(CTextString("offset-y"));
    const double ratioX = ratioOf(area()->clipRect().width, contentWidth);
    const double ratioY = ratioOf(area()->clipRect().height, contentHeight);
    // After the text shrinks, the old offset can point past the end. With a ratio of 0.25, an
    // offset of 0.9 is pulled back to 0.75, where the last part of the content is just in view.
    if (offsetX > 1 - ratioX)
        if (CError* error = setAttrDouble(CTextString("offset-x"), 1 - ratioX))
            return located(error, __LINE__, this);
    if (offsetY > 1 - ratioY)
        if (CError* error = setAttrDouble(CTextString("offset-y"), 1 - ratioY))
            return located(error, __LINE__, this);
    if (CError* error = setAttrDouble(CTextString("ratio-x"), ratioX))
        return located(error, __LINE__, this);
    if (CError* error = setAttrDouble(CTextString("ratio-y"), ratioY))
        return located(error, __LINE__, this);
    return located(notify(CTextString("update-scroller")), __LINE__, this);
}

CError* CTextView::scrollToParagraph(double x)
{
    if (scrollTargetParagraph < 0 || !area() || area()->totalRect().height < 1)
        return nullptr;
    const double r = isScrollable() ? area()->value(CViewArea::Reg::ratioY) : 1.0;
    // A target past the last paragraph means the end of the text, so the view goes to its furthest
    // offset.
    if (scrollTargetParagraph >= mEditor->paragraphCount()) {
        if (CError* error = setAttrDouble(CTextString("offset-y"), 1 - r))
            return located(error, __LINE__, this);
    } else {
        const double top = mEditor->paragraph(scrollTargetParagraph).startY;
        double next = scrollTargetParagraph + 1 < mEditor->paragraphCount()
                          ? mEditor->paragraph(scrollTargetParagraph + 1).startY
                          : 0.0;
        // The last paragraph has no follower, and a follower's start below 1 gives no usable end;
        // the paragraph's own top then serves as both edges.
        if (next < 1)
            next = top;
        if (top <= 1 && x != 0)
            return nullptr;
        double width = 0, height = 0;
        mEditor->getTextSize(width, height);
        // Puts the middle between top and next at the middle of the clip rectangle. With top 400,
        // next 440, a clip height of 200 and a text height of 1000, the offset is 0.32: the view
        // shows 320 to 520, centred on 420.
        const double wanted = height > 0 ? (top + next - area()->clipRect().height) * 0.5 / height : 0.0;
        if (CError* error = setAttrDouble(CTextString("offset-y"), std::clamp(wanted, 0.0, std::max(0.0, 1 - r))))
            return located(error, __LINE__, this);
    }
    return located(notify(CTextString("update-scroller")), __LINE__, this);
}

// Nothing scrolls yet: this stores the target and a time limit and queues the area. The index is a
// copy, so a later change of selection does not move the target.
void CTextView::requestScrollToSelection()
{
    scrollTargetParagraph = mEditor->selectedParagraph;
    mScrollUntilTime = getTime() + 1;
    queueOwnArea();
}

CError* CTextView::scrollIntoSight(std::int32_t paragraph)
{
    if (!isScrollable() || !area() || area()->clipRect().height < 1)
        return nullptr;
    // The text's size lays it out first, so the paragraph's place is current.
    double width = 0, height = 0;
    mEditor->getTextSize(width, height);
    if (paragraph < 0 || paragraph >= mEditor->paragraphCount())
        return nullptr;
    // Brings "ratio-y" and "offset-y" up to date, as both are read back below.
    if (CError* error = clampScroll())
        return located(error, __LINE__, this);
    const double ratio = getAttrDouble(CTextString("ratio-y"));
    // At 1 everything is already in sight, and 0 or less could not be used as the divisor.
    if (ratio >= 1 || ratio <= 0)
        return nullptr;
    // The offset is a share of the content, borders included, of which the
    // clip rectangle shows the ratio.
    const double visible = area()->clipRect().height;
    const double content = visible / ratio;
    const double border = area()->value(CViewArea::Reg::innerBorderTop);
    const CTextParagraph& row = mEditor->paragraph(paragraph);
    const double rowTop = row.startY + border, rowBottom = rowTop + row.height;
    const double top = getAttrDouble(CTextString("offset-y")) * content;
    double wanted = top;
    // Moves by the least that shows the row with the border beside it. With 200 visible at ratio
    // 0.25, content is 800; with borders of 10, a row at 300 of height 20 ends at 330, so from
    // offset 0 the wanted top is 330 + 10 - 200 = 140, an offset of 0.175.
    if (rowTop < top)
        wanted = rowTop - border;
    else if (rowBottom > top + visible)
        wanted = rowBottom + area()->value(CViewArea::Reg::innerBorderBottom) - visible;
    if (wanted == top)
        return nullptr;
    if (CError* error = setAttrDouble(CTextString("offset-y"), std::clamp(wanted / content, 0.0, 1 - ratio)))
        return located(error, __LINE__, this);
    return located(notify(CTextString("update-scroller")), __LINE__, this);
}

} // namespace nrv
