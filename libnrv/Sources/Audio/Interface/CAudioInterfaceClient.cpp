/*
 * Sends the user interface's requests to the base and stores the answers that come back as events.
 * After init has asked for the counts and the sample rate, each update handler reads its message,
 * stores the values and then raises an event of the same name, so whoever hears it finds the new
 * value in the fields. Visual-data commands pass through to the viz processor, if one is set.
 * Channel-group names take a path of their own: a parameter listener keeps a copy of definition
 * and values, and getGroupName turns one of those values into text.
 */
#include "Audio/Interface/CAudioInterfaceClient.h"

#include "Core/CHandlerThunk.h"

#include "Audio/Params/CAudioParamConverter.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioInterfaceClient";

constexpr const char* kHeader = "libnrv/Sources/Audio/Interface/CAudioInterfaceClient.h";

// An event's thunk; Offset is its declaration's line after the anchor.
template <int Offset>
constexpr CHandlerSite kEventSite{kHeader, CAudioInterfaceClient::kAudioInterfaceClientEventsLine + 1 + Offset};
template <CError* (CAudioInterfaceClient::*Handler)(), int Offset> constexpr auto command =
    &plainHandlerThunk<CAudioInterfaceClient, Handler, kEventSite<Offset>>;
} // namespace

// The number beside each handler is its line distance in the header from the line after the
// anchor. Doc comment lines count as well, which is why 6 and 10 are left out; inserting or moving
// a line among those declarations means renumbering here.
void CAudioInterfaceClient::registerClass(CClassRecord& record)
{
    CParamInterfaceClient::registerClass(record);
    record.addEvent("clear-client", command<&CAudioInterfaceClient::onClearClient, 0>);
    record.addEvent("start-viz", command<&CAudioInterfaceClient::onStartViz, 1>);
    record.addEvent("stop-viz", command<&CAudioInterfaceClient::onStopViz, 2>);
    record.addEvent("update-internal-channel-count", command<&CAudioInterfaceClient::onUpdateInternalChannelCount, 3>);
    record.addEvent("update-group-count", command<&CAudioInterfaceClient::onUpdateGroupCount, 4>);
    record.addEvent("update-io-channel-counts", command<&CAudioInterfaceClient::onUpdateIoChannelCounts, 5>);
    record.addEvent("update-sample-rate", command<&CAudioInterfaceClient::onUpdateSampleRate, 7>);
    record.addEvent("viz-data", command<&CAudioInterfaceClient::onVizData, 8>);
    record.addEvent("export-slot-names", command<&CAudioInterfaceClient::onExportSlotNames, 9>);
    record.addEvent("import-channel-labels", command<&CAudioInterfaceClient::onImportChannelLabels, 11>);
}

CAudioInterfaceClient::~CAudioInterfaceClient()
{
    // The definition copy and the listen names are owned here; the viz processor is not and stays
    // alive.
    delete groupNamesInfo;
    for (auto* e = listenKeys.first(); e; e = listenKeys.next(e))
        delete e->value;
}

CError* CAudioInterfaceClient::init()
{
    if (CError* error = CParamInterfaceClient::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The defaults are set before the requests go out, so an answer replaces a default and never
    // the reverse.
    internalChannelCount = 2;
    groupCount = 2;
    inputCount = 2;
    outputCount = 2;
    sideChainInputCount = 0;
    sampleRate = 44100.0;
    requestInternalChannelCount();
    requestGroupCount();
    requestIoChannelCounts();
    requestSampleRate();
    // Without this attribute nothing is listened to, and getGroupName answers with plain numbers.
    const CTextString groupNames = getAttrText(CTextString("group-names-param"));
    if (!groupNames.empty()) {
        groupNamesListener.owner = this;
        listenParam(groupNames, &groupNamesListener);
    }
    return nullptr;
}

void CAudioInterfaceClient::unlistenAll()
{
    // Only the messages go out here. The entries stay in the map until the destructor frees their
    // names, so a second call sends the same keys again.
    for (auto* e = listenKeys.first(); e; e = listenKeys.next(e)) {
        CParamInterfaceMessage message("unlisten-viz");
        message.writeInt(e->key);
        send(message);
    }
    CParamInterfaceClient::unlistenAll();
}

// The common form of the plain requests: the command name followed by this client's index, which
// tells the base whom to answer.
void CAudioInterfaceClient::sendIndexed(const char* command)
{
    CParamInterfaceMessage message(command);
    message.writeInt(clientIndex);
    send(message);
}

void CAudioInterfaceClient::requestVizData(double rate)
{
    CParamInterfaceMessage message("request-viz-data");
    message.writeInt(clientIndex).writeDouble(rate);
    send(message);
}

void CAudioInterfaceClient::requestExportSlotNames() { sendIndexed("request-export-slot-names"); }
void CAudioInterfaceClient::requestInternalChannelCount() { sendIndexed("request-internal-channel-count"); }
void CAudioInterfaceClient::requestGroupCount() { sendIndexed("request-group-count"); }
void CAudioInterfaceClient::requestIoChannelCounts() { sendIndexed("request-io-channel-counts"); }
void CAudioInterfaceClient::requestSampleRate() { sendIndexed("request-sample-rate"); }

std::int32_t CAudioInterfaceClient::listenViz(const CTextString& vizName)
{
    // The counter runs from 1 to 65535 and then starts at 1 again, so the low half of a key is
    // never 0. The client index fills the high half, which keeps keys of different clients apart:
    // client 2 with counter 3 gives 0x00020003, or 131075.
    listenKeyCounter = listenKeyCounter >= 0xFFFF ? 1 : listenKeyCounter + 1;
    const std::int32_t key = std::int32_t((std::uint32_t(clientIndex) << 16) | std::uint32_t(listenKeyCounter));
    auto* entry = listenKeys.obtain(key);
    // After a wrap the key may still be registered; the name it held is freed before the new one
    // takes its place. For a new key this relies on obtain giving a null value.
    delete entry->value;
    entry->value = new CTextString(vizName);
    CParamInterfaceMessage message("listen-viz");
    message.writeInt(clientIndex).writeString(vizName).writeInt(key);
    send(message);
    return key;
}

void CAudioInterfaceClient::unlistenViz(std::int32_t listenKey)
{
    // An unknown key, such as one already unlistened, sends nothing, so the base hears of each
    // removal once.
    auto* entry = listenKeys.find(listenKey);
    if (!entry)
        return;
    CParamInterfaceMessage message("unlisten-viz");
    message.writeInt(listenKey);
    send(message);
    delete entry->value;
    listenKeys.erase(entry);
}

// The caller passes its own line, so the error trace points at the handler and not at this helper.
CError* CAudioInterfaceClient::raise(const char* event, int line)
{
    if (CError* error = notify(CTextString(event)))
        return addError(error, kSourcePath, line, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CAudioInterfaceClient::onUpdateInternalChannelCount()
{
    if (CError* error = getReader().readInt32(internalChannelCount))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return raise("update-internal-channel-count", __LINE__);
}

CError* CAudioInterfaceClient::onUpdateGroupCount()
{
    if (CError* error = getReader().readInt32(groupCount))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return raise("update-group-count", __LINE__);
}

CError* CAudioInterfaceClient::onUpdateIoChannelCounts()
{
    // Read into locals first: a message cut short after one or two numbers leaves all three stored
    // counts as they were, never a mix of old and new.
    std::int32_t in = 0;
    std::int32_t out = 0;
    std::int32_t side = 0;
    CError* error = getReader().readInt32(in);
    if (!error)
        error = getReader().readInt32(out);
    if (!error)
        error = getReader().readInt32(side);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    inputCount = in;
    outputCount = out;
    sideChainInputCount = side;
    return raise("update-io-channel-counts", __LINE__);
}

CError* CAudioInterfaceClient::onUpdateSampleRate()
{
    std::int32_t generation = 0;
    double rate = 0.0;
    CError* error = getReader().readInt32(generation);
    if (!error)
        error = getReader().readDouble(rate);
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // A late message must not put an older rate back. With generation 5 accepted, 4 is dropped
    // without an event, while 5 or 6 is stored and announced.
    if (generation < sampleRateGeneration)
        return nullptr;
    sampleRateGeneration = generation;
    sampleRate = rate;
    return raise("update-sample-rate", __LINE__);
}

CError* CAudioInterfaceClient::onClearClient()
{
    CAttrMap args;
    // Without a processor the command still succeeds, as in the other visual-data handlers; their
    // payload then stays unread.
    if (vizProcessor)
        vizProcessor->clearViz(args);
    return nullptr;
}

CError* CAudioInterfaceClient::onStartViz()
{
    CAttrMap args;
    if (vizProcessor)
        vizProcessor->startViz(args);
    return nullptr;
}

CError* CAudioInterfaceClient::onStopViz()
{
    CAttrMap args;
    if (vizProcessor)
        vizProcessor->stopViz(args);
    return nullptr;
}

CError* CAudioInterfaceClient::onVizData()
{
    CAttrMap args;
    if (vizProcessor)
        if (CError* error = vizProcessor->processVizData(getReader(), args))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CAudioInterfaceClient::onExportSlotNames()
{
    CAttrMap args;
    if (vizProcessor)
        if (CError* error = vizProcessor->processExportSlotNames(getReader(), args))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CAudioInterfaceClient::onImportChannelLabels()
{
    // This event runs the other way: it is raised on this side and goes out to the base, without a
    // client index.
    CParamInterfaceMessage message("import-channel-labels");
    send(message);
    return nullptr;
}

CError* CAudioInterfaceClient::CGroupNamesParamListener::onParamInfo(CParamInterfaceReader& reader)
{
    bool hasInfo = false;
    if (CError* error = reader.readFlag(hasInfo))
        return error;
    // No definition means the values cannot be read either, so both go and group names fall back
    // to numbers.
    if (!hasInfo) {
        delete owner->groupNamesInfo;
        owner->groupNamesInfo = nullptr;
        owner->groupNamesValues.clear();
        return nullptr;
    }
    // The new definition is built in full before the old one is freed; if reading fails, the old
    // definition and its values stay in use.
    CAudioParamInfo* info = nullptr;
    if (CError* error = CAudioParamInfo::create(info, reader, owner->getRoot()))
        return error;
    delete owner->groupNamesInfo;
    owner->groupNamesInfo = info;
    // Later updates are compared with this definition's format, so the storage has to take on the
    // same format.
    owner->groupNamesValues.setFormat(info->format());
    return nullptr;
}

void CAudioInterfaceClient::CGroupNamesParamListener::onParamUpdate(const CAudioParamChange& change)
{
    // Values that arrive before a definition, or in another format, are dropped: their layout
    // would not fit the storage.
    if (owner->groupNamesInfo && change.format == owner->groupNamesInfo->format())
        owner->groupNamesValues.apply(change);
}

CTextString CAudioInterfaceClient::getGroupName(std::int32_t groupIndex) const
{
    // With no definition or no converter the name is the number counted from 1, so index 0 gives
    // "1".
    CAudioParamConverter* converter = groupNamesInfo ? groupNamesInfo->converter(0) : nullptr;
    if (!converter)
        return formatInt(groupIndex + 1);
    const CAudioParamStorage& v = groupNamesValues;
    const std::int32_t size = v.getFormat().elementSize;
    double value = 0.0;
    // All names live in group 0 of the parameter, one element per channel group. An element spans
    // size values, so with size 4 the name of group 2 starts at value 8.
    if (v.getGroupCount() > 0 && groupIndex >= 0 && groupIndex < v.getElementCount(0)) {
        value = v.getGroupValues(0)[groupIndex * size];
    } else {
        const auto& defaults = v.getDefaults();
        // The product is taken in 64 bits so that a large index cannot overflow. An index outside
        // the stored elements uses its own default, then the first default, then 0.
        const std::int64_t at = std::int64_t(groupIndex) * size;
        if (at >= 0 && at < std::int64_t(defaults.size()))
            value = defaults[std::uint32_t(at)];
        else if (!defaults.empty())
            value = defaults[0];
    }
    CTextString out;
    converter->valueToText(out, *groupNamesInfo, 0, value, &v.getData(), CAudioParamConverter::kFull);
    return out;
}

} // namespace nrv
