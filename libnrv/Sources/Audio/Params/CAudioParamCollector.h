#pragma once
// The one store of a plug-in's audio parameters by name (tag
// "audio:param-collector"). Every change passes through a parameter's
// change section; the collector counts the open sections, delivers queued
// notifications when the outermost closes, and hands changes to the audio
// side as pending changes that the audio thread takes in constant time.
//
// Lock order: parameter locks (a whole section), then the notifier lock
// (listeners), then the leaf locks: the environment's exchange lock and the
// change lock. The main lock guards the parameter map and the alias table.
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CUpdateNotifier.h"

#include <atomic>

namespace nrv {

class CAudioEnv;
class CAppData;
class CAudioParamRegistry;

/// Work that must not run under parameter locks (host notifications):
/// queued during a change section, run by the thread that closes the outermost one.
class CAudioParamQueuedListener {
public:
    virtual ~CAudioParamQueuedListener() = default;
    virtual void onQueuedUpdate(std::int32_t value, double real) = 0;
};

class CAudioParamCollector : public CObject, public CUpdateNotifier {
public:
    CAudioParamCollector() = default;
    /// Deletes the pending list, the queued notifications and every parameter.
    ~CAudioParamCollector() override;

    /// The base init, then the attribute "env" names the CAudioEnv.
    CError* init() override;
    /// For collectors made in code; not owned.
    void setEnv(CAudioEnv* environment) { env = environment; }
    CAudioEnv* getEnv() const { return env; }

    /// The parameter of that exact name, created on first use; never null.
    CAudioParam* obtainParam(const CTextString& name);
    /// Follows the alias table to the final name, then obtainParam. A cycle
    /// stops after as many steps as the table has entries.
    CAudioParam* findParam(const CTextString& name);
    /// Whether the table maps the name to a different name.
    bool isAliased(const CTextString& name);
    /// Adds a use of the alias name -> target (graph building only).
    void addAlias(const CTextString& name, const CTextString& target);
    /// Drops one use; the entry goes with its last use.
    void releaseAlias(const CTextString& name);
    std::uint32_t paramCount();

    // Registry bookkeeping (CAudioParamRegistry.cpp), under the main lock.
    /// Keeps the registries longest hierarchy prefix first, equal lengths in insertion order.
    void addRegistry(CAudioParamRegistry* registry);
    void removeRegistry(CAudioParamRegistry* registry);
    CAudioParamRegistry* findRegistry(const CTextString& fullName);
    /// Once: offers every parameter (name order), then tells the registries.
    void bindRegistries();
    std::uint32_t registryCount();

    /// Section counters (registry level: a whole preset or bank).
    void enterChange(bool registryLevel);
    void leaveChange(bool registryLevel);
    /// Runs listener->onQueuedUpdate(value, real) once the outermost section closes.
    void queueNotification(CAudioParamQueuedListener* listener, std::int32_t value, double real);

    /// Direct: applies to the audio-side values now. Otherwise queues a
    /// pending copy (merged per parameter and group while not running).
    void pushAudioChange(CAudioParam* param, const CAudioParamChange& change, bool direct);
    /// Hands a batch to the audio side in one step: appended while running,
    /// merged while suspended. The batch ends empty.
    void takePendingChanges(CAudioParamPendingList& batch);
    /// Audio thread: moves the whole pending list into target (empty) under
    /// the exchange lock, in constant time.
    void takePendingList(CAudioParamPendingList& target);
    /// Audio thread: as takePendingList when the exchange lock is free at
    /// once; false (target untouched) while the other side holds it, and the
    /// changes wait for the next take. Never waits.
    bool tryTakePendingList(CAudioParamPendingList& target);
    /// Audio thread, outside the exchange lock: applies the list to the
    /// audio-side values in order, then frees it (may free memory).
    static void applyPendingChanges(CAudioParamPendingList& list);
    /// Audio thread, outside the exchange lock: applies the list to the
    /// audio-side values in order and keeps it (nothing freed). String and
    /// raw items are exchanged with the changes' own where the audio side
    /// already holds items (CAudioParamStorage::applyTaking), so a program's
    /// texts reach the audio side without a heap call.
    static void applyPendingList(CAudioParamPendingList& list);
    /// Audio thread: hands applied changes back under the exchange lock, in
    /// constant time (list ends empty); the other side frees them at its
    /// next push or batch, or with the collector. False (list kept, to be
    /// handed back later) while the other side holds the lock. Never waits.
    bool tryReturnAppliedList(CAudioParamPendingList& list);
    /// Number of pending changes (tests, diagnostics).
    std::uint32_t pendingCount();

    /// Delivers a change to the listeners of its parameter (a CUpdateListener
    /// listening with the parameter pointer as topic).
    void announce(const CAudioParamUpdate& update);

    /// Keeps element 0 of group 0 of the parameter equal to an application-data
    /// item (both ways). The collector owns it (CAudioParamSharedParam.cpp).
    class CSharedParam;
    CSharedParam* addSharedParam(const CTextString& paramName, CAppData* store, const CTextString& itemName);

    static CObject* create() { return new CAudioParamCollector; }

private:
    CSmallArray<CSharedParam*, 3> sharedParams;
    void destroySharedParams();
    friend class CAudioParam;
    CAudioParamAllocNode* takeNode();
    void returnNode(CAudioParamAllocNode* node);
    /// Leaf lock of the binding-node pool and the parameters' binding lists.
    CCriticalSection poolLock;
    CAudioParamAllocNode* freeNodes = nullptr;
    CSmallArray<CAudioParamAllocNode*, 4> nodeBlocks;
    std::uint32_t nodeBlockSize = 1;
    struct Queued {
        CAudioParamQueuedListener* listener;
        std::int32_t value;
        double real;
    };
    struct Alias {
        CTextString target;
        std::int32_t uses = 0;
    };
    CCriticalSection& exchangeLock();
    bool isRunning() const;

    CAudioEnv* env = nullptr;
    CCriticalSection ownExchangeLock; // without environment
    CAudioParamPendingList* pendingList = nullptr;
    /// Whether pendingList may hold changes (set and cleared under the
    /// exchange lock; read without it by the audio thread's take).
    std::atomic<bool> pendingWaiting{false};
    /// Changes the audio thread applied, to be freed off it (exchange lock).
    CAudioParamPendingList appliedList;
    /// Takes the applied changes for freeing (caller holds the exchange lock).
    void takeAppliedList(CAudioParamPendingList& target);
    void offerParam(CAudioParam* param, const CTextString& name);
    CCriticalSection mainLock;
    bool registriesBound = false;
    CSortedMap<std::int32_t, CSmallArray<CAudioParamRegistry*, 2>*> registriesByLength;
    CSmallArray<CAudioParamRegistry*, 4> registryList;
    CSortedMap<CTextString, CAudioParam*> params;
    CSortedMap<CTextString, Alias> aliases;
    CCriticalSection changeLock;
    std::int32_t paramSections = 0;
    std::int32_t registrySections = 0;
    CSmallArray<Queued, 4>* queued = nullptr;
};

} // namespace nrv
