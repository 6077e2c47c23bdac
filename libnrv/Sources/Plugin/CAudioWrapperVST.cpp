#include "Plugin/CAudioWrapperVST.h"

#include <platform/vst2/AEffEditor.h>

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CAppData.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CObject.h"
#include "Core/CSharedAttribute.h"
#include "Core/CSystem.h"
#include "Core/UTF8.h"
#include "Plugin/ModuleStart.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr const char* kSourcePath = "/libnrv/Sources/Audio/VST/CAudioWrapperVST";
CAudioWrapperVST::EditorFactory gEditorFactory = nullptr;

/// Copies at most size - 1 bytes and always terminates inside size bytes.
/// Hosts on this platform read the texts as UTF-8: a character that does
/// not fit whole is left out, never cut.
void putText(char* out, const std::string& text, std::size_t size)
{
    if (!out || size == 0)
        return;
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

std::string narrow(const nrv::CTextString& text)
{
    return text.toUtf8();
}

/// The program name without the registry identifier and its colon.
std::string shownName(const nrv::CTextString& full)
{
    const std::string s = narrow(full);
    const std::size_t colon = s.find(':');
    return colon == std::string::npos ? s : s.substr(colon + 1);
}

nrv::CTextString upper(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return nrv::CTextString(s.c_str());
}

bool matches(const nrv::CTextString& text, const char* pattern)
{
    return CAudioWrapperVST::matchWildcard(text.toUtf8().c_str(), pattern);
}

/// "vst-func-sync" of the group store: on exactly for "1" or "true".
bool hostCallSyncSetting()
{
    nrv::CByteArray data;
    nrv::appDataGroup().readData(nrv::CTextString("vst-func-sync"), data, nrv::blockId("dstr"), false);
    nrv::CTextString value("0");
    if (data.size() > 0) {
        nrv::CMemoryReaderStatic reader(data.data(), std::int32_t(data.size()));
        value = nrv::CTextString();
        if (nrv::discardError(reader.readString(value)))
            value = nrv::CTextString();
    }
    return value == "1" || value == "true";
}

class HostCallLock {
public:
    explicit HostCallLock(nrv::CCriticalSection* lock) : mLock(lock)
    {
        if (mLock)
            mLock->enter();
    }
    ~HostCallLock()
    {
        if (mLock)
            mLock->leave();
    }

private:
    nrv::CCriticalSection* mLock;
};
} // namespace

bool CAudioWrapperVST::matchWildcard(const char* text, const char* pattern)
{
    while (*pattern && *pattern != '*') {
        if (!*text || (*pattern != '?' && *pattern != *text))
            return false;
        ++pattern;
        ++text;
    }
    if (!*pattern)
        return !*text;
    while (*pattern == '*')
        ++pattern;
    if (!*pattern)
        return true;
    for (; *text; ++text)
        if ((*pattern == '?' || *pattern == *text) && matchWildcard(text, pattern))
            return true;
    return false;
}

VstPlugCategory CAudioWrapperVST::categoryOf(const char* text)
{
    static const char* const kNames[] = {
        "kPlugCategUnknown",     "kPlugCategEffect",         "kPlugCategSynth",  "kPlugCategAnalysis",
        "kPlugCategMastering",   "kPlugCategSpacializer",    "kPlugCategRoomFx", "kPlugSurroundFx",
        "kPlugCategRestoration", "kPlugCategOfflineProcess", "kPlugCategShell",  "kPlugCategGenerator",
    };
    for (int i = 0; i < int(sizeof kNames / sizeof kNames[0]); ++i)
        if (text && std::strcmp(text, kNames[i]) == 0)
            return VstPlugCategory(i);
    return kPlugCategEffect;
}

AEffect* CAudioWrapperVST::createInstance(audioMasterCallback audioMaster)
{
    const double start = nrv::counterSeconds();
    if (!audioMaster || nrv::attachFailed())
        return nullptr;
    if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    CAudioWrapperVST* instance = new CAudioWrapperVST(audioMaster);
    if (nrv::CError* error = instance->init()) {
        nrv::CSystem::showError(error);
        delete instance;
        return nullptr;
    }
    nrv::logElapsed("VST entry time", start);
    return instance->getAeffect();
}

CAudioWrapperVST::CAudioWrapperVST(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, 1, 1) {}

CAudioWrapperVST::~CAudioWrapperVST()
{
    // The hand-over thread calls into this object: it goes first.
    mHostChanges.reset();
    // The editor closes and goes (on its UI thread) while the core still stands.
    delete editor;
    editor = nullptr;
    deallocateArrangement(&mInputArrangement);
    deallocateArrangement(&mOutputArrangement);
}

void CAudioWrapperVST::setEditorFactory(EditorFactory factory)
{
    gEditorFactory = factory;
}

nrv::CError* CAudioWrapperVST::init()
{
    if (nrv::CError* error = nrv::CAudioWrapper::init())
        return nrv::passError(error, kSourcePath, 142);
    const VstInt32 hostVersion = getMasterVersion();
    char buffer[65] = {};
    if (getHostProductString(buffer))
        mHostProduct = upper(buffer);
    std::memset(buffer, 0, sizeof buffer);
    if (getHostVendorString(buffer))
        mHostVendor = upper(buffer);
    mProcess64 = false;
    const bool full = hostVersion >= 2300 && !forceTwoChannels() && !(mHostProduct == "SONY ACID PRO") &&
                      !matches(mHostProduct, "*PREMIERE*");
    // The listed hosts and the setting once asked for the lock; every host
    // gets it here, since an uncontended lock costs next to nothing and a
    // host that starts or stops the plug-in while it processes would race.
    (void)hostCallSyncSetting();
    mHostCallLock.reset(new nrv::CCriticalSection(4000));
    mRoutingFollowsArrangement = !(matches(mHostVendor, "*CAKEWALK*") || matches(mHostVendor, "*TWELVE TONE*") ||
                                   matches(mHostProduct, "*CAKEWALK*") || matches(mHostProduct, "*SONAR*") ||
                                   matches(mHostProduct, "*FX TELEPORT*"));
    nrv::gFocusOnMouseDown =
        !(matches(mHostVendor, "*STEINBERG*") || matches(mHostVendor, "*FXPANSION*") ||
          matches(mHostProduct, "*WAVELAB*") || matches(mHostProduct, "*CUBASE*") || matches(mHostProduct, "*FRUITY*"));
    setUniqueID(VstInt32(pluginCode()));
    const VstInt32 programs = registry()->getProgramCount();
    numPrograms = programs;
    cEffect.numPrograms = programs;
    const VstInt32 params = VstInt32(extParams()->count());
    numParams = params;
    cEffect.numParams = params;
    programsAreChunks(true);
    canProcessReplacing(true);
    canDoubleReplacing(true);
    VstInt32 channels = getInternalChannelCount();
    if (!full) {
        channels = 2;
        setInternalChannelCount(2);
    }
    mInputMax = channels;
    mOutputMax = channels;
    setNumInputs(channels);
    setNumOutputs(channels);
    updateChannelNames();
    finishInit();
    mHostChanges.reset(new nrv::CAudioHostChanges(params));
    mHostChanges->start(this);
    // A module with an editor registered its factory; the editor it makes
    // runs on the module's UI thread.
    if (gEditorFactory && !editor)
        setEditor(gEditorFactory(this));
    return nullptr;
}

void CAudioWrapperVST::checkOffline()
{
    const bool offline = getCurrentProcessLevel() == kVstProcessLevelOffline;
    if (offline != mOffline.load(std::memory_order_relaxed)) {
        // Values the host set in real time reach the model before the render
        // designs its first filter, so that design does not depend on when
        // the hand-over thread ran. An offline render may wait for it.
        if (offline)
            flushHostChanges(1.0);
        mOffline.store(offline, std::memory_order_relaxed);
        setOffline(offline);
    }
}

void CAudioWrapperVST::resume()
{
    mResumeThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    HostCallLock hold(mHostCallLock.get());
    // A rate the core refuses (not finite, outside 8 kHz..384 kHz) keeps the last one.
    nrv::CAudioWrapper::setSampleRate(double(sampleRate));
    checkOffline();
    const VstInt32 inputs = mInputArrangement ? mInputArrangement->numChannels : mInputMax;
    const VstInt32 outputs = mOutputArrangement ? mOutputArrangement->numChannels : mOutputMax;
    setInputFormat(inputs, mProcess64, false, 0, false, false);
    setOutputFormat(outputs, mProcess64, false);
    nrv::CAudioWrapper::resume();
    reserveBuffers(blockSize);
    setInitialDelay(latencySamples());
    if (!latencyReported) {
        latencyReported = true;
        latencyChanged = false;
        setLatencyChangeParam(0.0);
    }
}

void CAudioWrapperVST::suspend()
{
    HostCallLock hold(mHostCallLock.get());
    nrv::CAudioWrapper::suspend();
}

template <typename T> void CAudioWrapperVST::processBlock(T** inputs, T** outputs, VstInt32 frames, bool is64)
{
    mAudioThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    HostCallLock hold(mHostCallLock.get());
    if (mProcess64 != is64) {
        mProcess64 = is64;
        setInputFormat(getInputCount(), is64, false, 0, false, false);
        setOutputFormat(getOutputCount(), is64, false);
    }
    checkOffline();
    if (useHostTempo() || useHostRecording()) {
        VstInt32 request = 0;
        if (useHostTempo())
            request |= kVstTempoValid;
        if (useHostRecording())
            request |= kVstTransportPlaying | kVstTransportCycleActive | kVstTransportRecording;
        if (const VstTimeInfo* info = getTimeInfo(request)) {
            if (info->flags & kVstTempoValid)
                setHostTempo(info->tempo);
            if (useHostRecording())
                setHostRecording((info->flags & kVstTransportRecording) != 0);
        }
    }
    process(reinterpret_cast<void* const*>(inputs), reinterpret_cast<void* const*>(outputs), frames);
    if (latencyChanged) {
        latencyChanged = false;
        ioChanged();
    }
}

void CAudioWrapperVST::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, false);
}

void CAudioWrapperVST::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames)
{
    processBlock(inputs, outputs, sampleFrames, true);
}

void CAudioWrapperVST::setParameter(VstInt32 index, float value)
{
    // A host that processes on the thread that resumed the plug-in serialises
    // its calls with its blocks and expects the next block to use the value,
    // as with programs: the full path. Handed over, the value reached the
    // audio side at once, but a program set just before could overwrite it
    // there at the next exchange until the hand-over thread caught up, so
    // what the next blocks used depended on the clock.
    if (onAudioThread() && !onResumeThread() && mHostChanges) {
        if (!mOffline.load(std::memory_order_relaxed)) {
            setParameterOnAudioThread(index, double(value));
            return;
        }
        // An offline render has no real-time demands but must not depend on
        // the clock: the change takes the full path before the next block,
        // after whatever the hand-over thread still holds from real time.
        flushHostChanges(1.0);
    }
    if (nrv::CAudioExtParam* p = extParams()->at(index))
        p->setNormalizedValue(double(value));
}

void CAudioWrapperVST::setParameterOnAudioThread(VstInt32 index, double value)
{
    nrv::CAudioExtParam* p = extParams()->at(index);
    if (!p)
        return;
    // The same clamp as the full path, so that both agree on what was set.
    const double n = std::isnan(value) || value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
    double last = 0.0;
    if (!mHostChanges->valueOf(index, last))
        last = p->getNormalizedValue();
    // A program still to be applied will overwrite the value the model has.
    std::int32_t program = 0;
    if (n == last && !mHostChanges->programOf(program))
        return;
    p->setAudioSideValue(n);
    mHostChanges->write(index, n);
}

void CAudioWrapperVST::onParamEvent(const nrv::CAudioEvent& event)
{
    // Offline, as setParameter: the full path, decided by sample position.
    if (mHostChanges && !mOffline.load(std::memory_order_relaxed))
        setParameterOnAudioThread(event.type, event.value);
    else
        nrv::CAudioWrapper::onParamEvent(event);
}

void CAudioWrapperVST::onPendingChangesApplied()
{
    if (!mHostChanges)
        return;
    mHostChanges->forEachOutstanding([this](std::int32_t index, double value) {
        if (nrv::CAudioExtParam* p = extParams()->at(index))
            p->setAudioSideValue(value);
    });
}

void CAudioWrapperVST::applyHostValue(std::int32_t index, double value)
{
    if (nrv::CAudioExtParam* p = extParams()->at(index))
        p->setNormalizedValue(value);
}

void CAudioWrapperVST::applyHostProgram(std::int32_t program)
{
    // The core's program-change listener asks the host to refresh its display.
    registry()->setCurrentProgram(program, nullptr);
    mKnownProgram.store(registry()->getCurrentProgram(), std::memory_order_relaxed);
}

float CAudioWrapperVST::getParameter(VstInt32 index)
{
    double pending = 0.0;
    if (mHostChanges && mHostChanges->valueOf(index, pending))
        return float(pending);
    const nrv::CAudioExtParam* p = extParams()->at(index);
    return p ? float(p->getNormalizedValue()) : 0.0f;
}

VstInt32 CAudioWrapperVST::getProgram()
{
    std::int32_t pending = 0;
    if (mHostChanges && mHostChanges->programOf(pending))
        return pending;
    // The registry answers under its lock: the audio thread reads the last
    // program another thread saw.
    if (onAudioThread())
        return mKnownProgram.load(std::memory_order_relaxed);
    const VstInt32 program = registry()->getCurrentProgram();
    mKnownProgram.store(program, std::memory_order_relaxed);
    return program;
}

void CAudioWrapperVST::setProgram(VstInt32 program)
{
    if (program < 0 || program >= numPrograms)
        return;
    curProgram = program;
    if (onAudioThread() && !onResumeThread() && mHostChanges) {
        if (!mOffline.load(std::memory_order_relaxed)) {
            // A preset load locks and allocates: the hand-over thread runs it,
            // in order with the values set around it, and the audio side
            // takes the program's values at a later exchange.
            mHostChanges->writeProgram(program);
            return;
        }
        // Offline the next block uses the program, whatever the clock.
        flushHostChanges(1.0);
    }
    // A host that processes on the thread that resumed the plug-in (a test
    // host, a single-threaded renderer) serialises its calls with its blocks
    // and expects the next block to use the program: the full path.
    registry()->setCurrentProgram(program, nullptr);
    mKnownProgram.store(registry()->getCurrentProgram(), std::memory_order_relaxed);
}

void CAudioWrapperVST::setProgramName(char* name)
{
    if (!name)
        return;
    registry()->renamePreset(registry()->getCurrentProgram(), nrv::decodeHostText(name), nullptr);
}

void CAudioWrapperVST::getProgramName(char* name)
{
    nrv::CTextString full;
    registry()->getProgramName(full, registry()->getCurrentProgram());
    putText(name, shownName(full), kVstMaxProgNameLen);
}

bool CAudioWrapperVST::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    nrv::CTextString full;
    registry()->getProgramName(full, index);
    putText(text, shownName(full), kVstMaxProgNameLen);
    return true;
}

void CAudioWrapperVST::getParameterLabel(VstInt32 index, char* label)
{
    nrv::CTextString t;
    if (nrv::CAudioExtParam* p = extParams()->at(index))
        p->getLabelText(t);
    putText(label, narrow(t), kVstMaxParamStrLen);
}

void CAudioWrapperVST::getParameterDisplay(VstInt32 index, char* text)
{
    nrv::CTextString t;
    double pending = 0.0;
    if (nrv::CAudioExtParam* p = extParams()->at(index)) {
        if (mHostChanges && mHostChanges->valueOf(index, pending))
            p->getValueTextFor(t, pending);
        else
            p->getValueText(t);
    }
    putText(text, narrow(t), kVstMaxParamStrLen);
}

void CAudioWrapperVST::getParameterName(VstInt32 index, char* text)
{
    const nrv::CAudioExtParam* p = extParams()->at(index);
    putText(text, p ? narrow(p->getExternalName()) : std::string(), kVstMaxParamStrLen);
}

bool CAudioWrapperVST::string2parameter(VstInt32 index, char* text)
{
    nrv::CAudioExtParam* p = extParams()->at(index);
    if (!p || !text)
        return false;
    p->setNormalizedValue(p->getNormalizedFromText(nrv::decodeHostText(text)));
    return true;
}

VstInt32 CAudioWrapperVST::getChunk(void** data, bool isPreset)
{
    const double start = nrv::counterSeconds();
    if (!data)
        return 0;
    // Values the host set on its audio thread belong in the chunk.
    if (!onAudioThread())
        flushHostChanges(1.0);
    if (nrv::discardError(acquireChunk(mChunk, isPreset, true))) {
        *data = nullptr;
        return 0;
    }
    nrv::logElapsed("VST get chunk time", start);
    *data = mChunk.data();
    return VstInt32(mChunk.size());
}

VstInt32 CAudioWrapperVST::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    const double start = nrv::counterSeconds();
    if (!data || byteSize < 0)
        return 0;
    // Older audio-thread values must not land after the chunk's.
    if (!onAudioThread())
        flushHostChanges(1.0);
    if (nrv::discardError(activateChunk(static_cast<const std::uint8_t*>(data), byteSize, isPreset, true)))
        return 0;
    // The registry's notice of the new state asks the host to refresh
    // (the core's program-change listener): once, and only on a change.
    nrv::logElapsed("VST set chunk time", start);
    return 1;
}

bool CAudioWrapperVST::setSpeakerArrangement(VstSpeakerArrangement* pluginInput, VstSpeakerArrangement* pluginOutput)
{
    if (!pluginInput || !pluginOutput)
        return false;
    const VstInt32 in = pluginInput->numChannels;
    const VstInt32 out = pluginOutput->numChannels;
    if (in > mInputMax || out > mOutputMax || in <= 0 || out <= 0)
        return false;
    if (in != out && (symmetricIo() || (out != 1 && out != 2)))
        return false;
    matchArrangement(&mInputArrangement, pluginInput);
    matchArrangement(&mOutputArrangement, pluginOutput);
    updateChannelNames();
    {
        // The record answers the host's channel queries from here on, and
        // the host hands over that many buffers. A host that narrows while
        // it processes must not have more buffers read or written than it
        // now passes, so the core's edges follow at once; the graph's own
        // layout follows at the next resume.
        HostCallLock hold(mHostCallLock.get());
        setNumInputs(in);
        setNumOutputs(out);
        setInputFormat(in, mProcess64, false, 0, false, false);
        setOutputFormat(out, mProcess64, false);
    }
    return true;
}

bool CAudioWrapperVST::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (!properties || index < 0 || index >= cEffect.numInputs)
        return false;
    const nrv::CTextStringArray names = inputChannelNames();
    const nrv::CTextString name =
        std::uint32_t(index) < names.count() ? names[std::uint32_t(index)] : defaultChannelName(index);
    describePin(*properties, index, cEffect.numInputs, mInputArrangement, name,
                index < routedChannelCount(cEffect.numInputs));
    return true;
}

bool CAudioWrapperVST::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    if (!properties || index < 0 || index >= cEffect.numOutputs)
        return false;
    // With routing, outputs above the channels it runs carry silence; a
    // module without it fills every output (a mono input may feed two).
    describePin(*properties, index, cEffect.numOutputs, mOutputArrangement, defaultChannelName(index),
                !useRouting() || index < routedChannelCount(cEffect.numInputs));
    return true;
}

void CAudioWrapperVST::describePin(VstPinProperties& pin, VstInt32 index, VstInt32 count,
                                   const VstSpeakerArrangement* arrangement, const nrv::CTextString& name, bool active)
{
    std::memset(&pin, 0, sizeof pin);
    const std::string text = name.toUtf8();
    putText(pin.label, text, sizeof pin.label);
    putText(pin.shortLabel, text, sizeof pin.shortLabel);
    pin.flags = active ? kVstPinIsActive : 0;
    // Channels pair up as the default grouping pairs them: the first of each
    // complete pair carries the stereo flag.
    if (index % 2 == 0 && index + 1 < count)
        pin.flags |= kVstPinIsStereo;
    if (arrangement)
        pin.arrangementType = arrangement->type;
    else
        pin.arrangementType = count == 1 ? kSpeakerArrMono : (count == 2 ? kSpeakerArrStereo : kSpeakerArrUserDefined);
}

bool CAudioWrapperVST::getSpeakerArrangement(VstSpeakerArrangement** pluginInput, VstSpeakerArrangement** pluginOutput)
{
    const bool both = mInputArrangement && mOutputArrangement;
    if (pluginInput)
        *pluginInput = both ? mInputArrangement : nullptr;
    if (pluginOutput)
        *pluginOutput = both ? mOutputArrangement : nullptr;
    return both;
}

void CAudioWrapperVST::updateChannelNames()
{
    nrv::CTextStringArray names;
    if (mInputArrangement) {
        const VstInt32 count = mInputArrangement->numChannels;
        for (VstInt32 i = 0; i < count && i < 8; ++i) {
            // The first 7 characters of the speaker's name (UTF-8, as the
            // host wrote it; a name that fills its field has no terminator).
            const char* speaker = mInputArrangement->speakers[i].name;
            char name[sizeof mInputArrangement->speakers[i].name + 1] = {};
            std::memcpy(name, speaker, strnlen(speaker, sizeof name - 1));
            nrv::CTextString text = nrv::decodeHostText(name);
            if (text.length() > 7)
                text = text.mid(0, 7);
            names.add(text);
        }
        for (VstInt32 i = 8; i < count; ++i)
            names.add(nrv::CTextString());
    } else {
        for (VstInt32 i = 0; i < mInputMax; ++i)
            names.add(nrv::CTextString());
    }
    setInputChannelNames(names);
    if (mInputArrangement && mRoutingFollowsArrangement) {
        // The routing parameters follow the host's channels while they hold
        // a default layout; this first forced update arms later ones.
        nrv::CCriticalSectionLock hold(wrapperLock());
        updateRoutingParams(true, nullptr, nullptr);
    }
}

bool CAudioWrapperVST::setProcessPrecision(VstInt32 precision)
{
    if (precision != kVstProcessPrecision32 && precision != kVstProcessPrecision64)
        return false;
    HostCallLock hold(mHostCallLock.get());
    mProcess64 = precision == kVstProcessPrecision64;
    setInputFormat(getInputCount(), mProcess64, false, 0, false, false);
    setOutputFormat(getOutputCount(), mProcess64, false);
    checkOffline();
    return true;
}

VstInt32 CAudioWrapperVST::startProcess()
{
    HostCallLock hold(mHostCallLock.get());
    checkOffline();
    return 0;
}

VstInt32 CAudioWrapperVST::processEvents(VstEvents* events)
{
    if (!events)
        return 1;
    for (VstInt32 i = 0; i < events->numEvents; ++i) {
        const VstEvent* e = events->events[i];
        if (!e || e->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(e);
        nrv::CAudioEvent event;
        event.position = midi->deltaFrames;
        event.kind = nrv::CAudioEvent::kMidi;
        const auto status = static_cast<unsigned char>(midi->midiData[0]);
        event.type = status >> 4;
        event.channel = status & 15;
        event.data1 = midi->midiData[1] & 127;
        event.data2 = midi->midiData[2] & 127;
        queueEvent(event);
    }
    return 1;
}

bool CAudioWrapperVST::getEffectName(char* name)
{
    putText(name, narrow(pluginName()), kVstMaxEffectNameLen);
    return true;
}

bool CAudioWrapperVST::getVendorString(char* text)
{
    putText(text, narrow(vendorName()), kVstMaxVendorStrLen);
    return true;
}

bool CAudioWrapperVST::getProductString(char* text)
{
    putText(text, narrow(vendorName()) + " " + narrow(pluginName()), kVstMaxProductStrLen);
    return true;
}

VstInt32 CAudioWrapperVST::getVendorVersion()
{
    return versionMajor() * 65536 + versionMinor() * 256 + versionBuild();
}

VstIntPtr CAudioWrapperVST::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg)
{
    if ((lArg & ~0x20) == 0x73744341) {
        if (lArg2 != 0x57686565)
            return 0;
        // The host family's wheel: to the editor on its UI thread.
        if (editor)
            editor->onWheel(floatArg);
        return 1;
    }
    if (lArg == 27 || lArg == 7) {
        if (!ptrArg)
            return 0;
        char* text = static_cast<char*>(ptrArg);
        nrv::CAudioExtParam* p = extParams()->at(VstInt32(lArg2));
        if (!p) {
            text[0] = 0;
            return 0xbeef;
        }
        if (lArg == 27) {
            // The extension's contract: at most 7 characters and the zero.
            char value[32];
            std::snprintf(value, sizeof value, "%f", p->getNormalizedFromText(nrv::decodeHostText(text)));
            putText(text, value, 8);
        } else {
            nrv::CTextString t;
            double x = double(floatArg);
            if (!std::isfinite(x))
                x = 0.0;
            p->getValueTextFor(t, x);
            putText(text, narrow(t), kVstMaxParamStrLen);
        }
        return 0xbeef;
    }
    return 0;
}

VstIntPtr CAudioWrapperVST::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    if (opcode == effCanDo && ptr && std::strcmp(static_cast<const char*>(ptr), "hasCockosExtensions") == 0)
        return VstIntPtr(0xbeef0000u);
    return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
}

VstInt32 CAudioWrapperVST::canDo(char* text)
{
    if (!text)
        return 0;
    if (std::strcmp(text, "hasCockosExtensions") == 0)
        return VstInt32(0xbeef0000);
    if (std::strcmp(text, "receiveVstMidiEvent") == 0 || std::strcmp(text, "receiveVstTimeInfo") == 0)
        return 1;
    return 0;
}

VstPlugCategory CAudioWrapperVST::getPlugCategory()
{
    return categoryOf(project()->getAttrText(nrv::CTextString("plugin-category-vst")).toUtf8().c_str());
}

VstInt32 CAudioWrapperVST::getGetTailSize()
{
    if (!hasTail())
        return 0;
    const double samples = tailSeconds() * double(sampleRate);
    return samples >= 1.0 && samples < 2e9 ? VstInt32(samples) : 1;
}

void CAudioWrapperVST::onExtParamChanged(std::int32_t hostIndex, double value)
{
    if (!hostLinkReady() || !audioMaster)
        return;
    // Through the editor, which hands a UI-thread edit to a host that idles on its own thread.
    callHost(audioMasterAutomate, hostIndex, 0, nullptr, float(value));
}

bool CAudioWrapperVST::updateHostDisplay()
{
    // Program changes from any side end here (the core's program-change listener).
    if (!onAudioThread())
        mKnownProgram.store(registry()->getCurrentProgram(), std::memory_order_relaxed);
    return hostLinkReady() && updateDisplay();
}

void CAudioWrapperVST::beginHostEdit(std::int32_t index)
{
    beginEdit(index);
}

void CAudioWrapperVST::endHostEdit(std::int32_t index)
{
    endEdit(index);
}
