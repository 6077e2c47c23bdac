#pragma once
// The user-interface end of the audio interface (tag "audio:interface-client"):
// the parameter interface client plus the engine's channel and group
// counts and sample rate (defaults 2, 2, 2, 2, 0 and 44100 Hz until the base
// answers), visual-data messages for a viz processor, and channel-group
// names from the parameter named by "group-names-param".
//
// Threads: the user-interface thread only (methods, handlers, stored values).
#include "Audio/Interface/CAudioInterfaceVizProcessor.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Interface/CParamInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceParamListener.h"

namespace nrv {

class CAudioInterfaceClient : public CParamInterfaceClient {
public:
    /// Keeps the client's copy of the group-names parameter.
    class CGroupNamesParamListener : public CParamInterfaceParamListener {
    public:
        explicit CGroupNamesParamListener(CAudioInterfaceClient* owner) : owner(owner) {}
        CError* onParamInfo(CParamInterfaceReader& reader) override;
        void onParamUpdate(const CAudioParamChange& change) override;
        CAudioInterfaceClient* owner;
    };

    CAudioInterfaceClient() : groupNamesListener(this) {}
    ~CAudioInterfaceClient() override;
    /// The client init, the defaults, the four requests, then the group-names listener.
    CError* init() override;
    /// "unlisten-viz" for every registered key, then the client's unlistenAll.
    void unlistenAll() override;

    // Events, located at their declaration line after the anchor.
    static constexpr int kAudioInterfaceClientEventsLine = __LINE__;
    virtual CError* onClearClient();
    virtual CError* onStartViz();
    virtual CError* onStopViz();
    virtual CError* onUpdateInternalChannelCount();
    virtual CError* onUpdateGroupCount();
    virtual CError* onUpdateIoChannelCounts();
    /// A generation below the last accepted one is dropped silently.
    virtual CError* onUpdateSampleRate();
    virtual CError* onVizData();
    virtual CError* onExportSlotNames();
    /// Raised by the user interface on this object: sends "import-channel-labels".
    virtual CError* onImportChannelLabels();

    void requestVizData(double rate);
    void requestExportSlotNames();
    void requestInternalChannelCount();
    void requestGroupCount();
    void requestIoChannelCounts();
    void requestSampleRate();
    /// Registers a visual-data listener at the base under a new key; returns the key.
    std::int32_t listenViz(const CTextString& vizName);
    void unlistenViz(std::int32_t listenKey);
    /// The group's name from the group-names parameter, else its number from 1.
    CTextString getGroupName(std::int32_t groupIndex) const;

    /// Not owned; null drops visual-data messages.
    void setVizProcessor(CAudioInterfaceVizProcessor* processor) { vizProcessor = processor; }

    std::int32_t internalChannelCount = 2;
    std::int32_t groupCount = 2;
    std::int32_t inputCount = 2;
    std::int32_t outputCount = 2;
    std::int32_t sideChainInputCount = 0;
    double sampleRate = 44100.0;

    static CObject* create() { return new CAudioInterfaceClient; }
    static void registerClass(CClassRecord& record);

private:
    void sendIndexed(const char* command);
    CError* raise(const char* event, int line);

    CSortedMap<std::int32_t, CTextString*> listenKeys;
    std::int32_t listenKeyCounter = 0;
    CAudioInterfaceVizProcessor* vizProcessor = nullptr;
    CAudioParamInfo* groupNamesInfo = nullptr;
    CAudioParamStorage groupNamesValues;
    CGroupNamesParamListener groupNamesListener;
};

} // namespace nrv
