#pragma once
// A parameter registry (tag "audio:param-registry"): gathers the parameters
// whose full name begins with its hierarchy prefix and moves their values
// between the parameters and presets. Parameters arrive from the collector
// (under its main lock) into pending registrations that the next walk of
// the parameter map merges in, so offering never waits for the map lock.
//
// Lock order: registry lock, the collector's change section, the
// parameter-map lock, a parameter's lock (or the collector's main lock),
// the pending lock, a parameter's registry-list lock.
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioPresetBank.h"
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextStringArray.h"
#include "Core/CUpdateNotifier.h"

namespace nrv {

class CAudioParamCollector;
class CAudioParamUndo;

class CAudioParamRegistry;
class CAudioRoutingInfoProvider;

/// Follows the registry's preset-name parameter: a change of its group 0 made
/// by anyone but the registry renames the current program. The change is
/// announced inside the parameter's section, so the rename is queued and runs
/// when the outermost section closes (the registry lock comes before any
/// section in the lock order).
class CAudioParamRegistryNameListener : public CUpdateListener, public CAudioParamQueuedListener {
public:
    explicit CAudioParamRegistryNameListener(CAudioParamRegistry* owner) : owner(owner) {}
    void onUpdate(const CUpdateRecord& record) override;
    void onQueuedUpdate(std::int32_t value, double real) override;

private:
    CAudioParamRegistry* owner;
};

class CAudioParamRegistry : public CObject, public CUpdateNotifier {
public:
    CAudioParamRegistry() : nameListener(this) {}
    ~CAudioParamRegistry() override;
    /// Reads the attributes: hierarchy, def-name-remap, flags, id, the
    /// collector ("param-collector", required), undo object, preset-name and
    /// group-names parameters.
    CError* init() override;
    /// Starts the name listener on the preset-name parameter; registers with the collector.
    CError* initChilds() override;
    /// Leaves the collector and the parameters' registry lists.
    void unlistenAll() override;

    /// Takes the parameter when its name lies under the hierarchy prefix.
    bool offerParam(const CTextString& fullName, CAudioParam* param);
    /// Called once by the collector after every parameter was offered.
    void onParamsBound();
    void flushPendingParams();
    /// Storable, or persistent with withPersistent, or global when the
    /// registry stores global parameters.
    bool storesParam(const CAudioParam& param, bool withPersistent) const;
    /// Applies a preset's entries (into the reference values with toReference).
    /// All audio-side changes of one application are handed over together,
    /// also when an entry fails (values and audio side stay in step).
    CError* applyValues(const CAudioPreset& preset, bool toReference, bool withPersistent,
                        const CAudioParamChangeContext* context, std::int32_t group, std::int32_t element, bool truncate);
    /// Captures the current values of the stored parameters into preset.
    void storeValues(CAudioPreset& preset, std::int32_t group);
    /// A change of a selector parameter (its definition names this registry):
    /// its rounded values pick presets of the selector list for the change's
    /// group (or, element-enumerated, per element); an index outside the
    /// list resets. Nothing without a selector list; errors are logged.
    void onSelectorChange(const CAudioParamChange& change, const CAudioParamChangeContext* context);
    /// The selector list (enumerated registries with a "store-name" item), or null.
    const CAudioPresetBank* getSelectorList() const { return selectorList; }
    /// Sets the non-persistent stored parameters back to their defaults.
    void resetValues(const CAudioParamChangeContext* context, std::int32_t group, std::int32_t element, bool truncate);
    // Programs (CAudioParamPrograms.cpp); master only unless said otherwise.
    std::int32_t getProgramCount();
    std::int32_t getCurrentProgram();
    void getProgramName(CTextString& out, std::int32_t index);
    void getPresetNames(bool factory, CTextStringArray& names, std::int32_t& current);
    /// Captures the current program, exchanges the undo history, applies program i.
    void setCurrentProgram(std::int32_t index, CObject* sender);
    /// The caller holds the registry lock.
    void setProgramName(const CTextString& fullName, bool withUndo, bool renameProgram, bool setParam,
                        CObject* sender, CAudioParamUndoData* undoData, std::int32_t element);
    void renamePreset(std::int32_t index, const CTextString& displayName, CObject* sender);
    void activateFactoryPreset(std::int32_t index);
    /// Any registry: a preset record of this registry's id, for all groups (-1) or one.
    CError* activatePreset(CInputStream& stream, bool withPersistent, std::int32_t group);
    /// Replaces the programs a bank record provides; a foreign preset among
    /// them fails with "Incompatible bank." and changes nothing.
    CError* activateBank(CInputStream& stream, bool withPersistent);
    CError* acquirePreset(bool factory, std::int32_t index, std::int32_t group, COutputStream& stream);
    CError* acquireBank(bool factory, COutputStream& stream);
    /// Any registry: the second comparison state (values and, with an undo
    /// object, a copy of the undo history); an exchange swaps both.
    void updateShadowPreset();
    void exchangeShadowPreset();
    /// Every storable parameter back to its reference (the default preset).
    void masterReset();
    /// A preset record becomes the reference values (the master reset state).
    void setDefaultPreset(CInputStream& stream);
    /// The object told after a preset was applied to the current values
    /// (the plug-in core; not owned, null: none).
    void setRoutingInfoProvider(CAudioRoutingInfoProvider* provider) { routingInfo = provider; }
    /// Whether the host set-up can serve a routing preset's values.
    static bool isRoutingCompatible(const CAudioPreset& preset, bool midSide, bool sideChain);
    const CAudioPresetBank* getFactoryBank() const { return factoryBank; }
    const CAudioPresetBank* getSessionBank() const { return sessionBank; }

    /// The prefix before the first ":" equals the id exactly.
    bool isPresetCompatible(const CTextString& presetName) const;

    const CTextString& getId() const { return id; }
    const CTextString& getHierarchyPrefix() const { return hierarchyPrefix; }
    bool isEnumerated() const { return enumerated; }
    bool isMaster() const { return master; }
    CAudioParam* getPresetNameParam() const { return presetNameParam; }
    CAudioParamCollector* getCollector() const { return collector; }
    std::uint32_t remapCount() const { return remapPairs.count() / 2; }
    /// The mapped parameter of a relative name (flushes first), or null.
    CAudioParam* findMapped(const CTextString& relativeName);

    static CObject* create() { return new CAudioParamRegistry; }

private:
    struct Pending {
        CAudioParam* param;
        CTextString* name;
    };
    bool bind(CAudioParam& param, const CAudioParamLock* lock);
    void setUpPrograms();
    void applyPreset(const CAudioPreset& preset, CAudioParamUndoData* undoData, bool withPersistent, std::int32_t group);
    void storeCurrentProgram();
    void notifyListeners(CObject* sender);
    CAudioParamUndoData* newUndoData(const CTextString& name);
    void submit(CAudioParamUndoData* undoData);

    CTextString hierarchyPrefix;
    CTextStringArray remapPairs; // source, replacement, source, …
    bool enumerated = false;
    bool elementEnumerated = false;
    bool master = false;
    bool globalParamStorable = false;
    CTextString id;
    CAudioParamCollector* collector = nullptr;
    CAudioRoutingInfoProvider* routingInfo = nullptr;
    CTextString presetNaming;
    CAudioParamUndo* undo = nullptr;
    CCriticalSection registryLock;
    // After the map and pending locks, before the registry lock that its
    // rename takes (it is detached already when the registry leaves its
    // collector).
    friend class CAudioParamRegistryNameListener;
    CAudioParamRegistryNameListener nameListener;
    std::int32_t currentProgram = 0;
    CAudioParam* presetNameParam = nullptr;
    CAudioParam* groupNamesParam = nullptr;
    CCriticalSection mapLock;
    CSortedMap<CTextString, CAudioParam*> params;
    CCriticalSection pendingLock;
    CSmallArray<Pending, 3>* pending = nullptr;
    bool registered = false;
    bool defaultPresetLoaded = false;
    CAudioPresetBank* factoryBank = nullptr;
    CAudioPresetBank* sessionBank = nullptr;
    CAudioPreset* shadowPreset = nullptr;
    void* shadowHistory = nullptr; // CAudioParamUndo::History*
    CAudioPresetBank* selectorList = nullptr;
    CError* loadSelectorList();
    CSmallArray<void*, 8> programHistories; // CAudioParamUndo::History*
    bool nameListening = false;
};

} // namespace nrv
