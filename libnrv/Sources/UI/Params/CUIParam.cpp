/*
 * Carries values between one UI parameter and its parent, the update handler. Changes come in
 * through the attribute and event handlers and pass through update, which either calls the
 * handler's handleUIParam at once or, between deferUpdates and flushDeferredUpdates, collects
 * element numbers to deliver later as runs. Value readers and writers test the connection first
 * with checkConnected, which can itself call the handler when the state has changed. Most bridged
 * writes also call flushPendingEdit beforehand, so that the undo step announced by beginEdit is
 * open before the value changes. init must succeed before the rest is used, since initChilds and
 * update call the handler without a null test.
 */
#include "UI/Params/CUIParam.h"
#include "Core/CHandlerThunk.h"

#include "Audio/Params/CAudioParamConverter.h"
#include "Core/CDebugLog.h"
#include "Core/CSharedAttribute.h"
#include "Core/NumberText.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <cmath>
#include <vector>

namespace nrv {

namespace {
constexpr const char* kHeader = "libnrv/Sources/UI/Params/CUIParam.h";
// A site's line is computed from the anchor in the header: index 0 is the line just after it,
// index 2 the third. Inserting, removing or reordering a line among those declarations shifts the
// sites, so the indexes in registerClass must follow the declaration order.
template <int Index> constexpr CHandlerSite kSite{kHeader, CUIParam::kUIParamHandlersLine + 1 + Index};
constexpr const char* kSourcePath = "libnrv/Sources/UI/CUIParam";

/// The real with 4 decimals, rounded half away from zero ("0.5000").
CTextString formatValue(double value)
{
    // With four decimals 1.23456 becomes 12345.6, then 12346, then "1.2346".
    const double scaled = roundHalfAway(value * 10000.0);
    // Out-of-range and NaN values are stored as 0 rather than as garbage.
    if (!(std::fabs(scaled) < 9.0e18))
        return formatFixed(0, 4);
    // The cast is defined here because the magnitude is below 9.0e18, under the 64-bit limit of
    // about 9.22e18. The test above is written as a negation so that NaN, for which every
    // comparison is false, is turned away too.
    return formatFixed(std::int64_t(scaled), 4);
}
} // namespace

void CUIParam::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("bridge", &attrHandlerThunk<CUIParam, &CUIParam::attrBridge, kSite<0>>);
    record.addAttrHandler("element", &attrHandlerThunk<CUIParam, &CUIParam::attrElement, kSite<1>>);
    record.addAttrHandler("shared-attribute-value",
                          &attrHandlerThunk<CUIParam, &CUIParam::attrSharedAttributeValue, kSite<2>>);
    record.addArgEvent("group-change", &argHandlerThunk<CUIParam, &CUIParam::onGroupChange, kSite<3>>);
    record.addArgEvent("param-change", &argHandlerThunk<CUIParam, &CUIParam::onParamChange, kSite<4>>);
}

CError* CUIParam::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    isUpdateOnAnyGroup = getAttrBool(CTextString("is-update-on-any-group"));
    isSimple = getAttrBool(CTextString("is-simple-attr"));
    // A missing parent and a parent of an unsuitable type both give null here and end in the same
    // error.
    handler = dynamic_cast<CUIParamUpdateHandler*>(getParent());
    if (!handler)
        return NRV_NEW_ERROR(
            CTextString("@nrvstr_CUIParam_init_InvalidParent Parent object does not support ui-param."));
    const CTextString sharedPath = getAttrText(CTextString("shared-attribute"));
    // A shared attribute takes precedence: when it is set, "bridge", "element" and
    // "group-selector" are not read at all.
    if (!sharedPath.empty()) {
        sharedAttribute = dynamic_cast<CSharedAttribute*>(findObject(sharedPath));
        if (!sharedAttribute)
            return NRV_NEW_ERROR(
                CTextString("@nrvstr_CUIParam_init_NoSharedAttribute Invalid parameter shared attribute '%1'."),
                sharedPath);
        isConnected = true;
    } else {
        // An absent "bridge" is no error. The parameter then stays unconnected during init, and a
        // simple one is first reported as connected by the next checkConnected.
        if (!getAttrText(CTextString("bridge")).empty())
            if (CError* error = findObjectByAttr(CTextString("bridge"), bridge))
                return passError(error, kSourcePath, __LINE__, getFullName());
        elementOffset = getAttrInt(CTextString("element"));
        isConnected = bridge != nullptr;
        if (!getAttrText(CTextString("group-selector")).empty()) {
            if (CError* error = findObjectByAttr(CTextString("group-selector"), groupSelector))
                return passError(error, kSourcePath, __LINE__, getFullName());
            // A selector tells its group; another object only through "group-change".
            auto* selector = dynamic_cast<CParamGroupSelector*>(groupSelector);
            // With another kind of object, group 0 is assumed until its first "group-change"
            // arrives.
            currentGroup = selector ? selector->getCurrentGroup() : 0;
            listenObject(groupSelector->getFullName(), CTextString("group-change"), CTextString("group-change"));
        } else {
            currentGroup = 0;
        }
    }
    // Registration comes before the first connection report, so the handler is never told about a
    // parameter it has not been given yet.
    if (CError* error = handler->registerUIParam(this))
        return passError(error, kSourcePath, __LINE__, getFullName());
    CError* error = nullptr;
    if (bridge) {
        // Finding the bridge object is not enough: without parameter info the handler is told the
        // parameter is disconnected, and a later checkConnected reports the change.
        isConnected = bridge->hasParamInfo();
        error = isConnected ? handler->handleUIParamConnected(this) : handler->handleUIParamDisconnected(this);
    } else if (sharedAttribute) {
        error = handler->handleUIParamConnected(this);
    }
    return error ? passError(error, kSourcePath, __LINE__, getFullName()) : nullptr;
}

CError* CUIParam::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (bridge)
        listenObject(bridge->getFullName(), CTextString("param-change"), CTextString("param-change"));
    // An element count of 0 stands for the whole parameter, here and in the other direct calls.
    // This call bypasses update, so deferral cannot hold it back.
    if (CError* error = handler->handleUIParam(this, 0, 0))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = notify(CTextString("ui-param-ready")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CUIParam::attrBridge(CAttrValue*)
{
    // Before the children stage, init reads the attribute itself.
    if (getInitStage() < 3 || !handler)
        return nullptr;
    // The old bridge's name is needed to stop listening, so this must come before the pointer is
    // cleared.
    if (bridge)
        unlistenObject(bridge->getFullName(), CTextString("param-change"));
    // Cleared first so that an empty attribute leaves the parameter without a bridge.
    bridge = nullptr;
    if (!getAttrText(CTextString("bridge")).empty())
        if (CError* error = findObjectByAttr(CTextString("bridge"), bridge))
            return passError(error, kSourcePath, __LINE__, getFullName());
    isConnected = bridge && bridge->hasParamInfo();
    // Reported even if the connected state is the same as before, because the handler now faces
    // another bridge. The whole-parameter update follows so that it sees the new values.
    if (CError* error = reportConnection())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = handler->handleUIParam(this, 0, 0))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (bridge)
        listenObject(bridge->getFullName(), CTextString("param-change"), CTextString("param-change"));
    return nullptr;
}

CError* CUIParam::attrElement(CAttrValue* value)
{
    // A missing value or one that is not an integer counts as offset 0.
    std::int32_t offset = 0;
    if (!value || !value->toInteger(offset))
        offset = 0;
    if (offset == elementOffset)
        return nullptr;
    elementOffset = offset;
    // Before stage 3 only the offset is stored; the whole-parameter update made by initChilds
    // covers it.
    return handler && getInitStage() >= 3 ? handler->handleUIParam(this, 0, 0) : nullptr;
}

CError* CUIParam::attrSharedAttributeValue(CAttrValue* value)
{
    // The text is kept even before the children stage, so an early value is there for the first
    // update. Only the call to the handler is held back.
    simpleValue.assign(value ? value->getText() : CTextString());
    if (!handler || getInitStage() < 3)
        return nullptr;
    return update(-1, 0);
}

CError* CUIParam::onGroupChange(CAttrMap& args)
{
    const std::int32_t group = getMapConvertedInteger(args, "index", -1);
    if (group == currentGroup)
        return nullptr;
    // The new group must be stored before the two calls below, because a handler that reads values
    // during them gets the current group by default.
    currentGroup = group;
    checkConnected();
    return update(-1, 0);
}

CError* CUIParam::onParamChange(CAttrMap& args)
{
    const std::int32_t group = getMapConvertedInteger(args, "group", 0);
    // With current group 2, a change in group 3 is dropped unless updates on any group were asked
    // for or the bridge has a single group; a change marked 9999 passes.
    if (group != currentGroup && group != kAnyGroup && !isUpdateOnAnyGroup && !(bridge && bridge->isSingleGroup()))
        return nullptr;
    checkConnected();
    const std::int32_t first = getMapConvertedInteger(args, "element-offset", 0);
    bool replacing = false;
    if (auto* entry = args.find(CTextString("is-replacing")))
        entry->value.toBoolean(replacing);
    // A replacing change may alter the number of elements, so its count is turned into 0, the
    // whole parameter, whatever "element-count" says.
    const std::int32_t count = replacing ? 0 : getMapConvertedInteger(args, "element-count", 0);
    return update(first, count);
}

CError* CUIParam::update(std::int32_t first, std::int32_t count)
{
    // A negative first element asks for the whole parameter and reaches the handler as 0, 0.
    if (!isDeferring)
        return handler->handleUIParam(this, first < 0 ? 0 : first, first < 0 ? 0 : count);
    // Key -1 marks the whole parameter as pending; real elements have keys from 0 up, so the two
    // cannot collide.
    if (first < 0 || count <= 0) {
        pendingUpdates.obtain(-1)->value = true;
        return nullptr;
    }
    // A run longer than any parameter stands for the whole parameter.
    if (count > CAudioParamChange::kMaxElements) {
        pendingUpdates.obtain(-1)->value = true;
        return nullptr;
    }
    // First 4 with count 3 marks keys 4, 5 and 6. Overlapping runs share their keys, so an element
    // changed several times is delivered once.
    for (std::int32_t e = first; e < first + count; ++e)
        pendingUpdates.obtain(e)->value = true;
    return nullptr;
}

CError* CUIParam::reportConnection()
{
    return isConnected ? handler->handleUIParamConnected(this) : handler->handleUIParamDisconnected(this);
}

// Recomputes the state on each call and tells the handler only when it changes. A linked parameter
// is always connected, a simple one is when it has no bridge, and a bridged one needs parameter
// info and an offset of at least 0.
bool CUIParam::checkConnected()
{
    const bool now =
        sharedAttribute || (!bridge && isSimple) || (bridge && elementOffset >= 0 && bridge->hasParamInfo());
    if (now != isConnected) {
        // Stored before the report: a handler that reads the parameter from inside that call comes
        // back here, finds no change and does not start a second report.
        isConnected = now;
        if (handler)
            logAndDiscardError(reportConnection());
    }
    return isConnected;
}

// Readers.

double CUIParam::simpleReal() const
{
    // Text that does not parse as a number reads as 0.
    bool ok = false;
    const double v = parseReal(simpleValue, &ok);
    return ok ? v : 0.0;
}

CUIParam::Values CUIParam::getValues(std::int32_t element, std::int32_t group)
{
    Values out;
    if (!checkConnected())
        return out;
    // With element offset 3, the caller's element 2 is element 5 of the bridge. Without a bridge,
    // element and group are ignored and only slot 0 is filled.
    if (bridge)
        bridge->getValues(groupOf(group), element + elementOffset, out);
    else
        out.v[0] = simpleReal();
    return out;
}

CUIParam::Values CUIParam::getNormalizedValues(std::int32_t element, std::int32_t group)
{
    Values out;
    if (!checkConnected())
        return out;
    if (bridge)
        bridge->getNormalizedValues(groupOf(group), element + elementOffset, out);
    else
        out.v[0] = simpleReal();
    // Without a bridge the stored real is returned as it is, not scaled by the simple minimum and
    // maximum.
    return out;
}

void CUIParam::getText(std::int32_t element, CTextString& out, std::int32_t decimals, std::int32_t group,
                       std::int32_t slot)
{
    out.assign(CTextString());
    if (!checkConnected())
        return;
    // Without a bridge the stored text is returned unchanged, and the number of decimals has no
    // effect.
    if (bridge)
        bridge->getText(groupOf(group), element + elementOffset, slot, out, decimals);
    else
        out.assign(simpleValue);
}

std::int32_t CUIParam::getElementCount(std::int32_t group)
{
    if (!checkConnected())
        return 0;
    // The bridge's full count, from which the element offset is not subtracted.
    return bridge ? bridge->getElementCount(groupOf(group)) : 1;
}

std::int32_t CUIParam::getValueCount()
{
    if (!checkConnected())
        return 0;
    return bridge ? bridge->getValueCount() : 1;
}

double CUIParam::getMinValue(std::int32_t slot)
{
    if (!checkConnected())
        return 0.0;
    // The info pointer may be used untested because checkConnected has just confirmed that the
    // bridge has parameter info.
    if (bridge)
        return bridge->getParamInfo()->minValue(slot);
    return isSimple ? getAttrDouble(CTextString("simple-min-value")) : 0.0;
}

double CUIParam::getMaxValue(std::int32_t slot)
{
    if (!checkConnected())
        return 0.0;
    if (bridge)
        return bridge->getParamInfo()->maxValue(slot);
    return isSimple ? getAttrDouble(CTextString("simple-max-value")) : 0.0;
}

double CUIParam::toDisplayValue(double normalized, std::int32_t slot) const
{
    return bridge ? bridge->normalizedToDisplay(normalized, slot) : 0.0;
}

double CUIParam::getDefaultNormalizedValue(std::int32_t element, std::int32_t slot) const
{
    return bridge ? bridge->getDefaultNormalizedValue(element + elementOffset, slot) : 0.0;
}

double CUIParam::getDefaultValue(std::int32_t element, std::int32_t slot) const
{
    return bridge ? bridge->getDefaultValue(element + elementOffset, slot) : 0.0;
}

void CUIParam::getDefaultText(CTextString& out, std::int32_t element, std::int32_t slot, std::int32_t decimals) const
{
    out.assign(CTextString());
    if (bridge)
        bridge->normalizedToText(out, getDefaultNormalizedValue(element, slot), slot, decimals);
}

const CByteArray& CUIParam::getRawData(std::int32_t element, std::int32_t slot)
{
    // Static because the method returns a reference, which must outlive the call when there is
    // nothing to return.
    static const CByteArray none{};
    // With offset 3 and 5 elements in the current group, element 1 is the last one served; element
    // 2 gives 5 and the empty block.
    if (!checkConnected() || !bridge || element + elementOffset >= bridge->getElementCount(currentGroup))
        return none;
    return bridge->getRawData(currentGroup, element + elementOffset, slot);
}

bool CUIParam::isDiscrete(std::int32_t slot) const
{
    const CAudioParamInfo* info = bridge ? bridge->getParamInfo() : nullptr;
    const CAudioParamConverter* c = info ? info->converter(slot) : nullptr;
    return c && c->getIsDiscrete();
}

// Writers.

void CUIParam::setSimpleReal(double value)
{
    logAndDiscardError(setSimpleValue(formatValue(value), false));
}

void CUIParam::setValues(std::int32_t element, const Values& values, std::int32_t group)
{
    // Must precede the write: the undo step has to be open before the bridge's value changes.
    flushPendingEdit();
    if (!checkConnected())
        return;
    if (bridge)
        bridge->setValues(groupOf(group), element + elementOffset, values);
    else
        setSimpleReal(values.v[0]);
}

void CUIParam::setNormalizedValues(std::int32_t element, const Values& values, std::int32_t group)
{
    flushPendingEdit();
    if (!checkConnected())
        return;
    if (bridge)
        bridge->setNormalizedValues(groupOf(group), element + elementOffset, values);
    else
        setSimpleReal(values.v[0]);
}

void CUIParam::setNormalizedValuesMulti(std::int32_t element, std::int32_t count, const Values* records,
                                        bool isReplacing, std::int32_t group)
{
    // Runs before the arguments are tested, so a call with no records can still open the pending
    // undo step.
    flushPendingEdit();
    if (!checkConnected() || count <= 0 || !records)
        return;
    if (bridge)
        bridge->setNormalizedValuesMulti(groupOf(group), element + elementOffset, count, records, isReplacing);
    else
        setSimpleReal(records[0].v[0]);
}

void CUIParam::setText(std::int32_t element, const CTextString& text, std::int32_t slot)
{
    flushPendingEdit();
    if (!checkConnected())
        return;
    if (bridge)
        bridge->setText(currentGroup, element + elementOffset, slot, text);
    else
        logAndDiscardError(setSimpleValue(text, false));
}

void CUIParam::setRawData(std::int32_t element, std::int32_t slot, const CByteArray& bytes)
{
    flushPendingEdit();
    if (checkConnected() && bridge)
        bridge->setRawData(currentGroup, element + elementOffset, slot, bytes);
}

void CUIParam::resetToDefault(std::int32_t element, bool doCreateUndo, bool useFirstElement, std::int32_t group,
                              std::int32_t undoId)
{
    if (!checkConnected())
        return;
    // No pending edit is flushed here; the bridge gets the undo id and the create flag instead.
    if (bridge) {
        bridge->reset(groupOf(group), element + elementOffset, undoId, doCreateUndo, useFirstElement);
        return;
    }
    const CTextString def = sharedAttribute ? sharedAttribute->getAttrText(CTextString("def-value"))
                                            : getAttrText(CTextString("simple-def-value"));
    // Passing true leaves the handler's update to the attribute's own handler; setSimpleValue then
    // makes none itself.
    logAndDiscardError(setSimpleValue(def, true));
}

void CUIParam::copyToGroup(std::int32_t target)
{
    if (target == currentGroup || !bridge || !checkConnected())
        return;
    // Opens and submits its own undo step, apart from any beginEdit bracket.
    bridge->beginUndo(target, false, -1, nullptr);
    const std::int32_t n = bridge->getElementCount(currentGroup);
    std::vector<Values> records(std::size_t(n > 0 ? n : 0));
    // Elements are counted from 0 without the element offset, so the whole parameter is copied and
    // not just the part this object shows.
    for (std::int32_t e = 0; e < n; ++e)
        bridge->getNormalizedValues(currentGroup, e, records[std::size_t(e)]);
    bridge->setNormalizedValuesMulti(target, 0, n, records.data(), true);
    bridge->submitUndo();
}

CError* CUIParam::setSimpleValue(const CTextString& text, bool runHandlerNow)
{
    // The local text is left alone here; it changes when the value comes back through
    // attrSharedAttributeValue.
    if (sharedAttribute)
        return sharedAttribute->storeString(text);
    if (!isSimple)
        return nullptr;
    if (CError* error = setAttrText(CTextString("shared-attribute-value"), text, runHandlerNow))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // Must be set before the update below, so that a handler reading the value during that call
    // gets the new text.
    simpleValue.assign(text);
    // Like a bridge's change, a simple write reaches the handler at once:
    // the attribute's own handler waits in the queue.
    if (!runHandlerNow && handler && getInitStage() >= 3)
        if (CError* error = update(-1, 0))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return notify(CTextString("value-changed"));
}

// Edits and deferral.

void CUIParam::beginEdit(bool mergeFlag, std::int32_t mergeKey, const GroupList* groups)
{
    // Only the outermost call sets the merge data and groups; nested calls just deepen the
    // bracket. The list is copied, so the caller's need not outlive the call.
    if (editDepth == 0) {
        isEditPending = true;
        editMergeFlag = mergeFlag;
        editMergeKey = mergeKey;
        editGroups = groups ? *groups : GroupList();
    }
    ++editDepth;
}

void CUIParam::endEdit()
{
    if (editDepth <= 0)
        return; // an unbalanced end must not drive the depth negative
    // Two begins give depth 2, so the first end leaves 1 and returns, and only the second goes on
    // to submit.
    if (--editDepth > 0)
        return;
    // Submits only when a write has really opened a step.
    if (bridge && checkConnected() && isUndoOpen) {
        bridge->submitUndo();
        isUndoOpen = false;
        isEditPending = false;
        editMergeFlag = false;
        editMergeKey = -1;
    }
}

void CUIParam::flushPendingEdit()
{
    if (!isEditPending)
        return;
    // Only a connected bridge gets an undo step; simple and linked values are written without one.
    if (bridge && checkConnected()) {
        bridge->beginUndo(currentGroup, editMergeFlag, editMergeKey, &editGroups);
        isUndoOpen = true;
    }
    // Cleared at the first write, so that later writes in the same bracket join the open step and
    // do not begin another.
    isEditPending = false;
    editMergeFlag = false;
    editMergeKey = -1;
    editGroups = GroupList();
}

void CUIParam::deferUpdates()
{
    // Deferral is not counted: a second call keeps what has been collected, and a single flush
    // ends it.
    if (isDeferring)
        return;
    isDeferring = true;
    pendingUpdates.clear();
}

CError* CUIParam::flushDeferredUpdates()
{
    if (!isDeferring)
        return nullptr;
    // Reset before delivery, so that changes the handler causes go straight out instead of being
    // added to the map while it is walked.
    isDeferring = false;
    // A pending whole-parameter update covers any single elements, so it replaces them.
    if (pendingUpdates.find(-1)) {
        if (CError* error = handler->handleUIParam(this, 0, 0))
            return passError(error, kSourcePath, __LINE__, getFullName());
    } else {
        // Joins neighbouring keys into runs, relying on the map's ascending order: 2, 3, 4 and 7
        // are delivered as start 2 count 3, then start 7 count 1.
        auto* e = pendingUpdates.first();
        while (e) {
            const std::int32_t start = e->key;
            std::int32_t n = 1;
            e = pendingUpdates.next(e);
            while (e && e->key == start + n) {
                ++n;
                e = pendingUpdates.next(e);
            }
            if (CError* error = handler->handleUIParam(this, start, n))
                return passError(error, kSourcePath, __LINE__, getFullName());
        }
    }
    pendingUpdates.clear();
    return nullptr;
}

} // namespace nrv
