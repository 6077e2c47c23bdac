#pragma once
// The audio-side hub of visual data (tag "audio:viz-collector"): counts the
// listeners of every named data set and switches the audio parameter named
// after the set with "-enable" appended to 1 for the first listener and to
// 0 when the last one goes; writes the collected records into "viz-data"
// bodies and the export-slot labels into "export-slot-names" bodies.
// Listener changes from the user-interface side are queued and applied on
// the audio thread by processAudio, once per host block.
//
// The export settings (the export-slot and colour parameters, the group
// names, the instance name) are followed through the parameters' change
// counts, never through listeners: a parameter may be set on the host's
// audio thread, where building labels (allocation, the manager's lock) must
// not run. processAudio moves the slots when the export-slot count moved;
// the interface thread's writeVizData and writeExportSlotNames republish
// the labels when any of the four counts moved (an instance whose interface
// asks for nothing, its editor closed, republishes when it next asks).
//
// Threads: listen operations, writeVizData and writeExportSlotNames on the
// interface's thread; takeAudioPending/processAudio on the audio thread.
// Short locks only (pending list, data sets, local data, labels).
#include "Audio/Viz/CAudioVizData.h"
#include "Audio/Viz/CAudioVizSlotManager.h"
#include "Audio/Viz/CAudioVizSource.h"
#include "Core/CObject.h"

#include <atomic>

namespace nrv {

class CAudioEnv;
class CAudioParam;
class CAudioParamCollector;
class CAudioParamDef;

class CAudioVizCollector : public CObject, public CAudioVizSource {
public:
    static constexpr std::int32_t kGroups = 8;

    struct CDataSet : CCheckedObject {
        CAudioVizCollector* owner = nullptr;
        std::int32_t listeners = 0;
        std::int32_t slotListeners = 0;
        std::int32_t groupListeners[kGroups] = {};
        CTextString name;
        /// Records of the instance's own data waiting to be sent (owned).
        CSmallArray<CAudioVizData*, 2> records;
    };
    struct CPendingChange {
        std::int32_t handle;
        std::int32_t change;
    };

    CAudioVizCollector() : dataSetLock(4000), localDataLock(4000), pendingLock(4000) {}
    ~CAudioVizCollector() override;

    /// The base init; then the enable parameters' definition
    /// "audio.param-enable-viz" of the application's shared object (an error
    /// when it is missing or no parameter definition), "env" and "param-collector" when given and, with
    /// "export-slot-param", the process-wide slot manager.
    CError* init() override;
    /// Gives back every export slot it owns (each with its label), then the
    /// base's unlistenAll; the tree runs it before the collector goes.
    void unlistenAll() override;
    static CObject* create() { return new CAudioVizCollector; }
    /// In-code set-up (tests, wrappers that build the collector themselves).
    void setup(CAudioEnv* environment, CAudioParamCollector* collector, const CAudioParamDef* enableDef);

    // CAudioVizSource.
    std::int32_t findSlotHandle(const CTextString& name) override;
    void addSlotReference(std::int32_t handle) override;
    void releaseSlotReference(std::int32_t handle) override;
    /// Subscriptions through an export slot; without a slot manager nothing.
    void addClientListener(std::int32_t slot, const CTextString& name) override;
    void removeClientListener(std::int32_t slot, const CTextString& name) override;
    /// The reported time (f64), every data set with records, the end mark u32 0.
    CError* writeVizData(COutputStream& stream, double uiTime) override;
    /// u32 0 without a slot manager, else the manager's labels.
    CError* writeExportSlotNames(COutputStream& stream) override;

    /// Audio thread, once per host block: applies the queued listener
    /// changes. Never waits: with the queue's lock busy they wait for the next block.
    void processAudio();
    /// Applies one change to a data set's count (group -1 local, 0..7
    /// through that group's export slot) and switches "-enable" when the
    /// count leaves or reaches 0.
    void changeListenCount(CDataSet& set, std::int32_t change, std::int32_t group);
    /// A producer adds a record of its own data (takes it). Any thread.
    void addRecord(std::int32_t handle, CAudioVizData* record);
    /// Drops every queued record: the instance's own and those its owned
    /// export slots hold for other instances (the wrapper's stop step).
    void clearQueues();

    /// "3: Vocals (Main)|color=5": slot + 1, instance name, group name, colour.
    static CTextString formatSlotLabel(std::int32_t slot, const CTextString& instance, const CTextString& group,
                                       std::int32_t colour);
    /// Rounded export-slot value - 1; -1 (no export) for values outside 1..48.
    static std::int32_t exportSlotOf(double value);

    /// Joins a slot manager (the process-wide one from init when
    /// "export-slot-param" is set) with the parameters that choose each
    /// group's export slot (8 elements: 0 none, k slot k - 1) and label it.
    void enableExport(CAudioVizSlotManager* manager, std::int32_t id, const CTextString& exportSlotParamName,
                      const CTextString& colourParamName);
    /// Re-reads the export-slot parameter on the next processAudio.
    void exportSettingsChanged() { exportChanged.store(true, std::memory_order_release); }
    /// Rebuilds the labels of every exported group and publishes them.
    void publishSlotLabels();
    /// Interface thread: publishSlotLabels when one of the four parameters
    /// changed since the last publication; true when it ran.
    bool refreshSlotLabels();
    std::int32_t getInstanceId() const { return instanceId; }
    std::int32_t groupSlot(std::int32_t g) const { return groupSlots[g]; }
    bool ownsSlotOf(std::int32_t g) const { return ownedSlots[g] != nullptr; }
    bool getAcquireFailed() const { return acquireFailed; }

    CDataSet* dataSet(std::int32_t handle);

private:
    struct CSlotSubscription {
        std::int32_t slot;
        std::int32_t count;
    };
    void updateExportSlots();
    void processSlots();
    CError* writeSlotData(COutputStream& stream);
    void mergePendingSlotChanges();

    CAudioEnv* env = nullptr;
    std::int32_t instanceId = 0;
    std::int32_t groupSlots[kGroups] = {-1, -1, -1, -1, -1, -1, -1, -1};
    CAudioVizSlotManager::CSlot* ownedSlots[kGroups] = {};
    std::int32_t ownedSlotCount = 0;
    std::atomic<bool> exportChanged{true};
    bool acquireFailed = false;
    std::int32_t lastLabelCounterAudio = -1;
    std::int32_t lastLabelCounterSent = -1;
    CTextString exportSlotParamName;
    CTextString colourParamName;
    /// Obtained by enableExport; owned by the parameter collector.
    CAudioParam* exportSlotParam = nullptr;
    CAudioParam* colourParam = nullptr;
    CAudioParam* groupNamesParam = nullptr;
    CAudioParam* instanceNameParam = nullptr;
    /// The export-slot parameter's change count processAudio last applied.
    std::uint32_t exportSlotCountSeen = 0;
    /// The four change counts the published labels were built from.
    std::uint32_t labelCountsSeen[4] = {};
    CCriticalSection labelLock{4000};
    CCriticalSection exportReadLock{4000};
    CCriticalSection pendingSlotLock{4000};
    /// (slot, change) per name, not yet merged by writeVizData.
    CSortedMap<CTextString, CSmallArray<CSlotSubscription, 2>> pendingSlotChanges;
    /// What this instance reads from other instances' slots.
    CSortedMap<CTextString, CSmallArray<CSlotSubscription, 2>> slotSubscriptions;
    CAudioParamCollector* paramCollector = nullptr;
    const CAudioParamDef* enableParamDef = nullptr;
    CAudioVizSlotManager* slotManager = nullptr;
    CCriticalSection dataSetLock;
    CSortedMap<CTextString, std::int32_t> dataSetIndex;
    CSmallArray<CDataSet*, 4> dataSets;
    CCriticalSection localDataLock;
    CCriticalSection pendingLock;
    CSmallArray<CPendingChange, 4> pendingLocal;
    /// Set under pendingLock when pendingLocal gains an entry, cleared when
    /// the audio side empties it: most blocks find nothing and skip the lock.
    std::atomic<bool> pendingWaiting{false};
};

} // namespace nrv
