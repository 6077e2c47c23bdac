#pragma once
// The text of a text view with everything that reacts to the user: a caret
// and a selection in the laid-out text, the key table (typing, deleting,
// word jumps, line and page moves, paragraph splits, tabs, clipboard, undo
// and redo), caret placement from the mouse, and the hovered and selected
// paragraph of list-like views. Draws nothing: the owner draws the caret,
// the three selection rectangles and the highlights from these fields, and
// is told which rectangles to repaint. UI thread only.
#include "UI/Text/CTextWrapper.h"

namespace nrv {

/// A place in the laid-out text: the top of its line (-1 none), the index in
/// the paragraph's stored text, its x and the x vertical moves aim at.
struct CTextPosition {
    double y = -1.0;
    std::int32_t index = 0;
    double x = 0.0;
    double preferredX = 0.0;

    /// y and x within 2^-52 and the same index; preferredX is not compared.
    bool operator==(const CTextPosition& other) const;
    bool hasLine() const { return y != -1.0; }
};

/// One undo snapshot.
struct CTextEditState {
    CTextPosition caret;
    std::int32_t lineNumber = -1; ///< the caret's line over the whole text
    /// The caret's paragraph: the caret is placed back by it, since the line
    /// number names another line once the width changed the wrapping.
    std::int32_t paragraph = -1;
    CTextStringArray texts;
};

class CTextEditor : public CTextWrapper {
public:
    /// Key codes of the window procedure; codes below kFirstKey are characters.
    enum Key : std::int32_t {
        kFirstKey = 32512,
        kEscape = 32513,
        kInsert = 32514,
        kDelete = 32515,
        kBackspace = 32516,
        kTab = 32517,
        kEnter = 32518,
        kHome = 32519,
        kEnd = 32520,
        kPageUp = 32521,
        kPageDown = 32522,
        kLeft = 32523,
        kRight = 32524,
        kUp = 32525,
        kDown = 32526,
        kSelectAll = 32532,
        kCut = 32533,
        kCopy = 32534,
        kPaste = 32535,
        kUndo = 32536,
        kRedo = 32537,
    };
    /// Undo snapshots kept at most; the oldest go first.
    static constexpr std::int32_t kMaxUndoStates = 100;
    /// The line-break character inside a paragraph ("[BR]" on the clipboard).
    static constexpr std::uint32_t kLineBreak = '\n';

    explicit CTextEditor(CTextLayoutOwner* owner);
    ~CTextEditor();

    /// The line at y: the only line for any y, else the line whose extent
    /// holds y; separators only when asked.
    CTextLine* lineAt(double y, bool includeSeparators);
    void positionFromX(double x, const CTextLine* line, CTextPosition& position, bool repaintCaret, bool setPreferred);
    void positionFromIndex(std::int32_t paragraph, std::int32_t index, CTextPosition& position, bool repaintCaret,
                           bool setPreferred, bool backward);
    void resetCaret();
    void toggleCaretBlink();
    void beginEditing(bool selectAll, bool pending);
    /// Answers true when the key ends editing (Esc).
    bool handleKey(std::int32_t code, bool ctrl, bool shift);
    void mouseMoveAt(double x, double y, bool dragging);
    void mousePressAt(double x, double y, bool doubleClick);
    void mouseClickAt(double y);
    bool isInactiveAt(double y);
    bool selectParagraph(std::int32_t index);
    void selectAll(bool moveCaret);
    void collapseSelection(bool repaint);
    void setSelectionEnd(const CTextPosition& position);
    void deleteSelection(bool pushUndo);
    void copySelection();
    void paste();
    void pushUndoState();
    void undo();
    void redo();
    void refreshCaret();
    /// Empty: every character is accepted.
    void setAcceptChars(const CTextString& chars);
    bool accepts(std::uint32_t code) const;

    /// The paragraph of a position's line, or -1.
    std::int32_t paragraphOf(const CTextPosition& position);
    /// The selected text in the clipboard form (empty without a selection).
    CTextString selectedText();
    std::int32_t undoStateCount() const { return std::int32_t(mUndoStates.size()); }
    std::int32_t undoIndex() const { return mUndoIndex; }

    CTextPosition caret;
    bool caretVisible = false;
    bool caretBlinkHold = false;
    std::int32_t hoveredParagraph = -1;
    bool escapePressed = false;
    bool selectAllPending = false;
    bool isParagraphHoverable = false;
    bool isParagraphSelectable = false;
    bool isReadOnly = false;
    CRealRect selectionRects[3];
    std::int32_t selectedParagraph = -1;
    CTextPosition selectionAnchor;
    CTextPosition selectionEnd;

private:
    void repaintCaretAt(const CTextPosition& position);
    void repaintRow(std::int32_t paragraph);
    void repaintSelection();
    void updateSelectionRects();
    void placeCaret(std::int32_t paragraph, std::int32_t index, bool backward = false);
    bool insertChar(std::uint32_t code);
    void insertText(const CTextString& text);
    void splitParagraph();
    void deleteRange(std::int32_t p1, std::int32_t i1, std::int32_t p2, std::int32_t i2);
    /// Carries an index over paragraph boundaries (each counts one step).
    void carry(std::int32_t& paragraph, std::int32_t& index) const;
    std::int32_t wordDistance(std::int32_t paragraph, std::int32_t index, bool forward) const;
    std::int32_t lineNumberOf(const CTextLine* line) const;
    void moveVertically(std::int32_t lines, bool down);
    void restore(const CTextEditState& state);
    bool selectionIsEmpty() const { return selectionAnchor == selectionEnd; }

    CSmallArray<CTextEditState*, 4> mUndoStates;
    std::int32_t mUndoIndex = -1;
    CSmallArray<bool, 32> mAcceptTable;
};

} // namespace nrv
