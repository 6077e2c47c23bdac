// The text view's attribute handlers and their registration.
#include "Core/CClassRecord.h"
#include "Core/CHandlerThunk.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Text/CTextView.h"

namespace nrv {

namespace {

constexpr const char* kHeader = "libnrv/Sources/UI/Text/CTextView.h";

// The thunk adds no object name: runEvent and attribute setting add theirs.
CError* located(CError* error, int line, const CObject*)
{
    return locateHandlerError(error, kHeader, line);
}

template <CError* (CTextView::*Handler)(CAttrValue*), int Index> CError* attrThunk(CObject* object, CAttrValue* value)
{
    // A value set before init has no editor to reach yet; init reads it.
    auto* view = dynamic_cast<CTextView*>(object);
    if (!view || !view->area() || !view->editor())
        return nullptr;
    return located((view->*Handler)(value), CTextView::kTextHandlersLine + 1 + Index, object);
}

template <CError* (CTextView::*Handler)(), int Index> CError* plainThunk(CObject* object)
{
    auto* view = dynamic_cast<CTextView*>(object);
    if (!view || !view->editor())
        return nullptr;
    return located((view->*Handler)(), CTextView::kTextHandlersLine + 1 + Index, object);
}

template <CError* (CTextView::*Handler)(CAttrMap&), int Index> CError* argThunk(CObject* object, CAttrMap& args)
{
    auto* view = dynamic_cast<CTextView*>(object);
    if (!view || !view->editor())
        return nullptr;
    return located((view->*Handler)(args), CTextView::kTextHandlersLine + 1 + Index, object);
}

CTextString textOf(CAttrValue* value)
{
    CTextString text;
    if (!value || !value->toText(text))
        return CTextString();
    return text;
}

bool boolOf(CAttrValue* value)
{
    bool b = false;
    return value && value->toBoolean(b) && b;
}

double realOf(CAttrValue* value)
{
    double v = 0;
    return value && value->toReal(v) ? v : 0.0;
}

} // namespace

void CTextView::registerHandlers(CClassRecord& record)
{
    CView::registerHandlers(record);
    record.addAttrHandler("font-name", &attrThunk<&CTextView::attrFontName, 0>);
    record.addAttrHandler("is-paragraph-hoverable", &attrThunk<&CTextView::attrIsParagraphHoverable, 1>);
    record.addAttrHandler("is-paragraph-selectable", &attrThunk<&CTextView::attrIsParagraphSelectable, 2>);
    record.addAttrHandler("is-text-wrapped", &attrThunk<&CTextView::attrIsTextWrapped, 3>);
    record.addAttrHandler("line-height-modifier", &attrThunk<&CTextView::attrLineHeightModifier, 4>);
    record.addAttrHandler("max-text-height", &attrThunk<&CTextView::attrMaxTextHeight, 5>);
    record.addAttrHandler("paragraph-hover-color", &attrThunk<&CTextView::attrParagraphHoverColor, 6>);
    record.addAttrHandler("paragraph-select-color", &attrThunk<&CTextView::attrParagraphSelectColor, 7>);
    record.addAttrHandler("paragraph-select-text-color", &attrThunk<&CTextView::attrParagraphSelectTextColor, 8>);
    record.addAttrHandler("paragraph-spacing", &attrThunk<&CTextView::attrParagraphSpacing, 9>);
    record.addAttrHandler("text-alignment", &attrThunk<&CTextView::attrTextAlignment, 10>);
    record.addAttrHandler("text-alignment-v", &attrThunk<&CTextView::attrTextAlignmentV, 11>);
    record.addAttrHandler("text-color", &attrThunk<&CTextView::attrTextColor, 12>);
    record.addAttrHandler("text-color1", &attrThunk<&CTextView::attrTextColor1, 13>);
    record.addAttrHandler("text-color2", &attrThunk<&CTextView::attrTextColor2, 14>);
    record.addAttrHandler("title", &attrThunk<&CTextView::attrTitle, 15>);
    record.addArgEvent("auto-click", &argThunk<&CTextView::onAutoClick, 22>);
    record.addEvent("copy", &plainThunk<&CTextView::onCopy, 16>);
    record.addEvent("cursor-timer", &plainThunk<&CTextView::onCursorTimer, 17>);
    record.addArgEvent("editbox-text-changed", &argThunk<&CTextView::onEditboxTextChanged, 20>);
    record.addEvent("editbox-timer", &plainThunk<&CTextView::onEditboxTimer, 21>);
    record.addEvent("paste", &plainThunk<&CTextView::onPaste, 18>);
    record.addEvent("text-source-update", &plainThunk<&CTextView::onTextSourceUpdate, 23>);
    record.addArgEvent("virtual-keyboard-press", &argThunk<&CTextView::onVirtualKeyboardPress, 19>);
}

CError* CTextView::attrFontName(CAttrValue* value)
{
    const CTextString name = textOf(value);
    if (name.empty())
        return addError(nullptr, kHeader, __LINE__, getFullName(),
                        "@nrvstr_CTextView_attrFontName_FontNameEmpty Attribute 'font-name' is empty");
    if (name == mFontName)
        return nullptr;
    // Stored before the lookup: a missing font keeps its name.
    mFontName = name;
    auto* font = dynamic_cast<CFontObject*>(findObject(name));
    if (!font)
        return addError(nullptr, kHeader, __LINE__, getFullName(),
                        "@nrvstr_CTextView_attrFontName_NoFont Font '%1' not found.", mFontName);
    if (CError* error = mEditor->setFontObject(font))
        return located(error, __LINE__, this);
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    return nullptr;
}

CError* CTextView::attrIsParagraphHoverable(CAttrValue* value)
{
    mEditor->isParagraphHoverable = boolOf(value);
    return nullptr;
}

CError* CTextView::attrIsParagraphSelectable(CAttrValue* value)
{
    mEditor->isParagraphSelectable = boolOf(value);
    return nullptr;
}

CError* CTextView::attrIsTextWrapped(CAttrValue* value)
{
    const bool wrapped = boolOf(value);
    if (wrapped != mIsTextWrapped) {
        mIsTextWrapped = wrapped;
        mEditor->setWrapped(wrapped);
    }
    return nullptr;
}

CError* CTextView::attrLineHeightModifier(CAttrValue* value)
{
    mEditor->setLineSpacing(realOf(value) * textDisplayScale());
    return nullptr;
}

CError* CTextView::attrMaxTextHeight(CAttrValue* value)
{
    mMaxTextHeight = realOf(value);
    queueOwnArea();
    return nullptr;
}

CError* CTextView::setColorAttr(std::int32_t index, CAttrValue* value)
{
    if (CViewColorTable* table = colorTable())
        table->setColorName(std::uint32_t(index), textOf(value));
    invalidate();
    return nullptr;
}

CError* CTextView::attrParagraphHoverColor(CAttrValue* value)
{
    return setColorAttr(kHoverColor, value);
}

CError* CTextView::attrParagraphSelectColor(CAttrValue* value)
{
    return setColorAttr(kSelectColor, value);
}

CError* CTextView::attrParagraphSelectTextColor(CAttrValue* value)
{
    return setColorAttr(kSelectTextColor, value);
}

CError* CTextView::attrParagraphSpacing(CAttrValue* value)
{
    mEditor->setParagraphSpacing(realOf(value));
    return nullptr;
}

CError* CTextView::attrTextAlignment(CAttrValue* value)
{
    const CTextString word = textOf(value);
    std::int32_t alignment = CTextWrapper::kCentre;
    if (word == "left")
        alignment = CTextWrapper::kLeft;
    else if (word == "right")
        alignment = CTextWrapper::kRight;
    else if (word == "justify")
        alignment = CTextWrapper::kJustify;
    if (alignment != mEditor->alignment()) {
        mEditor->setAlignment(alignment);
        invalidate();
    }
    return nullptr;
}

CError* CTextView::attrTextAlignmentV(CAttrValue* value)
{
    const bool top = textOf(value) == "top";
    if (top != mEditor->isTopAligned()) {
        mEditor->setTopAligned(top);
        invalidate();
    }
    return nullptr;
}

CError* CTextView::attrTextColor(CAttrValue* value)
{
    return setColorAttr(kTextColor, value);
}

CError* CTextView::attrTextColor1(CAttrValue* value)
{
    return setColorAttr(kTextColor1, value);
}

CError* CTextView::attrTextColor2(CAttrValue* value)
{
    return setColorAttr(kTextColor2, value);
}

CError* CTextView::attrTitle(CAttrValue* value)
{
    if (isEditing && !doUpdateWhenFocused)
        return nullptr;
    const CTextString title = textOf(value);
    if (title == mEditor->paragraphText(0) && mEditor->paragraphCount() <= 1)
        return nullptr;
    mTitleText = title;
    mEditor->clearParagraphs();
    addParagraph(mTitleText, false);
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    invalidate();
    if (isEditing)
        mEditor->selectAll(true);
    return nullptr;
}

} // namespace nrv
