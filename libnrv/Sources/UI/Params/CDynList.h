#pragma once
// The dynamic-list interface: a small tree of lists (integer list ids, list
// 0 the root) whose items consumers read without knowing how they are made.
// A consumer reads a list in this order: getChildList(parent id, parent
// item) gives the list id (parent -1 gives the root); it drops that list's
// item records (dropItemInfo), clears isLoading and calls getItems with an
// empty array; for each item it looks the record up (itemInfo), calling
// updateList first when the list has no records at all, and shows an item
// marked not available with kNotAvailable in front (unless it is the
// separator item or already starts so: withNotAvailableMark);
// getSelectedItem gives the highlighted row; getChildList(list, item) != -1
// marks a sub-list; getItemParams fills the result of a chosen row; and it
// starts again when the object raises "dynamic-list-updated".
//
// Threads: the user-interface thread only; no lock.
#include "Core/CAttrValue.h"
#include "Core/CError.h"
#include "Core/CSortedMap.h"
#include "Core/CTextStringArray.h"

#include <cstdint>

namespace nrv {

class CDynList : public CCheckedObject {
public:
    /// The whole text of a separator row.
    static constexpr const char* kSeparatorItem = "[IMG=is.button#HR:Action]";
    /// What a not-available item is shown with in front.
    static constexpr const char* kNotAvailable = "[N/A]";

    /// What an implementation records about one item while building a list.
    struct ItemInfo {
        bool isNotAvailable = false;
        std::int32_t valueIndex = -1;
    };
    using ItemMap = CSortedMap<std::int32_t, ItemInfo>;

    virtual ~CDynList();
    /// The item to highlight; -1 for none (the default).
    virtual std::int32_t getSelectedItem(std::int32_t listId);
    /// Fills the result arguments of a chosen row; the default empties them.
    virtual CError* getItemParams(std::int32_t listId, std::int32_t item, CAttrMap& args);
    /// The sub-list an item opens, -1 for none; the default knows only the
    /// root (parent -1 gives list 0).
    virtual std::int32_t getChildList(std::int32_t parentId, std::int32_t parentItem);
    /// Appends the list's item texts (and records their item information).
    virtual void getItems(std::int32_t listId, CTextStringArray& items) = 0;
    /// Refreshes only the item information of a list: the default builds the
    /// list into a scratch array and drops the texts.
    virtual void updateList(std::int32_t listId);

    /// The record of an item, created (available, value index -1) on first use.
    ItemInfo& itemInfo(std::int32_t listId, std::int32_t item);
    /// Whether any record of the list exists.
    bool hasItemInfo(std::int32_t listId) const { return mItemInfo.find(listId) != nullptr; }
    /// The records of a list, or null when it has none.
    const ItemMap* findItemInfo(std::int32_t listId) const;
    void dropItemInfo(std::int32_t listId);
    void dropAllItemInfo();

    /// The text a consumer shows for an item: kNotAvailable in front of an
    /// item marked not available, except the separator and texts that
    /// already start with it.
    static CTextString withNotAvailableMark(const CTextString& text, bool isNotAvailable);

    /// Cleared by a consumer before it asks for items; nothing here sets it.
    bool isLoading = false;

private:
    CSortedMap<std::int32_t, ItemMap*> mItemInfo;
};

} // namespace nrv
