#pragma once
// A run-time audio parameter: current values (what every reader outside the
// audio thread sees), reference values (the last loaded preset or the
// definition defaults) and audio-side values (what process modules read;
// written only by the audio thread's applyPendingChanges or by direct
// changes). Values change only through applyChange inside a change section.
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CCriticalSection.h"
#include "Core/CSmallArray.h"

#include <atomic>
#include <cstdint>

namespace nrv {

class CAudioParam;
class CAudioParamCollector;
class CAudioParamInfo;
class CAudioParamPendingList;
class CAudioParamUndoData;
struct CAudioParamAllocNode;
class CAudioParamFilter;
class CAudioParamRegistry;
class CTextStringArray;

/// The lock record of a change section (on the opener's stack).
struct CAudioParamLock {
    CAudioParam* param = nullptr;
    /// The outermost record; null in the outermost record itself.
    const CAudioParamLock* outermost = nullptr;
};

/// What travels with a change: where its audio-side copy goes.
struct CAudioParamChangeContext {
    /// The undo step being recorded (storable and persistent parameters only).
    CAudioParamUndoData* undoData = nullptr;
    /// When set, audio-side copies are collected here (owned by the context's creator).
    CAudioParamPendingList* batchList = nullptr;
    /// Without batch list: true applies to the audio-side values at once
    /// (graph building only), false queues a pending change.
    bool direct = false;
};

/// What a listener of the collector receives (the CUpdateRecord's sender).
struct CAudioParamUpdate {
    CObject* source = nullptr;
    CAudioParam* param = nullptr;
    const CAudioParamChange* change = nullptr;
    const CAudioParamLock* lock = nullptr;
    const CAudioParamChangeContext* context = nullptr;
};

class CAudioParam : public CCheckedObject {
public:
    CAudioParam() = default;
    CAudioParam(const CAudioParam&) = delete;
    CAudioParam& operator=(const CAudioParam&) = delete;

    /// Opens a change section on the parameter for the scope: without a lock
    /// record it counts the section and takes the parameter lock (may block);
    /// with one it takes nothing (the caller holds the lock).
    class Section {
    public:
        Section(CAudioParam& param, const CAudioParamLock* lock);
        ~Section();
        Section(const Section&) = delete;
        Section& operator=(const Section&) = delete;
        const CAudioParamLock* record() const { return &mRecord; }

    private:
        CAudioParam& param;
        CAudioParamLock mRecord;
        bool ownsLock;
    };

    /// Applies a change: gap fill from the defaults (one extended change),
    /// current values, audio-side hand-over, listeners. A change the storage
    /// refuses (other format, bad group, NaN) changes and announces nothing.
    /// Any thread; takes the parameter lock unless lock is given.
    void applyChange(const CAudioParamChange& change, const CAudioParamLock* lock,
                     const CAudioParamChangeContext* context);
    /// Binds a definition's information: its default groups become the
    /// current and reference values (unless the same definition shape is bound).
    /// A definition without default values still sets its format, empty.
    void setInfo(const CAudioParamInfo* info, const CAudioParamLock* lock, const CAudioParamChangeContext* context);

    // Value operations (CAudioParamValues.cpp); all run in a change section.
    /// Element 0 of group 0 of a real parameter; others are left alone.
    void setRealValue(double value, CObject* source, const CAudioParamLock* lock);
    /// One element of a string (raw) parameter; other types are left alone.
    void setStringValue(std::int32_t group, std::int32_t element, const CTextString& text, CObject* source,
                        const CAudioParamLock* lock, const CAudioParamChangeContext* context);
    /// One element of a raw parameter; other types are left alone. The
    /// caller's bytes are copied and stay as they were.
    void setRawValue(std::int32_t group, std::int32_t element, const CByteArray& bytes, CObject* source,
                     const CAudioParamLock* lock, const CAudioParamChangeContext* context);
    /// As above, taking the bytes over (no copy); the array is left empty.
    void setRawValue(std::int32_t group, std::int32_t element, CByteArray&& bytes, CObject* source,
                     const CAudioParamLock* lock, const CAudioParamChangeContext* context);
    /// The text an element of a string parameter names; empty otherwise.
    CTextString getStringValue(std::int32_t group, std::int32_t element);
    /// The value block of preset entries: definition name, storage data set
    /// of one group or all (-1). Write errors are logged.
    void saveValues(CByteArray& block, const CAudioParamLock* lock, std::int32_t group);
    /// Applies a value block: to the reference values, to the whole
    /// parameter (group -1) or to one group or element. A whole load reads
    /// into a temporary first, so a bad block changes and announces nothing.
    CError* loadValues(const CByteArray& block, const CAudioParamLock* lock, bool toReference,
                       const CAudioParamChangeContext* context, std::int32_t group, std::int32_t element, bool truncate);
    /// Re-applies reference values (group < 0: all; element -1: whole group).
    void revertToReference(std::int32_t group, std::int32_t element, const CAudioParamLock* lock,
                           const CAudioParamChangeContext* context, bool fromGroupZero);
    /// Re-applies definition defaults (group < 0: all; 9999: format and defaults).
    void resetToDefaults(std::int32_t group, std::int32_t element, bool truncate, const CAudioParamLock* lock,
                         const CAudioParamChangeContext* context);

    // Registries (CAudioParamRegistry.cpp).
    /// Binds the definition found through (source prefix, replacement)
    /// pairs from the application's root; true when bound already or now.
    bool bindDefinition(const CTextStringArray& pairs, const CAudioParamLock* lock,
                        const CAudioParamChangeContext* context);
    /// Renames the current preset of every registry holding this parameter
    /// to "User" (once: a preset already named so is left alone).
    void markUserPreset(const CAudioParamLock* lock, std::int32_t group, CAudioParamUndoData* undo);
    void addRegistry(CAudioParamRegistry* registry);
    void removeRegistry(CAudioParamRegistry* registry);
    std::uint32_t registryCount();
    /// The registry that the definition's "param-registry" names (selector
    /// parameters: element size 1, real); it sees every stored change.
    CAudioParamRegistry* getSelectorRegistry() const { return selectorRegistry; }

    // Filters (CAudioParamFilter.cpp), under the parameter's section.
    /// Appends the filter and runs it once per default group and stored group.
    void addFilter(CAudioParamFilter* filter, const CAudioParamLock* record);
    void removeFilter(CAudioParamFilter* filter);

    // Module bindings (CAudioParamAllocNode.cpp).
    /// Binds a module slot: values receives the audio-side storage, the mask
    /// its initial groups; the flag is not written. Under the pool lock.
    CAudioParamAllocNode* addAllocNode(const CAudioParamStorage*& values, std::uint8_t* changed,
                                       std::int32_t* groupMask, std::int32_t group, std::int32_t element);
    void removeAllocNode(CAudioParamAllocNode* node);
    /// Raises the flags and replaces the masks of the bindings the change
    /// concerns. Called for every audio-side change.
    void notifyAllocNodes(const CAudioParamChange& change);

    /// The current value of an element-size-1 parameter (fallback without values).
    double getValue(std::int32_t group, std::int32_t element, double fallback);

    /// Moves on every announced change of the current values (any thread,
    /// lock-free): readers that must not run work on the setter's thread
    /// compare it with the count they saw and do their work on their own pass.
    std::uint32_t getChangeCount() const { return changeCount.load(std::memory_order_acquire); }

    const CAudioParamInfo* getInfo() const { return info; }
    const CTextString& getName() const { return *name; }
    CAudioParamCollector* getCollector() const { return collector; }
    CCriticalSection& getLock() { return lock; }
    /// Guarded by the parameter lock.
    CAudioParamStorage& currentValues() { return current; }
    CAudioParamStorage& referenceValues() { return reference; }
    /// Audio thread only (or graph building with direct changes).
    CAudioParamStorage& audioValues() { return audio; }

private:
    friend class CAudioParamCollector;
    CAudioParamRegistry* findSelectorRegistry(const CAudioParamInfo& newInfo) const;
    bool applyStored(const CAudioParamChange& change, const CAudioParamLock* record,
                     const CAudioParamChangeContext* context);
    /// The audio side, the registry (unless toRegistry is false), the
    /// listeners and the filters, for values already stored.
    void announceStored(const CAudioParamChange& change, const CAudioParamLock* record,
                        const CAudioParamChangeContext* context, bool toRegistry = true);
    void applySimple(std::int32_t group, std::int32_t first, std::int32_t count, bool truncate,
                     const CAudioParamFormat& format, const double* values, const CAudioParamData* data,
                     const CAudioParamLock* record, const CAudioParamChangeContext* context);

    CCriticalSection lock;
    CAudioParamCollector* collector = nullptr;
    const CAudioParamInfo* info = nullptr;
    const CTextString* name = nullptr;
    CAudioParamStorage current;
    CAudioParamStorage reference;
    CAudioParamStorage audio;
    CSmallArray<CAudioParamFilter*, 2> filters;
    CCriticalSection registryListLock;
    CSmallArray<CAudioParamRegistry*, 2> registries;
    CAudioParamRegistry* selectorRegistry = nullptr; // not owned
    CAudioParamAllocNode* bindingHead = nullptr;
    CAudioParamAllocNode* bindingTail = nullptr;
    CCriticalSection bindingLock; // without collector
    std::atomic<std::uint32_t> changeCount{0};
};

} // namespace nrv
