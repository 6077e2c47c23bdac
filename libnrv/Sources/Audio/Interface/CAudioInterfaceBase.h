#pragma once
// The audio-side end of the audio interface (tag "audio:interface-base"):
// the parameter interface base plus answers about the running engine
// (channel and group counts, sample rate) from the wrapper's data provider,
// visual-data start, stop and clearing, the visual-data and export-slot
// traffic of the collector ("viz-collector") and a registry of
// visual-data listeners.
//
// Threads: handlers run on the thread that delivers client messages; the
// send operations may be called from the wrapper's threads (the connector
// serialises its queues). The listen registry is used under the history lock.
#include "Audio/Interface/CAudioInterfaceDataProvider.h"
#include "Audio/Viz/CAudioVizSource.h"
#include "Audio/Interface/CParamInterfaceBase.h"

namespace nrv {

class CAudioInterfaceBase : public CParamInterfaceBase {
public:
    /// Re-broadcasts the export-slot names whenever the collector announces a change.
    class CExportSlotNameListener : public COwnedUpdateListener<CAudioInterfaceBase> {
    public:
        using COwnedUpdateListener::COwnedUpdateListener;
        void onUpdate(const CUpdateRecord& record) override;
    };

    ~CAudioInterfaceBase() override;
    /// The base init, then "viz-collector" (required: empty, unknown or of
    /// another kind fails) and the export-slot-name listener.
    CError* init() override;
    /// Stops the export-slot-name listener and every visual-data listener (entries stay).
    void unlistenAll() override;

    /// Passed on to the data provider when one is set.
    void onParamEditBegin(CAudioParam* param, std::int32_t group, std::int32_t element) override;
    void onParamEditEnd(CAudioParam* param, std::int32_t group, std::int32_t element) override;

    // Events, located at their declaration line after the anchor.
    static constexpr int kAudioInterfaceBaseEventsLine = __LINE__;
    virtual CError* onListenViz();
    virtual CError* onUnlistenViz();
    virtual CError* onRequestVizData();
    virtual CError* onRequestExportSlotNames();
    virtual CError* onRequestInternalChannelCount();
    virtual CError* onRequestGroupCount();
    virtual CError* onRequestIoChannelCounts();
    virtual CError* onRequestSampleRate();
    virtual CError* onImportChannelLabels();

    /// Not owned; set once by the wrapper. Null: fallback answers (1, 1, 1, 1, 0, 44100).
    void setDataProvider(CAudioInterfaceDataProvider* provider) { dataProvider = provider; }
    void sendClearClient();
    void sendStartViz(std::int32_t clientIndex);
    void sendStopViz(std::int32_t clientIndex);
    void sendExportSlotNames(std::int32_t clientIndex);
    void sendInternalChannelCount(std::int32_t clientIndex);
    void sendGroupCount(std::int32_t clientIndex);
    void sendIoChannelCounts(std::int32_t clientIndex);
    /// A new generation (1 for the first message) and the rate; messages
    /// leave in generation order (under the message-reader lock).
    void sendSampleRate(std::int32_t clientIndex);

    std::uint32_t vizListenerCount() const { return listenRegistry.size(); }

    static CObject* create() { return new CAudioInterfaceBase; }
    static void registerClass(CClassRecord& record);

private:
    struct ListenEntry {
        std::int32_t key;
        std::int32_t clientIndex;
        CTextString vizName;
        std::int32_t slotHandle = 0;
    };
    void releaseEntry(const ListenEntry& entry);
    void sendCommand(std::int32_t clientIndex, const char* command);

    CAudioInterfaceDataProvider* dataProvider = nullptr;
    CAudioVizSource* vizCollector = nullptr;
    CSortedMap<std::int32_t, ListenEntry*> listenRegistry;
    CExportSlotNameListener* exportSlotNameListener = nullptr;
};

} // namespace nrv
