/*
 * Builds one plug-in instance (object tree, parameters, process graph, host bridge) and answers
 * the host's questions about it. init has to succeed before finishInit, which runs the graph once
 * and only then opens the link to the host. The graph runs from the host input through the main
 * process to the output node, and all three share one buffer pool. Channel counts and the sample
 * rate are read under the audio environment's exchange lock, the input names under the wrapper
 * lock. Saved state passes through the parameter registry, and the destructor undoes the wiring
 * before it frees the objects.
 */
#include "Plugin/CAudioWrapper.h"

#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Interface/CAudioCCTable.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Interface/CAudioInterfaceBase.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Interface/CAudioStateChunk.h"
#include "Audio/Viz/CAudioVizCollector.h"
#include "Audio/Process/CModOutput.h"
#include "Core/CApplication.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CObject.h"
#include "Core/CSharedAttribute.h"
#include "Core/CWorkerThreadPool.h"
#include "Core/NumberText.h"
#include "Plugin/ModuleStart.h"

#include <cmath>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "/libnrv/Sources/Audio/CAudioWrapper";

CTextString text(const char* t)
{
    return CTextString(t);
}

/// A group application-data item as text ("dstr" block), or the default.
CTextString readGroupSetting(const char* name, const char* fallback)
{
    // The fallback stands in only for an item without data. A block the reader rejects gives an
    // empty text instead, so callers have to cope with that as well.
    CByteArray data;
    appDataGroup().readData(text(name), data, blockId("dstr"), false);
    if (data.size() == 0)
        return text(fallback);
    CTextString value;
    CMemoryReaderStatic reader(data.data(), std::int32_t(data.size()));
    if (discardError(reader.readString(value)))
        return CTextString();
    return value;
}

// Resolves a path below root into a typed pointer. The caller passes its own __LINE__, so a
// failure is recorded at the lookup that failed and not in this helper.
template <typename T> CError* lookUp(CObject* root, const char* path, T*& out, int line)
{
    if (CError* error = root->findObjectChecked(text(path), out))
        return passError(error, kSourcePath, line);
    return nullptr;
}
} // namespace

CAudioWrapper::CAudioWrapper() : mWrapperLock(4000)
{
    mEvents = new CAudioEvent[kEventCapacity];
}

// init can return early at many steps, so the pointers are tested before they are used. The order
// matters: outside links are cut first, then the graph goes, then the tree, and the buffer pool
// last because the processes were given it.
CAudioWrapper::~CAudioWrapper()
{
    // No host notification from a registry that goes with the tree below.
    mProgramChangeListener.listen(nullptr, 0);
    // The registry holds a plain pointer to this object since init; it has to be cleared while
    // both still exist.
    if (mRegistry)
        mRegistry->setRoutingInfoProvider(nullptr);
    // The graph goes before the tree whose parameters it is bound to.
    if (mMain) {
        // mInput is a member and outlives the main process, so its connection is undone before
        // that process is deleted.
        mInput.disconnect(mMain, 0, 0);
        mMain->disconnectAll();
    }
    // The member is cleared before the delete, so code that looks at it during the teardown finds
    // null and not a half-destroyed process.
    CAudioProcessBase* main = mMain;
    mMain = nullptr;
    delete main;
    CAudioProcessBase* output = mOutputProcess;
    mOutputProcess = nullptr;
    // mOutput is the same object as mOutputProcess, seen through a cast; it is cleared with it and
    // never deleted on its own.
    mOutput = nullptr;
    delete output;
    if (mInterfaceBase)
        mInterfaceBase->setDataProvider(nullptr);
    if (mExtParams)
        mExtParams->bindHost(nullptr);
    if (mRoot) {
        // Listeners are dropped on all the root's direct children before any part of the tree is
        // destroyed.
        for (std::uint32_t i = 0; i < mRoot->childCount(); ++i)
            mRoot->getChild(i)->unlistenAll();
        CObject::destroyTree(mRoot);
        mRoot = nullptr;
    }
    // Idle pool threads are the library's (its teardown deletes them); the
    // shared pool itself is not deleted here, as other instances may be
    // running convolutions on it.
    delete mPool;
    delete[] mEvents;
}

// Works in order of dependency: tree, project attributes, collectors, parameters, graph, host
// bridge. The first failure is returned at once, and what was built by then is left to the
// destructor.
CError* CAudioWrapper::init()
{
    const double start = counterSeconds();
    if (!applicationObject() || !CApplication::sharedObject())
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_init_NoApp No application object created.");
    NRV_RETURN_IF_ERROR(CApplication::initRootObject(mRoot, CTextString()));
    CObject* audio = nullptr;
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "shared::audio", audio, __LINE__));
    CObject* child = nullptr;
    // The class of the plug-in object is not fixed here: its tag is read from the shared audio
    // definition, so the product's data chooses it.
    NRV_RETURN_IF_ERROR(mRoot->createChild(child, audio->getAttrText(text("plugin-tag")), text("plugin"), true));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin", mPlugin, __LINE__));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "shared::project", mProject, __LINE__));

    mPluginName = mProject->getAttrText(text("app-name"));
    mVendorName = mProject->getAttrText(text("app-vendor"));
    if (mPluginName.empty())
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_init_PluginNameEmpty Plug-in name is empty.");
    if (mVendorName.empty())
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_init_VendorNameEmpty Vendor name is empty.");
    intChannelCount = mProject->getAttrInt(text("plugin-intchannel-count"));
    if (intChannelCount < 1 || intChannelCount > 16)
        return NRV_NEW_ERROR(
            "@nrvstr_CAudioWrapper_init_InvalidIntChannelCount Invalid 'plugin-intchannel-count' attribute value.");
    groupCount = mProject->getAttrInt(text("plugin-group-count"));
    if (groupCount < 1 || groupCount > 8)
        return NRV_NEW_ERROR(
            "@nrvstr_CAudioWrapper_init_InvalidGroupCount Invalid 'plugin-group-count' attribute value.");
    NRV_RETURN_IF_ERROR(acquirePluginCode());
    NRV_RETURN_IF_ERROR(parseVersion());
    const CTextString tail = mProject->getAttrText(text("plugin-tail"));
    // Three cases: an empty attribute means no tail, a readable number is taken as it is, and
    // unreadable text still counts as a tail, of 0.4.
    mHasTail = !tail.empty();
    if (mHasTail) {
        bool ok = false;
        mTail = parseReal(tail, &ok);
        if (!ok)
            mTail = 0.4;
    }

    CAudioEnv* env = nullptr;
    CAudioParamCollector* paramCollector = nullptr;
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin.audio-env", env, __LINE__));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin.param-collector", paramCollector, __LINE__));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin.viz-collector", mVizCollector, __LINE__));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin.interface-base", mInterfaceBase, __LINE__));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin.ext-param-list", mExtParams, __LINE__));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin.cctable", mCCTable, __LINE__));
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "plugin.param-registry", mRegistry, __LINE__));

    mEnv.audioEnv = env;
    mEnv.collector = paramCollector;
    delete mPool;
    // Made before the processes, as both instantiate calls and the input node's setup receive this
    // pointer.
    mPool = new CAudioBufferPool();

    mOversamplingParam = paramCollector->obtainParam(text("plugin.modMain.host-oversampling-mode"));
    mOfflineParam = paramCollector->obtainParam(text("plugin.modMain.host-offline"));
    mLatencyChangeParam = paramCollector->obtainParam(text("plugin.modMain.host-latency-change"));
    mBypassParam = paramCollector->obtainParam(text("plugin.modMain.bypass-enable"));
    mRtOversampling = mProject->getAttrInt(text("auto-oversampling-rtmode"));
    mVizAlwaysActive = mProject->getAttrBool(text("is-viz-always-active"));
    mSymmetricIo = mProject->getAttrBool(text("is-symmetric-io"));
    mUseHostTempo = mProject->getAttrBool(text("use-host-bpm"));
    // Parameters of an optional feature are fetched only when the project switches that feature
    // on, here and in the blocks below. Code that uses one has to test the switch or the pointer.
    if (mUseHostTempo) {
        mHostTempo = -1.0;
        mTempoParam = paramCollector->obtainParam(text("plugin.modMain.host-bpm"));
    }
    mUseHostRecording = mProject->getAttrBool(text("use-host-recording"));
    if (mUseHostRecording) {
        mHostRecordingState = false;
        mRecordingParam = paramCollector->obtainParam(text("plugin.modMain.host-rec"));
    }
    mUseSideChain = mProject->getAttrBool(text("use-sidechain"));
    if (mUseSideChain) {
        mSideChainParam = paramCollector->obtainParam(text("plugin.modMain.io-params.sidechain"));
        mSideChainMuteParam = paramCollector->obtainParam(text("plugin.modMain.io-params.sidechain-mute"));
    }
    mUseRouting = mProject->getAttrBool(text("use-routing"));
    // Mid/side depends on routing: with use-routing off, use-mid-side has no effect.
    mUseMidSide = mUseRouting && mProject->getAttrBool(text("use-mid-side"));
    if (mUseRouting) {
        mInChannelNamesParam = paramCollector->obtainParam(text("plugin.modMain.io-params.in-channel-names"));
        mGroupNamesParam = paramCollector->obtainParam(text("plugin.modMain.io-params.group-names"));
        mInRoutingParam = paramCollector->obtainParam(text("plugin.modMain.io-params.in-routing"));
        mGroupingParam = paramCollector->obtainParam(text("plugin.modMain.io-params.grouping"));
        mOutRoutingParam = paramCollector->obtainParam(text("plugin.modMain.io-params.out-routing"));
        if (mUseMidSide)
            mMsPairsParam = paramCollector->obtainParam(text("plugin.modMain.io-params.ms-pairs"));
    }
    mRegistry->setRoutingInfoProvider(this);

    // The graph: host input -> main process -> output node.
    CAudioProcessDefBase* mainDef = nullptr;
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "shared::audio.modMain", mainDef, __LINE__));
    // The name is passed by address, so it is kept in a member, which outlives the process deleted
    // in the destructor's body.
    mMainName = text("plugin.modMain");
    NRV_RETURN_IF_ERROR(mainDef->instantiate(mMain, &mMainName, &mEnv, 0, 0, mPool, false, false));
    CAudioProcessDefBase* outputDef = nullptr;
    NRV_RETURN_IF_ERROR(lookUp(mRoot, "shared::audio.modOutput", outputDef, __LINE__));
    mOutputName = text("plugin.modOutput");
    NRV_RETURN_IF_ERROR(outputDef->instantiate(mOutputProcess, &mOutputName, &mEnv, 0, 0, mPool, false, false));
    // The cast gives null when the definition created some other class. The test below therefore
    // rejects a wrong output type as well as a missing process.
    mOutput = dynamic_cast<CModOutput*>(mOutputProcess);
    if (!mMain || !mOutput)
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_init_InvalidOutProcessType Output process object "
                             "'shared::audio.modOutput' is not of required 'CModOutput' type.");
    mInput.setup(nullptr, nullptr, &mEnv, 0, 0, mPool);
    mInput.connect(mMain, 0, 0);
    mMain->connect(mOutput, 0, 0);

    // Host-visible parameters: their bridge, indexes and edit lookup.
    mExtParams->bindHost(this);
    // Rows are added in the order of the list, so a row's position here is also the host's
    // parameter index. findEditIndex relies on that; skipping or sorting rows would send edits to
    // the wrong parameter.
    for (std::uint32_t i = 0; i < mExtParams->count(); ++i) {
        const CAudioExtParam* p = mExtParams->at(std::int32_t(i));
        mEditLookup.add(EditKey{p->getParam(), (p->getElementIndex() << 8) | p->getGroup()});
    }
    mInputCount = 1;
    mOutputCount = 1;
    mSideCount = 0;
    mLayoutChanged = true;
    bool ok = false;
    // A missing item reads as "1" and text that is no number ends up as 1 too, so both leave the
    // level at 1.
    mOfflineOversampling = parseInt(readGroupSetting("oversampling-level", "1"), &ok);
    if (!ok)
        mOfflineOversampling = 1;
    const CTextString force = readGroupSetting("force-2ch", "0");
    // Only "1" and "true" switch this on; other text, the empty one included, leaves it off.
    mForceTwoChannels = force == "1" || force == "true";
    setOffline(false);
    logElapsed("CAudioWrapper init time", start);
    return nullptr;
}

// Requires a successful init, as the pointers are used without a test. The instance is left
// suspended.
void CAudioWrapper::finishInit()
{
    mInterfaceBase->setDataProvider(this);
    mEnv.collector->bindRegistries();
    // One pass at the default rate sets the graph up for the host's first
    // questions; what waits for a rate (CAudioEnv::starting) waits for resume.
    mEnv.audioEnv->starting.store(true, std::memory_order_relaxed);
    resume();
    suspend();
    mEnv.audioEnv->starting.store(false, std::memory_order_relaxed);
    // Set only after the pass above, so parameter edits and program changes made during it are not
    // reported to the host.
    mHostLinkReady = true;
    mProgramChangeListener.listen(mRegistry, 0);
}

// The sender is compared as an untyped address, so a change counts as the core's own only if it
// was sent with the address of the CAudioWrapper object itself.
void CAudioWrapper::CProgramChangeListener::onUpdate(const CUpdateRecord& record)
{
    // The core's own changes are already known to the host that asked for them.
    if (record.sender != static_cast<const void*>(&mOwner) && mOwner.hostLinkReady())
        mOwner.updateHostDisplay();
}

CError* CAudioWrapper::acquirePluginCode()
{
    const CTextString code = mProject->getAttrText(text("plugin-code"));
    if (code.length() != 4)
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_acquirePluginCode_PluginCodeError Invalid plug-in code in string "
                             "'%1'.",
                             code);
    // Packs the four characters with the first one in the highest byte: "ABCD" becomes 0x41424344.
    mPluginCode = (code.at(0) << 24) + (code.at(1) << 16) + (code.at(2) << 8) + code.at(3);
    return nullptr;
}

CError* CAudioWrapper::parseVersion()
{
    const CTextString version = mProject->getAttrText(text("app-version"));
    const std::string s = version.toUtf8();
    std::string parts[4];
    int count = 0;
    std::string current;
    // Runs one step past the last character, so the end of the text closes the last part as a dot
    // would. Empty parts are skipped: "1..2" reads like "1.2".
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '.') {
            if (!current.empty()) {
                // Parts beyond the array are counted but not stored, which keeps the write in
                // bounds and still lets the count test reject the text.
                if (count < 4)
                    parts[count] = current;
                ++count;
            }
            current.clear();
        } else {
            current += s[i];
        }
    }
    if (count < 2 || count > 3)
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_parseVersion_InvalidVersion Invalid version specification in "
                             "string '%1'.",
                             version);
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        mVersion[i] = i < count ? parseInt(CTextString(parts[i].c_str()), &ok) : 0;
        // Marks a part that is no number, so the test below catches it together with the negative
        // ones.
        if (i < count && !ok)
            mVersion[i] = -1;
    }
    if (mVersion[0] < 0 || mVersion[1] < 0 || mVersion[2] < 0)
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_parseVersion_InvalidVersion Invalid version specification in "
                             "string '%1'.",
                             version);
    return nullptr;
}

bool CAudioWrapper::resizeHostWindow(std::int32_t, std::int32_t)
{
    return false;
}

// A null parameter is ignored, so callers may pass one that was not found or whose feature is off.
void CAudioWrapper::setParam(CAudioParam* param, double value)
{
    if (param)
        param->setRealValue(value, nullptr, nullptr);
}

void CAudioWrapper::setLatencyChangeParam(double value)
{
    setParam(mLatencyChangeParam, value);
}

CError* CAudioWrapper::acquireChunk(CByteArray& out, bool isProgram, bool withPrefix)
{
    // The flag is inverted here and in activateChunk alike. Both calls, and the prefix choice,
    // have to stay matched, or a chunk is not read back the way it was written.
    if (CError* error = CAudioStateChunk::save(*mRegistry, !isProgram, withPrefix, out))
        return passError(error, kSourcePath, isProgram ? 617 : 621);
    return nullptr;
}

CError* CAudioWrapper::activateChunk(const std::uint8_t* data, std::int32_t size, bool isProgram, bool withPrefix)
{
    // A size of zero with a valid pointer passes this test and is left to restore to judge.
    if (!data || size < 0)
        return NRV_NEW_ERROR("@nrvstr_CAudioWrapper_activateChunk_NoData No chunk data.");
    if (CError* error = CAudioStateChunk::restore(*mRegistry, data, size, !isProgram, withPrefix))
        return passError(error, kSourcePath, withPrefix ? 675 : 682);
    return nullptr;
}

// Returns the host's index of a parameter, or -1 when the host does not see it. Group and element
// are part of the match, since one parameter can have several rows.
std::int32_t CAudioWrapper::findEditIndex(const CAudioParam* param, std::int32_t group, std::int32_t element) const
{
    // Has to be built exactly as in init: element 2, group 3 gives 0x203. The group must stay
    // below 256, or it would run into the element's bits.
    const std::int32_t key = (element << 8) | group;
    for (std::uint32_t i = 0; i < mEditLookup.size(); ++i)
        if (mEditLookup[i].param == param && mEditLookup[i].key == key)
            return std::int32_t(i);
    return -1;
}

void CAudioWrapper::beginParamEdit(CAudioParam* param, std::int32_t group, std::int32_t element)
{
    const std::int32_t index = findEditIndex(param, group, element);
    // Edits of parameters unknown to the host, or made before finishInit has opened the link, are
    // dropped silently.
    if (index >= 0 && mHostLinkReady)
        beginHostEdit(index);
}

void CAudioWrapper::endParamEdit(CAudioParam* param, std::int32_t group, std::int32_t element)
{
    const std::int32_t index = findEditIndex(param, group, element);
    if (index >= 0 && mHostLinkReady)
        endHostEdit(index);
}

std::int32_t CAudioWrapper::getInputCount()
{
    CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
    // mInputCount includes the side-chain inputs: 4 inputs with 2 of them side-chain answer 2. One
    // lock covers both reads, so they belong to the same layout.
    return mInputCount - mSideCount;
}

std::int32_t CAudioWrapper::getOutputCount()
{
    CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
    return mOutputCount;
}

std::int32_t CAudioWrapper::getSideChainInputCount()
{
    CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
    return mSideCount;
}

double CAudioWrapper::getSampleRate()
{
    CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
    return mEnv.audioEnv->sampleRate;
}

std::int32_t CAudioWrapper::latencySamples() const
{
    // Answers 0 while there is no audio environment; the getters above use it untested and need
    // init first.
    return mEnv.audioEnv ? mEnv.audioEnv->reportedLatency : 0;
}

// The channel counts from 0 but the name from 1, so channel 2 is "IN3".
CTextString CAudioWrapper::defaultChannelName(std::int32_t channel)
{
    if (channel == 0)
        return text("L");
    if (channel == 1)
        return text("R");
    CTextString name("IN");
    name.appendNarrow(std::to_string(channel + 1).c_str());
    return name;
}

void CAudioWrapper::setInputChannelNames(const CTextStringArray& names)
{
    CCriticalSectionLock hold(mWrapperLock);
    mInputNames.clear();
    for (std::uint32_t i = 0; i < names.count(); ++i) {
        const CTextString& n = names[i];
        // An empty name or "?" is replaced by the default for its position: "", "Vox", "?" become
        // "L", "Vox", "IN3".
        mInputNames.add(n.empty() || n == "?" ? defaultChannelName(std::int32_t(i)) : n);
    }
}

CTextStringArray CAudioWrapper::inputChannelNames()
{
    CCriticalSectionLock hold(mWrapperLock);
    // Returned by value, and the result is built before the lock is released, so the caller never
    // reads the member itself.
    return mInputNames;
}

} // namespace nrv
