// The text view's text sources: binding "text-source" to a dynamic list or a
// value list and rebuilding the paragraphs from it whenever it changes.
#include "UI/Text/CTextView.h"

#include "UI/Resources/CImageSetObject.h"

namespace nrv {

namespace {

// Fills the view's paragraphs from the object that "text-source" names. bindTextSource tries it as
// a dynamic list and then as a value list, listens for its changes and runs the first update;
// later changes rebuild everything through updateFromTextSource. mSourceItems keeps the full
// texts, while the paragraphs show them cut at the separator.
constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

/// Whether text holds pattern at index (code by code, any storage width).
bool occursAt(const CTextString& text, const CTextString& pattern, std::uint32_t index)
{
    for (std::uint32_t k = 0; k < pattern.length(); ++k)
        if (text.at(index + k) != pattern.at(k))
            return false;
    return true;
}

} // namespace

// Cuts at the last separator, found by searching from the end: with "|", "a|b|c" becomes "a|b".
// Text without the separator stays whole, and a separator at index 0 leaves an empty string.
CTextString CTextView::cutAtSeparator(const CTextString& text) const
{
    const std::uint32_t n = mSeparatorChar.length();
    // Besides the trivial cases, this keeps the unsigned subtraction below from wrapping when the
    // separator is longer than the text.
    if (n == 0 || text.length() < n)
        return text;
    // The decrement sits in the condition so that index 0 is still tried and the unsigned counter
    // ends the loop without being used below zero.
    for (std::uint32_t at = text.length() - n + 1; at-- > 0;)
        if (occursAt(text, mSeparatorChar, at))
            return text.mid(0, int(at));
    return text;
}

CError* CTextView::bindTextSource(bool& bound)
{
    bound = false;
    mSeparatorChar = getAttrText(CTextString("separator-char"));
    const CTextString attr("text-source");
    mDynListTarget.init(this, CTextString(), CTextString(), this, attr);
    // Reset on each binding, so that a view bound to a value list draws no arrows left from a
    // dynamic list.
    mArrowImage = nullptr;
    if (mDynListTarget.resolve()) {
        bound = true;
        mArrowImage = CImageSetObject::findImage(this, CTextString("is.button"), CTextString("DynListArrow"), false);
        mEditor->clearParagraphs();
        // The parent id and item must be read before the update, which finds the list to show from
        // this pair.
        mDynListParentId = getAttrInt(CTextString("dynamic-list-parent-id"));
        mDynListParentItem = getAttrInt(CTextString("dynamic-list-parent-item"));
        mDynListTarget.listenTargetEvent(CTextString("dynamic-list-updated"), CTextString("text-source-update"));
        return located(updateFromTextSource(), __LINE__, this);
    }
    mValueListTarget.init(this, CTextString(), CTextString(), this, attr);
    mValueListTarget.isRequired = getAttrBool(CTextString("is-text-source-forced"));
    mValueListTarget.listenTargetEvent(CTextString("values-changed"), CTextString("text-source-update"));
    // Neither kind of source was found: bound stays false and the paragraphs are left as they are.
    if (!mValueListTarget.resolve())
        return nullptr;
    bound = true;
    return located(updateFromTextSource(), __LINE__, this);
}

CError* CTextView::updateFromTextSource()
{
    mNoItemsShown = false;
    mEditor->clearParagraphs();
    if (CDynListObject* list = mDynListTarget.resolve()) {
        // Looked up anew on each update; the popup and result code uses this id afterwards to ask
        // for sub-lists and item parameters.
        mDynListId = list->getChildList(mDynListParentId, mDynListParentItem);
        mSourceItems.clear();
        list->dropItemInfo(mDynListId);
        // dropItemInfo leaves no records; the first lookup makes the entry.
        list->isLoading = false;
        list->getItems(mDynListId, mSourceItems);
        for (std::uint32_t i = 0; i < mSourceItems.count(); ++i) {
            // Tested for each item, but once updateList has made the records it is not called
            // again. An item without a record counts as available.
            if (!list->hasItemInfo(mDynListId))
                list->updateList(mDynListId);
            const CDynList::ItemMap* info = list->findItemInfo(mDynListId);
            const auto* record = info ? info->find(std::int32_t(i)) : nullptr;
            const bool unavailable = record && record->value.isNotAvailable;
            addParagraph(CDynList::withNotAvailableMark(cutAtSeparator(mSourceItems[i]), unavailable), false);
        }
        mEditor->setActiveParagraph(list->getSelectedItem(mDynListId));
    } else if (CValueList* values = mValueListTarget.resolve()) {
        mSourceItems.clear();
        for (std::uint32_t i = 0; i < values->values.count(); ++i)
            mSourceItems.add(values->values[i]);
        const std::int32_t single = getAttrInt(CTextString("text-source-single-value"));
        // A negative number shows all values, any other just the one at that index. An index out
        // of range, such as 7 among 3 values, gives one empty paragraph, so the view is not taken
        // for empty.
        if (single < 0) {
            for (std::uint32_t i = 0; i < mSourceItems.count(); ++i)
                addParagraph(cutAtSeparator(mSourceItems[i]), false);
        } else {
            const bool inside = std::uint32_t(single) < mSourceItems.count();
            addParagraph(inside ? cutAtSeparator(mSourceItems[std::uint32_t(single)]) : CTextString(), false);
        }
    }
    // Without "allow-no-paragraphs" the layout gives an empty source one
    // empty paragraph; with it the view is disabled and shows its title.
    mEditor->updateLayout();
    if (mEditor->paragraphCount() > 0) {
        if (CError* error = setAttrInt(CTextString("is-disabled"), 0))
            return located(error, __LINE__, this);
    } else {
        if (CError* error = setAttrInt(CTextString("is-disabled"), 1))
            return located(error, __LINE__, this);
        // Added after the count was tested, so the title does not pass for an item; mNoItemsShown
        // marks it as such.
        addParagraph(getAttrText(CTextString("no-items-title")), false);
        mNoItemsShown = true;
    }
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    updateAreaRects();
    invalidate();
    return nullptr;
}

CError* CTextView::onTextSourceUpdate()
{
    return located(updateFromTextSource(), __LINE__, this);
}

} // namespace nrv
