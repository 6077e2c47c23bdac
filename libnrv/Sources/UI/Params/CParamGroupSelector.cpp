/*
 * Works out which parameter group the editor is on and sends "group-change" when the result
 * differs from the last one sent. The choice comes from the UI parameter in the group slot if
 * there is one, otherwise from groupIndex, and getCurrentGroup then limits it to the groups in the
 * active list. New indexes, parameter changes and "update-group-count" events lead to updateGroup,
 * which compares the result with lastGroup. The stored choice is not altered by the limit, so a
 * group that becomes active again is picked up at the next update.
 */
#include "UI/Params/CParamGroupSelector.h"
#include "Core/CHandlerThunk.h"

#include "Core/NumberText.h"
#include "UI/Params/CUIParam.h"

#include <cmath>

namespace nrv {

namespace {
constexpr const char* kHeader = "libnrv/Sources/UI/Params/CParamGroupSelector.h";
// Index counts the lines after the anchor in the header: 0 is attrGroupIndex, 1 is
// onUpdateGroupCount. Reordering those declarations or putting a line between them makes the sites
// point at the wrong line.
template <int Index> constexpr CHandlerSite kSite{kHeader, CParamGroupSelector::kGroupSelectorHandlersLine + 1 + Index};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CParamGroupSelector";
} // namespace

void CParamGroupSelector::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("group-index",
                          &attrHandlerThunk<CParamGroupSelector, &CParamGroupSelector::attrGroupIndex, kSite<0>>);
    record.addEvent("update-group-count",
                    &plainHandlerThunk<CParamGroupSelector, &CParamGroupSelector::onUpdateGroupCount, kSite<1>>);
}

CError* CParamGroupSelector::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    isDisableOnMissing = false;
    groupSlotIndex = registerUIParam(CTextString(".ui-param-group"), true);
    lastGroup = -1;
    groupIndex = -1;
    interfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    interfaceClient.isRequired = true;
    interfaceClient.listenTargetEvent(CTextString("update-group-count"), CTextString("update-group-count"));
    activeGroupsList.init(this, CTextString(), CTextString(), nullptr, CTextString("active-groups-list"));
    activeGroupsList.listenTargetEvent(CTextString("values-changed"), CTextString("update-group-count"));
    return nullptr;
}

CError* CParamGroupSelector::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    activeGroupsList.resolve();
    if (CError* error = notify(CTextString("group-selector-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

// Scans from the end, so a ";" inside the name does no harm: "A;B;3" gives 2. "A;0" and "A;x" give
// -1, and "A" gives 0. The signed 64-bit index lets an empty text skip the loop.
std::int32_t CParamGroupSelector::groupOfItem(const CTextString& item)
{
    for (std::int64_t i = std::int64_t(item.length()) - 1; i >= 0; --i) {
        if (item.at(std::uint32_t(i)) != ';')
            continue;
        bool ok = false;
        const std::int32_t n = parseInt(item.mid(int(i) + 1), &ok);
        // A group numbered 0 (or below) names no group either.
        return ok && n >= 1 ? n - 1 : -1;
    }
    return 0;
}

std::int32_t CParamGroupSelector::getCurrentGroup()
{
    std::int32_t g = groupIndex;
    if (CUIParam* p = getUIParam(groupSlotIndex)) {
        const double v = roundHalfAway(p->getValues(0).v[0]);
        // The range is tested before the cast because converting an out-of-range double is
        // undefined; NaN fails both tests and gives -1 as well.
        g = v >= -2147483648.0 && v <= 2147483647.0 ? std::int32_t(v) : -1;
    } else if (g < 0) {
        // Without a group parameter a negative index means nothing was chosen, and the active list
        // is not consulted.
        return g;
    }
    CValueList* list = activeGroupsList.resolve();
    if (!list || list->values.count() == 0)
        return g;
    std::int32_t first = -1;
    for (std::uint32_t i = 0; i < list->values.count(); ++i) {
        const std::int32_t item = groupOfItem(list->values[i]);
        // An item naming no group never matches a negative choice.
        if (item >= 0 && item == g)
            return g;
        if (first < 0 && item >= 0)
            first = item;
    }
    // With active groups 0 and 2 and a choice of 1, the result is 0, the first in list order. A
    // list in which no item names a group also gives 0.
    return first >= 0 ? first : 0;
}

CError* CParamGroupSelector::updateGroup()
{
    const std::int32_t g = getCurrentGroup();
    if (g == lastGroup)
        return nullptr;
    // Stored before the notification, so a handler that calls updateGroup again does not announce
    // the same group twice.
    lastGroup = g;
    CAttrMap args;
    setMapInteger(args, "index", g);
    if (CError* error = notify(CTextString("group-change"), args))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CParamGroupSelector::attrGroupIndex(CAttrValue* value)
{
    std::int32_t g = 0;
    if (!value || !value->toInteger(g))
        g = 0;
    return setGroupIndex(g);
}

CError* CParamGroupSelector::setGroupIndex(std::int32_t group)
{
    // With a group parameter only its value is written here; the announcement is left to
    // onUIParamChange.
    if (CUIParam* p = getUIParam(groupSlotIndex)) {
        CUIParam::Values v;
        v.v[0] = double(group);
        p->setValues(0, v);
        return nullptr;
    }
    groupIndex = group;
    return updateGroup();
}

CError* CParamGroupSelector::onUIParamChange(const Change&)
{
    if (CError* error = updateGroup())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

} // namespace nrv
