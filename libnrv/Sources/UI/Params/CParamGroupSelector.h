#pragma once
// Chooses the parameter group the editor shows and edits (tag
// "ui:param-group-selector"). The group is kept in an audio parameter when
// the selector has a UI parameter child "ui-param-group" (its slot), else in
// "group-index". The value list named by "active-groups-list" restricts the
// choice to the active groups (item texts end in ";<group from 1>"): an
// inactive group gives the first active one. UI parameters naming the
// selector follow "group-change" ("index"); "group-selector-ready" follows
// the children.
//
// Threads: the user-interface thread only.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "UI/Params/CUIParamUpdateHandler.h"
#include "UI/Params/CValueList.h"

namespace nrv {

class CParamGroupSelector : public CObject, public CUIParamUpdateHandler {
public:
    CError* init() override;
    CError* initChilds() override;
    // Handlers, one per line after the anchor.
    static constexpr int kGroupSelectorHandlersLine = __LINE__;
    virtual CError* attrGroupIndex(CAttrValue* value);
    virtual CError* onUpdateGroupCount() { return updateGroup(); }
    CError* onUIParamChange(const Change& change) override;

    /// The chosen group restricted to the active groups (see the header).
    std::int32_t getCurrentGroup();
    /// Announces the current group when it changed.
    CError* updateGroup();
    /// Through the group UI parameter when there is one, else "group-index".
    CError* setGroupIndex(std::int32_t group);

    // The names the editor's views use for the same operations.
    std::int32_t getGroup() { return getCurrentGroup(); }
    CError* setGroup(std::int32_t group) { return setGroupIndex(group); }

    /// The group an item of the active list stands for: its number after the
    /// last ";" less 1, 0 without ";", -1 when the number does not parse.
    static std::int32_t groupOfItem(const CTextString& item);

    static CObject* create() { return new CParamGroupSelector; }
    static void registerClass(CClassRecord& record);

private:
    CTarget<CValueList*> activeGroupsList;
    CTarget<CAudioInterfaceClient*> interfaceClient;
    std::int32_t lastGroup = -1;
    std::int32_t groupIndex = -1;
    std::int32_t groupSlotIndex = -1;
};

} // namespace nrv
