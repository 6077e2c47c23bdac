/*
 * Holds the item records of a dynamic list, one heap-allocated map per list id, and supplies
 * defaults for a list that has only a root and no selection. A derived getItems fills the records
 * through itemInfo, which creates map and record on demand. The drop methods free the maps, so a
 * pointer from findItemInfo or a reference from itemInfo must not be kept across them.
 */
#include "UI/Params/CDynList.h"

namespace nrv {

CDynList::~CDynList()
{
    dropAllItemInfo();
}

std::int32_t CDynList::getSelectedItem(std::int32_t)
{
    return -1;
}

CError* CDynList::getItemParams(std::int32_t, std::int32_t, CAttrMap& args)
{
    args.clear();
    return nullptr;
}

std::int32_t CDynList::getChildList(std::int32_t parentId, std::int32_t)
{
    return parentId == -1 ? 0 : -1;
}

void CDynList::updateList(std::int32_t listId)
{
    CTextStringArray scratch;
    getItems(listId, scratch);
}

CDynList::ItemInfo& CDynList::itemInfo(std::int32_t listId, std::int32_t item)
{
    auto* list = mItemInfo.obtain(listId);
    if (!list->value)
        list->value = new ItemMap;
    return list->value->obtain(item)->value;
}

const CDynList::ItemMap* CDynList::findItemInfo(std::int32_t listId) const
{
    const auto* list = mItemInfo.find(listId);
    return list ? list->value : nullptr;
}

void CDynList::dropItemInfo(std::int32_t listId)
{
    if (auto* list = mItemInfo.find(listId)) {
        // The outer map holds plain pointers, so the inner map is freed before its entry goes; an
        // id without records is left alone.
        delete list->value;
        mItemInfo.erase(list);
    }
}

void CDynList::dropAllItemInfo()
{
    for (auto* e = mItemInfo.first(); e; e = mItemInfo.next(e))
        delete e->value;
    mItemInfo.clear();
}

CTextString CDynList::withNotAvailableMark(const CTextString& text, bool isNotAvailable)
{
    const CTextString mark(kNotAvailable);
    // The prefix test makes a second pass harmless: "Reverb" becomes "[N/A]Reverb" and then stays
    // so.
    if (!isNotAvailable || text == CTextString(kSeparatorItem) || text.mid(0, int(mark.length())) == mark)
        return text;
    CTextString shown(mark);
    shown.append(text);
    return shown;
}

} // namespace nrv
