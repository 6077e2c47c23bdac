// Caret and selection placement, repaint requests, the mouse and the
// paragraph selection of the editor.
#include "UI/Text/CTextEditor.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {
// From 2 upwards neighbouring doubles lie farther apart than this, so for such coordinates the
// comparison amounts to exact equality.
constexpr double kEpsilon = 0x1p-52;
} // namespace

// preferredX is left out, so two equal positions can still differ in it.
bool CTextPosition::operator==(const CTextPosition& other) const
{
    return std::fabs(y - other.y) <= kEpsilon && std::fabs(x - other.x) <= kEpsilon && index == other.index;
}

CTextEditor::CTextEditor(CTextLayoutOwner* owner) : CTextWrapper(owner) {}

CTextEditor::~CTextEditor()
{
    // The editor owns the states this list points to.
    for (CTextEditState* state : mUndoStates)
        delete state;
}

// Updates the layout first, so y is looked up in current lines. A text of one line answers for any
// y, even a negative one; with more lines, y must lie between a line's top and its bottom, the
// bottom excluded, or the result is null.
CTextLine* CTextEditor::lineAt(double y, bool includeSeparators)
{
    updateLayout();
    CTextLine* line = nullptr;
    if (lineCount() == 1) {
        line = firstLine();
    } else {
        if (y < 0)
            return nullptr;
        line = findLine(y);
        if (!line || y < line->y || y >= line->y + line->height)
            return nullptr;
    }
    if (line && !includeSeparators && isSeparator(line->paragraphIndex))
        return nullptr;
    return line;
}

std::int32_t CTextEditor::paragraphOf(const CTextPosition& position)
{
    // Tested before the lookup because lineAt returns the only line of a one-line text even for
    // the -1 of an unplaced position.
    if (!position.hasLine())
        return -1;
    const CTextLine* line = lineAt(position.y, true);
    return line ? line->paragraphIndex : -1;
}

void CTextEditor::repaintCaretAt(const CTextPosition& position)
{
    if (!owner() || !position.hasLine())
        return;
    const CTextLine* line = lineAt(position.y, true);
    if (!line)
        return;
    owner()->updateTextAreaRects();
    owner()->invalidateTextRect({position.x, line->y, 2.0, line->height});
}

// The area reaches 4 units past the text on both sides and 1 below it: with 200 available it runs
// from -4 to 204.
void CTextEditor::repaintRow(std::int32_t index)
{
    if (!owner())
        return;
    const CTextParagraph& row = paragraph(index);
    owner()->updateTextAreaRects();
    owner()->invalidateTextRect({-4.0, row.startY, availableWidth() + 8.0, row.height + 1.0});
}

// Covers the rectangles as they stand now, so setSelectionEnd calls it before and after the change
// to reach both the old and the new area.
void CTextEditor::repaintSelection()
{
    if (!owner())
        return;
    owner()->updateTextAreaRects();
    for (const CRealRect& rect : selectionRects)
        owner()->invalidateTextRect(rect);
}

// Walks the line's runs with a pen and picks the boundary nearer to x: in a run from 0 to 10, x =
// 4 gives the place before it and x = 7 the place after it. Past the last run the position is the
// line's end. A null line only sets y to -1 and leaves index and x as they were.
void CTextEditor::positionFromX(double x, const CTextLine* line, CTextPosition& position, bool repaintCaret,
                                bool setPreferred)
{
    if (repaintCaret)
        repaintCaretAt(position);
    if (!line) {
        position.y = -1.0;
        return;
    }
    position.y = line->y;
    double pen = line->x;
    bool placed = false;
    const std::uint32_t n = line->runs.size();
    for (std::uint32_t j = 0; j < n && !placed; ++j) {
        const CTextRun& run = line->runs[j];
        if (x < pen + run.advance * 0.5) {
            position.index = run.charIndex;
            position.x = pen;
            placed = true;
            break;
        }
        pen += run.advance + (run.isSpace ? line->justifyExtra : 0.0);
        if (x < pen) {
            // Takes the next run's own index instead of adding 1, since the indices of
            // neighbouring runs need not be consecutive.
            position.index = j + 1 < n ? line->runs[j + 1].charIndex : run.charIndex + 1;
            position.x = pen;
            placed = true;
        }
    }
    if (!placed) {
        position.index = n > 0 ? line->runs[n - 1].charIndex + 1 : line->startIndex;
        position.x = n > 0 ? pen : line->x;
    }
    position.x = std::max(position.x, 0.0);
    if (setPreferred)
        position.preferredX = position.x;
    if (repaintCaret)
        repaintCaretAt(position);
}

// Moves an index that overruns its paragraph into a neighbouring one, counting each paragraph
// break as one place. With lengths 3 and 5, index 5 in paragraph 0 becomes index 1 in paragraph 1,
// and index -1 in paragraph 1 becomes index 3 in paragraph 0. At either end of the text the index
// is clamped.
void CTextEditor::carry(std::int32_t& p, std::int32_t& index) const
{
    const std::int32_t count = paragraphCount();
    if (p < 0) {
        p = 0;
        index = 0;
    }
    while (index > paragraph(p).length()) {
        if (p + 1 >= count) {
            index = paragraph(p).length();
            break;
        }
        index -= paragraph(p).length() + 1;
        ++p;
    }
    while (index < 0) {
        if (p == 0) {
            index = 0;
            break;
        }
        --p;
        index += paragraph(p).length() + 1;
    }
}

// Finds the line and x of a character index after carry has normalised it. An index inside a run
// that spans several characters snaps to a run start: with runs at 0 and 2, index 1 goes to 2
// forward and to 0 backward.
void CTextEditor::positionFromIndex(std::int32_t p, std::int32_t index, CTextPosition& position, bool repaintCaret,
                                    bool setPreferred, bool backward)
{
    updateLayout();
    if (repaintCaret)
        repaintCaretAt(position);
    carry(p, index);
    position.index = index;
    const CTextParagraph& row = paragraph(p);
    // No line can show the index, so the position is marked as unplaced and preferredX keeps its
    // value.
    if (row.lines.empty() || index < row.lines[0]->startIndex) {
        position.y = -1.0;
        position.x = 0.0;
        return;
    }
    for (std::uint32_t l = 0; l < row.lines.size(); ++l) {
        const CTextLine* line = row.lines[l];
        const CTextLine* following = l + 1 < row.lines.size() ? row.lines[l + 1] : nullptr;
        // At a wrap the index belongs to both lines. If lines start at 0 and 6, index 6 is passed
        // on to the second line, where it is drawn at the start.
        const bool nextStartsHere = following && following->startIndex <= index;
        double x = line->x;
        std::int32_t stop = -1;
        const std::uint32_t n = line->runs.size();
        for (std::uint32_t j = 0; j < n; ++j) {
            const CTextRun& run = line->runs[j];
            // Backward, the last run holds an index only up to its own
            // character: past it the position is the line's end.
            if (backward ? (j + 1 < n ? index < line->runs[j + 1].charIndex : !nextStartsHere && index <= run.charIndex)
                         : run.charIndex >= index) {
                stop = std::int32_t(j);
                break;
            }
            x += run.advance + (run.isSpace ? line->justifyExtra : 0.0);
        }
        if (stop >= 0)
            position.index = line->runs[std::uint32_t(stop)].charIndex;
        else if (nextStartsHere)
            continue;
        position.y = line->y;
        position.x = std::max(x, 0.0);
        break;
    }
    if (setPreferred)
        position.preferredX = position.x;
    if (repaintCaret)
        repaintCaretAt(position);
}

// Leaves the selection alone; a caller that wants it to follow has to collapse or extend it
// afterwards.
void CTextEditor::placeCaret(std::int32_t p, std::int32_t index, bool backward)
{
    positionFromIndex(p, index, caret, true, true, backward);
}

void CTextEditor::resetCaret()
{
    caretVisible = false;
    caretBlinkHold = false;
    // Has to run before the caret is cleared, while its old place is still known.
    repaintCaretAt(caret);
    caret = CTextPosition();
    collapseSelection(false);
}

void CTextEditor::toggleCaretBlink()
{
    // Uses up one blink tick, so a caret just shown by beginEditing is not hidden at once.
    if (caretBlinkHold) {
        caretBlinkHold = false;
        return;
    }
    caretVisible = !caretVisible;
    repaintCaretAt(caret);
}

void CTextEditor::beginEditing(bool all, bool pending)
{
    caretVisible = true;
    caretBlinkHold = true;
    escapePressed = false;
    repaintCaretAt(caret);
    if (all && !isReadOnly) {
        // While this is set, dragging does not change the selection and a press selects everything
        // again; the next click on an active line clears it.
        selectAllPending = pending;
        selectAll(true);
    }
}

void CTextEditor::updateSelectionRects()
{
    // Cleared first, so each early return below leaves an empty highlight.
    for (CRealRect& rect : selectionRects)
        rect = CRealRect();
    if (isReadOnly || !selectionAnchor.hasLine() || !selectionEnd.hasLine() || selectionIsEmpty())
        return;
    // Indices count within a paragraph, so paragraphs are compared first and indices only when
    // they match.
    const std::int32_t pa = paragraphOf(selectionAnchor), pe = paragraphOf(selectionEnd);
    const bool anchorFirst = pa < pe || (pa == pe && selectionAnchor.index <= selectionEnd.index);
    const CTextPosition& start = anchorFirst ? selectionAnchor : selectionEnd;
    const CTextPosition& end = anchorFirst ? selectionEnd : selectionAnchor;
    const CTextLine* startLine = lineAt(start.y, true);
    const CTextLine* endLine = lineAt(end.y, true);
    if (!startLine || !endLine)
        return;
    if (startLine == endLine) {
        selectionRects[0] = {start.x, startLine->y, end.x - start.x + 1, startLine->height};
        return;
    }
    selectionRects[0] = {start.x, startLine->y, availableWidth() - start.x, startLine->height};
    selectionRects[2] = {0.0, endLine->y, end.x + 1, endLine->height};
    const double top = startLine->y + startLine->height;
    if (endLine->y - top >= 0)
        selectionRects[1] = {0.0, top, availableWidth(), endLine->y - top};
}

void CTextEditor::collapseSelection(bool repaint)
{
    // The old rectangles must be repainted before updateSelectionRects empties them.
    if (repaint)
        repaintSelection();
    selectionAnchor = caret;
    selectionAnchor.preferredX = caret.preferredX;
    selectionEnd = selectionAnchor;
    updateSelectionRects();
    if (repaint)
        repaintSelection();
}

void CTextEditor::setSelectionEnd(const CTextPosition& position)
{
    repaintSelection();
    selectionEnd = position;
    updateSelectionRects();
    repaintSelection();
}

void CTextEditor::selectAll(bool moveCaret)
{
    if (moveCaret) {
        CTextPosition moved = caret;
        // The large x lies past the end of an ordinary line, so the caret goes behind the last
        // character of the first line. A copy is moved so that the old place can still be
        // repainted.
        positionFromX(9999.0, lineAt(0.0, true), moved, false, false);
        if (!(moved == caret)) {
            repaintCaretAt(caret);
            caret = moved;
            repaintCaretAt(caret);
            collapseSelection(false);
        }
    }
    repaintSelection();
    const std::int32_t last = std::max(paragraphCount() - 1, 0);
    positionFromIndex(0, 0, selectionAnchor, false, false, false);
    positionFromIndex(last, paragraph(last).length(), selectionEnd, false, false, false);
    updateSelectionRects();
    repaintSelection();
}

bool CTextEditor::isInactiveAt(double y)
{
    const CTextLine* line = lineAt(y, false);
    return !line || paragraph(line->paragraphIndex).isDisabled;
}

bool CTextEditor::selectParagraph(std::int32_t index)
{
    // A disabled target falls back to the current selection, which then counts as no change. If
    // that paragraph is disabled too, the selection is cleared to -1.
    if (paragraph(index).isDisabled)
        index = paragraph(selectedParagraph).isDisabled && selectedParagraph >= 0 ? -1 : selectedParagraph;
    if (!isParagraphSelectable || index == selectedParagraph)
        return false;
    // The repaint takes the highlight's area from the selection, so the
    // new one is in place before either row is repainted.
    const std::int32_t previous = selectedParagraph;
    selectedParagraph = index;
    repaintRow(previous);
    repaintRow(index);
    return true;
}

void CTextEditor::mouseMoveAt(double x, double y, bool dragging)
{
    if (isParagraphHoverable) {
        std::int32_t hovered = -1;
        const CTextLine* line = lineAt(y, false);
        if (line && x >= 0 && x <= availableWidth() && !paragraph(line->paragraphIndex).isDisabled)
            hovered = line->paragraphIndex;
        if (hovered != hoveredParagraph) {
            repaintRow(hoveredParagraph);
            hoveredParagraph = hovered;
            repaintRow(hoveredParagraph);
        }
    }
    if (dragging && !selectAllPending) {
        // Works on a copy: over a separator or outside the lines it comes back unplaced, and the
        // selection keeps its last end.
        CTextPosition position = selectionEnd;
        positionFromX(x, lineAt(y, false), position, false, false);
        if (position.hasLine())
            setSelectionEnd(position);
    }
}

void CTextEditor::mousePressAt(double x, double y, bool doubleClick)
{
    if (isInactiveAt(y))
        return;
    if (!isReadOnly) {
        if (doubleClick) {
            selectAll(true);
        } else {
            positionFromX(x, lineAt(y, false), caret, true, true);
            collapseSelection(true);
        }
    }
    // The press above has just collapsed the selection, so a pending select-all is applied again,
    // without moving the caret from where the press put it.
    if (selectAllPending)
        selectAll(false);
}

void CTextEditor::mouseClickAt(double y)
{
    if (isInactiveAt(y))
        return;
    // The line cannot be null here, as isInactiveAt has made the same lookup and returned when it
    // found none.
    selectParagraph(lineAt(y, false)->paragraphIndex);
    if (selectAllPending) {
        selectAllPending = false;
        selectAll(false);
    }
}

void CTextEditor::refreshCaret()
{
    // Recomputes x and y in the current layout for the caret's paragraph and index, without a
    // repaint and without touching preferredX. A caret without a line is left as it is.
    const std::int32_t p = paragraphOf(caret);
    if (p >= 0)
        positionFromIndex(p, caret.index, caret, false, false, false);
}

// Builds a table indexed by character code. For "09" it has 58 entries with only 48 and 57 set, so
// accepts refuses 50 as unset and 65 as out of range. An empty string leaves no table, and then
// every character is accepted.
void CTextEditor::setAcceptChars(const CTextString& chars)
{
    mAcceptTable.reset();
    if (chars.empty())
        return;
    std::uint32_t highest = 0;
    for (std::uint32_t i = 0; i < chars.length(); ++i)
        highest = std::max(highest, chars.at(i));
    mAcceptTable.setSize(highest + 1);
    std::fill(mAcceptTable.begin(), mAcceptTable.end(), false);
    for (std::uint32_t i = 0; i < chars.length(); ++i)
        mAcceptTable[chars.at(i)] = true;
}

bool CTextEditor::accepts(std::uint32_t code) const
{
    return mAcceptTable.empty() || (code < mAcceptTable.size() && mAcceptTable[code]);
}

} // namespace nrv
