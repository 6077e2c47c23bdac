#pragma once
// A row of like controls built at run time (tag "ui:control-array"): one
// child view per object, made from the run-time template "object-tag" under
// the names "object0", "object1" ... The count comes from "object-count", the
// title list "object-title-list" or the child UI parameter
// "ui-param-count"; each object's value from the child UI parameter
// "ui-param-values" (one element per object; "is-attr-mode": the array's own
// "object-value"), turned into a title through the dynamic list
// "object-value-list". The array writes on each child "object-index",
// "object-index-incr", "object-title", "object-value", "object-value-title"
// and "object-value-list", and sets the view state "error" on the child's
// state view ("object-state-path", else the child) while its value has no
// item. A pick in a popup list of a child ("popup-result") writes the value
// back, optionally as one undo group ("combine-changes") and optionally
// unique across the objects ("is-unique-values-only"). The array draws
// nothing itself.
//
// Threads: the user-interface thread only; no lock. Removed objects are
// hidden at once and destroyed later through the event bridge.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Core/CClassRecord.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTarget.h"
#include "UI/Views/CView.h"
#include "UI/Params/CDynListObject.h"
#include "UI/Params/CUIParamUndoGroup.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "UI/Params/CValueList.h"

#include <cstdint>

namespace nrv {

class CUIParam;

class CControlArray : public CView, public CUIParamUpdateHandler {
public:
    // Both bases bring the framework's allocation operators; one set serves.
    using CView::operator new;
    using CView::operator delete;

    static CObject* create() { return new CControlArray; }
    /// The view's tables, then "element", "selected-object" and the array's
    /// events.
    static void registerClass(CClassRecord& record);

    /// The view's init, the interface client of the undo group, the flags
    /// and texts; an empty "object-tag" fails.
    CError* init() override;
    /// The view's, then the title list, the first count and
    /// "control-array-ready".
    CError* initChilds() override;
    /// The view's, then the values and titles again.
    CError* setDisabled(bool disabled) override;
    CError* attrIsDisabled(CAttrValue* value) override;
    CError* onDisabledChanged() override;
    CError* onPopupResult(CAttrMap& args) override;

    // Handlers, one per line after the anchor. "selected-object" changes
    // nothing while a selected-object UI parameter drives the selection.
    static constexpr int kControlArrayHandlersLine = __LINE__;
    virtual CError* attrElement(CAttrValue* value);
    virtual CError* attrSelectedObject(CAttrValue* value);
    virtual CError* onObjectTitleListUpdate();
    virtual CError* onObjectValueListUpdate();
    virtual CError* onSetObjectValueByString(CAttrMap& args);
    virtual CError* onToggleDefaultValue(CAttrMap& args);

    void onUIParamCreated(CUIParam* param) override;
    void onUIParamConnected(CUIParam* param) override;
    void onUIParamDisconnected(CUIParam* param) override;
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    /// Grows (children from the template, in index order) or shrinks (all
    /// hidden first, then released from the last down) to count; a negative
    /// count is 0.
    CError* setObjectCount(std::int32_t count);
    /// Writes every object's value and value title; nothing before the
    /// array is fully built.
    CError* updateObjectValues();
    /// The object's value index: the attribute in attribute mode, else the
    /// parameter's element less its minimum, mapped through the dynamic
    /// list's item values when there is a list; -1 for none.
    std::int32_t getObjectValue(std::int32_t index);
    CError* bindValueList();
    CError* updateDisabled(bool requested);
    /// False for the separator row and texts marked not available.
    static bool isSelectableItem(const CTextString& text);

    std::uint32_t objectCount() const { return objects.size(); }
    CView* object(std::uint32_t index) const { return objects[index]; }
    /// How often a count change asked for an area update.
    std::int32_t areaUpdateRequests() const { return mAreaUpdateRequests; }

    std::int32_t element = 0;
    /// The selected object's index, -1 for none.
    std::int32_t selectedObject = -1;
    CTarget<CAudioInterfaceClient*> interfaceClient;
    bool isAttrMode = false;
    bool isCallPopupResult = false;
    bool isDisableValuesUpdate = false;
    bool isIgnoreInactiveValues = false;
    bool isUniqueValuesOnly = false;
    CSmallArray<CView*, 8> objects;
    CTextString objectTag;
    CTarget<CValueList*> titleList;
    CTarget<CDynListObject*> valueList;
    CUIParamUndoGroup undoGroup;
    /// element → object index → last value other than the default.
    CSortedMap<std::int32_t, CSortedMap<std::int32_t, double>> rememberedValues;
    CUIParam* countParam = nullptr;
    CUIParam* selectedObjectParam = nullptr;
    CUIParam* valuesParam = nullptr;
    CTextString unknownValueText;
    CTextString valueSeparator;

private:
    /// The texts of the dynamic list's root list (empty without a list).
    void listTexts(CTextStringArray& texts);
    /// The item → value records of the root list, prepared on demand.
    const CDynList::ItemMap* valueMap(CDynListObject* list);
    /// The view that carries an object's states.
    CView* stateView(CView* object) const;
    CError* setValueOf(std::int32_t index, double value);
    std::int32_t mAreaUpdateRequests = 0;
    bool mIsBindingValueList = false;
};

} // namespace nrv
