#pragma once
// The manual value list (tag "ui:value-list-manual"): an ordered list of
// texts for list-like controls, which read `values` (display texts) and
// `fullValues` (complete texts) and listen to "values-changed". A build
// takes "---" first when "add-empty-value", the manual items (paragraph
// children) as fixed items when "is-add-manual-items", then the fill step's
// items, limits those to "max-capacity" (0: no limit), and cuts each display
// text before the last "separator-char". An unchanged result notifies
// nothing. "index-offset" (default 0) is the number controls add to an item
// index to get the value they write.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"

#include <cstdint>

namespace nrv {

class CValueList : public CObject {
public:
    static constexpr const char* kEmptyValue = "---";

    CError* init() override;
    /// Builds the list, then notifies "value-list-ready".
    CError* initChilds() override;
    // Handlers, one per line after the anchor.
    static constexpr int kValueListHandlersLine = __LINE__;
    virtual CError* attrMaxCapacity(CAttrValue* value);
    virtual CError* onUpdateValues() { return updateValues(); }
    /// Appends the list's own items; the base appends the manual items
    /// unless they were added as fixed items.
    virtual CError* fillValues(CTextStringArray& items);

    /// Rebuilds; notifies "values-changed" when a text changed.
    CError* updateValues();
    /// Replaces the content from code and always notifies "values-changed".
    CError* setValues(const CTextStringArray& items);
    /// Appends the items of the paragraphs under object (see the .cpp).
    static void collectManualItems(const CObject* object, CTextStringArray& items);

    CTextStringArray values;
    CTextStringArray fullValues;
    std::int32_t fixedCount = 0;
    bool addEmptyValue = false;
    bool isAddManualItems = false;
    std::int32_t maxCapacity = 0;
    std::int32_t indexOffset = 0;
    CTextString separator;

    static CObject* create() { return new CValueList; }
    static void registerClass(CClassRecord& record);
};

} // namespace nrv
