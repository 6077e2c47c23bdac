// The tab group of text views: a manual value list under the root view that
// holds the full names of its members in order; Tab moves the key focus to
// the next member that can take it.
#include "Core/CDebugLog.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Params/CValueList.h"
#include "UI/Text/CTextView.h"

namespace nrv {

namespace {

// Keeps each tab group as a value list of full names below the root view and walks it to move the
// key focus. joinTabGroup makes the list if needed and appends this view, detachFromParent takes
// it out again, and focusNextInTabGroup goes round the names. The order of joining is therefore
// the tab order, and mTabGroup is the path that all three use.
constexpr const char* kLocation = "libnrv/Sources/UI/CTextView";

CError* located(CError* error, int line, const CObject* object)
{
    return error ? addError(error, kLocation, line, object->getFullName(), sharedEmptyString()) : nullptr;
}

// Gives null for a view without a group, for a path that leads nowhere and for an object of
// another type, so callers need one test only.
CValueList* groupList(const CView* root, const CTextString& path)
{
    if (!root || path.empty())
        return nullptr;
    return dynamic_cast<CValueList*>(root->findObject(path));
}

} // namespace

CError* CTextView::joinTabGroup()
{
    CTextString group = getAttrText(CTextString("tab-group"));
    if (group.empty())
        return nullptr;
    // The group's text becomes part of an object path, so its own dots and "#" are replaced:
    // "main.form#1" gives ".tab-group-value-list-main--form--1". The child is created under that
    // name without the leading dot.
    group.replaceAll(".", "--");
    group.replaceAll("#", "--");
    mTabGroup = CTextString(".tab-group-value-list-");
    mTabGroup.append(group);
    CValueList* list = groupList(rootCView(), mTabGroup);
    if (!list) {
        CObject* created = nullptr;
        if (CError* error = rootCView()->createChild(created, getAttrText(CTextString("value-list-manual-tag")),
                                                     mTabGroup.mid(1), true))
            return located(error, __LINE__, this);
        list = dynamic_cast<CValueList*>(created);
        if (!list)
            return addError(nullptr, kLocation, __LINE__, getFullName(),
                            CTextString("@nrvstr_CTextView_init_FailTabGroupValueList Unable to create tab group "
                                        "value list"));
    }
    // The list is changed by handing setValues a full copy. Each call adds one entry and
    // detachFromParent removes one, so the two must be paired.
    CTextStringArray values;
    for (std::uint32_t k = 0; k < list->values.count(); ++k)
        values.add(list->values[k]);
    values.add(getFullName());
    return located(list->setValues(values), __LINE__, this);
}

void CTextView::detachFromParent()
{
    // Done before the base call, while the view still has its root and its full name in the tree.
    if (CValueList* list = groupList(rootCView(), mTabGroup)) {
        CTextStringArray values;
        bool removed = false;
        for (std::uint32_t k = 0; k < list->values.count(); ++k) {
            if (!removed && list->values[k] == getFullName()) {
                removed = true;
                continue;
            }
            values.add(list->values[k]);
        }
        // This method cannot return an error, so it is logged and released here, and the view is
        // detached all the same.
        if (CError* error = list->setValues(values)) {
            logError(error);
            discardError(error);
        }
    }
    CView::detachFromParent();
}

CError* CTextView::focusNextInTabGroup(bool backwards)
{
    CTextView* owner = this;
    const CTextString ownerName = getAttrText(CTextString("temp-editbox-owner"));
    // An edit box may stand in for another text view; the walk then starts from that owner's place
    // in the owner's group.
    if (!ownerName.empty())
        if (auto* named = dynamic_cast<CTextView*>(findObject(ownerName)))
            owner = named;
    CValueList* list = groupList(owner->rootCView(), owner->mTabGroup);
    if (!list || list->values.count() <= 1)
        return nullptr;
    const std::int32_t count = std::int32_t(list->values.count());
    std::int32_t p = -1;
    for (std::int32_t k = 0; k < count && p < 0; ++k)
        if (list->values[std::uint32_t(k)] == owner->getFullName())
            p = k;
    if (p < 0)
        return nullptr;
    // Wraps at both ends: of 3 members, index 2 goes on to 0, and backwards 0 goes to 2. Two
    // rounds at most, so the loop ends even when no member can take the focus, which then stays
    // where it is.
    for (std::int32_t step = 0; step < 2 * count; ++step) {
        p = backwards ? (p == 0 ? count - 1 : p - 1) : (p + 1 == count ? 0 : p + 1);
        auto* candidate = dynamic_cast<CTextView*>(findObject(list->values[std::uint32_t(p)]));
        if (!candidate || candidate == owner || candidate == this)
            continue;
        if (!candidate->area() || !candidate->area()->shown() || candidate->isDisabledInTree())
            continue;
        // A member that is edited by clicking gets its edit box opened; the others receive the key
        // focus themselves.
        if (candidate->isEditboxOnSingleclick() || candidate->isEditboxOnDblclick())
            return located(candidate->requestEditBox(0, true), __LINE__, this);
        return located(changeKeyFocus(candidate->getFullName(), true), __LINE__, this);
    }
    return nullptr;
}

} // namespace nrv
