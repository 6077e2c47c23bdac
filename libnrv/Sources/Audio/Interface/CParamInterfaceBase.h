#pragma once
// The audio-side end of the parameter interface: owns the undo history,
// serves parameter and registry listeners of the clients and executes their
// commands (each command is an event of this class). Ids are
// (client index << 16) + counter; replies go to the client id >> 16.
//
// Lock order: connector lock, message-reader lock, history lock, a
// parameter's change section, the connector's queue lock. Updates of
// listened parameters and registries are built on the changing thread and
// queued without the history lock.
#include "Audio/Params/CAudioParamUndo.h"
#include "Audio/Interface/CParamInterfaceMessage.h"
#include "Core/CSortedMap.h"
#include "Core/CUpdateNotifier.h"

namespace nrv {

class CAudioParam;
struct CAudioParamChange;
class CAudioParamInfo;
class CAudioParamRegistry;
class CParamInterfaceBaseConnector;

class CParamInterfaceBase : public CAudioParamUndo {
public:
    /// Follows one parameter for one client listener id.
    class CParamListener : public CUpdateListener {
    public:
        CParamListener(CParamInterfaceBase* owner, CAudioParam* param, std::int32_t id)
            : owner(owner), param(param), id(id) {}
        void onUpdate(const CUpdateRecord& record) override;
        CAudioParam* getParam() const { return param; }

    private:
        CParamInterfaceBase* owner;
        CAudioParam* param;
        std::int32_t id;
    };
    /// Follows one registry (null when none of the name existed).
    class CRegistryListener : public CUpdateListener {
    public:
        CRegistryListener(CParamInterfaceBase* owner, CAudioParamRegistry* registry, std::int32_t id)
            : owner(owner), registry(registry), id(id) {}
        void onUpdate(const CUpdateRecord& record) override;
        CAudioParamRegistry* getRegistry() const { return registry; }

    private:
        CParamInterfaceBase* owner;
        CAudioParamRegistry* registry;
        std::int32_t id;
    };

    ~CParamInterfaceBase() override;
    /// The undo part's init, then "base-connector" and "param-collector";
    /// binds itself to the connector.
    CError* init() override;
    /// Detaches every listener (entries stay), unbinds from the connector.
    void unlistenAll() override;

    /// History lock held: "update-undo-history" to every client.
    void onHistoryChanged() override;
    // onParamEditBegin and onParamEditEnd (the undo part's hooks) also run,
    // history lock held, when an undoable change touches an element for the
    // first time within its undo data, and when that data is submitted or
    // removed.

    // Commands (client to base); each reads its payload from the reader.
    static constexpr int kParamInterfaceBaseEventsLine = __LINE__;
    virtual CError* onCreateUndoData();
    virtual CError* onRemoveUndoData();
    virtual CError* onSubmitUndoData();
    virtual CError* onRequestUndoHistory();
    virtual CError* onSetUndoHistoryPos();
    virtual CError* onListenParam();
    virtual CError* onUnlistenParam();
    virtual CError* onChangeParam();
    virtual CError* onResetParam();
    virtual CError* onListenRegistry();
    virtual CError* onUnlistenRegistry();
    virtual CError* onSetCurrentProgram();
    virtual CError* onRenamePreset();
    virtual CError* onActivateFactoryPreset();
    virtual CError* onActivatePreset();
    virtual CError* onRequestPreset();
    virtual CError* onRequestBank();
    virtual CError* onSetDefaultPreset();
    virtual CError* onActivateDefaultPreset();
    virtual CError* onExchangeShadowPreset();
    virtual CError* onUpdateShadowPreset();

    /// Base to client messages; client index -1: every client.
    void sendUndoHistory(std::int32_t clientIndex);
    void sendParamUpdate(std::int32_t listenerId, const CAudioParamChange& change);
    void sendParamInfo(std::int32_t listenerId, const CAudioParamInfo* info, const CAudioParamChange* change);
    void sendRegistryUpdate(std::int32_t listenerId, bool factory);
    /// onParamEditEnd for every touched element of the undo data.
    void endEdits(CAudioParamUndoData& undoData);
    /// The registry of a registry listener id, or "No param registry object
    /// '%1' found." / "Param registry object '%1' is NULL.".
    CError* getRegistry(std::int32_t listenerId, CAudioParamRegistry*& registry);

    CCriticalSection& getReaderLock() { return readerLock; }
    CParamInterfaceReader& getReader() { return reader; }
    CAudioParamCollector* getParamCollector() const { return paramCollector; }
    /// The client index of an id: its upper 16 bits taken unsigned, so no id
    /// (whatever a client sent) addresses every client (-1).
    static std::int32_t clientOf(std::int32_t id) { return std::int32_t(std::uint32_t(id) >> 16); }
    /// Hands a finished message to the connector (dropped without one).
    /// replaceKey: see CParamInterfaceBaseConnector::sendToClient (0: none).
    void send(std::int32_t clientIndex, CParamInterfaceMessage& message, std::uint64_t replaceKey = 0);

    std::uint32_t paramListenerCount() const { return paramListeners.size(); }
    std::uint32_t registryListenerCount() const { return registryListeners.size(); }
    std::uint32_t pendingUndoCount() const { return pendingUndo.size(); }

    static CObject* create() { return new CParamInterfaceBase; }
    static void registerClass(CClassRecord& record);

protected:
    /// Reads an i32 registry listener id and looks its registry up.
    CError* readRegistry(CAudioParamRegistry*& registry);
    /// The sample-rate generation (guarded by the reader lock).
    std::int32_t sampleRateGeneration = 0;

private:
    CParamInterfaceBaseConnector* baseConnector = nullptr;
    CAudioParamCollector* paramCollector = nullptr;
    CSortedMap<std::int32_t, CAudioParamUndoData*> pendingUndo;
    CCriticalSection readerLock;
    CParamInterfaceReader reader;
    CSortedMap<std::int32_t, CParamListener*> paramListeners;
    CSortedMap<std::int32_t, CRegistryListener*> registryListeners;
};

} // namespace nrv
