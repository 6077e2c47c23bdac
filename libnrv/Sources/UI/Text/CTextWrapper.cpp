/*
 * Keeps the list of paragraphs and turns it into lines with positions. Setters only leave marks:
 * mMetricsDirty for everything, mDirtyParagraphs for single paragraphs, mPositionsDirty for the
 * line tops. updateLayout works them off in that order: font metrics first, then layoutParagraph
 * for each paragraph concerned, then placeLines, which stacks and links the lines and rebuilds the
 * index that findLine searches. The index and the links between lines borrow pointers to lines
 * held by the paragraphs, so they have to be rebuilt whenever lines go away.
 */
#include "UI/Text/CTextWrapper.h"

#include <cstdio>
#include "Graphics/CFont.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Resources/CImageSetObject.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CTextWrapper";
constexpr double kEpsilon = 0x1p-52;

const CImage* definitionImage(const CTextString& set, const CTextString& image)
{
    return CImageSetObject::findImage(set, image, true);
}

// Whether the text begins with "[N/A]" (a prefix test: find would scan a
// long text to its end).
bool startsUnavailable(const CTextString& text)
{
    static const char kMark[] = "[N/A]";
    if (text.length() < 5)
        return false;
    for (std::uint32_t k = 0; k < 5; ++k)
        if (text.at(k) != std::uint32_t(static_cast<unsigned char>(kMark[k])))
            return false;
    return true;
}

bool changed(double a, double b)
{
    // The tolerance is absolute: from 2 upwards neighbouring doubles lie further apart than this,
    // so there any difference counts. A NaN compares false and so is not taken over by the
    // setters.
    return std::fabs(a - b) > kEpsilon;
}

CTextString twoDecimals(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return CTextString(buffer);
}

} // namespace

CTextWrapper::CTextWrapper(CTextLayoutOwner* owner) : mOwner(owner), mImageLookup(definitionImage) {}

CTextWrapper::~CTextWrapper()
{
    for (CTextParagraph* paragraph : mParagraphs)
        delete paragraph;
}

CError* CTextWrapper::setFontObject(const CFontObject* object)
{
    if (!object)
        return NRV_NEW_ERROR("@nrvstr_CTextWrapper_setFontObject_NoFontObject Font object is empty.");
    const CFont* fonts[kFontSlots];
    for (std::int32_t i = 0; i < kFontSlots; ++i)
        fonts[i] = object->style(i);
    setFonts(fonts);
    return nullptr;
}

void CTextWrapper::setFonts(const CFont* const fonts[kFontSlots])
{
    for (std::int32_t i = 0; i < kFontSlots; ++i) {
        // With no regular font either, the slot stays null, and updateLayout then holds back the
        // full pass.
        const CFont* font = fonts[i] ? fonts[i] : fonts[kRegular];
        // Only the pointers are compared; a font edited in place needs requestRelayout.
        if (font != mFonts[i]) {
            mFonts[i] = font;
            mMetricsDirty = true;
        }
    }
}

void CTextWrapper::setImageLookup(ImageLookup lookup)
{
    mImageLookup = lookup ? lookup : definitionImage;
    mMetricsDirty = true;
}

void CTextWrapper::setParagraphText(std::int32_t index, const CTextString& text)
{
    CTextParagraph* paragraph = mutableParagraph(index);
    if (!paragraph)
        return;
    // Cleared first, so that a new text without the mark enables the paragraph again.
    paragraph->isDisabled = false;
    paragraph->text = text;
    if (startsUnavailable(text)) {
        paragraph->isDisabled = true;
        paragraph->text = text.mid(5);
    }
    // The cut comes after the mark is dropped, so the mark does not use up the limit: with a limit
    // of 3, "[N/A]abcd" is stored as "abc".
    if (maxParagraphLength > 0 && paragraph->length() > maxParagraphLength)
        paragraph->text = paragraph->text.mid(0, maxParagraphLength);
    markDirty(index);
}

bool CTextWrapper::setParagraphTextIfChanged(std::int32_t index, const CTextString& text)
{
    const CTextParagraph* paragraph = mutableParagraph(index);
    // Compares with the stored text, from which the mark and any excess are already gone.
    if (!paragraph || paragraph->text == text)
        return false;
    setParagraphText(index, text);
    return true;
}

std::int32_t CTextWrapper::addParagraph(const CTextString& text)
{
    mParagraphs.add(new CTextParagraph());
    const std::int32_t index = paragraphCount() - 1;
    setParagraphText(index, text);
    return index;
}

void CTextWrapper::insertParagraph(std::int32_t index, const CTextString& text)
{
    // An index out of range is pulled in: -1 inserts at the front, anything past the count
    // appends.
    index = std::clamp(index, 0, paragraphCount());
    mParagraphs.insertAt(std::uint32_t(index), new CTextParagraph());
    // Dirty indexes at or after the gap name the paragraphs that moved on.
    for (std::int32_t& dirty : mDirtyParagraphs)
        if (dirty >= index)
            ++dirty;
    // This marks the new index dirty, so it must follow the shift above, which would otherwise
    // move that entry too. With 1 and 3 dirty, an insert at 2 leaves 1, 4 and 2.
    setParagraphText(index, text);
    renumberFrom(index + 1);
    mPositionsDirty = true;
}

void CTextWrapper::removeParagraph(std::int32_t index)
{
    CTextParagraph* paragraph = mutableParagraph(index);
    if (!paragraph)
        return;
    delete paragraph;
    mParagraphs.removeAt(std::uint32_t(index));
    // Runs backwards so that removing an entry does not skip the next one. Removing paragraph 2
    // turns the dirty indexes 1, 2, 4 into 1, 3.
    for (std::uint32_t k = mDirtyParagraphs.size(); k-- > 0;) {
        if (mDirtyParagraphs[k] == index)
            mDirtyParagraphs.removeAt(k);
        else if (mDirtyParagraphs[k] > index)
            --mDirtyParagraphs[k];
    }
    // The lines of the freed paragraph may still be in the index.
    mLineIndex.clear();
    renumberFrom(index);
    // Until placeLines links the lines anew, prev and next of the neighbouring lines still lead to
    // the removed ones.
    mPositionsDirty = true;
}

void CTextWrapper::clearParagraphs()
{
    for (CTextParagraph* paragraph : mParagraphs)
        delete paragraph;
    mParagraphs.reset();
    mDirtyParagraphs.clear();
    mLineIndex.clear();
    mPositionsDirty = true;
    mMetricsDirty = true;
}

const CTextParagraph& CTextWrapper::paragraph(std::int32_t index) const
{
    // The reference is good only while that paragraph stays in the list.
    return index >= 0 && index < paragraphCount() ? *mParagraphs[std::uint32_t(index)] : mDefaultParagraph;
}

bool CTextWrapper::isSeparator(std::int32_t index) const
{
    // The whole text must match. layoutParagraph starts such a paragraph with a content height of
    // 0 instead of the font's, so that the rule image sets the height.
    return paragraph(index).text == kSeparatorText;
}

void CTextWrapper::setActiveParagraph(std::int32_t index)
{
    if (index == mActiveParagraph)
        return;
    // The prefix is part of the text that is laid out, so the old and the new paragraph both
    // change. An index of -1 may be marked: layoutParagraph skips indexes outside the list.
    markDirty(mActiveParagraph);
    markDirty(index);
    mActiveParagraph = index;
    if (mOwner)
        mOwner->queueTextAreaUpdate();
}

void CTextWrapper::renumberFrom(std::int32_t index)
{
    for (std::int32_t p = std::max(index, 0); p < paragraphCount(); ++p)
        for (CTextLine* line : mParagraphs[std::uint32_t(p)]->lines)
            line->paragraphIndex = p;
}

void CTextWrapper::refreshMetrics()
{
    // The caller has checked that there is a regular font. layoutParagraph reads these values, so
    // they are set before any paragraph is laid out.
    const CFont* regular = mFonts[kRegular];
    mAscent = regular->ascent * mScale * 0.9998;
    mDescent = regular->descent * mScale;
    mFontHeight = regular->height * mScale;
}

void CTextWrapper::updateLayout()
{
    // A new scale marks nothing by itself; requestRelayout brings it to paragraphs already laid
    // out.
    mScale = mOwner ? mOwner->textDisplayScale() : 1.0;
    if (mParagraphs.empty() && !allowNoParagraphs)
        addParagraph(CTextString());
    // The glyph measures are cached per thread and shared by its wrappers. A new pass makes them
    // stale, so none from another font or scale is used.
    if ((mMetricsDirty && mFonts[kRegular]) || !mDirtyParagraphs.empty())
        beginLayoutPass();
    // Without a regular font the mark stays set, and the full pass runs once a font arrives.
    if (mMetricsDirty && mFonts[kRegular]) {
        mMetricsDirty = false;
        refreshMetrics();
        for (std::int32_t p = 0; p < paragraphCount(); ++p)
            layoutParagraph(p);
    } else {
        for (std::int32_t p : mDirtyParagraphs)
            layoutParagraph(p);
    }
    mDirtyParagraphs.clear();
    // layoutParagraph sets this mark, so new lines are placed in the same call.
    if (mPositionsDirty)
        placeLines();
}

void CTextWrapper::placeLines()
{
    mPositionsDirty = false;
    double y = 0.0;
    CTextLine* previous = nullptr;
    mTextWidth = 0.0;
    mLineIndex.clear();
    // Top-aligned text has no offset to wait for: its tops are rounded and
    // indexed in the same walk (a second walk over every line was a good
    // share of a relayout after one edit).
    const bool atTop = mIsTopAligned;
    for (std::int32_t p = 0; p < paragraphCount(); ++p) {
        CTextParagraph& paragraph = *mParagraphs[std::uint32_t(p)];
        // Taken before the spacing is added: the gap above a paragraph lies between startY and its
        // first line and is not part of its height.
        paragraph.startY = atTop ? std::round(y) : y;
        paragraph.height = 0.0;
        if (p > 0)
            y += mParagraphSpacing * mScale;
        for (CTextLine* line : paragraph.lines) {
            line->prev = previous;
            line->next = nullptr;
            if (previous)
                previous->next = line;
            previous = line;
            // Only the stored top is rounded; y keeps its fraction, so errors do not add up. Three
            // one-line paragraphs, 10 high with a spacing of 2.5 at scale 1, get tops 0, 13 and
            // 25; going on from the rounded 13 would give 26.
            line->y = atTop ? std::round(y) : y;
            if (atTop)
                mLineIndex.push_back({line->y, line});
            paragraph.height += line->height;
            y += line->height;
            mTextWidth = std::max(mTextWidth, line->width);
        }
    }
    // Text without any line still reports the height of the font.
    mTextHeight = previous ? y : mAscent + mDescent;
    if (!atTop) {
        // Negative when the text is taller than the space: 100 available and 140 of text give -20,
        // so it sticks out equally at both ends.
        const double offset = (mAvailableHeight - mTextHeight) * 0.5;
        for (CTextParagraph* paragraph : mParagraphs) {
            paragraph->startY = std::round(paragraph->startY + offset);
            for (CTextLine* line : paragraph->lines) {
                line->y = std::round(line->y + offset);
                mLineIndex.push_back({line->y, line});
            }
        }
    }
    // Negative line spacing can make tops fall back: keep the index sorted,
    // a later line replacing an earlier one of the same top.
    const auto byTop = [](const IndexEntry& a, const IndexEntry& b) { return a.y < b.y; };
    // The sort must be stable: lines with equal tops have to stay in text order for the later one
    // to win below.
    if (!std::is_sorted(mLineIndex.begin(), mLineIndex.end(), byTop))
        std::stable_sort(mLineIndex.begin(), mLineIndex.end(), byTop);
    // Compacts in place: tops 0, 12, 12, 24 become 0, 12, 24, with the second line at 12 kept.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < mLineIndex.size(); ++k) {
        if (kept > 0 && mLineIndex[kept - 1].y == mLineIndex[k].y)
            mLineIndex[kept - 1] = mLineIndex[k];
        else
            mLineIndex[kept++] = mLineIndex[k];
    }
    mLineIndex.resize(kept);
}

void CTextWrapper::getTextSize(double& width, double& height)
{
    updateLayout();
    width = mTextWidth;
    height = mTextHeight;
}

// Runs no layout itself and sees the index as placeLines last left it; after a removal it finds
// nothing until updateLayout has run.
CTextLine* CTextWrapper::findLine(double y) const
{
    if (mLineIndex.empty())
        return nullptr;
    // Finds the first top below y on the screen and steps back one. With tops 0, 12 and 24, a y of
    // 15 gives the line at 12, and -5 gives the line at 0.
    auto above = std::upper_bound(mLineIndex.begin(), mLineIndex.end(), y,
                                  [](double v, const IndexEntry& e) { return v < e.y; });
    return above == mLineIndex.begin() ? above->line : (above - 1)->line;
}

CTextLine* CTextWrapper::firstLine() const
{
    // A paragraph can have no lines, as when wrapping is on and less than one pixel of width
    // remains.
    for (const CTextParagraph* paragraph : mParagraphs)
        if (!paragraph->lines.empty())
            return paragraph->lines[0];
    return nullptr;
}

std::int32_t CTextWrapper::lineCount() const
{
    std::int32_t count = 0;
    for (const CTextParagraph* paragraph : mParagraphs)
        count += std::int32_t(paragraph->lines.size());
    return count;
}

void CTextWrapper::setAvailableWidth(double width)
{
    if (changed(width, mAvailableWidth)) {
        mAvailableWidth = width;
        // The width decides both the wraps and each line's x, which layoutParagraph works out, so
        // every paragraph is laid out again.
        mMetricsDirty = true;
    }
}

void CTextWrapper::setAvailableHeight(double height)
{
    if (changed(height, mAvailableHeight)) {
        mAvailableHeight = height;
        mMetricsDirty = true;
    }
}

void CTextWrapper::setLineSpacing(double spacing)
{
    if (changed(spacing, mLineSpacing)) {
        mLineSpacing = spacing;
        mMetricsDirty = true;
    }
}

void CTextWrapper::setParagraphSpacing(double spacing)
{
    if (changed(spacing, mParagraphSpacing)) {
        mParagraphSpacing = spacing;
        // Only placeLines reads this spacing, so the lines themselves can stay. Line spacing, in
        // contrast, goes into line heights and glyph offsets and needs the full pass.
        mPositionsDirty = true;
    }
}

void CTextWrapper::setWrapped(bool wrapped)
{
    if (wrapped != mIsWrapped) {
        mIsWrapped = wrapped;
        mMetricsDirty = true;
    }
}

void CTextWrapper::setAlignment(std::int32_t alignment)
{
    if (alignment != mAlignment) {
        mAlignment = alignment;
        mMetricsDirty = true;
    }
}

void CTextWrapper::setTopAligned(bool topAligned)
{
    if (topAligned != mIsTopAligned) {
        mIsTopAligned = topAligned;
        mMetricsDirty = true;
    }
}

void CTextWrapper::dumpLayout(CTextStringArray& out)
{
    const CFont* regular = mFonts[kRegular];
    if (!regular)
        return;
    double width = 0, height = 0;
    // Brings the layout up to date first; the scale, tops and heights printed below depend on it.
    getTextSize(width, height);
    auto line = [&](const char* label, double v) {
        CTextString text(label);
        text.append(twoDecimals(v));
        out.add(text);
    };
    line("FontAscent ", regular->ascent * mScale * 0.9998);
    line("FontDescent ", regular->descent * mScale);
    line("FontHeight ", regular->height * mScale);
    CTextString size("TextSize ");
    size.append(twoDecimals(width));
    size.appendNarrow(" x ");
    size.append(twoDecimals(height));
    out.add(size);
    line("AvailableHeight ", mAvailableHeight);
    // The offset is printed before rounding, while the tops below are already rounded.
    line("AlignOffsetY ", mIsTopAligned ? 0.0 : (mAvailableHeight - mTextHeight) * 0.5);
    char label[96];
    for (std::int32_t p = 0; p < paragraphCount(); ++p) {
        const CTextParagraph& paragraph = *mParagraphs[std::uint32_t(p)];
        std::snprintf(label, sizeof label, "Paragraph[%d].StartY ", int(p));
        line(label, paragraph.startY);
        for (std::uint32_t j = 0; j < paragraph.lines.size(); ++j) {
            std::snprintf(label, sizeof label, "Paragraph[%d].Line[%u].StartY ", int(p), j);
            line(label, paragraph.lines[j]->y);
            std::snprintf(label, sizeof label, "Paragraph[%d].Line[%u].Height ", int(p), j);
            line(label, paragraph.lines[j]->height);
        }
    }
}

} // namespace nrv
