/*
 * Answers the audio requests of interface clients and sends them unasked updates. registerClass
 * ties event names to handlers; a handler reads its arguments from the interface's reader, and
 * replies are built as messages and passed to send with a client index. Visualization data and
 * slot names come from the collector found in init, while channel counts, the sample rate and
 * parameter edits go through a data provider that may be absent. Listen requests live in a
 * registry by key: unlistenAll gives back what they hold at the collector, and the destructor
 * frees their memory.
 */
#include "Audio/Interface/CAudioInterfaceBase.h"

#include "Core/CHandlerThunk.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioInterfaceBase";

constexpr const char* kHeader = "libnrv/Sources/Audio/Interface/CAudioInterfaceBase.h";

// An event's thunk; Offset is its declaration's line after the anchor.
template <int Offset>
constexpr CHandlerSite kEventSite{kHeader, CAudioInterfaceBase::kAudioInterfaceBaseEventsLine + 1 + Offset};
// Offset counts from the line after the anchor, so offset 3 reports anchor line + 4. Reordering
// the handler declarations in the header means renumbering the offsets in registerClass.
template <CError* (CAudioInterfaceBase::*Handler)(), int Offset> constexpr auto command =
    &plainHandlerThunk<CAudioInterfaceBase, Handler, kEventSite<Offset>>;
} // namespace

void CAudioInterfaceBase::registerClass(CClassRecord& record)
{
    CParamInterfaceBase::registerClass(record);
    record.addEvent("listen-viz", command<&CAudioInterfaceBase::onListenViz, 0>);
    record.addEvent("unlisten-viz", command<&CAudioInterfaceBase::onUnlistenViz, 1>);
    record.addEvent("request-viz-data", command<&CAudioInterfaceBase::onRequestVizData, 2>);
    record.addEvent("request-export-slot-names", command<&CAudioInterfaceBase::onRequestExportSlotNames, 3>);
    record.addEvent("request-internal-channel-count", command<&CAudioInterfaceBase::onRequestInternalChannelCount, 4>);
    record.addEvent("request-group-count", command<&CAudioInterfaceBase::onRequestGroupCount, 5>);
    record.addEvent("request-io-channel-counts", command<&CAudioInterfaceBase::onRequestIoChannelCounts, 6>);
    record.addEvent("request-sample-rate", command<&CAudioInterfaceBase::onRequestSampleRate, 7>);
    record.addEvent("import-channel-labels", command<&CAudioInterfaceBase::onImportChannelLabels, 8>);
}

// Frees memory only; the slot references and client listeners the entries stand for are given back
// in unlistenAll, not here.
CAudioInterfaceBase::~CAudioInterfaceBase()
{
    delete exportSlotNameListener;
    for (auto* e = listenRegistry.first(); e; e = listenRegistry.next(e))
        delete e->value;
}

CError* CAudioInterfaceBase::init()
{
    if (CError* error = CParamInterfaceBase::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The collector is required: a base naming none, or one of another
    // kind, fails here instead of answering every request with nothing.
    if (CError* error = findObjectByAttr(CTextString("viz-collector"), vizCollector))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // A repeated init replaces the listener of the earlier one, which is deleted before the
    // pointer is overwritten.
    auto* listener = new CExportSlotNameListener(this);
    delete exportSlotNameListener;
    exportSlotNameListener = listener;
    if (vizCollector)
        exportSlotNameListener->listen(vizCollector, 0);
    return nullptr;
}

// Undoes at the collector what onListenViz did there, choosing by the same test: client index -1
// holds a slot reference, any other index a client listener under the stored name. Erasing and
// deleting the entry is left to the caller.
void CAudioInterfaceBase::releaseEntry(const ListenEntry& entry)
{
    if (!vizCollector)
        return;
    if (entry.clientIndex == -1)
        vizCollector->releaseSlotReference(entry.slotHandle);
    else
        vizCollector->removeClientListener(entry.clientIndex, entry.vizName);
}

void CAudioInterfaceBase::unlistenAll()
{
    // init can return with an error before it creates the listener, hence the test.
    if (exportSlotNameListener)
        exportSlotNameListener->listen(nullptr, 0);
    for (auto* e = listenRegistry.first(); e; e = listenRegistry.next(e))
        releaseEntry(*e->value);
    CParamInterfaceBase::unlistenAll();
}

void CAudioInterfaceBase::CExportSlotNameListener::onUpdate(const CUpdateRecord&)
{
    // No client asked for this update, so -1 goes out in place of a client's index.
    owner()->sendExportSlotNames(-1);
}

// Passes the start of an edit to the data provider, as onParamEditEnd does with its end; without a
// provider both are dropped.
void CAudioInterfaceBase::onParamEditBegin(CAudioParam* param, std::int32_t group, std::int32_t element)
{
    if (dataProvider)
        dataProvider->beginParamEdit(param, group, element);
}

void CAudioInterfaceBase::onParamEditEnd(CAudioParam* param, std::int32_t group, std::int32_t element)
{
    if (dataProvider)
        dataProvider->endParamEdit(param, group, element);
}

CError* CAudioInterfaceBase::onListenViz()
{
    CParamInterfaceReader& reader = getReader();
    std::int32_t clientIndex = 0;
    CTextString name;
    std::int32_t key = 0;
    // The arguments are read in stream order (client index, name, key) and before the lock is
    // taken; after a failure the remaining reads are skipped and nothing is registered.
    CError* error = reader.readInt32(clientIndex);
    if (!error)
        error = reader.readString(name);
    if (!error)
        error = reader.readInt32(key);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    // A key already registered keeps its entry. A second reference taken here could not be given
    // back, since one unlisten removes the key.
    if (listenRegistry.find(key))
        return nullptr;
    auto* entry = new ListenEntry{key, clientIndex, CTextString(), 0};
    listenRegistry.obtain(key)->value = entry;
    // For client index -1 the name is resolved to a slot handle once, and the entry keeps that
    // handle for the release; its vizName stays empty.
    if (clientIndex == -1) {
        if (vizCollector) {
            entry->slotHandle = vizCollector->findSlotHandle(name);
            vizCollector->addSlotReference(entry->slotHandle);
        }
    } else {
        // The name is kept because removeClientListener needs it again when the entry is released.
        entry->vizName = name;
        if (vizCollector)
            vizCollector->addClientListener(clientIndex, name);
    }
    return nullptr;
}

CError* CAudioInterfaceBase::onUnlistenViz()
{
    std::int32_t key = 0;
    if (CError* error = getReader().readInt32(key))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CCriticalSectionLock guard(getLock());
    auto* e = listenRegistry.find(key);
    // An unknown key is no error: the request simply has nothing to undo.
    if (!e)
        return nullptr;
    // Taken out before the erase, after which e is not touched again; the entry must outlive
    // releaseEntry, which reads its handle or name.
    ListenEntry* entry = e->value;
    listenRegistry.erase(e);
    releaseEntry(*entry);
    delete entry;
    return nullptr;
}

CError* CAudioInterfaceBase::onRequestVizData()
{
    std::int32_t clientIndex = 0;
    double rate = 0.0;
    CError* error = getReader().readInt32(clientIndex);
    if (!error)
        error = getReader().readDouble(rate);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    CParamInterfaceMessage message("viz-data");
    if (vizCollector) {
        message.check(vizCollector->writeVizData(message.stream(), rate));
    } else {
        // No collector: the empty body (reported time 0, no data sets).
        message.writeDouble(0.0).writeInt(0);
    }
    // Reached with or without a collector, so a request that could be read gets its reply either
    // way.
    send(clientIndex, message);
    return nullptr;
}

// Serves both a client's request and the collector's change notification; without a collector the
// body is a single 0.
void CAudioInterfaceBase::sendExportSlotNames(std::int32_t clientIndex)
{
    CParamInterfaceMessage message("export-slot-names");
    if (vizCollector)
        message.check(vizCollector->writeExportSlotNames(message.stream()));
    else
        message.writeInt(0);
    send(clientIndex, message);
}

namespace {
// Shared body of the requests whose only argument is the client index. The handler passes its own
// __LINE__, so that a read error is reported at the handler and not in this helper.
template <void (CAudioInterfaceBase::*Sender)(std::int32_t)>
CError* answer(CAudioInterfaceBase& base, int line)
{
    std::int32_t clientIndex = 0;
    if (CError* error = base.getReader().readInt32(clientIndex))
        return addError(error, kSourcePath, line, base.getFullName(), sharedEmptyString());
    (base.*Sender)(clientIndex);
    return nullptr;
}
} // namespace

CError* CAudioInterfaceBase::onRequestExportSlotNames()
{
    return answer<&CAudioInterfaceBase::sendExportSlotNames>(*this, __LINE__);
}

CError* CAudioInterfaceBase::onRequestInternalChannelCount()
{
    return answer<&CAudioInterfaceBase::sendInternalChannelCount>(*this, __LINE__);
}

CError* CAudioInterfaceBase::onRequestGroupCount()
{
    return answer<&CAudioInterfaceBase::sendGroupCount>(*this, __LINE__);
}

CError* CAudioInterfaceBase::onRequestIoChannelCounts()
{
    return answer<&CAudioInterfaceBase::sendIoChannelCounts>(*this, __LINE__);
}

CError* CAudioInterfaceBase::onRequestSampleRate()
{
    return answer<&CAudioInterfaceBase::sendSampleRate>(*this, __LINE__);
}

CError* CAudioInterfaceBase::onImportChannelLabels()
{
    if (dataProvider) {
        CAttrMap args;
        dataProvider->importChannelLabels(args);
    }
    return nullptr;
}

// For commands without arguments: the message carries its name and an empty body.
void CAudioInterfaceBase::sendCommand(std::int32_t clientIndex, const char* command)
{
    CParamInterfaceMessage message(command);
    send(clientIndex, message);
}

void CAudioInterfaceBase::sendClearClient()
{
    sendCommand(-1, "clear-client");
}

void CAudioInterfaceBase::sendStartViz(std::int32_t clientIndex)
{
    sendCommand(clientIndex, "start-viz");
}

void CAudioInterfaceBase::sendStopViz(std::int32_t clientIndex)
{
    sendCommand(clientIndex, "stop-viz");
}

void CAudioInterfaceBase::sendInternalChannelCount(std::int32_t clientIndex)
{
    CParamInterfaceMessage message("update-internal-channel-count");
    // Without a provider the client is told 1, as it is for the group count.
    message.writeInt(dataProvider ? dataProvider->getInternalChannelCount() : 1);
    send(clientIndex, message);
}

void CAudioInterfaceBase::sendGroupCount(std::int32_t clientIndex)
{
    CParamInterfaceMessage message("update-group-count");
    message.writeInt(dataProvider ? dataProvider->getGroupCount() : 1);
    send(clientIndex, message);
}

void CAudioInterfaceBase::sendIoChannelCounts(std::int32_t clientIndex)
{
    CParamInterfaceMessage message("update-io-channel-counts");
    // The order is fixed for the receiver: inputs, outputs, side-chain inputs. Without a provider
    // it reads 1, 1, 0.
    message.writeInt(dataProvider ? dataProvider->getInputCount() : 1);
    message.writeInt(dataProvider ? dataProvider->getOutputCount() : 1);
    message.writeInt(dataProvider ? dataProvider->getSideChainInputCount() : 0);
    send(clientIndex, message);
}

void CAudioInterfaceBase::sendSampleRate(std::int32_t clientIndex)
{
    // Held until the message is queued, so generations leave in order.
    CCriticalSectionLock guard(getReaderLock());
    // Counts messages, not changes of rate: two requests answered at an unchanged 44100 Hz still
    // carry different generations, the later one higher by at least 1.
    ++sampleRateGeneration;
    CParamInterfaceMessage message("update-sample-rate");
    message.writeInt(sampleRateGeneration).writeDouble(dataProvider ? dataProvider->getSampleRate() : 44100.0);
    send(clientIndex, message);
}

} // namespace nrv
