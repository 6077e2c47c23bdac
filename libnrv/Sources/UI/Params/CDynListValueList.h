#pragma once
// A value list shown as a dynamic list (tag "ui:dynlist-value-list"): the
// root list holds the value list's full texts, each cut before the last
// "separator-char" of that list; the part after the cut, read as an integer
// (decimal, "0x"/"#"/"$" hexadecimal), is the item's value index, else the
// item's position is. Any list id gives the same items. "value-list" names
// the value list; its "values-changed" raises "dynamic-list-updated".
//
// bindTarget lets a consumer accept a value list wherever it expects a
// dynamic list: it binds the consumer's reference to the list its attribute
// names, wrapping a value list in an adapter child first.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CTarget.h"
#include "UI/Params/CDynListObject.h"
#include "UI/Params/CValueList.h"

namespace nrv {

class CDynListValueList : public CDynListObject {
public:
    /// Name of the adapter child bindTarget creates.
    static constexpr const char* kWrapperName = "dynlist-value-list";

    CError* init() override;
    static constexpr int kDynListValueListEventsLine = __LINE__;
    virtual CError* onValuesChanged();
    void getItems(std::int32_t listId, CTextStringArray& items) override;

    /// Binds reference to the list the owner's attribute attrName names: a
    /// value list gets an adapter child (from the owner's run-time template
    /// named by "dynlist-value-list-tag") and the reference its full name,
    /// anything else is followed through the attribute. receiverEvent, when
    /// not empty, is the reference's change event and the owner's handler
    /// of the list's "dynamic-list-updated". A required reference that does
    /// not resolve is an error.
    static CError* bindTarget(CObject* owner, CTarget<CDynListObject*>& reference, const CTextString& attrName,
                              const CTextString& receiverEvent, bool isRequired);

    CTarget<CValueList*> valueList;

    static CObject* create() { return new CDynListValueList; }
    static void registerClass(CClassRecord& record);
};

} // namespace nrv
