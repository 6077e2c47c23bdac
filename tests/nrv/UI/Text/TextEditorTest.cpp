// The editor: word jumps, split and join, the length limit, the clipboard
// text form, the accept table, undo and redo, moves, the selection
// rectangles and the mouse, on synthetic monospaced fonts (10 px advances,
// 20 px lines, left aligned from x 0).
#include "Core/CClipboard.h"
#include "TextTestFonts.h"
#include "UI/Text/CTextEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nrv;
using nrvtest::MonoFonts;

namespace {

// Keeps partial repaint rectangles in call order and counts whole-text repaints apart, so a test
// can check the latest rectangle or just that the count grew.
struct Owner : CTextLayoutOwner {
    std::vector<CRealRect> rects;
    int invalidations = 0;
    void invalidateTextRect(const CRealRect& rect) override { rects.push_back(rect); }
    void invalidateText() override { ++invalidations; }
};

// Member order matters: edit is built with the address of owner, and members are destroyed in
// reverse, so owner and fonts both outlive the editor that uses them.
struct Editor {
    // The paragraphs are cleared before the texts go in, so paragraph p holds texts[p]. The layout
    // runs before the caret is placed, because a caret position refers to a laid-out line.
    explicit Editor(std::vector<const char*> texts, double width = 1000.0) : edit(&owner)
    {
        fonts.install(edit);
        edit.setAvailableWidth(width);
        edit.setAlignment(CTextWrapper::kLeft);
        edit.clearParagraphs();
        for (const char* t : texts)
            edit.addParagraph(CTextString(t));
        edit.updateLayout();
        caretAt(0, 0);
    }
    // Writes the position straight into the editor's caret and then collapses the selection onto
    // it, so a following Shift move or setSelectionEnd starts from here and not from an older
    // anchor.
    void caretAt(std::int32_t p, std::int32_t index)
    {
        edit.positionFromIndex(p, index, edit.caret, false, true, false);
        edit.collapseSelection(false);
    }
    // Drops the result of handleKey; a test that needs it calls handleKey itself.
    void key(std::int32_t code, bool ctrl = false, bool shift = false) { edit.handleKey(code, ctrl, shift); }
    void type(const char* text)
    {
        // Characters and command codes share one int32 parameter. The cast keeps bytes above 127
        // from turning negative where char is signed.
        for (const char* c = text; *c; ++c)
            key(static_cast<unsigned char>(*c));
    }
    // Joins the paragraphs with '|', so one string checks text and paragraph count together:
    // "ab||cd" has an empty paragraph in the middle. A line break inside a paragraph stays '\n'
    // and can't be mistaken for a split.
    std::string texts()
    {
        std::string out;
        for (std::int32_t p = 0; p < edit.paragraphCount(); ++p) {
            if (p)
                out += '|';
            out += edit.paragraphText(p).toUtf8();
        }
        return out;
    }
    std::int32_t caretParagraph() { return edit.paragraphOf(edit.caret); }

    Owner owner;
    MonoFonts fonts;
    CTextEditor edit;
};

std::string clipboardText()
{
    CTextString text;
    text.pasteFromClipboard();
    return text.toUtf8();
}

// Exact comparison works because the expected coordinates are whole pixels, which a double holds
// without rounding.
bool same(const CRealRect& a, const CRealRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void setClipboard(const char* text)
{
    CTextString(text).copyToClipboard();
}

} // namespace

TEST(TextEditor, KeysMoveAndDeleteByCharactersAndWords)
{
    struct Case {
        std::int32_t start, code;
        bool ctrl;
        const char* text;
        std::int32_t index;
        double x;
    };
    // Ctrl+Left stops at a word's start (5 to 3, then 0), Ctrl+Right at a word's end (0 to 2, then
    // 5). The deletes cover the same spans: Ctrl+Backspace from 5 removes "cd" and keeps the
    // space, Ctrl+Delete from 0 removes "ab". Tab inserts four spaces, so index 1 becomes 5. Each
    // x is the index times the 10 px advance.
    const Case cases[] = {
        {5, CTextEditor::kLeft, true, "ab cd", 3, 30},      {3, CTextEditor::kLeft, true, "ab cd", 0, 0},
        {0, CTextEditor::kRight, true, "ab cd", 2, 20},     {2, CTextEditor::kRight, true, "ab cd", 5, 50},
        {1, CTextEditor::kLeft, false, "ab cd", 0, 0},      {0, CTextEditor::kRight, false, "ab cd", 1, 10},
        {5, CTextEditor::kBackspace, true, "ab ", 3, 30},   {0, CTextEditor::kDelete, true, " cd", 0, 0},
        {2, CTextEditor::kBackspace, false, "a cd", 1, 10}, {2, CTextEditor::kDelete, false, "abcd", 2, 20},
        {0, CTextEditor::kBackspace, false, "ab cd", 0, 0}, {5, CTextEditor::kDelete, false, "ab cd", 5, 50},
        {1, CTextEditor::kTab, false, "a    b cd", 5, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " key " + std::to_string(c.code) + (c.ctrl ? " ctrl" : ""));
        // A new editor per case, so an edit can't change the start of the next one.
        Editor e({"ab cd"});
        e.caretAt(0, c.start);
        e.key(c.code, c.ctrl);
        EXPECT_EQ(e.texts(), c.text);
        EXPECT_EQ(e.edit.caret.index, c.index);
        EXPECT_DOUBLE_EQ(e.edit.caret.x, c.x);
        // Holds even for the cases where the key changes nothing, such as Backspace at 0 or Delete
        // at 5: the caret is shown and its next blink is put off.
        EXPECT_TRUE(e.edit.caretVisible);
        EXPECT_TRUE(e.edit.caretBlinkHold);
    }
}

TEST(TextEditor, LeftAndRightCrossParagraphsAndTags)
{
    // In "c[B]d" the tag fills indices 1 to 3 and has no width, so d has index 4 but x 10.
    Editor e({"ab", "c[B]d"});
    e.caretAt(0, 2);
    e.key(CTextEditor::kRight);
    EXPECT_EQ(e.caretParagraph(), 1);
    EXPECT_EQ(e.edit.caret.index, 0);
    EXPECT_DOUBLE_EQ(e.edit.caret.y, 20.0);
    e.key(CTextEditor::kLeft);
    EXPECT_EQ(e.caretParagraph(), 0);
    EXPECT_EQ(e.edit.caret.index, 2);
    EXPECT_DOUBLE_EQ(e.edit.caret.x, 20.0);
    // Right over a tag lands behind it, between the two glyphs.
    e.caretAt(1, 0);
    e.key(CTextEditor::kRight);
    EXPECT_EQ(e.edit.caret.index, 4);
    EXPECT_DOUBLE_EQ(e.edit.caret.x, 10.0);
    // One step goes from 4 to 0, over both the tag and the c. A stop at index 1 would leave the
    // caret at the same x of 10, and the key would seem to do nothing.
    e.key(CTextEditor::kLeft);
    EXPECT_EQ(e.edit.caret.index, 0);
    EXPECT_DOUBLE_EQ(e.edit.caret.x, 0.0);
}

TEST(TextEditor, EnterSplitsAndBackspaceJoins)
{
    Editor e({"abcd"});
    e.caretAt(0, 2);
    e.key(CTextEditor::kEnter);
    EXPECT_EQ(e.texts(), "ab|cd");
    EXPECT_EQ(e.caretParagraph(), 1);
    EXPECT_EQ(e.edit.caret.index, 0);
    // At index 0 there is no character to remove, so Backspace joins with the paragraph before.
    // The caret lands on the seam, index 2, which is the old length of "ab".
    e.key(CTextEditor::kBackspace);
    EXPECT_EQ(e.texts(), "abcd");
    EXPECT_EQ(e.caretParagraph(), 0);
    EXPECT_EQ(e.edit.caret.index, 2);
    // Delete at a paragraph's end joins the next one.
    e.key(CTextEditor::kEnter);
    e.caretAt(0, 2);
    e.key(CTextEditor::kDelete);
    EXPECT_EQ(e.texts(), "abcd");
    // Ctrl+Enter breaks the line inside the paragraph.
    e.caretAt(0, 1);
    e.key(CTextEditor::kEnter, true);
    EXPECT_EQ(e.texts(), "a\nbcd");
    // Still one paragraph, now with two lines; the caret moves to the second, whose top is at 20.
    EXPECT_EQ(e.edit.paragraph(0).lines.size(), 2u);
    EXPECT_DOUBLE_EQ(e.edit.caret.y, 20.0);
}

TEST(TextEditor, TypingStopsAtTheLengthLimit)
{
    Editor e({"abcd"});
    // The text already has four characters, so neither the x nor the first space of the tab fits,
    // and the caret stays where it was.
    e.edit.maxParagraphLength = 4;
    e.caretAt(0, 1);
    e.type("x");
    e.key(CTextEditor::kTab);
    EXPECT_EQ(e.texts(), "abcd");
    EXPECT_EQ(e.edit.caret.index, 1);
    e.edit.maxParagraphLength = 6;
    e.key(CTextEditor::kTab); // only two of the four spaces fit
    EXPECT_EQ(e.texts(), "a  bcd");
    EXPECT_EQ(e.edit.caret.index, 3);
}

TEST(TextEditor, CopyWritesParagraphsWithCrLfAndBreaksAsTags)
{
    Editor e({"ab", "cd"});
    e.caretAt(0, 1);
    // Uses the caret only to work out a position inside the second paragraph. It is copied to end,
    // and caretAt then puts the caret back and collapses the selection. That has to come before
    // setSelectionEnd, or the collapse would undo the extension.
    e.edit.positionFromIndex(1, 1, e.edit.caret, false, true, false);
    CTextPosition end = e.edit.caret;
    e.caretAt(0, 1);
    e.edit.setSelectionEnd(end);
    e.key(CTextEditor::kCopy);
    EXPECT_EQ(clipboardText(), "b\r\nc");

    // A break inside a paragraph is copied as [BR] and a paragraph boundary as CR LF, so the two
    // remain distinct in plain text. The paste cases below read [BR] back as '\n'.
    Editor breaks({"a\nb", "c"});
    breaks.key(CTextEditor::kSelectAll);
    breaks.key(CTextEditor::kCopy);
    EXPECT_EQ(clipboardText(), "a[BR]b\r\nc");
    // Nothing selected: the clipboard keeps what it had.
    breaks.caretAt(1, 0);
    breaks.key(CTextEditor::kCopy);
    EXPECT_EQ(clipboardText(), "a[BR]b\r\nc");
}

TEST(TextEditor, PasteSplitsAtLineBreaksAndDropsCarriageReturns)
{
    struct Case {
        std::vector<const char*> before;
        std::int32_t p, index;
        const char* clip;
        const char* after;
        std::int32_t caretParagraph, caretIndex;
    };
    // Line feeds split paragraphs, but empty lines add none: "one\r\n\r\ntwo" gives two paragraphs
    // and "\n\n" leaves the text alone. The text behind the caret moves to the last pasted piece,
    // so "1\n2" inside "ab" gives "a1|2b" with the caret after the 2. For "x[BR]y\r" the CR is
    // dropped and the caret goes from 2 to 5, past x, the break and y.
    const Case cases[] = {
        {{""}, 0, 0, "one\r\n\r\ntwo", "one|two", 1, 3}, {{"ab"}, 0, 1, "1\n2", "a1|2b", 1, 1},
        {{"ab"}, 0, 2, "x[BR]y\r", "abx\ny", 0, 5},      {{"ab", "cd"}, 1, 1, "\n\n", "ab|cd", 1, 1},
        {{"ab"}, 0, 1, "1\n2\n3", "a1|2|3b", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        Editor e(c.before);
        e.caretAt(c.p, c.index);
        setClipboard(c.clip);
        // Setting up the editor may already have caused repaints, so only growth from here counts.
        const int before = e.owner.invalidations;
        e.key(CTextEditor::kPaste);
        EXPECT_EQ(e.texts(), c.after);
        EXPECT_EQ(e.caretParagraph(), c.caretParagraph);
        EXPECT_EQ(e.edit.caret.index, c.caretIndex);
        EXPECT_GT(e.owner.invalidations, before);
    }
}

TEST(TextEditor, TheAcceptTableFiltersTypingAndPasting)
{
    Editor e({""});
    e.edit.setAcceptChars(CTextString("0123456789"));
    e.type("a5");
    EXPECT_EQ(e.texts(), "5");
    // Pasting filters character by character and doesn't refuse the whole text: "x1y2" adds "12"
    // after the 5.
    setClipboard("x1y2");
    e.key(CTextEditor::kPaste);
    EXPECT_EQ(e.texts(), "512");
    // An empty set of characters lifts the filter; it doesn't block everything.
    e.edit.setAcceptChars(CTextString());
    e.type("z");
    EXPECT_EQ(e.texts(), "512z");
    // Codes outside any table are refused, never read past it.
    e.edit.setAcceptChars(CTextString("0"));
    EXPECT_FALSE(e.edit.accepts(0x7FFF));
    e.key(-1);
    EXPECT_EQ(e.texts(), "512z");
}

TEST(TextEditor, UndoRestoresTheTextBeforeTheSpaceAndRedoReturns)
{
    Editor e({""});
    // The space records a state, so "cd" typed after it goes away together with the space in one
    // undo.
    e.type("ab cd");
    EXPECT_EQ(e.texts(), "ab cd");
    e.key(CTextEditor::kUndo);
    EXPECT_EQ(e.texts(), "ab");
    EXPECT_EQ(e.edit.caret.index, 2);
    EXPECT_DOUBLE_EQ(e.edit.caret.x, 20.0);
    // There is no state older than the one taken at the space, so another undo leaves "ab". The
    // second redo below stops at the newest state in the same way.
    e.key(CTextEditor::kUndo);
    EXPECT_EQ(e.texts(), "ab");
    e.key(CTextEditor::kRedo);
    EXPECT_EQ(e.texts(), "ab cd");
    e.key(CTextEditor::kRedo);
    EXPECT_EQ(e.texts(), "ab cd");
    e.key(CTextEditor::kUndo);
    EXPECT_EQ(e.texts(), "ab");
    // A new edit after an undo drops the states after it.
    e.type("!");
    e.key(CTextEditor::kRedo);
    EXPECT_EQ(e.texts(), "ab!");
    EXPECT_GT(e.owner.invalidations, 0);
}

TEST(TextEditor, UndoUndoesSplitsAndJoinsOverParagraphs)
{
    Editor e({"abcd", "ef"});
    e.caretAt(0, 2);
    e.key(CTextEditor::kEnter);
    // The caret is at the start of "cd" after the first Enter, so the second one puts an empty
    // paragraph in front of it. Each Enter is an undo step of its own, and each undo also brings
    // back the caret from before that Enter.
    e.key(CTextEditor::kEnter);
    EXPECT_EQ(e.texts(), "ab||cd|ef");
    e.key(CTextEditor::kUndo);
    EXPECT_EQ(e.texts(), "ab|cd|ef");
    EXPECT_EQ(e.caretParagraph(), 1);
    e.key(CTextEditor::kUndo);
    EXPECT_EQ(e.texts(), "abcd|ef");
    EXPECT_EQ(e.caretParagraph(), 0);
    EXPECT_EQ(e.edit.caret.index, 2);
}

TEST(TextEditor, TheUndoHistoryIsCapped)
{
    Editor e({""});
    // Each space records a state, so 250 of them run past the cap.
    for (int k = 0; k < 250; ++k)
        e.type(" ");
    EXPECT_EQ(e.edit.undoStateCount(), CTextEditor::kMaxUndoStates);
    for (int k = 0; k < 250; ++k)
        e.key(CTextEditor::kUndo);
    // The oldest states are gone: the text keeps the spaces typed before them.
    EXPECT_EQ(e.edit.paragraphText(0).length(), 250u - CTextEditor::kMaxUndoStates + 1);
}

TEST(TextEditor, VerticalAndLineMovesUseThePreferredX)
{
    struct Step {
        std::int32_t code;
        bool ctrl;
        std::int32_t paragraph, index;
    };
    // The steps run on one editor, each from where the last one ended. From index 3 (x 30), Up
    // finds x 30 at the end of "abc". Up on the first line goes to its start, and Down on the last
    // line to its end. Page Up from x 20 on the last line lands at index 2 of the first.
    const Step steps[] = {
        {CTextEditor::kUp, false, 0, 3},   {CTextEditor::kUp, false, 0, 0},   {CTextEditor::kPageDown, false, 2, 0},
        {CTextEditor::kDown, false, 2, 2}, {CTextEditor::kHome, false, 2, 0}, {CTextEditor::kEnd, false, 2, 2},
        {CTextEditor::kHome, true, 0, 0},  {CTextEditor::kEnd, true, 2, 2},   {CTextEditor::kPageUp, false, 0, 2},
    };
    Editor e({"abc", "defgh", "ij"});
    e.caretAt(1, 3);
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.code));
        e.key(s.code, s.ctrl);
        EXPECT_EQ(e.caretParagraph(), s.paragraph);
        EXPECT_EQ(e.edit.caret.index, s.index);
    }
}

TEST(TextEditor, ShiftMovesExtendTheSelectionAndItsRectangles)
{
    Editor one({"abcdef"});
    one.caretAt(0, 1);
    for (int k = 0; k < 3; ++k)
        one.key(CTextEditor::kRight, false, true);
    const CRealRect& r = one.edit.selectionRects[0];
    EXPECT_DOUBLE_EQ(r.x, 10.0);
    // Three glyphs of 10 px plus one pixel at the selection's end. A selection within one line
    // uses just the first rectangle and leaves the second empty.
    EXPECT_DOUBLE_EQ(r.width, 31.0);
    EXPECT_DOUBLE_EQ(r.height, 20.0);
    EXPECT_TRUE(one.edit.selectionRects[1].isEmpty());
    EXPECT_EQ(one.edit.selectedText().toUtf8(), "bcd");
    one.type("X"); // typing replaces the selection
    EXPECT_EQ(one.texts(), "aXef");

    Editor three({"abc", "de", "fgh"}, 500);
    three.caretAt(0, 1);
    CTextPosition end;
    three.edit.positionFromIndex(2, 2, end, false, true, false);
    three.edit.setSelectionEnd(end);
    // Over several lines the first rectangle runs from the start x to the available width (500 -
    // 10 = 490), the second covers the lines between at full width, and the third runs from 0 to
    // the end x plus one pixel (20 + 1).
    const CRealRect* s = three.edit.selectionRects;
    EXPECT_TRUE(same(s[0], {10, 0, 490, 20}));
    EXPECT_TRUE(same(s[1], {0, 20, 500, 20}));
    EXPECT_TRUE(same(s[2], {0, 40, 21, 20}));
    // Deleting across paragraphs joins what is left of the first and the last: "a" and "h".
    three.key(CTextEditor::kBackspace);
    EXPECT_EQ(three.texts(), "ah");

    Editor readOnly({"abc", "de"});
    readOnly.edit.isReadOnly = true;
    // On a read-only editor, selecting everything gives no highlight rectangles, and neither
    // typing nor Delete changes the text.
    readOnly.edit.selectAll(false);
    for (const CRealRect& rect : readOnly.edit.selectionRects)
        EXPECT_TRUE(same(rect, {}));
    readOnly.type("x");
    readOnly.key(CTextEditor::kDelete);
    EXPECT_EQ(readOnly.texts(), "abc|de");
}

TEST(TextEditor, EscapeEndsEditingAndCutIsUndone)
{
    Editor e({"abc"});
    EXPECT_TRUE(e.edit.handleKey(CTextEditor::kEscape, false, false));
    EXPECT_TRUE(e.edit.escapePressed);
    // Starting to edit again clears the escape flag; the first argument selects the whole text,
    // which the cut below relies on.
    e.edit.beginEditing(true, false);
    EXPECT_FALSE(e.edit.escapePressed);
    EXPECT_EQ(e.edit.selectedText().toUtf8(), "abc");
    e.key(CTextEditor::kCut);
    EXPECT_EQ(e.texts(), "");
    EXPECT_EQ(clipboardText(), "abc");
    e.key(CTextEditor::kUndo);
    EXPECT_EQ(e.texts(), "abc");
}

TEST(TextEditor, MousePlacesTheCaretDragsAndSelectsParagraphs)
{
    Editor e({"abcd", "[N/A]off", "on"});
    // The press goes to the nearest glyph edge: the glyph from 10 to 20 has its middle at 15, so
    // 14 gives index 1 and 16 gives index 2.
    e.edit.mousePressAt(14, 5, false);
    EXPECT_EQ(e.edit.caret.index, 1);
    EXPECT_DOUBLE_EQ(e.edit.caret.x, 10.0);
    e.edit.mousePressAt(16, 5, false);
    EXPECT_EQ(e.edit.caret.index, 2);
    EXPECT_DOUBLE_EQ(e.edit.caret.preferredX, 20.0);
    // The drag extends from the press at index 2. An x of 35 is exactly the middle of the d and
    // counts as its right edge, so the d is included; far beyond the text the end stops at index
    // 4.
    e.edit.mouseMoveAt(35, 5, true);
    EXPECT_EQ(e.edit.selectedText().toUtf8(), "cd");
    e.edit.mouseMoveAt(500, 5, true);
    EXPECT_EQ(e.edit.selectionEnd.index, 4);

    // The disabled paragraph neither takes the caret nor the selection.
    e.edit.isParagraphSelectable = true;
    // Rows are 20 px high, so y 25 is in the [N/A] paragraph and y 45 in the third.
    e.edit.mousePressAt(5, 25, false);
    EXPECT_EQ(e.edit.caret.index, 2);
    e.edit.mouseClickAt(25);
    EXPECT_EQ(e.edit.selectedParagraph, -1);
    e.edit.mouseClickAt(45);
    EXPECT_EQ(e.edit.selectedParagraph, 2);
    // False because paragraph 2 is already selected; the result tells whether the selection
    // changed.
    EXPECT_FALSE(e.edit.selectParagraph(2));
    EXPECT_FALSE(e.edit.selectParagraph(1)); // disabled: keeps the selection
    EXPECT_EQ(e.edit.selectedParagraph, 2);
    EXPECT_TRUE(e.edit.isInactiveAt(25));
    // Below the last row there is no paragraph, and that counts as inactive too.
    EXPECT_TRUE(e.edit.isInactiveAt(500));

    e.edit.isParagraphHoverable = true;
    e.edit.mouseMoveAt(5, 45, false);
    EXPECT_EQ(e.edit.hoveredParagraph, 2);
    e.edit.mouseMoveAt(5, 25, false);
    EXPECT_EQ(e.edit.hoveredParagraph, -1);
    // The y is in an enabled row, but an x left of the text area hovers nothing.
    e.edit.mouseMoveAt(-3, 5, false);
    EXPECT_EQ(e.edit.hoveredParagraph, -1);

    // A row repaint covers the paragraph and four pixels either side.
    e.owner.rects.clear();
    e.edit.mouseMoveAt(5, 5, false);
    // An assertion that stops the test, since back() on an empty vector is undefined.
    ASSERT_FALSE(e.owner.rects.empty());
    // The width is 1000 + 2 * 4, and the height is the 20 px line plus one.
    EXPECT_TRUE(same(e.owner.rects.back(), {-4, 0, 1008, 21}));
}

TEST(TextEditor, DoubleClickSelectsAllAndTheCaretBlinks)
{
    Editor e({"ab", "cd"});
    e.edit.mousePressAt(5, 5, true);
    EXPECT_EQ(e.edit.selectedText().toUtf8(), "ab\r\ncd");
    EXPECT_EQ(e.edit.caret.index, 2); // the end of the first line

    // Starting to edit shows the caret and arms the hold. The first toggle uses up the hold, and
    // only the second hides the caret.
    e.edit.beginEditing(false, false);
    EXPECT_TRUE(e.edit.caretVisible);
    e.edit.toggleCaretBlink(); // held once after every key
    EXPECT_TRUE(e.edit.caretVisible);
    e.edit.toggleCaretBlink();
    EXPECT_FALSE(e.edit.caretVisible);
    e.edit.resetCaret();
    EXPECT_FALSE(e.edit.caret.hasLine());
    // Without a caret line keys do nothing.
    e.type("x");
    EXPECT_EQ(e.texts(), "ab|cd");
}

TEST(TextEditor, PositionsOnWrappedLines)
{
    // At 10 px a glyph, "aaa bbb" takes 70 px, while the whole text would need 110. "ccc" wraps,
    // and the space at index 7 belongs to neither line's visible text.
    Editor e({"aaa bbb ccc"}, 100);
    e.edit.setWrapped(true);
    e.edit.updateLayout();
    ASSERT_EQ(e.edit.paragraph(0).lines.size(), 2u);
    CTextPosition p;
    e.edit.positionFromIndex(0, 7, p, false, false, false);
    EXPECT_DOUBLE_EQ(p.y, 0.0); // the dropped space: the end of the first line
    EXPECT_DOUBLE_EQ(p.x, 70.0);
    e.edit.positionFromIndex(0, 8, p, false, false, false);
    EXPECT_DOUBLE_EQ(p.y, 20.0);
    EXPECT_DOUBLE_EQ(p.x, 0.0);
    // Index 9 is at x 10 on the second line, so Up finds index 1 at x 10 on the first line of the
    // same paragraph.
    e.caretAt(0, 9);
    e.key(CTextEditor::kUp);
    EXPECT_EQ(e.edit.caret.index, 1);
    EXPECT_DOUBLE_EQ(e.edit.caret.y, 0.0);
}

TEST(TextEditor, UndoAfterTheWrappingChangedPlacesTheCaretInItsParagraph)
{
    Editor e({"aaa bbb ccc", "dd"});
    e.edit.setWrapped(true);
    e.caretAt(1, 1);
    e.type(" ");
    // Narrower: the first paragraph now takes two lines, so line 1 of the
    // snapshot is no longer the caret's line.
    e.edit.setAvailableWidth(100);
    e.edit.refreshCaret();
    e.key(CTextEditor::kUndo);
    EXPECT_EQ(e.texts(), "aaa bbb ccc|dd");
    EXPECT_EQ(e.caretParagraph(), 1);
    EXPECT_EQ(e.edit.caret.index, 1);
    // The first paragraph takes the lines at 0 and 20, so the caret's paragraph starts at 40.
    EXPECT_DOUBLE_EQ(e.edit.caret.y, 40.0);
}

namespace {

/// Records the selection each time the owner is asked to move its
/// highlight areas.
struct AreaOwner : Owner {
    // Has to be set before the first area update, which reads the selection through it. The
    // editor's constructor needs the owner's address, so the link back can only be made
    // afterwards.
    const CTextEditor* editor = nullptr;
    std::vector<std::int32_t> selections;
    void updateTextAreaRects() override { selections.push_back(editor->selectedParagraph); }
};

} // namespace

TEST(TextEditor, TheHighlightAreasMoveWithANewSelection)
{
    AreaOwner owner;
    CTextEditor edit(&owner);
    owner.editor = &edit;
    MonoFonts fonts;
    fonts.install(edit);
    edit.setAvailableWidth(200.0);
    edit.clearParagraphs();
    for (const char* t : {"one", "two", "three"})
        edit.addParagraph(CTextString(t));
    edit.updateLayout();
    edit.isParagraphSelectable = true;
    struct Case {
        std::int32_t select;
        std::int32_t seen; // the selection every area update sees
    };
    // The cases run in order on one editor, and each differs from the selection before it, so
    // selectParagraph returns true. The last one clears the selection with -1.
    const Case cases[] = {{0, 0}, {2, 2}, {1, 1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        owner.selections.clear();
        EXPECT_TRUE(edit.selectParagraph(c.select));
        // Without this, the loop below would pass when no update came at all. The editor must
        // store the new selection before it calls the owner, or the owner would place its areas by
        // the old one.
        ASSERT_FALSE(owner.selections.empty());
        for (std::int32_t seen : owner.selections)
            EXPECT_EQ(seen, c.seen);
    }
}
