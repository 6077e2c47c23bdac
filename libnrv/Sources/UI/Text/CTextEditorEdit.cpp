// Inserting, deleting, splitting and joining paragraphs, the clipboard and
// the undo history of the editor.
#include "UI/Text/CTextEditor.h"

#include "Core/CClipboard.h"

#include <algorithm>

namespace nrv {

namespace {

// The limit a paragraph's length is checked against.
std::int32_t lengthLimit(std::int32_t maxLength)
{
    return maxLength > 0 ? maxLength : 999999999;
}

CTextString joined(const CTextString& head, const CTextString& middle, const CTextString& tail)
{
    CTextString text = head;
    text.append(middle);
    text.append(tail);
    return text;
}

} // namespace

// Returns false and leaves the text untouched when the caret has no line or the paragraph is full.
// It does not consult accepts(); handleKey() does that, so Ctrl+Enter can insert kLineBreak
// whatever the table holds.
bool CTextEditor::insertChar(std::uint32_t code)
{
    const std::int32_t p = paragraphOf(caret);
    if (p < 0)
        return false;
    const CTextString& text = paragraphText(p);
    if (maxParagraphLength > 0 && text.length() >= std::uint32_t(maxParagraphLength))
        return false;
    const std::int32_t at = std::clamp(caret.index, 0, std::int32_t(text.length()));
    CTextString middle;
    middle.appendChar(code);
    // The row is repainted on both sides of the layout, because the new text can change its
    // extent.
    repaintRow(p);
    setParagraphText(p, joined(text.mid(0, at), middle, text.mid(at)));
    updateLayout();
    repaintRow(p);
    placeCaret(p, at + 1);
    return true;
}

void CTextEditor::insertText(const CTextString& piece)
{
    const std::int32_t p = paragraphOf(caret);
    if (p < 0 || piece.empty())
        return;
    const CTextString& text = paragraphText(p);
    // Unlike insertChar(), this cuts a piece that is too long: with a limit of 10 and 8 characters
    // stored, a tab's four spaces find room 2, so two go in and the caret moves by 2.
    const std::int32_t room = std::max(lengthLimit(maxParagraphLength) - std::int32_t(text.length()), 0);
    const std::int32_t count = std::min(room, std::int32_t(piece.length()));
    if (count == 0)
        return;
    const std::int32_t at = std::clamp(caret.index, 0, std::int32_t(text.length()));
    repaintRow(p);
    setParagraphText(p, joined(text.mid(0, at), piece.mid(0, count), text.mid(at)));
    updateLayout();
    repaintRow(p);
    placeCaret(p, at + count);
}

void CTextEditor::splitParagraph()
{
    const std::int32_t p = paragraphOf(caret);
    if (p < 0)
        return;
    // A copy, because insertParagraph() changes the paragraphs before the tail is read. With
    // "abcd" and the caret at 2, the new paragraph p gets "ab", the old one becomes p + 1 with
    // "cd", and the caret goes to its start.
    const CTextString text = paragraphText(p);
    const std::int32_t at = std::clamp(caret.index, 0, std::int32_t(text.length()));
    insertParagraph(p, text.mid(0, at));
    setParagraphText(p + 1, text.mid(at));
    updateLayout();
    repaintRow(p);
    repaintRow(p + 1);
    placeCaret(p + 1, 0);
}

void CTextEditor::deleteRange(std::int32_t p1, std::int32_t i1, std::int32_t p2, std::int32_t i2)
{
    // Either end may lie outside its paragraph. Backspace at the start of "de" after "abc" asks
    // for (1, -1) to (1, 0); the carry makes that (0, 3) to (1, 0), so the two join as "abcde"
    // with the caret at 3.
    carry(p1, i1);
    carry(p2, i2);
    if (p2 < p1 || (p1 == p2 && i2 < i1)) {
        std::swap(p1, p2);
        std::swap(i1, i2);
    }
    const CTextString text = joined(paragraphText(p1).mid(0, i1), CTextString(), paragraphText(p2).mid(i2));
    // From last to first, so the indexes still to be removed stay valid. The joined text is
    // already built, as its tail comes from a paragraph removed here.
    for (std::int32_t p = p2; p > p1; --p) {
        repaintRow(p);
        removeParagraph(p);
    }
    setParagraphText(p1, text);
    updateLayout();
    repaintRow(p1);
    placeCaret(p1, i1);
}

void CTextEditor::deleteSelection(bool pushUndo)
{
    if (pushUndo)
        pushUndoState();
    if (selectionAnchor.hasLine() && selectionEnd.hasLine() && !selectionIsEmpty()) {
        const std::int32_t pa = paragraphOf(selectionAnchor), pe = paragraphOf(selectionEnd);
        if (pa >= 0 && pe >= 0)
            deleteRange(pa, selectionAnchor.index, pe, selectionEnd.index);
    }
    collapseSelection(true);
}

CTextString CTextEditor::selectedText()
{
    CTextString out;
    if (!selectionAnchor.hasLine() || !selectionEnd.hasLine() || selectionIsEmpty())
        return out;
    std::int32_t p1 = paragraphOf(selectionAnchor), i1 = selectionAnchor.index;
    std::int32_t p2 = paragraphOf(selectionEnd), i2 = selectionEnd.index;
    if (p1 < 0 || p2 < 0)
        return out;
    if (p2 < p1 || (p1 == p2 && i2 < i1)) {
        std::swap(p1, p2);
        std::swap(i1, i2);
    }
    // From index 1 of "abc" to index 2 of "def" this gives "bc", CR LF, "de". A break inside a
    // paragraph is written as "[BR]", so that paste() can tell it from a paragraph end.
    for (std::int32_t p = p1; p <= p2; ++p) {
        const CTextString& text = paragraphText(p);
        const std::int32_t from = p == p1 ? std::clamp(i1, 0, text.length() > 0 ? std::int32_t(text.length()) : 0) : 0;
        const std::int32_t to =
            p == p2 ? std::clamp(i2, from, std::int32_t(text.length())) : std::int32_t(text.length());
        if (p > p1)
            out.appendNarrow("\r\n");
        for (std::int32_t i = from; i < to; ++i) {
            const std::uint32_t c = text.at(std::uint32_t(i));
            if (c == kLineBreak)
                out.appendNarrow("[BR]");
            else
                out.appendChar(c);
        }
    }
    return out;
}

void CTextEditor::copySelection()
{
    const CTextString text = selectedText();
    if (!text.empty())
        text.copyToClipboard();
}

void CTextEditor::paste()
{
    const std::int32_t p = paragraphOf(caret);
    CTextString clip;
    clip.pasteFromClipboard();
    if (p < 0 || clip.empty())
        return;
    // Carriage returns go before the split, so a CR LF blank line is empty.
    // Room made once in the final width: a long paste never regrows.
    CTextString filtered;
    if (clip.isWide())
        filtered.widen();
    filtered.reserve(clip.length());
    for (std::uint32_t i = 0; i < clip.length(); ++i) {
        const std::uint32_t c = clip.at(i);
        // A line feed passes whatever the accept table holds, because here it marks a paragraph
        // end and is used up by the split.
        if (c != '\r' && (c == kLineBreak || accepts(c)))
            filtered.appendChar(c);
    }
    CTextStringArray pieces;
    filtered.split(pieces, kLineBreak, true, true);
    if (pieces.count() == 0)
        return;
    CTextString lineBreak;
    lineBreak.appendChar(kLineBreak);
    const std::int32_t limit = lengthLimit(maxParagraphLength);
    // Insert piece by piece into the caret's paragraph, each but the last
    // ending in a split, then store all paragraphs at once.
    CTextString current = paragraphText(p);
    std::int32_t at = std::clamp(caret.index, 0, std::int32_t(current.length()));
    CTextStringArray done;
    for (std::uint32_t k = 0; k < pieces.count(); ++k) {
        CTextString piece = pieces[k];
        // Done after the split, so that "[BR]" becomes a break inside the paragraph and not a new
        // paragraph.
        piece.replaceAll("[BR]", "\n");
        const std::int32_t room = std::max(limit - std::int32_t(current.length()), 0);
        const std::int32_t count = std::min(room, std::int32_t(piece.length()));
        // With "abcd", the caret at 2 and the pieces "x" and "y", the first round makes "abxcd",
        // stores "abx" and carries "cd" on with at 0; the second makes "ycd" with at 1.
        current = joined(current.mid(0, at), piece.mid(0, count), current.mid(at));
        at += count;
        if (k + 1 < pieces.count()) {
            done.add(current.mid(0, at));
            current = current.mid(at);
            at = 0;
        }
    }
    if (done.count() == 0) {
        repaintRow(p);
        setParagraphText(p, current);
    } else {
        for (std::uint32_t k = 0; k < done.count(); ++k)
            insertParagraph(p + std::int32_t(k), done[k]);
        setParagraphText(p + std::int32_t(done.count()), current);
    }
    updateLayout();
    placeCaret(p + std::int32_t(done.count()), at);
    collapseSelection(true);
}

std::int32_t CTextEditor::lineNumberOf(const CTextLine* target) const
{
    std::int32_t number = 0;
    for (const CTextLine* line = firstLine(); line; line = line->next, ++number)
        if (line == target)
            return number;
    return -1;
}

// Call it before a change. The snapshot at mUndoIndex is the next one undo() restores; later ones
// serve redo(). The new snapshot goes in right after the index and replaces everything there: with
// five snapshots and the index at 1, entries 2 to 4 are deleted and the new one becomes entry 2.
void CTextEditor::pushUndoState()
{
    auto* state = new CTextEditState();
    state->caret = caret;
    state->lineNumber = caret.hasLine() ? lineNumberOf(lineAt(caret.y, true)) : -1;
    state->paragraph = paragraphOf(caret);
    for (std::int32_t p = 0; p < paragraphCount(); ++p)
        state->texts.add(paragraphText(p));
    ++mUndoIndex;
    for (std::uint32_t k = mUndoStates.size(); k-- > std::uint32_t(mUndoIndex);)
        delete mUndoStates[k];
    mUndoStates.setSize(std::uint32_t(mUndoIndex));
    mUndoStates.add(state);
    // A capped history: every snapshot holds all texts.
    while (mUndoStates.size() > std::uint32_t(kMaxUndoStates)) {
        delete mUndoStates[0];
        mUndoStates.removeAt(0);
        // The index shifts with the array, so it still names the same snapshot.
        --mUndoIndex;
    }
}

void CTextEditor::undo()
{
    if (mUndoIndex < 0)
        return;
    // Undoing from the newest snapshot first keeps the live text, so redo
    // can come back to it.
    if (mUndoIndex == std::int32_t(mUndoStates.size()) - 1) {
        pushUndoState();
        // Back from the live text's snapshot to the one to restore. With one snapshot A and live
        // text B the array becomes A, B; A is restored and the index ends at -1.
        --mUndoIndex;
    }
    restore(*mUndoStates[std::uint32_t(mUndoIndex)]);
    --mUndoIndex;
}

void CTextEditor::redo()
{
    // The entry right after the index is the state undo() put back, so redo needs the one after
    // that. With A, B and the index at -1, entry 1 is restored and the index becomes 0.
    if (mUndoIndex + 2 >= std::int32_t(mUndoStates.size()))
        return;
    ++mUndoIndex;
    restore(*mUndoStates[std::uint32_t(mUndoIndex + 1)]);
}

void CTextEditor::restore(const CTextEditState& state)
{
    clearParagraphs();
    for (std::uint32_t k = 0; k < state.texts.count(); ++k)
        addParagraph(state.texts[k]);
    updateLayout();
    caret = state.caret;
    const CTextLine* line = firstLine();
    // The line number gives a first y, and positionFromIndex() then places the caret by paragraph
    // and index. A number of -1, or one past the last line, leaves the caret without a line.
    for (std::int32_t k = 0; line && k < state.lineNumber; ++k)
        line = line->next;
    caret.y = line && state.lineNumber >= 0 ? line->y : -1.0;
    if (caret.hasLine() && state.paragraph >= 0)
        positionFromIndex(state.paragraph, state.caret.index, caret, false, false, false);
    // The old selection points into replaced text. It asks for no repaint, as invalidateText()
    // follows.
    collapseSelection(false);
    if (owner())
        owner()->invalidateText();
}

} // namespace nrv
