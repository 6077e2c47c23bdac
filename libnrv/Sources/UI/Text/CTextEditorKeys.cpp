// The key table of the editor: typing, deleting, moves, tabs, paragraph
// splits, the clipboard keys and undo.
#include "UI/Text/CTextEditor.h"

#include <algorithm>

namespace nrv {

// Counts the steps of a Ctrl move or deletion. Forward it stops on the next space or at the end:
// in "ab cd", 0 gives 2 and 2 gives 3. Backward it stops just after the previous space: 5 gives 2
// and 3 gives 3. With nothing left in that direction it answers 1, a step over the paragraph
// boundary.
std::int32_t CTextEditor::wordDistance(std::int32_t p, std::int32_t index, bool forward) const
{
    const CTextString& text = paragraphText(p);
    const std::int32_t length = std::int32_t(text.length());
    if (forward) {
        if (index >= length)
            return 1;
        for (std::int32_t k = index, d = 1;; ++d) {
            ++k;
            if (k < length && text.at(std::uint32_t(k)) == ' ')
                return d;
            if (k >= length - 1)
                return d + 1;
        }
    }
    if (index <= 0)
        return 1;
    // The character right before the caret is skipped, so a caret just after a space does not stop
    // at once.
    std::int32_t k = std::min(index, length) - 1;
    if (k <= 0)
        return index;
    for (std::int32_t d = 1;; ++d) {
        --k;
        // An index past the end is searched from the end, so the excess is added back to the
        // distance.
        if (k <= 0)
            return d + 1 + (index - std::min(index, length));
        if (text.at(std::uint32_t(k)) == ' ')
            return d + (index - std::min(index, length));
    }
}

void CTextEditor::moveVertically(std::int32_t lines, bool down)
{
    const CTextLine* line = lineAt(caret.y, true);
    if (!line)
        return;
    if (!(down ? line->next : line->prev)) {
        // On the last line a downward move goes to the line's end, on the first an upward move to
        // its start; this also sets preferredX anew.
        positionFromX(down ? availableWidth() : 0.0, line, caret, true, true);
        return;
    }
    for (std::int32_t k = 0; k < lines; ++k) {
        const CTextLine* step = down ? line->next : line->prev;
        if (!step)
            break;
        line = step;
    }
    // With fewer lines than asked, the move ends on the last one reached. preferredX is kept, so
    // passing a short line does not lose the column.
    positionFromX(caret.preferredX, line, caret, true, false);
}

bool CTextEditor::handleKey(std::int32_t code, bool ctrl, bool shift)
{
    caretVisible = true;
    caretBlinkHold = true;
    if (isReadOnly || code < 0)
        return false;
    // A refused character returns before the selection or the history is touched.
    if (code < kFirstKey && !accepts(std::uint32_t(code)))
        return false;
    const CTextLine* line = caret.hasLine() ? lineAt(caret.y, true) : nullptr;
    if (!line)
        return false;
    // Undo and redo return at once: restore() rebuilds all paragraphs, so line must not be used
    // afterwards.
    if (code == kUndo) {
        undo();
        return false;
    }
    if (code == kRedo) {
        redo();
        return false;
    }
    if (selectionIsEmpty())
        collapseSelection(false);
    const std::int32_t p = line->paragraphIndex;
    bool moved = false, collapse = false;
    if (code < kFirstKey) {
        if (code == ' ') {
            // A snapshot per typed space, not per character, lets undo go back through typed text
            // about a word at a time.
            pushUndoState();
        } else {
            // Typing after an undo makes the redo states stale.
            for (std::uint32_t k = mUndoStates.size(); k-- > std::uint32_t(mUndoIndex + 1);)
                delete mUndoStates[k];
            mUndoStates.setSize(std::uint32_t(mUndoIndex + 1));
        }
        deleteSelection(false);
        insertChar(std::uint32_t(code));
        collapse = true;
    } else {
        switch (code) {
        case kEscape:
            escapePressed = true;
            collapseSelection(true);
            return true;
        case kDelete:
        case kBackspace: {
            pushUndoState();
            if (!selectionIsEmpty()) {
                deleteSelection(false);
                break;
            }
            const bool forward = code == kDelete;
            const std::int32_t n = ctrl ? wordDistance(p, caret.index, forward) : 1;
            if (forward)
                deleteRange(p, caret.index, p, caret.index + n);
            else
                deleteRange(p, caret.index - n, p, caret.index);
            collapseSelection(true);
            break;
        }
        case kTab:
            pushUndoState();
            deleteSelection(false);
            insertText(CTextString("    "));
            collapse = true;
            break;
        case kEnter:
            pushUndoState();
            deleteSelection(false);
            // Ctrl+Enter breaks the line inside the paragraph; Enter alone starts a new paragraph.
            if (ctrl)
                insertChar(kLineBreak);
            else
                splitParagraph();
            collapse = true;
            break;
        case kHome:
        case kEnd: {
            const bool home = code == kHome;
            const CTextLine* target = line;
            // The line links run across paragraphs, so with Ctrl this reaches the first or last
            // line of the whole text.
            if (ctrl)
                while (home ? target->prev : target->next)
                    target = home ? target->prev : target->next;
            positionFromX(home ? 0.0 : availableWidth(), target, caret, true, true);
            moved = true;
            break;
        }
        case kUp:
        case kPageUp:
        case kDown:
        case kPageDown:
            moveVertically(code == kUp || code == kDown ? 1 : 10, code == kDown || code == kPageDown);
            moved = true;
            break;
        case kLeft:
        case kRight: {
            const bool forward = code == kRight;
            const std::int32_t n = ctrl ? wordDistance(p, caret.index, forward) : 1;
            placeCaret(p, caret.index + (forward ? n : -n), !forward);
            caretVisible = true;
            moved = true;
            break;
        }
        case kSelectAll:
            selectAll(true);
            break;
        case kCut:
        case kCopy:
            copySelection();
            // Copied first, since the deletion collapses the selection. deleteSelection() takes
            // the undo snapshot itself here.
            if (code == kCut)
                deleteSelection(true);
            break;
        case kPaste:
            // This one snapshot covers both the deleted selection and the pasted text, since
            // neither call below takes its own; a single undo reverts both.
            pushUndoState();
            deleteSelection(false);
            paste();
            // paste() repaints no row when it adds paragraphs, and the text's height may have
            // changed.
            if (owner())
                owner()->invalidateText();
            break;
        default:
            break;
        }
    }
    if (moved) {
        if (shift)
            setSelectionEnd(caret);
        else
            collapseSelection(true);
    } else if (collapse) {
        collapseSelection(true);
    }
    return false;
}

} // namespace nrv
