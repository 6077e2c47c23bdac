/*
 * Binds parameters to registries by name prefix and moves sets of values between presets and
 * parameters. The collector offers parameters to registries, longest prefix first; a registry only
 * queues an offer under pendingLock, and the queue moves into its params map when that map is next
 * used under mapLock. applyValues, storeValues and resetValues walk the map; the two that change
 * values gather the results in one batch for the collector. init must run before initChilds, which
 * makes the registry known to the collector; unlistenAll reverses that. A listener carries edits
 * of the preset-name parameter back to the current program.
 */
#include "Audio/Params/CAudioParamRegistry.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Params/CAudioParamUndo.h"
#include "Audio/Process/CAudioRoutingInfoProvider.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CTextStringArray.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamRegistry";

bool startsWith(const CTextString& text, const CTextString& prefix)
{
    if (text.length() < prefix.length())
        return false;
    for (std::uint32_t i = 0; i < prefix.length(); ++i)
        if (text.at(i) != prefix.at(i))
            return false;
    return true;
}

} // namespace

// ---- collector bookkeeping ----

void CAudioParamCollector::addRegistry(CAudioParamRegistry* registry)
{
    CCriticalSectionLock guard(mainLock);
    // The cast comes before the minus sign, since negating the unsigned length would wrap. The
    // prefix must not change while registered: removeRegistry looks up the same key.
    auto* e = registriesByLength.obtain(-std::int32_t(registry->getHierarchyPrefix().length()));
    if (!e->value)
        e->value = new CSmallArray<CAudioParamRegistry*, 2>;
    e->value->add(registry);
    // The map is keyed by the negated length: ascending order is longest first.
    registryList.clear();
    for (auto* it = registriesByLength.first(); it; it = registriesByLength.next(it))
        for (CAudioParamRegistry* r : *it->value)
            registryList.add(r);
}

void CAudioParamCollector::removeRegistry(CAudioParamRegistry* registry)
{
    CCriticalSectionLock guard(mainLock);
    // find, not obtain: an unknown registry must not create a slot. The flat list is then rebuilt
    // from the map, so its order stays longest first.
    auto* e = registriesByLength.find(-std::int32_t(registry->getHierarchyPrefix().length()));
    if (!e)
        return;
    for (std::uint32_t i = 0; i < e->value->size(); ++i)
        if ((*e->value)[i] == registry) {
            e->value->removeAt(i);
            break;
        }
    registryList.clear();
    for (auto* it = registriesByLength.first(); it; it = registriesByLength.next(it))
        for (CAudioParamRegistry* r : *it->value)
            registryList.add(r);
}

CAudioParamRegistry* CAudioParamCollector::findRegistry(const CTextString& fullName)
{
    CCriticalSectionLock guard(mainLock);
    for (CAudioParamRegistry* r : registryList)
        if (r->getFullName() == fullName)
            return r;
    return nullptr;
}

std::uint32_t CAudioParamCollector::registryCount()
{
    CCriticalSectionLock guard(mainLock);
    return registryList.size();
}

void CAudioParamCollector::offerParam(CAudioParam* param, const CTextString& name)
{
    for (CAudioParamRegistry* r : registryList)
        if (r->isEnumerated() && r->offerParam(name, param))
            return;
    for (CAudioParamRegistry* r : registryList)
        if (!r->isEnumerated())
            r->offerParam(name, param);
}

void CAudioParamCollector::bindRegistries()
{
    CSmallArray<CAudioParamRegistry*, 4> bound;
    {
        CCriticalSectionLock guard(mainLock);
        if (registriesBound)
            return;
        registriesBound = true;
        for (auto* e = params.first(); e; e = params.next(e))
            offerParam(e->value, e->key);
        bound = registryList;
    }
    // Outside the main lock: the master applies program 0 here, and applying
    // takes the main lock inside the parameter-map lock (a missing parameter
    // is obtained), so holding the main lock around it would invert that order.
    for (CAudioParamRegistry* r : bound)
        r->onParamsBound();
}

// ---- parameter side ----

void CAudioParam::addRegistry(CAudioParamRegistry* registry)
{
    CCriticalSectionLock guard(registryListLock);
    for (CAudioParamRegistry* r : registries)
        if (r == registry)
            return;
    registries.add(registry);
}

void CAudioParam::removeRegistry(CAudioParamRegistry* registry)
{
    CCriticalSectionLock guard(registryListLock);
    for (std::uint32_t i = 0; i < registries.size(); ++i)
        if (registries[i] == registry) {
            registries.removeAt(i);
            return;
        }
}

std::uint32_t CAudioParam::registryCount()
{
    CCriticalSectionLock guard(registryListLock);
    return registries.size();
}

// Looks for the parameter's definition by replacing a name prefix with an object path. With the
// pair "a." and "/Defs/", a.gain is looked up as /Defs/gain. Pairs are tried in order, and one
// whose object is absent or of another type does not end the search. False leaves the parameter
// unbound, so a later call can try again.
bool CAudioParam::bindDefinition(const CTextStringArray& pairs, const CAudioParamLock* outer,
                                 const CAudioParamChangeContext* context)
{
    Section section(*this, outer);
    if (info)
        return true;
    const CObject* root = collector ? collector->getRoot() : nullptr;
    if (!root || !name)
        return false;
    for (std::uint32_t i = 0; i + 1 < pairs.count(); i += 2) {
        if (!startsWith(*name, pairs[i]))
            continue;
        CTextString path(pairs[i + 1]);
        path.append(name->mid(int(pairs[i].length())));
        if (auto* def = dynamic_cast<CAudioParamDef*>(root->findObject(path))) {
            setInfo(&def->getInfo(), section.record(), context);
            return true;
        }
    }
    return false;
}

// Sets the preset name to "User" in each listed registry that has a preset-name parameter and
// stores this parameter. registryListLock is held over the whole loop, so the list cannot change
// under it.
void CAudioParam::markUserPreset(const CAudioParamLock* outer, std::int32_t group, CAudioParamUndoData* undoData)
{
    CCriticalSectionLock guard(registryListLock);
    for (CAudioParamRegistry* r : registries) {
        CAudioParam* q = r->getPresetNameParam();
        if (!q || !r->storesParam(*this, false))
            continue;
        (void)outer;
        Section section(*q, nullptr);
        // Skipping a name that is already "User" avoids a new change and undo record for each
        // further edit.
        if (!q->info || q->info->dataType != CAudioParamFormat::kString || q->getStringValue(group, 0) == "User")
            continue;
        CAudioParamData data;
        const double id = data.addString(CTextString("User"));
        CAudioParamChange change;
        change.group = group;
        change.count = 1;
        change.format = q->info->format();
        change.values = &id;
        change.data = &data;
        CAudioParamChangeContext context;
        context.undoData = undoData;
        q->applyChange(change, section.record(), &context);
    }
}

// ---- the name listener ----

void CAudioParamRegistryNameListener::onUpdate(const CUpdateRecord& record)
{
    // Ignored are the registry's own writes, which would come back as renames, and changes outside
    // group 0, as the program name is read from group 0.
    const auto* update = static_cast<const CAudioParamUpdate*>(record.sender);
    if (!update || update->source == owner || (update->change && update->change->group != 0))
        return;
    // The rename is queued instead of done here, so registryLock is not taken inside the
    // notification.
    if (CAudioParamCollector* collector = owner->getCollector())
        collector->queueNotification(this, 0, 0.0);
}

void CAudioParamRegistryNameListener::onQueuedUpdate(std::int32_t, double)
{
    CAudioParam* param = owner->getPresetNameParam();
    if (!param)
        return;
    CTextString name(owner->getId());
    name.appendNarrow(":");
    name.append(param->getStringValue(0, 0));
    CCriticalSectionLock guard(owner->registryLock);
    // setParam is false because the name came from that parameter; writing it back would start
    // another round.
    owner->setProgramName(name, false, true, false, owner, nullptr, 0);
}

// ---- the registry ----

CAudioParamRegistry::~CAudioParamRegistry()
{
    // Offers that were never flushed still own their name text; the parameters themselves are only
    // referenced.
    if (pending)
        for (const Pending& p : *pending)
            delete p.name;
    delete pending;
    for (void* h : programHistories)
        CAudioParamUndo::deleteHistory(static_cast<CAudioParamUndo::History*>(h));
    CAudioParamUndo::deleteHistory(static_cast<CAudioParamUndo::History*>(shadowHistory));
    delete selectorList;
    delete shadowPreset;
    delete sessionBank;
    delete factoryBank;
}

CError* CAudioParamRegistry::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The added dot makes the prefix end at a name boundary: hierarchy "a" matches a.gain but not
    // ab.gain.
    hierarchyPrefix = getAttrText(CTextString("hierarchy"));
    hierarchyPrefix.appendNarrow(".");
    const CTextString remap = getAttrText(CTextString("def-name-remap"));
    remapPairs.clear();
    if (!remap.empty()) {
        CTextStringArray parts;
        // Pairs look like from=to, separated by spaces, and are stored flat as from, to, from, to
        // for bindDefinition.
        remap.split(parts, ' ', true, true);
        for (std::uint32_t i = 0; i < parts.count(); ++i) {
            CTextStringArray pair;
            parts[i].split(pair, '=', true, true);
            // Exactly one "=" between two texts: "a==b" splits into two
            // texts too, so the "=" count is checked as well.
            std::uint32_t equals = 0;
            for (std::uint32_t k = 0; k < parts[i].length(); ++k)
                equals += parts[i].at(k) == '=' ? 1 : 0;
            if (pair.count() != 2 || equals != 1)
                return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                                CTextString("@nrvstr_CAudioParamRegistry_init_InvalidRemap Invalid remapping string '%1' defined."),
                                remap);
            remapPairs.add(pair[0]);
            remapPairs.add(pair[1]);
        }
    }
    master = getAttrBool(CTextString("is-master"));
    enumerated = getAttrBool(CTextString("is-enumerated"));
    elementEnumerated = getAttrBool(CTextString("is-element-enum"));
    id = getAttrText(CTextString("id"));
    globalParamStorable = getAttrBool(CTextString("is-global-param-storable"));
    defaultPresetLoaded = false;

    const CTextString attr("param-collector");
    const CTextString path = getAttrText(attr);
    if (path.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_findObjectByAttr_AttrEmpty Object name attribute '%1' cannot be empty."), attr);
    CObject* object = findObject(path);
    if (!object)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_findObjectByAttr_FindError Name attribute '%1' refers to a non-existent object '%2' ('%3')"),
                        attr, path, resolveFullName(path));
    collector = dynamic_cast<CAudioParamCollector*>(object);
    if (!collector)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_findObjectByAttr_CastError Name attribute '%1' refers to object '%2' ('%3') of incompatible type."),
                        attr, path, resolveFullName(path));
    presetNaming = getAttrText(CTextString("preset-naming"));
    CCriticalSectionLock guard(registryLock);
    currentProgram = 0;
    const CTextString undoPath = getAttrText(CTextString("param-undo"));
    // An absent or wrongly typed undo object gives null, which turns undo off without an error; a
    // bad param-collector above does fail init.
    undo = undoPath.empty() ? nullptr : dynamic_cast<CAudioParamUndo*>(findObject(undoPath));
    const CTextString nameParam = getAttrText(CTextString("preset-name-param"));
    presetNameParam = nameParam.empty() ? nullptr : collector->obtainParam(nameParam);
    const CTextString groupParam = getAttrText(CTextString("group-names-param"));
    groupNamesParam = groupParam.empty() ? nullptr : collector->obtainParam(groupParam);
    if (master)
        setUpPrograms();
    else if (enumerated)
        if (CError* error = loadSelectorList())
            return error;
    return nullptr;
}

// The selector list is optional: no store name, no stored item or a bank count of 0 is success and
// leaves the list as it is. Of several banks only the first is read.
CError* CAudioParamRegistry::loadSelectorList()
{
    const CTextString storeName = getAttrText(CTextString("store-name"));
    if (storeName.empty())
        return nullptr;
    // A leading slash picks the global store and is cut off: "/list" reads "list" there, while
    // "list" reads from the local one.
    const bool global = storeName.at(0) == '/';
    CByteArray item;
    (global ? appDataGlobal() : appDataLocal())
        .readData(global ? storeName.mid(1) : storeName, item, blockId("alst"), false);
    if (item.size() == 0)
        return nullptr;
    CMemoryReader reader(item);
    std::uint32_t banks = 0;
    if (CError* error = reader.readUInt32(banks))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (banks == 0)
        return nullptr;
    delete selectorList;
    selectorList = new CAudioPresetBank;
    if (CError* error = selectorList->load(reader))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// Turns the selector's values into presets: each value is an index into selectorList, and an index
// outside it resets the parameters to defaults. With three presets and elementEnumerated, values 2
// and -1 from element 4 on give element 4 preset 2 and reset element 5.
void CAudioParamRegistry::onSelectorChange(const CAudioParamChange& change, const CAudioParamChangeContext* context)
{
    if (!selectorList)
        return;
    // Only the delivery settings are taken over; the caller's undoData is not passed on, so the
    // values set here do not enter its undo step.
    CAudioParamChangeContext inner;
    if (context) {
        inner.batchList = context->batchList;
        inner.direct = context->direct;
    }
    const std::int32_t group = change.group == CAudioParamChange::kFormatGroup ? 0 : change.group;
    auto pick = [&](double value) { return roundHalfAway(value); };
    auto apply = [&](double index, std::int32_t element, bool truncate) {
        // The range test is done on the double, before the cast, so huge values and NaN land in
        // the reset branch.
        if (index >= 0 && index < double(selectorList->count())) {
            if (CError* error = applyValues(*selectorList->preset(std::int32_t(index)), false, false, &inner, group,
                                            element, truncate)) {
                logError(error);
                delete error;
            }
        } else {
            resetValues(&inner, group, element, truncate);
        }
    };
    if (elementEnumerated) {
        if (change.count > 0) {
            // Truncation is passed on with the last element only; earlier it would cut off
            // elements still to be set.
            for (std::int32_t i = 0; i < change.count; ++i)
                apply(pick(change.values[i]), change.first + i, i == change.count - 1 ? change.truncate : false);
        } else if (change.first == 0 && change.truncate) {
            resetValues(&inner, group, -1, false);
        }
        return;
    }
    // One index, that of element 0, serves the whole group, so a change starting later cannot
    // alter the choice.
    if (change.first > 0)
        return;
    if (change.count > 0)
        apply(pick(change.values[0]), -1, false);
    else
        resetValues(&inner, group, -1, false);
}

CError* CAudioParamRegistry::initChilds()
{
    if (CError* error = CObject::initChilds())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // nameListening and registered keep a repeated call from listening or registering twice.
    if (presetNameParam && collector && !nameListening) {
        nameListener.listen(collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(presetNameParam)));
        nameListening = true;
    }
    if (collector && !registered) {
        collector->addRegistry(this);
        registered = true;
    }
    return nullptr;
}

void CAudioParamRegistry::unlistenAll()
{
    // Same condition as in offerParam, which added the registry to the parameters. Pending offers
    // are flushed first, so parameters not yet in the map are detached as well.
    if (presetNameParam && !enumerated && !master) {
        CCriticalSectionLock guard(mapLock);
        flushPendingParams();
        for (auto* e = params.first(); e; e = params.next(e))
            if (e->value != presetNameParam)
                e->value->removeRegistry(this);
    }
    if (nameListening) {
        nameListener.listen(nullptr, 0);
        nameListening = false;
    }
    if (collector && registered) {
        collector->removeRegistry(this);
        registered = false;
    }
    CObject::unlistenAll();
}

// Only queues the parameter. The collector calls this under mainLock, while applyValues takes
// mainLock inside mapLock, so taking mapLock here could deadlock. A name equal to the prefix is
// refused, as nothing would be left for the map key.
bool CAudioParamRegistry::offerParam(const CTextString& fullName, CAudioParam* param)
{
    const std::uint32_t l = hierarchyPrefix.length();
    if (fullName.length() <= l || !startsWith(fullName, hierarchyPrefix))
        return false;
    {
        CCriticalSectionLock guard(pendingLock);
        if (!pending)
            pending = new CSmallArray<Pending, 3>;
        pending->add(Pending{param, new CTextString(fullName)});
    }
    // The preset-name parameter itself is left out, so a change of the preset name does not mark
    // that preset as edited.
    if (presetNameParam && !enumerated && !master && param != presetNameParam)
        param->addRegistry(this);
    return true;
}

// The caller holds mapLock. The list is detached under pendingLock, so new offers can arrive while
// the map is filled.
void CAudioParamRegistry::flushPendingParams()
{
    CSmallArray<Pending, 3>* taken = nullptr;
    {
        CCriticalSectionLock guard(pendingLock);
        taken = pending;
        pending = nullptr;
    }
    if (!taken)
        return;
    // Walked from the end, so of two offers with the same name the first one is written last and
    // stays.
    for (std::uint32_t i = taken->size(); i-- > 0;) {
        const Pending& p = (*taken)[i];
        auto* e = params.obtain(p.name->mid(int(hierarchyPrefix.length())));
        e->value = p.param;
        delete p.name;
    }
    delete taken;
}

CAudioParam* CAudioParamRegistry::findMapped(const CTextString& relativeName)
{
    CCriticalSectionLock guard(mapLock);
    flushPendingParams();
    auto* e = params.find(relativeName);
    return e ? e->value : nullptr;
}

bool CAudioParamRegistry::storesParam(const CAudioParam& param, bool withPersistent) const
{
    const CAudioParamInfo* info = param.getInfo();
    if (!info)
        return false;
    return info->isStorable || (withPersistent && info->isPersistent) || (globalParamStorable && info->isGlobal);
}

// Compares the prefix of the preset's name with the registry's id, so a preset saved under another
// id is refused.
bool CAudioParamRegistry::isPresetCompatible(const CTextString& presetName) const
{
    CTextString prefix, rest;
    presetName.splitPrefix(prefix, rest);
    return prefix.compare(id) == 0;
}

bool CAudioParamRegistry::bind(CAudioParam& param, const CAudioParamLock* lock)
{
    return param.bindDefinition(remapPairs, lock, nullptr);
}

// Applies a preset's entries to current values, or to reference values with toReference. -1 for
// group or element means all of them. Parameters the preset lacks go back to defaults, but not for
// reference values and not after an error. enterChange and leaveChange must stay paired, so errors
// are kept in result instead of returned early.
CError* CAudioParamRegistry::applyValues(const CAudioPreset& preset, bool toReference, bool withPersistent,
                                         const CAudioParamChangeContext* context, std::int32_t group,
                                         std::int32_t element, bool truncate)
{
    collector->enterChange(true);
    CError* result = nullptr;
    {
        CCriticalSectionLock guard(mapLock);
        flushPendingParams();
        CAudioParamChangeContext inner;
        if (context)
            inner = *context;
        CAudioParamPendingList ownBatch;
        // A caller that brings its own batch, or asks for direct changes, sees to delivery itself.
        const bool ownsBatch = !inner.batchList && !inner.direct;
        if (ownsBatch)
            inner.batchList = &ownBatch;
        CSortedMap<CAudioParam*, bool> notApplied;
        if (!toReference)
            for (auto* e = params.first(); e; e = params.next(e))
                notApplied.obtain(e->value);
        preset.forEach([&](const CTextString& entry, const CByteArray& block) {
            // The callback has no way to end the walk, so entries after a failed one are skipped
            // here.
            if (result)
                return;
            auto* found = params.find(entry);
            if (!found) {
                CTextString full(hierarchyPrefix);
                full.append(entry);
                // An offer made while obtaining the parameter lands in pending, so the flush is
                // needed before the second lookup. An entry still not found is skipped.
                collector->obtainParam(full);
                flushPendingParams();
                found = params.find(entry);
            }
            if (!found)
                return;
            CAudioParam* param = found->value;
            // Erased before the parameter is bound or checked, so one that has an entry but is not
            // stored is neither loaded nor reset.
            if (!toReference)
                notApplied.erase(param);
            CAudioParam::Section section(*param, nullptr);
            if (bind(*param, section.record()) && storesParam(*param, withPersistent))
                if (CError* error = param->loadValues(block, section.record(), toReference, &inner, group, element, truncate))
                    result = addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        });
        if (!result && !toReference) {
            for (auto* e = notApplied.first(); e; e = notApplied.next(e)) {
                CAudioParam::Section section(*e->key, nullptr);
                if (bind(*e->key, section.record()) && storesParam(*e->key, withPersistent))
                    e->key->resetToDefaults(group, element, truncate, section.record(), &inner);
            }
            // The preset may have brought a default routing layout back:
            // the provider fits it to the host's channels in the same batch.
            if (routingInfo)
                routingInfo->updateRoutingInfo(inner.undoData, inner.batchList);
        }
        // Delivered also after a failed entry: the values applied before it
        // stay applied, so the audio side must get them too.
        if (ownsBatch)
            collector->takePendingChanges(ownBatch);
        flushPendingParams();
    }
    collector->leaveChange(true);
    return result;
}

// Fills the preset from current values, persistent parameters included. Parameters without info
// are left out: no definition is looked up here.
void CAudioParamRegistry::storeValues(CAudioPreset& preset, std::int32_t group)
{
    preset.clear();
    // A master's state is its current program, whose name the host knows;
    // the preset-name parameter only mirrors it (and a master may have none).
    if (master) {
        CCriticalSectionLock guard(registryLock);
        if (CAudioPreset* program = sessionBank ? sessionBank->preset(currentProgram) : nullptr)
            preset.name = program->name;
    } else {
        preset.name = id;
        preset.name.appendNarrow(":");
        if (presetNameParam)
            preset.name.append(presetNameParam->getStringValue(group < 0 ? 0 : group, 0));
    }
    CCriticalSectionLock guard(mapLock);
    flushPendingParams();
    for (auto* e = params.first(); e; e = params.next(e)) {
        CAudioParam* param = e->value;
        CAudioParam::Section section(*param, nullptr);
        if (!param->getInfo() || !storesParam(*param, true))
            continue;
        // For a single group, a parameter without that group or with no elements in it gets no
        // entry: group 2 needs at least three groups.
        if (group != -1 && !(param->currentValues().getGroupCount() > group && param->currentValues().getElementCount(group) > 0))
            continue;
        CByteArray block;
        param->saveValues(block, section.record(), group);
        preset.setEntry(e->key, block.data(), std::int32_t(block.size()));
    }
}

// Resets parameters the way applyValues does for those a preset lacks, with the same batching.
// Those stored only because they are persistent keep their values, since withPersistent is false
// here.
void CAudioParamRegistry::resetValues(const CAudioParamChangeContext* context, std::int32_t group, std::int32_t element,
                                      bool truncate)
{
    collector->enterChange(true);
    {
        CCriticalSectionLock guard(mapLock);
        flushPendingParams();
        CAudioParamChangeContext inner;
        if (context)
            inner = *context;
        CAudioParamPendingList ownBatch;
        const bool ownsBatch = !inner.batchList && !inner.direct;
        if (ownsBatch)
            inner.batchList = &ownBatch;
        for (auto* e = params.first(); e; e = params.next(e)) {
            CAudioParam::Section section(*e->value, nullptr);
            // bind comes first, because an unbound parameter has no info and storesParam would
            // reject it.
            if (bind(*e->value, section.record()) && storesParam(*e->value, false))
                e->value->resetToDefaults(group, element, truncate, section.record(), &inner);
        }
        if (ownsBatch)
            collector->takePendingChanges(ownBatch);
        flushPendingParams();
    }
    collector->leaveChange(true);
}

} // namespace nrv
