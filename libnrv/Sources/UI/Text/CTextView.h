#pragma once
// nrv::CTextView ("ui:textview"): a view showing rich text laid out by its
// editor (CTextEditor): a title or paragraphs from its definition, in the
// font its "font-name" names, with the colours of its colour indexes 0 … 5
// (hover row, selected row, selected text, text, mark-up colours 1 and 2).
// It keeps its compact size and the editor's width in step with its area,
// and draws a per-pass snapshot of the text (CTextSnapshot), so drawing
// threads never read the editor the UI thread changes.
//
// A view without a title may take its paragraphs from a text source, a
// dynamic list or a value list named by "text-source" (CTextViewSource.cpp),
// and follows its changes; an item of a dynamic list that opens a sub-list
// opens a popup list beside it (CTextViewMouse.cpp). Keyboard focus and the
// edit box drive the editor directly.
#include "Core/CTarget.h"
#include "UI/Views/CView.h"
#include "UI/Params/CDynListObject.h"
#include "UI/Params/CValueList.h"
#include "UI/Text/CTextEditor.h"
#include "UI/Text/CTextSnapshot.h"

#include <memory>

namespace nrv {

class CTextView : public CView, public CTextLayoutOwner {
public:
    /// Colour indexes of the view's colour table.
    enum ColorIndex : std::int32_t {
        kHoverColor,
        kSelectColor,
        kSelectTextColor,
        kTextColor,
        kTextColor1,
        kTextColor2
    };

    static CObject* create();
    /// The view's tables, then the text view's attribute handlers.
    static void registerHandlers(CClassRecord& record);
    ~CTextView() override;

    /// Reads the build-time attributes, adds the six clip areas and makes
    /// the editor.
    CError* init() override;
    /// The colours, then the paragraphs: the title, else the definition's
    /// "ui:textview-p" children (their "content"); then the selection.
    CError* initChilds() override;
    /// Margins, available width and height, automatic height, area rects.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    /// "compact-width" (not wrapped; 2 more for the caret when editable) and
    /// "compact-height" from the text size; the caret placed again.
    CError* updateCompactSize() override;
    /// Takes the pass's snapshot of the text; true.
    bool prepareDraw() override;
    void drawContent(CSectorDrawContext& context) const override;

    /// Replaces all paragraphs (a source's items), then the size update.
    CError* setParagraphs(const CTextStringArray& texts);
    /// Adds a paragraph; with sizeUpdate the size update runs (its error is
    /// logged and dropped).
    std::int32_t addParagraph(const CTextString& text, bool sizeUpdate);
    /// The six clip areas from the editor.
    void updateAreaRects();

    // Keyboard and focus (CTextViewKeys.cpp).
    /// Editing starts: the text at this time is kept, the editor begins
    /// (everything selected when asked, or when the focus came by Tab).
    CError* onFocus(CAttrMap& args) override;
    /// Editing ends: the caret goes; Escape brings the text of the focus
    /// time back, else "text-changed"; then "editbox-text-changed".
    CError* onBlur() override;
    /// Enter ends the edit with "is-accept-enter"; Tab (no Ctrl) moves in
    /// the tab group; every other key goes to the editor.
    CError* onKeyPress(CAttrMap& args) override;
    /// Asks the window to give the key focus to the named view ("" none).
    CError* changeKeyFocus(const CTextString& viewName, bool isTab);
    /// Tab navigation; the tab group's value list joins with the window
    /// services, until then Tab does nothing.
    CError* focusNextInTabGroup(bool backwards);
    /// Opens the popup of the sub-list a paragraph opens; opened tells
    /// whether one opened.
    CError* openSubListPopup(std::int32_t paragraph, bool& opened);
    /// The list the view shows of its bound dynamic list (-1 before a rebuild).
    std::int32_t dynListId() const { return mDynListId; }

    // Text sources (CTextViewSource.cpp).
    /// Binds "text-source": a dynamic list when it names one, else a value
    /// list; each forwards its change event to "text-source-update". Builds
    /// the paragraphs from the source bound; with none the definition's
    /// paragraphs stay. Sets bound.
    CError* bindTextSource(bool& bound);
    /// Rebuilds every paragraph from the bound source: the sub-list of a
    /// dynamic list (unavailable items marked "[N/A]") or the values of a
    /// value list, each cut before the last "separator-char"; an empty source
    /// shows "no-items-title" and disables the view.
    CError* updateFromTextSource();
    bool noItemsShown() const { return mNoItemsShown; }
    /// The view's dump with the editor's layout lines under its header.
    CError* dumpTree(CObject* object, std::int32_t depth, const CTextStringArray* extraLines) override;
    /// Leaves the tab group, then the parent.
    void detachFromParent() override;
    /// Posts "text-changed", the "title" of a view of one paragraph set to
    /// its text first.
    CError* notifyTextChanged();

    // Edit requests and the edit box's result (CTextViewEditBox.cpp).
    /// Asks for the edit box over a paragraph (-1: the selected one); with
    /// the rename check an object named by the view may decide instead.
    CError* requestEditBox(std::int32_t paragraph, bool renameCheck);
    /// The delay timer of a click on the selected paragraph.
    CError* startClickEditTimer();
    /// Removes the edit box; "editbox-hidden".
    void hideEditBox();
    /// Builds the edit box over the requested paragraph from
    /// "editbox-popup-tag" and gives its read-out the key focus.
    CError* showEditBox();
    /// Opens the on-screen keyboard popup, closing the window's last one.
    CError* openVirtualKeyboard();
    bool keyboardRequested() const { return mKeyboardRequested; }
    /// The paragraph an edit keeps in sight.
    std::int32_t scrollTargetParagraph = -1;

    // The scroll position (CTextViewScroll.cpp).
    /// Offsets and ratios of a scrollable view kept within the text size.
    CError* clampScroll();
    /// Scrolls scrollTargetParagraph into the middle of the view; with x
    /// not 0 the first paragraph stays put.
    CError* scrollToParagraph(double x);
    /// Keeps the selected paragraph in sight for the next second.
    void requestScrollToSelection();
    /// Scrolls a scrollable view by the least that shows the whole
    /// paragraph (nothing when it is in sight already or does not exist).
    CError* scrollIntoSight(std::int32_t paragraph);
    bool editRequested() const { return mEditRequested; }
    std::int32_t editRequestParagraph() const { return mEditRequestParagraph; }
    bool isEditboxOnSingleclick() const { return mIsEditboxOnSingleclick; }
    bool isEditboxOnDblclick() const { return mIsEditboxOnDblclick; }
    bool isEditboxOnClick() const { return mIsEditboxOnClick; }
    /// Full name of the edit box shown (set by the edit box's builder).
    CTextString editBoxName;

    // Mouse and paragraph selection (CTextViewMouse.cpp).
    CError* onMouseEnter() override;
    CError* onMouseExit() override;
    CError* onMouseTopExit() override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMousePress(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    CError* onMouseReleaseR(CAttrMap& args) override;
    CError* onMouseWheel(CAttrMap& args) override;
    /// Keeps the selected paragraph on an existing, enabled one; with
    /// notify, "selected-paragraph-changed" first.
    CError* validateSelection(bool notify);
    /// The item text a report gives for a paragraph (sources give their
    /// full items through setSourceItems).
    void setSourceItems(const CTextStringArray& items);

    CTextEditor* editor() const { return mEditor.get(); }
    const CTextSnapshot& snapshot() const { return mSnapshot; }
    double maxTextHeight() const { return mMaxTextHeight; }
    bool isEditing = false;
    bool doUpdateWhenFocused = false;
    std::int32_t editedParagraph = -1;

    // CTextLayoutOwner
    double textDisplayScale() const override;
    const CImage* findTextImage(const CTextString& set, const CTextString& image) const override;
    void queueTextAreaUpdate() override;
    void updateTextAreaRects() override { updateAreaRects(); }
    // The editor's repaints go to the sectors at once (the sector map takes
    // them under its lock): an edit needs no area update to be drawn.
    void invalidateTextRect(const CRealRect& rect) override
    {
        invalidateRect(rect);
        render().reportDirty();
    }
    void invalidateText() override
    {
        invalidate();
        render().reportDirty();
    }

    // Declared one a line: errors report the declaration's line.
    static constexpr int kTextHandlersLine = __LINE__;
    virtual CError* attrFontName(CAttrValue* value);
    virtual CError* attrIsParagraphHoverable(CAttrValue* value);
    virtual CError* attrIsParagraphSelectable(CAttrValue* value);
    virtual CError* attrIsTextWrapped(CAttrValue* value);
    virtual CError* attrLineHeightModifier(CAttrValue* value);
    virtual CError* attrMaxTextHeight(CAttrValue* value);
    virtual CError* attrParagraphHoverColor(CAttrValue* value);
    virtual CError* attrParagraphSelectColor(CAttrValue* value);
    virtual CError* attrParagraphSelectTextColor(CAttrValue* value);
    virtual CError* attrParagraphSpacing(CAttrValue* value);
    virtual CError* attrTextAlignment(CAttrValue* value);
    virtual CError* attrTextAlignmentV(CAttrValue* value);
    virtual CError* attrTextColor(CAttrValue* value);
    virtual CError* attrTextColor1(CAttrValue* value);
    virtual CError* attrTextColor2(CAttrValue* value);
    virtual CError* attrTitle(CAttrValue* value);
    virtual CError* onCopy();
    virtual CError* onCursorTimer();
    virtual CError* onPaste();
    virtual CError* onVirtualKeyboardPress(CAttrMap& args);
    virtual CError* onEditboxTextChanged(CAttrMap& args);
    virtual CError* onEditboxTimer();
    virtual CError* onAutoClick(CAttrMap& args);
    virtual CError* onTextSourceUpdate();

protected:
    /// The clip area the text is drawn in (the total area unless a derived
    /// view gives the text its own) and the text's horizontal offset.
    std::int32_t mTextArea = 1;
    double mScrollX = 0.0;

private:
    CError* setColorAttr(std::int32_t index, CAttrValue* value);
    void queueOwnArea();
    void collectParagraphs(const CObject& parent, CTextString& current);

    std::unique_ptr<CTextEditor> mEditor;
    std::int32_t mCaretArea = -1, mHoverArea = -1, mSelectArea = -1;
    std::int32_t mSelectionAreas[3] = {-1, -1, -1};
    double mDisabledParagraphOpacity = 0.0;
    CTextString mFontName;
    bool mSelectionAreasUsed = false;
    bool mIsTextWrapped = false;
    double mLastTextHeight = 0.0;
    double mMaxTextHeight = 0.0;
    CTextString mTitleText;
    CTextString mFocusTitle;
    bool mIsAcceptEnter = false;
    bool mIsSelectAllOnFocus = false;
    bool mIsVirtualKeyboardAllowed = false;
    bool mKeyboardRequested = false;
    bool mIsPressActive = false;
    bool mSkipEditOnRelease = false;
    bool mDoSendSameResult = false;
    CTextStringArray mSourceItems;
    CTarget<CDynListObject*> mDynListTarget;
    /// The user's settings object ("ui.global-settings"), asked on focus.
    CTarget<CObject*> mGlobalSettingsTarget;
    /// "is-virtual-keyboard-allowed" and the user's "show-virtual-keyboard".
    bool showsVirtualKeyboard();
    /// Sets the window's key focus deadline, when it has the guard.
    void setKeyFocusDeadline(double seconds);
    CTarget<CValueList*> mValueListTarget;
    std::int32_t mDynListId = -1;
    /// The image "DynListArrow" of "is.button", found when a dynamic list is
    /// bound; null draws no sub-list arrows.
    const CImage* mArrowImage = nullptr;
    std::int32_t mDynListParentId = 0;
    std::int32_t mDynListParentItem = 0;
    CTextString mSeparatorChar;
    bool mNoItemsShown = false;
    /// The displayed part of a source item: cut before the last separator.
    CTextString cutAtSeparator(const CTextString& text) const;
    bool mIsEditboxOnSingleclick = false;
    bool mIsEditboxOnDblclick = false;
    bool mIsEditboxOnClick = false;
    bool mEditRequested = false;
    std::int32_t mEditRequestParagraph = -1;
    CObject* mEditBoxTimer = nullptr;
    double mScrollUntilTime = 0;
    CTextString mTabGroup;
    /// The window renderer's caret blink timer.
    CTextString cursorTimerName() const;
    CError* joinTabGroup();

    CError* reportSelection(std::int32_t index);
    CTextSnapshot mSnapshot;
};

} // namespace nrv
