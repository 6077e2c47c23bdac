#pragma once
// The user-interface end of the parameter interface: turns calls of
// user-interface objects into messages for the base and base messages into
// calls on the listeners registered here. Never waits for an answer.
//
// Threads: the methods, the handlers and the listener calls all run on the
// user-interface thread (the one that polls the connector), so the counters
// and maps carry no lock of their own; handlers run under the client lock.
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Interface/CParamInterfaceMessage.h"
#include "Core/CCriticalSection.h"
#include "Core/CObject.h"
#include "Core/CSortedMap.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CAudioPreset;
class CParamInterfaceClientConnector;
class CParamInterfaceParamListener;
class CParamInterfaceRegistryListener;

class CParamInterfaceClient : public CObject {
public:
    ~CParamInterfaceClient() override;
    /// Binds "client-connector" (initialised before the client), enters
    /// itself there, takes the client index and requests the undo history.
    CError* init() override;
    /// "unlisten-param" and "unlisten-registry" for every entry in id order,
    /// then leaves the connector.
    void unlistenAll() override;

    // Base to client handlers.
    static constexpr int kParamInterfaceClientEventsLine = __LINE__;
    virtual CError* onUpdateUndoHistory();
    virtual CError* onUpdateParamInfo();
    virtual CError* onUpdateParam();
    virtual CError* onUpdateRegistry();
    virtual CError* onRegistryData();

    // Parameters and undo (each sends one message).
    std::int32_t listenParam(const CTextString& name, CParamInterfaceParamListener* listener);
    void unlistenParam(std::int32_t id);
    void changeParam(std::int32_t id, const CAudioParamChange& change, std::int32_t undoId);
    void resetParam(std::int32_t id, std::int32_t group, std::int32_t element, std::int32_t undoId, bool fromGroupZero);
    std::int32_t createUndoData(const CTextString& name, bool mergeable, std::int32_t mergeKey);
    void removeUndoData(std::int32_t undoId);
    void submitUndoData(std::int32_t undoId, const CTextString& name);
    void setUndoHistoryPos(std::int32_t position);
    void requestUndoHistory();

    // Registries and presets.
    std::int32_t listenRegistry(const CTextString& name, CParamInterfaceRegistryListener* listener);
    void unlistenRegistry(std::int32_t id);
    void setCurrentProgram(std::int32_t id, std::int32_t index);
    void renamePreset(std::int32_t id, std::int32_t index, const CTextString& name);
    void activateFactoryPreset(std::int32_t id, std::int32_t index);
    /// True when the base ran the command without error.
    bool activatePreset(std::int32_t id, const CAudioPreset& preset, std::int32_t group);
    void requestPreset(std::int32_t id, std::int32_t tag, bool factory, std::int32_t index, std::int32_t group);
    void requestBank(std::int32_t id, std::int32_t tag, bool factory);
    void setDefaultPreset(std::int32_t id, const CAudioPreset& preset);
    void activateDefaultPreset(std::int32_t id);
    void exchangeShadowPreset(std::int32_t id);
    void updateShadowPreset(std::int32_t id);

    std::int32_t getClientIndex() const { return clientIndex; }
    const CTextStringArray& getUndoNames() const { return undoNames; }
    std::int32_t getUndoPosition() const { return undoPosition; }
    CCriticalSection& getClientLock() { return clientLock; }
    CParamInterfaceReader& getReader() { return reader; }
    /// Hands a finished message to the connector; false without one or on a base error.
    bool send(CParamInterfaceMessage& message);

    static CObject* create() { return new CParamInterfaceClient; }
    static void registerClass(CClassRecord& record);

protected:
    std::int32_t clientIndex = 0;
    CParamInterfaceClientConnector* clientConnector = nullptr;
    /// The last accepted sample-rate generation.
    std::int32_t sampleRateGeneration = 0;

private:
    /// (client index << 16) + counter; the counter wraps within its 16 bits
    /// (never 0), so ids never spill into the next client's range.
    std::int32_t nextId(std::int32_t& counter)
    {
        counter = counter >= 0xFFFF ? 1 : counter + 1;
        return std::int32_t((std::uint32_t(clientIndex) << 16) | std::uint32_t(counter));
    }
    void sendId(const char* command, std::int32_t id);

    CTextStringArray undoNames;
    std::int32_t undoPosition = 0;
    CCriticalSection clientLock;
    CParamInterfaceReader reader;
    std::int32_t undoCounter = 0;
    std::int32_t paramCounter = 0;
    struct ParamEntry {
        CTextString name;
        CParamInterfaceParamListener* listener;
    };
    CSortedMap<std::int32_t, ParamEntry*> paramListeners;
    std::int32_t registryCounter = 0;
    struct RegistryEntry {
        CTextString name;
        CParamInterfaceRegistryListener* listener;
    };
    CSortedMap<std::int32_t, RegistryEntry*> registryListeners;
};

} // namespace nrv
