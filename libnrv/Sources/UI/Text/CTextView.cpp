// The text view's life cycle, its paragraphs and the keeping of its size and
// the editor's geometry in step with its area.
#include "UI/Text/CTextView.h"

#include "Core/CDebugLog.h"
#include "UI/Resources/CImageSetObject.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/ViewArea/CViewAreaContext.h"
#include "UI/Views/CViewColorTable.h"

#include <cmath>

namespace nrv {

namespace {

constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";
constexpr double kTolerance = 2.220446049250313e-16;

// Adds the caller's line and the object's name to an error. Null passes through as null, so a
// call's result can be wrapped without testing it first.
CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

} // namespace

CObject* CTextView::create()
{
    return new CTextView();
}

CTextView::~CTextView() = default;

// Layout pixels per attribute unit: sizes from the editor are divided by this before they go into
// attributes.
double CTextView::textDisplayScale() const
{
    return render().windowScale();
}

const CImage* CTextView::findTextImage(const CTextString& set, const CTextString& image) const
{
    return CImageSetObject::findImage(this, set, image, true);
}

void CTextView::queueOwnArea()
{
    // Marked changed as well as queued: the pass reports an area to its
    // handler only when its rectangles moved or it is marked, and the
    // one-shot requests (the edit box, the on-screen keyboard) ride on that
    // report while the view itself stays where it is.
    if (area() && area()->context())
        area()->markChanged();
}

void CTextView::queueTextAreaUpdate()
{
    queueOwnArea();
}

CError* CTextView::init()
{
    // mEditor stays null until the end of init, so the size and area updates that test it do
    // nothing if an earlier step fails.
    if (CError* error = CView::init())
        return located(error, __LINE__, this);
    mDisabledParagraphOpacity = getAttrDouble(CTextString("disabled-paragraph-opacity"));
    doUpdateWhenFocused = getAttrBool(CTextString("do-update-when-focused"));
    mIsAcceptEnter = getAttrBool(CTextString("is-accept-enter"));
    mDoSendSameResult = getAttrBool(CTextString("do-send-same-result"));
    // A double-click edit box rules out the click and single-click ones.
    mIsEditboxOnDblclick = getAttrBool(CTextString("is-editbox-on-dblclick"));
    mIsEditboxOnSingleclick = !mIsEditboxOnDblclick && getAttrBool(CTextString("is-editbox-on-singleclick"));
    mIsEditboxOnClick = !mIsEditboxOnDblclick && getAttrBool(CTextString("is-editbox-on-click"));
    mIsSelectAllOnFocus = getAttrBool(CTextString("is-select-all-on-focus"));
    mIsVirtualKeyboardAllowed = getAttrBool(CTextString("is-virtual-keyboard-allowed"));
    mGlobalSettingsTarget.init(this, CTextString("ui.global-settings"), CTextString(), this, CTextString());
    mGlobalSettingsTarget.isRequired = true;
    mTextArea = render().totalAreaIndex();
    if (CError* error = joinTabGroup())
        return located(error, __LINE__, this);
    mCaretArea = render().addClipArea();
    mHoverArea = render().addClipArea();
    mSelectArea = render().addClipArea();
    for (std::int32_t& index : mSelectionAreas)
        index = render().addClipArea();

    // Configured as a local and handed to mEditor last, so the view never holds a half-configured
    // editor.
    auto editor = std::make_unique<CTextEditor>(this);
    editor->isPassword = getAttrBool(CTextString("is-password"));
    editor->isReadOnly = getAttrBool(CTextString("is-read-only"));
    editor->setAcceptChars(getAttrText(CTextString("accept-chars")));
    editor->activePrefix = getAttrText(CTextString("active-paragraph-prefix"));
    editor->allowNoParagraphs = getAttrBool(CTextString("allow-no-paragraphs"));
    // Kept in the view as well, because updateCompactSize sets a compact width only for unwrapped
    // text.
    mIsTextWrapped = getAttrBool(CTextString("is-text-wrapped"));
    editor->setWrapped(mIsTextWrapped);
    editor->maxParagraphLength = getAttrInt(CTextString("max-paragraph-length"));
    mEditor = std::move(editor);
    return nullptr;
}

// Walks the definition depth first, with current carrying text not yet added. A break is held
// until the next paragraph's content follows it: a paragraph "A" containing a break, then a
// sibling "B", gives "A" and "[BR]B". Whatever is left in current at the end is the caller's to
// add.
void CTextView::collectParagraphs(const CObject& parent, CTextString& current)
{
    for (std::uint32_t i = 0; i < parent.childCount(); ++i) {
        const CObject& child = *parent.getChild(i);
        if (child.getTag() == "ui:textview-br") {
            current.appendNarrow("[BR]");
        } else if (child.getTag() == "ui:textview-p") {
            current.append(child.getAttrText(CTextString("content")));
            // A paragraph with neither content nor a pending break is dropped, though its children
            // are still walked.
            if (!current.empty())
                addParagraph(current, false);
            // Emptied before descending, so that a nested paragraph does not repeat its parent's
            // text.
            current = CTextString();
            collectParagraphs(child, current);
        }
    }
}

CError* CTextView::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__, this);
    if (CViewColorTable* table = colorTable()) {
        table->setColorName(kTextColor, getAttrText(CTextString("text-color")));
        table->setColorName(kTextColor1, getAttrText(CTextString("text-color1")));
        table->setColorName(kTextColor2, getAttrText(CTextString("text-color2")));
    }
    // A title rules out both other origins. Without one the text source is tried first, and the
    // definition's children are used only when nothing was bound.
    if (getAttrText(CTextString("title")).empty()) {
        bool bound = false;
        if (CError* error = bindTextSource(bound))
            return located(error, __LINE__, this);
        if (!bound) {
            mEditor->clearParagraphs();
            CTextString current;
            collectParagraphs(*this, current);
            // Breaks after the last paragraph become a paragraph of their own.
            if (!current.empty())
                addParagraph(current, false);
            if (CError* error = updateCompactSize())
                return located(error, __LINE__, this);
        }
    }
    const std::int32_t items = getAttrInt(CTextString("max-item-count"));
    // Room for one text line more than the item count. With 4 items, ascent plus descent 20,
    // spacing 5 and scale 2 this gives (5 * 20 + 4 * 5) / 2 = 60. The layout is updated first
    // because the font metrics are read from the editor.
    if (items > 0) {
        mEditor->updateLayout();
        const double J = textDisplayScale();
        const double height = ((items + 1) * (mEditor->ascent() + mEditor->descent()) +
                               items * getAttrDouble(CTextString("paragraph-spacing"))) /
                              J;
        if (CError* error = setAttrDouble(CTextString("max-text-height"), height))
            return located(error, __LINE__, this);
    }
    // Comes after the paragraphs are in place, since the index refers to them.
    mEditor->selectParagraph(getAttrInt(CTextString("selected-paragraph")));
    requestScrollToSelection();
    return nullptr;
}

std::int32_t CTextView::addParagraph(const CTextString& text, bool sizeUpdate)
{
    const std::int32_t index = mEditor->addParagraph(text);
    // The return value is the index, so an error has no way out to the caller. Callers adding
    // several paragraphs pass false and run the size update once afterwards.
    if (sizeUpdate)
        if (CError* error = updateCompactSize()) {
            logError(error);
            discardError(error);
        }
    return index;
}

CError* CTextView::setParagraphs(const CTextStringArray& texts)
{
    mEditor->clearParagraphs();
    for (std::uint32_t k = 0; k < texts.count(); ++k)
        addParagraph(texts[k], false);
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    invalidate();
    return nullptr;
}

// Brings the editor in step with the area: margins first, then the automatic height, the available
// size, the clip areas and last the pending requests. A step that changes the height or the
// available size queues the area again, and the comparisons keep an unchanged area from queuing
// itself forever.
CError* CTextView::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CView::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__, this);
    if (!mEditor || !area())
        return nullptr;
    const double borders[4] = {
        area()->value(CViewArea::Reg::innerBorderLeft), area()->value(CViewArea::Reg::innerBorderRight),
        area()->value(CViewArea::Reg::innerBorderTop), area()->value(CViewArea::Reg::innerBorderBottom)};
    double* margins[4] = {&mEditor->marginLeft, &mEditor->marginRight, &mEditor->marginTop, &mEditor->marginBottom};
    bool marginsChanged = false;
    // The tolerance is absolute and tiny: between values of 2 and more, any difference at all
    // counts as a change.
    for (int k = 0; k < 4; ++k)
        marginsChanged = marginsChanged || std::fabs(*margins[k] - borders[k]) > kTolerance;
    if (marginsChanged) {
        for (int k = 0; k < 4; ++k)
            *margins[k] = borders[k];
        mEditor->requestRelayout();
    }
    double width = 0, height = 0;
    mEditor->getTextSize(width, height);
    // Automatic height runs only with a maximum above 1 and only when the text height differs from
    // the last one handled, so a pass with unchanged text leaves "height" alone.
    if (mMaxTextHeight > 1 && std::fabs(height - mLastTextHeight) > kTolerance) {
        mLastTextHeight = height;
        const double h = height / textDisplayScale();
        // The text may exceed the maximum by up to 8 before it is capped. With a maximum of 100, a
        // text of 105 gives 105.3, while one of 108 gives 100.
        if (CError* error = setAttrDouble(CTextString("height"), h < mMaxTextHeight + 8 ? h + 0.3 : mMaxTextHeight))
            return located(error, __LINE__, this);
        queueOwnArea();
    }
    // The editor takes the area's size as it is, without the division by the display scale that
    // the "height" attribute needs.
    if (std::fabs(total.width - mEditor->availableWidth()) > kTolerance) {
        mEditor->setAvailableWidth(total.width);
        queueOwnArea();
    }
    if (std::fabs(total.height - mEditor->availableHeight()) > kTolerance) {
        mEditor->setAvailableHeight(total.height);
        queueOwnArea();
    }
    // Placed after the margins and available size are set, as the clip areas are derived from the
    // editor.
    updateAreaRects();
    // One-shot requests; a failed edit box keeps the keyboard request.
    if (mEditRequested) {
        // Cleared before the call, so a failure is not retried on every pass and a request made
        // during the call survives for the next one.
        mEditRequested = false;
        if (CError* error = showEditBox())
            return located(error, __LINE__, this);
    }
    if (mKeyboardRequested) {
        mKeyboardRequested = false;
        if (CError* error = openVirtualKeyboard())
            return located(error, __LINE__, this);
    }
    return nullptr;
}

// Publishes the text size in attribute units, then corrects what depends on it: scroll position,
// caret and, for a while, the paragraph kept in sight. An error at any step skips the later ones.
CError* CTextView::updateCompactSize()
{
    if (!mEditor)
        return nullptr;
    double width = 0, height = 0;
    mEditor->getTextSize(width, height);
    const double J = textDisplayScale();
    if (!mIsTextWrapped) {
        // Added before the division, so it is in layout pixels: an editable text 100 wide at scale
        // 2 gives a compact width of 51.
        if (!mEditor->isReadOnly)
            width += 2;
        if (CError* error = setAttrDouble(CTextString("compact-width"), width / J))
            return located(error, __LINE__, this);
    }
    // Rounded up so that the last line is not cut: 41 at scale 2 gives 21, not 20.5.
    if (CError* error = setAttrDouble(CTextString("compact-height"), std::ceil(height / J)))
        return located(error, __LINE__, this);
    if (CError* error = clampScroll())
        return located(error, __LINE__, this);
    mEditor->refreshCaret();
    // While the deadline runs, each size update scrolls again, because a changed text size can
    // move the target paragraph.
    if (getTime() < mScrollUntilTime)
        return located(scrollToParagraph(1), __LINE__, this);
    return nullptr;
}

} // namespace nrv
