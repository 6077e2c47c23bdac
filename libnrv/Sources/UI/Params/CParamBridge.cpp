/*
 * Connects one audio parameter to the user interface: it keeps a local copy of the parameter's
 * description and values, converts between values, normalized positions and text, and sends edits
 * to the interface client. attrParam starts listening; onParamInfo then fills paramInfo and the
 * storage, and until that has happened readers return neutral results and most writers do nothing.
 * Value edits meet in sendValues, which sends the change and also applies it to the local copy,
 * while copyGroup and reset only ask the client. An edit gesture is framed by beginUndo and
 * submitUndo, whose step id is sent along with the edits between them.
 */
#include "UI/Params/CParamBridge.h"
#include "Core/CHandlerThunk.h"

#include "Audio/Interface/CParamInterfaceClientConnector.h"
#include "Audio/Params/CAudioParamConverter.h"
#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CParamBridge";

constexpr const char* kHeader = "libnrv/Sources/UI/Params/CParamBridge.h";
// The offsets 1 and 2 from the anchor stand for the order of the handler declarations in the
// header, attrParam first and onReset second; they have to move together.
constexpr CHandlerSite kResetSite{kHeader, CParamBridge::kParamBridgeHandlersLine + 2};

// The handler of "param" takes the value's text.
CError* attrParamHandler(CObject* object, CAttrValue* value)
{
    return locateHandlerError(static_cast<CParamBridge*>(object)->attrParam(value ? value->getText() : CTextString()),
                              kHeader, CParamBridge::kParamBridgeHandlersLine + 1);
}

double clamp01(double x)
{
    // NaN becomes 0: a broken position must not reach the audio side.
    return x >= 0.0 ? (x <= 1.0 ? x : 1.0) : 0.0;
}
} // namespace

void CParamBridge::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("param", &attrParamHandler);
    record.addArgEvent("reset", &argHandlerThunk<CParamBridge, &CParamBridge::onReset, kResetSite>);
}

CParamBridge::~CParamBridge()
{
    delete paramInfo;
}

CError* CParamBridge::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    interfaceClient.init(this, CTextString(), CTextString(), nullptr, CTextString("interface-client"));
    interfaceClient.isRequired = true;
    return nullptr;
}

void CParamBridge::unlistenAll()
{
    // The ids mean something only to the client, so they are given back while it can still be
    // resolved. They are cleared even without a client, which makes a second call harmless. A held
    // undo step is removed here, not submitted.
    if (CAudioInterfaceClient* c = interfaceClient.resolve()) {
        if (listenerId != -1)
            c->unlistenParam(listenerId);
        if (undoId >= 0)
            c->removeUndoData(undoId);
    }
    listenerId = -1;
    undoId = -1;
    CObject::unlistenAll();
}

CError* CParamBridge::attrParam(const CTextString& path)
{
    CAudioInterfaceClient* c = client();
    if (listenerId != -1) {
        if (c)
            c->unlistenParam(listenerId);
        // The description and values belong to the old parameter, so they go before the new path
        // is listened to. An empty path stops here and leaves the bridge unbound.
        delete paramInfo;
        paramInfo = nullptr;
        storage.clear();
        listenerId = -1;
    }
    // The held undo step survives a rebinding; unlistenAll or the next step drops it.
    if (!path.empty() && c)
        listenerId = c->listenParam(path, &listener);
    return nullptr;
}

CError* CParamBridge::onReset(CAttrMap& args)
{
    if (!paramInfo)
        return nullptr;
    // Absent arguments mean group 0, element 0 and no given undo id.
    reset(getMapConvertedInteger(args, "group", 0), getMapConvertedInteger(args, "element", 0), getMapConvertedInteger(args, "undo-id", -1),
          getMapBoolean(args, "do-create-undo"), getMapBoolean(args, "use-first-element"));
    return nullptr;
}

CError* CParamBridge::onParamInfo(CParamInterfaceReader& reader)
{
    bool hasInfo = false;
    if (CError* error = reader.readFlag(hasInfo))
        return passError(error, kSourcePath, __LINE__, getFullName());
    // A message without a description drops the held one along with its values, which puts the
    // bridge back in its state before the first description.
    if (!hasInfo) {
        delete paramInfo;
        paramInfo = nullptr;
        storage.clear();
        return nullptr;
    }
    // Read into a fresh record so that a broken message leaves the held one.
    CAudioParamInfo* fresh = nullptr;
    if (CError* error = CAudioParamInfo::create(fresh, reader, getRoot()))
        return passError(error, kSourcePath, __LINE__, getFullName());
    delete paramInfo;
    paramInfo = fresh;
    // The format is set before the defaults, and both come from the new record, so the storage
    // matches the description that the converters use.
    storage.setFormat(paramInfo->format());
    const CSmallArray<double, 4>& defaults = paramInfo->defaults.getDefaults();
    storage.setDefaults(defaults.data(), std::int32_t(defaults.size()), &paramInfo->defaults.getData());
    return nullptr;
}

void CParamBridge::onParamChange(const CAudioParamChange& change)
{
    // Values are laid out according to the format, so a change in another format cannot be read
    // against this storage and is dropped.
    if (!paramInfo || change.format != paramInfo->format())
        return;
    // A change that the storage does not accept raises no event.
    if (!storage.apply(change))
        return;
    CAttrMap args;
    setMapInteger(args, "group", change.group);
    setMapInteger(args, "element-offset", change.first);
    setMapInteger(args, "element-count", change.count);
    args.obtain(CTextString("is-replacing"))->value.setBoolean(change.truncate);
    if (CError* error = notify(CTextString("param-change"), args)) {
        logError(error);
        delete error;
    }
}

// Conversions.

double CParamBridge::normalizedToValue(double x, std::int32_t slot) const
{
    // The conversions share this pattern: without a description or a converter for the slot they
    // return 0, and the text form stays empty.
    const CAudioParamConverter* c = paramInfo ? paramInfo->converter(slot) : nullptr;
    return c ? c->normalizedToValue(*paramInfo, slot, x) : 0.0;
}

double CParamBridge::toNormalized(double value, std::int32_t slot) const
{
    const CAudioParamConverter* c = paramInfo ? paramInfo->converter(slot) : nullptr;
    return c ? c->valueToNormalized(*paramInfo, slot, value) : 0.0;
}

double CParamBridge::normalizedToDisplay(double x, std::int32_t slot) const
{
    const CAudioParamConverter* c = paramInfo ? paramInfo->converter(slot) : nullptr;
    return c ? c->normalizedToDisplay(*paramInfo, slot, x) : 0.0;
}

void CParamBridge::valueToText(CTextString& out, double value, std::int32_t slot, std::int32_t decimals) const
{
    out.assign(CTextString());
    const CAudioParamConverter* c = paramInfo ? paramInfo->converter(slot) : nullptr;
    if (c)
        c->valueToText(out, *paramInfo, slot, value, &storage.getData(), std::max(decimals, 0));
}

void CParamBridge::normalizedToText(CTextString& out, double x, std::int32_t slot, std::int32_t decimals) const
{
    valueToText(out, normalizedToValue(x, slot), slot, decimals);
}

double CParamBridge::textToValue(const CTextString& text, std::int32_t slot) const
{
    const CAudioParamConverter* c = paramInfo ? paramInfo->converter(slot) : nullptr;
    return c ? c->textToValue(*paramInfo, slot, text, nullptr) : 0.0;
}

// Readers.

std::int32_t CParamBridge::getElementCount(std::int32_t group) const
{
    // A single-group parameter keeps its values in group 0, whatever group the caller names.
    if (isSingleGroup())
        group = 0;
    return group < 0 ? 0 : storage.getElementCount(group);
}

double CParamBridge::defaultAt(std::int32_t element, std::int32_t slot) const
{
    const std::int32_t size = getValueCount();
    const CSmallArray<double, 4>& defaults = storage.getDefaults();
    if (size <= 0 || slot < 0 || slot >= size)
        return 0.0;
    // The defaults are one flat array, element after element. With 2 slots and 6 numbers there are
    // 3 default elements, and element 2, slot 1 is at index 5. Any element outside that range,
    // such as 7, uses the defaults of element 0.
    const std::int32_t count = std::int32_t(defaults.size()) / size;
    if (count == 0)
        return 0.0;
    if (element < 0 || element >= count)
        element = 0;
    return defaults[std::uint32_t(element * size + slot)];
}

double CParamBridge::valueAt(std::int32_t group, std::int32_t element, std::int32_t slot) const
{
    const std::int32_t size = getValueCount();
    if (slot < 0 || slot >= size)
        return 0.0;
    if (isSingleGroup())
        group = 0;
    // A position the storage does not hold is no error: it reads as its default, so views can show
    // elements that were never written.
    if (group >= 0 && element >= 0 && element < storage.getElementCount(group)) {
        const double* values = storage.getGroupValues(group);
        if (values)
            return values[std::int64_t(element) * size + slot];
    }
    return defaultAt(element, slot);
}

void CParamBridge::getValues(std::int32_t group, std::int32_t element, Values& out) const
{
    out = Values();
    // Values has room for kMaxValues slots; further slots are left out, which is why the writers
    // taking this type refuse larger elements.
    const std::int32_t n = std::min(getValueCount(), kMaxValues);
    for (std::int32_t s = 0; s < n; ++s)
        out.v[s] = valueAt(group, element, s);
}

void CParamBridge::getNormalizedValues(std::int32_t group, std::int32_t element, Values& out) const
{
    getValues(group, element, out);
    const std::int32_t n = std::min(getValueCount(), kMaxValues);
    for (std::int32_t s = 0; s < n; ++s)
        out.v[s] = toNormalized(out.v[s], s);
}

void CParamBridge::getText(std::int32_t group, std::int32_t element, std::int32_t slot, CTextString& out,
                           std::int32_t decimals) const
{
    out.assign(CTextString());
    if (slot < 0 || slot >= getValueCount())
        return;
    valueToText(out, valueAt(group, element, slot), slot, decimals);
}

const CByteArray& CParamBridge::getRawData(std::int32_t group, std::int32_t element, std::int32_t slot) const
{
    if (slot < 0 || slot >= getValueCount())
        return storage.getData().getRaw(0);
    // For raw parameters the stored number is the id of an item in the data set, held as a double
    // and therefore rounded before the lookup.
    return storage.getData().getRaw(std::int32_t(roundHalfAway(valueAt(group, element, slot))));
}

double CParamBridge::getDefaultValue(std::int32_t element, std::int32_t slot) const
{
    return paramInfo ? defaultAt(element, slot) : 0.0;
}

double CParamBridge::getDefaultNormalizedValue(std::int32_t element, std::int32_t slot) const
{
    // Without a description the middle position is returned, unlike the 0 of the other
    // conversions.
    return paramInfo ? toNormalized(getDefaultValue(element, slot), slot) : 0.5;
}

// Writers.

void CParamBridge::sendValues(std::int32_t group, std::int32_t first, std::int32_t n, const double* values,
                              bool isReplacing, const CAudioParamData* data)
{
    // Subtracting n from the limit, after n is known not to be negative, tests the end of the
    // range without an overflow in first + n.
    if (!paramInfo || n < 0 || first < 0 || first > CAudioParamChange::kMaxElements - n)
        return;
    CAudioInterfaceClient* c = client();
    if (!c)
        return;
    // Records that something was written since beginUndo or setUndoId last cleared the flag.
    hasUndoContent = true;
    const std::int32_t size = paramInfo->elementSize;
    const std::int32_t have = getElementCount(group);
    // A write past the group's end fills the gap with defaults, so the
    // audio side never sees elements it has no value for.
    const std::int32_t start = first > have ? have : first;
    const std::int32_t gap = first - start;
    std::vector<double> record(std::size_t(gap + n) * std::size_t(size));
    for (std::int32_t e = 0; e < gap; ++e)
        for (std::int32_t s = 0; s < size; ++s)
            record[std::size_t(e * size + s)] = defaultAt(start + e, s);
    for (std::int32_t k = 0; k < n * size; ++k) {
        const std::int32_t s = k % size;
        double lo = paramInfo->minValue(s), hi = paramInfo->maxValue(s);
        // std::clamp needs its lower bound first, so a slot whose limits are given in reverse gets
        // them swapped. Only real values are limited, because the numbers of string and raw
        // parameters are item ids.
        if (lo > hi)
            std::swap(lo, hi);
        double v = values[k];
        if (paramInfo->dataType == CAudioParamFormat::kReal)
            v = std::isnan(v) ? lo : std::clamp(v, lo, hi);
        record[std::size_t(gap * size + k)] = v;
    }
    CAudioParamChange change;
    change.group = group;
    change.first = start;
    change.count = gap + n;
    change.truncate = isReplacing;
    change.source = this;
    change.format = paramInfo->format();
    change.values = record.empty() ? nullptr : record.data();
    // Ids of string and raw items travel with copies of their items, so the
    // local apply never copies a data set into itself.
    CAudioParamData copies;
    if (!data && paramInfo->dataType != CAudioParamFormat::kReal) {
        // Each id is replaced by the one its item has in the new data set, so record and copies
        // have to be sent together.
        for (double& v : record)
            v = double(copies.copyItem(std::int32_t(roundHalfAway(v)), storage.getData()));
        data = &copies;
    }
    change.data = data;
    // The change only points to record and the data set, which live no longer than this call and
    // its caller, so both uses of it have to happen before returning.
    c->changeParam(listenerId, change, undoId);
    // Applying the change here updates the local copy and raises "param-change" within the call,
    // so a reader asking right afterwards gets the new value.
    onParamChange(change);
    deliverQueued();
}

void CParamBridge::deliverQueued()
{
    CAudioInterfaceClient* c = interfaceClient.resolve();
    CParamInterfaceClientConnector* connector = nullptr;
    if (!c || c->findObjectByAttr(CTextString("client-connector"), connector) != nullptr || !connector)
        return;
    connector->poll();
}

void CParamBridge::setValues(std::int32_t group, std::int32_t element, const Values& values)
{
    // Values holds kMaxValues numbers, and sendValues reads elementSize of them, so a larger
    // element would be read past the end.
    if (!paramInfo || paramInfo->elementSize > kMaxValues)
        return;
    group = writeGroup(group);
    if (group < 0)
        return;
    sendValues(group, element, 1, values.v, false, nullptr);
}

void CParamBridge::setNormalizedValues(std::int32_t group, std::int32_t element, const Values& normalized)
{
    setNormalizedValuesMulti(group, element, 1, &normalized, false);
}

void CParamBridge::setNormalizedValuesMulti(std::int32_t group, std::int32_t element, std::int32_t count,
                                            const Values* records, bool isReplacing)
{
    // A count of 0 is allowed, even without records; together with isReplacing it sends a
    // truncating change that carries no new values.
    if (!paramInfo || paramInfo->elementSize > kMaxValues || count < 0 || (count > 0 && !records))
        return;
    group = writeGroup(group);
    if (group < 0)
        return;
    const std::int32_t size = paramInfo->elementSize;
    std::vector<double> values(std::size_t(count) * std::size_t(size));
    for (std::int32_t k = 0; k < count; ++k)
        for (std::int32_t s = 0; s < size; ++s)
            values[std::size_t(k * size + s)] = normalizedToValue(clamp01(records[k].v[s]), s);
    sendValues(group, element, count, values.data(), isReplacing, nullptr);
}

void CParamBridge::sendSlot(std::int32_t group, std::int32_t element, std::int32_t slot, double value,
                            const CAudioParamData* data)
{
    // Changes travel as whole elements, so the other slots are filled with their current values
    // and only the one slot is replaced.
    Values current;
    getValues(group, element, current);
    current.v[slot] = value;
    sendValues(group, element, 1, current.v, false, data);
}

void CParamBridge::setText(std::int32_t group, std::int32_t element, std::int32_t slot, const CTextString& text)
{
    if (!paramInfo || slot < 0 || slot >= getValueCount() || paramInfo->elementSize > kMaxValues)
        return;
    group = writeGroup(group);
    if (group < 0)
        return;
    if (paramInfo->dataType == CAudioParamFormat::kString) {
        // The new item travels in a data set of its own; applying the change
        // copies it into the local copy (never a set into itself).
        CAudioParamData data;
        sendSlot(group, element, slot, double(data.addString(text)), &data);
    } else if (paramInfo->dataType == CAudioParamFormat::kReal) {
        const CAudioParamConverter* c = paramInfo->converter(slot);
        bool ok = false;
        const double value = c ? c->textToValue(*paramInfo, slot, text, &ok) : 0.0;
        // Text that does not parse leaves the parameter untouched. Text for a raw parameter is
        // ignored, as neither branch takes it.
        if (ok)
            sendSlot(group, element, slot, value, nullptr);
    }
}

void CParamBridge::setRawData(std::int32_t group, std::int32_t element, std::int32_t slot, const CByteArray& bytes)
{
    if (!paramInfo || paramInfo->dataType != CAudioParamFormat::kRaw || slot < 0 || slot >= getValueCount())
        return;
    group = writeGroup(group);
    if (group < 0)
        return;
    CAudioParamData data;
    CByteArray copy(bytes);
    sendSlot(group, element, slot, double(data.addRaw(copy)), &data);
}

void CParamBridge::copyGroup(std::int32_t source, std::int32_t target, std::int32_t undo)
{
    if (!paramInfo || paramInfo->isSingleGroup || target < 0)
        return;
    CAudioInterfaceClient* c = client();
    if (!c)
        return;
    CAudioParamChange change;
    change.group = target;
    // Truncating makes the target end where the source ends: copying 3 elements over 5 leaves 3,
    // and an empty source empties the target.
    change.truncate = true;
    change.source = this;
    change.format = paramInfo->format();
    change.data = &storage.getData();
    change.count = getElementCount(source);
    change.values = change.count > 0 ? storage.getGroupValues(source) : nullptr;
    if (!change.values)
        change.count = 0;
    // Unlike sendValues, this does not apply the change to the local copy itself; it relies on
    // what the client delivers, which the poll below asks for at once.
    c->changeParam(listenerId, change, undo);
    deliverQueued();
}

void CParamBridge::reset(std::int32_t group, std::int32_t element, std::int32_t undo, bool doCreateUndo,
                         bool useFirstElement)
{
    CAudioInterfaceClient* c = client();
    if (!c)
        return;
    // Group -1 is passed on unchanged, even for a single-group parameter; otherwise such a
    // parameter uses group 0.
    const std::int32_t g = group == -1 ? -1 : (isSingleGroup() ? 0 : group);
    // A given undo id is used as it is, and without doCreateUndo the client gets -1. Neither case
    // touches the step held by this bridge.
    if (undo != -1 || !doCreateUndo) {
        c->resetParam(listenerId, g, element, undo, useFirstElement);
        deliverQueued();
        return;
    }
    // A step already held takes in the reset and is left open for its owner to submit. Otherwise a
    // step is created for this reset alone and submitted right after it, so undoId never refers to
    // it.
    std::int32_t id = undoId;
    bool own = false;
    if (id >= 0) {
        hasUndoContent = true;
    } else {
        CTextString name(paramInfo ? paramInfo->name : CTextString());
        if (g == -1 || isSingleGroup()) {
            name.append(CTextString(" reset"));
        } else {
            name.append(CTextString(" reset ("));
            name.append(c->getGroupName(g));
            name.append(CTextString(")"));
        }
        id = c->createUndoData(name, false, -1);
        own = true;
    }
    c->resetParam(listenerId, g, element, id, useFirstElement);
    if (own)
        c->submitUndoData(id, CTextString());
    deliverQueued();
}

// Undo.

void CParamBridge::beginUndo(std::int32_t group, bool mergeFlag, std::int32_t mergeKey,
                             const CSmallArray<std::int32_t, 4>* groups)
{
    if (!paramInfo)
        return;
    CAudioInterfaceClient* c = client();
    if (!c)
        return;
    // A step still held from an earlier gesture is removed, not submitted, so submitUndo has to
    // come before the next beginUndo if that step is to be kept.
    if (undoId != -1)
        c->removeUndoData(undoId);
    undoId = -1;
    CTextString name(paramInfo->name);
    if (paramInfo->isSingleGroup) {
        name.append(CTextString(" change"));
    } else {
        name.append(CTextString(" change ("));
        // The list of groups takes precedence over the single group: a parameter "Gain" with
        // groups named "A" and "B" gives "Gain change (A, B)".
        if (groups && !groups->empty()) {
            for (std::uint32_t i = 0; i < groups->size(); ++i) {
                if (i > 0)
                    name.append(CTextString(", "));
                name.append(c->getGroupName((*groups)[i]));
            }
        } else {
            name.append(c->getGroupName(group));
        }
        name.append(CTextString(")"));
    }
    undoId = c->createUndoData(name, mergeFlag, mergeKey);
    hasUndoContent = false;
}

void CParamBridge::submitUndo()
{
    if (undoId == -1)
        return;
    if (CAudioInterfaceClient* c = client())
        c->submitUndoData(undoId, CTextString());
    // The id is forgotten even when no client is there to take the step, so one step is not
    // submitted twice.
    undoId = -1;
}

void CParamBridge::setUndoId(std::int32_t id)
{
    // Passing -1 only lets go of the id; the step itself is not removed from the client.
    if (id == -1) {
        undoId = -1;
        return;
    }
    if (!paramInfo)
        return;
    // Another step held so far is removed before the new id replaces it; passing the id already
    // held keeps its step and just clears the content flag.
    if (undoId >= 0 && undoId != id)
        if (CAudioInterfaceClient* c = client())
            c->removeUndoData(undoId);
    undoId = id;
    hasUndoContent = false;
}

} // namespace nrv
