#pragma once
// The editor-side handle on one value of the plug-in (tag "ui:ui-param"),
// a child of an object implementing CUIParamUpdateHandler. Three ways:
// - bridged ("bridge" names a CParamBridge): elements of that parameter,
//   the caller's element plus "element", in the current group;
// - simple ("is-simple-attr"): one real kept as text in
//   "shared-attribute-value", range "simple-min-value".."simple-max-value";
// - linked ("shared-attribute" names a CSharedAttribute): writes go to the
//   shared attribute, the value returns through "shared-attribute-value".
// Group -1 in any argument means the current group. Readers of a UI
// parameter that is not connected give zeros and empty text; writers do
// nothing. An edit bracket (beginEdit/endEdit) opens one undo step at its
// first write and submits it at the outermost end.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CObject.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "UI/Params/CParamBridge.h"

#include <cstdint>

namespace nrv {

class CSharedAttribute;
class CUIParamUpdateHandler;

class CUIParam : public CObject {
public:
    using Values = CParamBridge::Values;
    using GroupList = CSmallArray<std::int32_t, 4>;
    /// The group of a change that concerns every group.
    static constexpr std::int32_t kAnyGroup = 9999;

    /// Binds the handler (the parent), the bridge or shared attribute and
    /// registers with the handler.
    CError* init() override;
    /// Listens to the bridge's "param-change", delivers a first
    /// whole-parameter update, then notifies "ui-param-ready".
    CError* initChilds() override;

    // Handlers, one per line after the anchor; "bridge" reads the attribute
    // itself, not the value.
    static constexpr int kUIParamHandlersLine = __LINE__;
    virtual CError* attrBridge(CAttrValue* value);
    virtual CError* attrElement(CAttrValue* value);
    virtual CError* attrSharedAttributeValue(CAttrValue* value);
    virtual CError* onGroupChange(CAttrMap& args);
    virtual CError* onParamChange(CAttrMap& args);

    // Readers.
    Values getValues(std::int32_t element, std::int32_t group = -1);
    Values getNormalizedValues(std::int32_t element, std::int32_t group = -1);
    void getText(std::int32_t element, CTextString& out, std::int32_t decimals, std::int32_t group = -1,
                 std::int32_t slot = 0);
    std::int32_t getElementCount(std::int32_t group = -1);
    std::int32_t getValueCount();
    double getMinValue(std::int32_t slot);
    double getMaxValue(std::int32_t slot);
    /// No connection test.
    double toDisplayValue(double normalized, std::int32_t slot) const;
    double getDefaultNormalizedValue(std::int32_t element, std::int32_t slot) const;
    double getDefaultValue(std::int32_t element, std::int32_t slot) const;
    void getDefaultText(CTextString& out, std::int32_t element, std::int32_t slot, std::int32_t decimals) const;
    /// The empty block when there is none.
    const CByteArray& getRawData(std::int32_t element, std::int32_t slot);

    // Writers.
    void setValues(std::int32_t element, const Values& values, std::int32_t group = -1);
    void setNormalizedValues(std::int32_t element, const Values& values, std::int32_t group = -1);
    void setNormalizedValuesMulti(std::int32_t element, std::int32_t count, const Values* records, bool isReplacing,
                                  std::int32_t group = -1);
    void setText(std::int32_t element, const CTextString& text, std::int32_t slot = 0);
    void setRawData(std::int32_t element, std::int32_t slot, const CByteArray& bytes);
    /// The one reset of both call forms: group and undo id last, defaulted
    /// to the current group and "create one when asked".
    void resetToDefault(std::int32_t element, bool doCreateUndo, bool useFirstElement, std::int32_t group = -1,
                        std::int32_t undoId = -1);
    /// Copies the current group's elements into target as one undo step.
    void copyToGroup(std::int32_t target);

    // Edits and deferral.
    void beginEdit(bool mergeFlag = false, std::int32_t mergeKey = -1, const GroupList* groups = nullptr);
    void endEdit();
    void flushPendingEdit();
    void deferUpdates();
    CError* flushDeferredUpdates();
    bool checkConnected();
    CError* setSimpleValue(const CTextString& text, bool runHandlerNow);

    // The names the editor's views use for the same operations.
    void hold() { deferUpdates(); }
    CError* release() { return flushDeferredUpdates(); }
    void setNormalizedRange(std::int32_t element, std::int32_t count, const Values* records, bool isReplacing,
                            std::int32_t group = -1)
    {
        setNormalizedValuesMulti(element, count, records, isReplacing, group);
    }
    double getDefaultNormalized(std::int32_t element, std::int32_t slot) const
    {
        return getDefaultNormalizedValue(element, slot);
    }

    CParamBridge* getBridge() const { return bridge; }
    std::int32_t getElementOffset() const { return elementOffset; }
    std::int32_t getCurrentGroup() const { return currentGroup; }
    bool getIsConnected() const { return isConnected; }
    bool getIsUndoOpen() const { return isUndoOpen; }
    bool getIsDeferring() const { return isDeferring; }
    std::int32_t getEditDepth() const { return editDepth; }
    /// True for a bridged real parameter whose slot converter steps in whole
    /// values (the converter's "is-discrete"); false otherwise.
    bool isDiscrete(std::int32_t slot = 0) const;

    static CObject* create() { return new CUIParam; }
    static void registerClass(CClassRecord& record);

private:
    /// The group a call addresses: -1 is the current group.
    std::int32_t groupOf(std::int32_t group) const { return group == -1 ? currentGroup : group; }
    bool isBridged() const { return bridge != nullptr; }
    CError* reportConnection();
    /// Delivers or collects an update.
    CError* update(std::int32_t first, std::int32_t count);
    double simpleReal() const;
    void setSimpleReal(double value);

    CParamBridge* bridge = nullptr;
    std::int32_t elementOffset = 0;
    std::int32_t currentGroup = 0;
    CObject* groupSelector = nullptr;
    CSortedMap<std::int32_t, bool> pendingUpdates;
    bool isConnected = false;
    bool isUndoOpen = false;
    bool isDeferring = false;
    bool isSimple = false;
    bool isUpdateOnAnyGroup = false;
    bool isEditPending = false;
    bool editMergeFlag = false;
    std::int32_t editMergeKey = -1;
    GroupList editGroups;
    CUIParamUpdateHandler* handler = nullptr;
    CSharedAttribute* sharedAttribute = nullptr;
    CTextString simpleValue;
    std::int32_t editDepth = 0;
};

} // namespace nrv
