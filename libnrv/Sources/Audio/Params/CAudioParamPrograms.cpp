// The master registry's programs: factory and session banks, the current
// program with its undo history, presets and banks in and out, the shadow
// preset, the master reset and the default preset; and the routing check.
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Params/CAudioParamUndo.h"
#include "Audio/Process/CAudioRoutingInfoProvider.h"
#include "Core/CAppData.h"
#include "Core/CDebugLog.h"
#include "Core/CSharedAttribute.h"
#include "Core/CMemoryReader.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamRegistry";

// Strips the prefix from a full name of the form id:shown, the form renamePreset builds.
CTextString displayName(const CTextString& fullName)
{
    CTextString prefix, rest;
    fullName.splitPrefix(prefix, rest);
    return rest;
}

// Takes ownership of the error, for callers that have no way to return it; null means success.
void logDropped(CError* error)
{
    if (error) {
        logError(error);
        delete error;
    }
}

} // namespace

// init calls this under registryLock for a master. Old banks and histories are freed first, so it
// may run again. Afterwards the session bank holds at least one program and programHistories has
// one slot per session program, which the other methods rely on when they index both with
// currentProgram.
void CAudioParamRegistry::setUpPrograms()
{
    delete factoryBank;
    delete sessionBank;
    factoryBank = new CAudioPresetBank;
    sessionBank = new CAudioPresetBank;
    const CTextString file = getAttrText(CTextString("file"));
    if (!file.empty()) {
        if (CError* error = factoryBank->loadResource(file)) {
            delete error;
            // The session bank is still empty here, so this assignment discards whatever a failed
            // load left in the factory bank.
            factoryBank->assign(*sessionBank);
        } else {
            sessionBank->assign(*factoryBank);
        }
    }
    factoryBank->name = "Factory ROM";
    sessionBank->name = "Session Bank";
    if (sessionBank->count() == 0) {
        CAudioPreset* p = sessionBank->addPreset();
        p->name = id;
        p->name.appendNarrow(":Default");
    }
    for (void* h : programHistories)
        CAudioParamUndo::deleteHistory(static_cast<CAudioParamUndo::History*>(h));
    programHistories.clear();
    for (std::int32_t i = 0; i < sessionBank->count(); ++i)
        programHistories.add(nullptr);
    // The user's default preset (kept by the preset manager) becomes program 0.
    CByteArray item;
    appDataLocal().readData(CTextString("default-preset"), item, blockId("aprs"), false);
    if (item.size() > 0) {
        CMemoryReader reader(item);
        // Loaded into a temporary, so unreadable data leaves program 0 as it was.
        CAudioPreset preset;
        if (!discardError(preset.load(reader))) {
            sessionBank->preset(0)->assign(preset);
            defaultPresetLoaded = true;
        }
    }
}

// bindRegistries calls this after offering the parameters known by then. The first pass makes
// program 0 current, persistent parameters included, and resets those it lacks; the second stores
// the same program as reference values, which revertToReference and masterReset go back to.
void CAudioParamRegistry::onParamsBound()
{
    if (!master)
        return;
    CCriticalSectionLock guard(registryLock);
    const CAudioPreset& first = *sessionBank->preset(0);
    logDropped(applyValues(first, false, true, nullptr, -1, -1, false));
    logDropped(applyValues(first, true, false, nullptr, -1, -1, false));
    if (!defaultPresetLoaded)
        collector->obtainParam(CTextString("plugin.modMain.instance-name"))->revertToReference(0, 0, nullptr, nullptr, false);
}

std::int32_t CAudioParamRegistry::getProgramCount()
{
    if (!master)
        return 0;
    CCriticalSectionLock guard(registryLock);
    return factoryBank->count() > 0 ? factoryBank->count() : 1;
}

std::int32_t CAudioParamRegistry::getCurrentProgram()
{
    CCriticalSectionLock guard(registryLock);
    return currentProgram;
}

void CAudioParamRegistry::getProgramName(CTextString& out, std::int32_t index)
{
    out = sharedEmptyString();
    if (!master)
        return;
    CCriticalSectionLock guard(registryLock);
    if (CAudioPreset* p = sessionBank->preset(index))
        out = p->name;
}

void CAudioParamRegistry::getPresetNames(bool factory, CTextStringArray& names, std::int32_t& current)
{
    names.clear();
    current = -1;
    if (!master)
        return;
    CCriticalSectionLock guard(registryLock);
    const CAudioPresetBank* bank = factory ? factoryBank : sessionBank;
    for (std::int32_t i = 0; i < bank->count(); ++i)
        names.add(bank->preset(i)->name);
    // The current program belongs to the session bank, so the factory list has no current entry.
    current = factory ? -1 : currentProgram;
}

void CAudioParamRegistry::notifyListeners(CObject* sender)
{
    CUpdateRecord record;
    record.sender = sender;
    record.topicKey = 0;
    notifyUpdate(&record);
}

// Null without an undo object; the methods below pass it on unchecked and submit accepts it.
CAudioParamUndoData* CAudioParamRegistry::newUndoData(const CTextString& name)
{
    return undo ? new CAudioParamUndoData(name, false, -1) : nullptr;
}

// Takes over undoData in both branches, so callers must not touch it afterwards.
void CAudioParamRegistry::submit(CAudioParamUndoData* undoData)
{
    if (undo && undoData)
        undo->submitUndoData(undoData);
    else
        delete undoData;
}

// Order matters: edits are stored while currentProgram still names the outgoing program, then the
// undo histories are swapped, and only then are the new program's values applied, without undo
// data. A repeated or out-of-range index is ignored, without notification.
void CAudioParamRegistry::setCurrentProgram(std::int32_t index, CObject* sender)
{
    if (!master)
        return;
    CCriticalSectionLock guard(registryLock);
    if (index == currentProgram || index < 0 || index >= sessionBank->count())
        return;
    storeValues(*sessionBank->preset(currentProgram), -1);
    if (undo) {
        // Going from program 0 to 3 hands slot 3's history to the undo object and empties the
        // slot, then puts the history that comes back into slot 0 in place of the old one. Each
        // history thus has a single holder.
        auto* incoming = static_cast<CAudioParamUndo::History*>(programHistories[std::uint32_t(index)]);
        programHistories[std::uint32_t(index)] = nullptr;
        CAudioParamUndo::deleteHistory(static_cast<CAudioParamUndo::History*>(programHistories[std::uint32_t(currentProgram)]));
        programHistories[std::uint32_t(currentProgram)] = undo->exchangeHistory(incoming);
    }
    currentProgram = index;
    // Applied from a copy, so changes to the session preset during the apply cannot affect the
    // values being read.
    CAudioPreset program;
    program.assign(*sessionBank->preset(index));
    logDropped(applyValues(program, false, false, nullptr, -1, -1, false));
    if (presetNameParam)
        presetNameParam->setStringValue(0, 0, displayName(program.name), this, nullptr, nullptr);
    notifyListeners(sender);
}

// Callers hold registryLock. renameProgram changes the bank entry of a master and notifies;
// setParam writes the shown part to the preset-name parameter. element is handed on as the
// parameter's group: applyPreset passes 2 for group 2 and 0 for all groups.
void CAudioParamRegistry::setProgramName(const CTextString& fullName, bool withUndo, bool renameProgram, bool setParam,
                                         CObject* sender, CAudioParamUndoData* undoData, std::int32_t element)
{
    if (master && renameProgram) {
        sessionBank->preset(currentProgram)->name = fullName;
        notifyListeners(sender);
    }
    if (!setParam || !presetNameParam)
        return;
    const CTextString shown = displayName(fullName);
    // A separate undo step is made only if the caller has none open; otherwise the name change
    // joins undoData, or goes unrecorded if that is null.
    if (withUndo && !undoData) {
        CAudioParamUndoData* own = newUndoData(CTextString("Program name change"));
        CAudioParamChangeContext context;
        context.undoData = own;
        presetNameParam->setStringValue(element, 0, shown, this, nullptr, &context);
        submit(own);
    } else {
        CAudioParamChangeContext context;
        context.undoData = undoData;
        presetNameParam->setStringValue(element, 0, shown, this, nullptr, &context);
    }
}

void CAudioParamRegistry::renamePreset(std::int32_t index, const CTextString& shown, CObject* sender)
{
    if (!master)
        return;
    CCriticalSectionLock guard(registryLock);
    CTextString full(id);
    full.appendNarrow(":");
    full.append(shown);
    if (index == currentProgram) {
        setProgramName(full, true, true, true, sender, nullptr, 0);
    } else if (CAudioPreset* p = sessionBank->preset(index)) {
        p->name = full;
        notifyListeners(sender);
    }
}

// Values and name go into the same undoData, so one undo step covers both. The name is written
// last; an error while applying is logged and the naming still takes place. Callers hold
// registryLock.
void CAudioParamRegistry::applyPreset(const CAudioPreset& preset, CAudioParamUndoData* undoData, bool withPersistent,
                                      std::int32_t group)
{
    CAudioParamChangeContext context;
    context.undoData = undoData;
    logDropped(applyValues(preset, false, withPersistent, &context, group, -1, false));
    setProgramName(preset.name, false, true, true, this, undoData, group < 0 ? 0 : group);
}

void CAudioParamRegistry::activateFactoryPreset(std::int32_t index)
{
    if (!master)
        return;
    CCriticalSectionLock guard(registryLock);
    const CAudioPreset* p = factoryBank->preset(index);
    if (!p)
        return;
    CAudioParamUndoData* undoData = newUndoData(CTextString("ROM preset activate"));
    applyPreset(*p, undoData, false, -1);
    submit(undoData);
}

// Loads and checks the whole preset before changing anything, so a failure up to there leaves the
// registry untouched. Works for non-master registries too. A group of -1 applies to all groups.
CError* CAudioParamRegistry::activatePreset(CInputStream& stream, bool withPersistent, std::int32_t group)
{
    CAudioPreset preset;
    if (CError* error = preset.load(stream))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (!isPresetCompatible(preset.name))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamRegistry_activatePreset_IncompatiblePreset Incompatible preset."));
    CTextString name(presetNaming);
    name.appendNarrow(" activate");
    if (group >= 0) {
        name.appendNarrow(" (");
        if (groupNamesParam)
            name.append(groupNamesParam->getStringValue(0, group));
        else
            name.append(formatInt(group + 1));
        name.appendNarrow(")");
    }
    CAudioParamUndoData* undoData = newUndoData(name);
    {
        CCriticalSectionLock guard(registryLock);
        applyPreset(preset, undoData, withPersistent, group);
    }
    submit(undoData);
    return nullptr;
}

CError* CAudioParamRegistry::activateBank(CInputStream& stream, bool withPersistent)
{
    if (!master)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamRegistry_acquireBank_NonMasterRegistry Acquiring bank in a non-master registry is an error."));
    CAudioPresetBank bank;
    if (CError* error = bank.load(stream))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(registryLock);
    // Only positions present in both banks are replaced: a bank of 4 loaded over 8 programs
    // changes 0 to 3.
    const std::int32_t n = bank.count() < sessionBank->count() ? bank.count() : sessionBank->count();
    // The names are checked before the first assignment, so an incompatible bank is refused as a
    // whole.
    for (std::int32_t i = 0; i < n; ++i)
        if (!isPresetCompatible(bank.preset(i)->name))
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CAudioParamRegistry_activateBank_IncompatibleBank Incompatible bank."));
    for (std::int32_t i = 0; i < n; ++i) {
        sessionBank->preset(i)->assign(*bank.preset(i));
        CAudioParamUndo::deleteHistory(static_cast<CAudioParamUndo::History*>(programHistories[std::uint32_t(i)]));
        programHistories[std::uint32_t(i)] = nullptr;
    }
    // The current program's history lives in the undo object, not in its slot, so it is cleared
    // there. If the current program was not replaced, only the listeners need to hear about the
    // new programs.
    if (currentProgram < bank.count()) {
        if (undo)
            undo->clearHistory();
        CAudioPreset program;
        program.assign(*sessionBank->preset(currentProgram));
        applyPreset(program, nullptr, withPersistent, -1);
    } else {
        notifyListeners(this);
    }
    return nullptr;
}

void CAudioParamRegistry::storeCurrentProgram()
{
    CAudioPreset* current = sessionBank->preset(currentProgram);
    // storeValues clears the preset it fills, so the name is kept aside and put back.
    const CTextString keep = current->name;
    storeValues(*current, -1);
    current->name = keep;
    // One value of each persistent parameter in every program of a saved bank.
    CCriticalSectionLock guard(mapLock);
    flushPendingParams();
    for (auto* e = params.first(); e; e = params.next(e)) {
        const CAudioParamInfo* info = e->value->getInfo();
        // block points into the current program; it stays valid in the loop below because that
        // program is skipped.
        const CByteArray* block = current->findEntry(e->key);
        if (!info || !info->isPersistent || !block)
            continue;
        for (std::int32_t i = 0; i < sessionBank->count(); ++i)
            if (i != currentProgram)
                sessionBank->preset(i)->setEntry(e->key, block->data(), std::int32_t(block->size()));
    }
}

// A master saves from a bank; any other registry captures its present values, and only then is
// group used, while factory and index play no part in the choice.
CError* CAudioParamRegistry::acquirePreset(bool factory, std::int32_t index, std::int32_t group, COutputStream& stream)
{
    CCriticalSectionLock guard(registryLock);
    const CAudioPreset* preset = nullptr;
    CAudioPreset captured;
    if (master && factory) {
        preset = factoryBank->preset(index);
    } else if (master) {
        // -1 stands for the current program, whose entry is brought up to date from the live
        // parameters before saving.
        if (index == -1)
            index = currentProgram;
        if (index == currentProgram && sessionBank->preset(index)) {
            CAudioPreset* p = sessionBank->preset(index);
            const CTextString keep = p->name;
            storeValues(*p, -1);
            p->name = keep;
        }
        preset = sessionBank->preset(index);
    } else {
        storeValues(captured, group);
        preset = &captured;
    }
    if (!preset)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamRegistry_acquirePreset_PresetIndexError Invalid preset index %1 specified."),
                        formatInt(index));
    if (CError* error = preset->save(stream))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CAudioParamRegistry::acquireBank(bool factory, COutputStream& stream)
{
    if (!master)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioParamRegistry_acquireBank_NonMasterRegistry Acquiring bank in a non-master registry is an error."));
    CCriticalSectionLock guard(registryLock);
    if (!factory)
        storeCurrentProgram();
    if (CError* error = (factory ? factoryBank : sessionBank)->save(stream))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

// Values and undo history are captured together, so that exchangeShadowPreset can swap both.
void CAudioParamRegistry::updateShadowPreset()
{
    CCriticalSectionLock guard(registryLock);
    if (!shadowPreset)
        shadowPreset = new CAudioPreset;
    storeValues(*shadowPreset, -1);
    if (undo) {
        CAudioParamUndo::deleteHistory(static_cast<CAudioParamUndo::History*>(shadowHistory));
        shadowHistory = undo->copyHistory();
    }
}

// Without a shadow, one is first made from the live state, so that first exchange applies the
// present values again. updateShadowPreset takes registryLock a second time, so the lock must be
// re-entrant.
void CAudioParamRegistry::exchangeShadowPreset()
{
    CCriticalSectionLock guard(registryLock);
    if (!shadowPreset)
        updateShadowPreset();
    // Captured before the shadow is applied, since that overwrites the live values; the old shadow
    // is freed only after its last use.
    auto* now = new CAudioPreset;
    storeValues(*now, -1);
    applyPreset(*shadowPreset, nullptr, false, -1);
    if (undo)
        shadowHistory = undo->exchangeHistory(static_cast<CAudioParamUndo::History*>(shadowHistory));
    delete shadowPreset;
    shadowPreset = now;
}

// Reverts storable parameters to their reference values. The changes gather in one batch, which
// reaches the collector in a single takePendingChanges call, and in one undo step.
void CAudioParamRegistry::masterReset()
{
    if (!master)
        return;
    CAudioParamUndoData* undoData = newUndoData(CTextString("Master reset"));
    {
        CCriticalSectionLock guard(mapLock);
        flushPendingParams();
        CAudioParamPendingList batch;
        CAudioParamChangeContext context;
        context.undoData = undoData;
        context.batchList = &batch;
        for (auto* e = params.first(); e; e = params.next(e)) {
            const CAudioParamInfo* info = e->value->getInfo();
            if (info && info->isStorable && e->value != presetNameParam)
                e->value->revertToReference(-1, -1, nullptr, &context, false);
        }
        // Reverted after the loop, so none of the reverts there can change the name afterwards.
        if (presetNameParam)
            presetNameParam->revertToReference(-1, -1, nullptr, &context, false);
        // The reset state may hold a default routing layout, as a preset may:
        // the provider fits it to the host's channels in the same batch.
        if (routingInfo)
            routingInfo->updateRoutingInfo(undoData, &batch);
        collector->takePendingChanges(batch);
    }
    submit(undoData);
}

// Replaces reference values only; the current values stay until something reverts to them.
// Parameters missing from the preset keep their reference.
void CAudioParamRegistry::setDefaultPreset(CInputStream& stream)
{
    if (!master)
        return;
    CAudioPreset preset;
    if (CError* error = preset.load(stream)) {
        logDropped(error);
        return;
    }
    CCriticalSectionLock guard(registryLock);
    logDropped(applyValues(preset, true, false, nullptr, -1, -1, false));
}

bool CAudioParamRegistry::isRoutingCompatible(const CAudioPreset& preset, bool midSide, bool sideChain)
{
    // Tells whether a routing entry departs from neutral. With identity, neutral is element i
    // holding i: 0, 1, 2 is neutral, 0, 1, 0 is not; otherwise neutral is all zeros. Values are
    // rounded first and only group 0 counts. A missing, unreadable or empty entry is treated as
    // neutral.
    auto test = [&preset](const char* entry, bool identity) {
        const CByteArray* block = preset.findEntry(CTextString(entry));
        if (!block)
            return false;
        CMemoryReader reader(*block);
        CTextString definition;
        // The definition text precedes the values in the block and must be consumed first, though
        // it is not used.
        if (discardError(reader.readString(definition)))
            return false;
        CAudioParamStorage storage;
        storage.setFormat(CAudioParamFormat());
        if (discardError(storage.load(reader)) || storage.getGroupCount() < 1 || storage.getElementCount(0) < 1)
            return false;
        for (std::int32_t i = 0; i < storage.getElementCount(0); ++i) {
            const double v = roundHalfAway(storage.getGroupValues(0)[i]);
            if (identity ? v != double(i) : v != 0.0)
                return true;
        }
        return false;
    };
    const bool usesMidSide = test("ms-pairs", false);
    const bool needsSideChain = test("sidechain", true) || test("sidechain-mute", false);
    return !(usesMidSide && !midSide) && !(needsSideChain && !sideChain);
}

} // namespace nrv
