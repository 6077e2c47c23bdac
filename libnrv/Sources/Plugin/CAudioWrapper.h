#pragma once
// The host-neutral core of one plug-in instance. A host adapter derives from
// it, implements the host-facing operations and forwards the host's calls.
//
// init builds the instance tree from the application's shared definition
// data: a root, the run-time template named by "shared::audio"'s
// "plugin-tag" as child "plugin", the project attributes (name, vendor,
// channel and group counts, code, version, tail, optional features), the
// collaborators below "plugin", the main process ("shared::audio.modMain")
// and the output node ("shared::audio.modOutput"), joined as host input ->
// main -> output. Nothing of the definition is sorrelgeq's own: any nrv
// module with these objects runs here.
//
// process cuts a host block into pieces of at most 512 samples (also ending
// at the next queued event), runs the events due at a piece's start, takes
// the user-interface side's pending parameter changes before the block's
// first piece and before every piece at which an event ran, and converts
// between the host's 32/64-bit planar or interleaved samples and the graph's
// 64-bit buffers at the edges.
//
// Threads: process on the host's audio thread (no allocation once the
// buffers are warm, no lock but the environment's short exchange lock); the
// rest on the host's calling thread. The adapter's host-call lock keeps
// resume, suspend and process apart; the wrapper lock guards the channel
// names and is taken before any parameter lock.
#include "Audio/Interface/CAudioExtParamHostBridge.h"
#include "Plugin/CAudioHostInput.h"
#include "Audio/Interface/CAudioInterfaceDataProvider.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Process/CAudioProcessEnv.h"
#include "Audio/Process/CAudioRoutingInfoProvider.h"
#include "Core/CCriticalSection.h"
#include "Core/CError.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"
#include "Core/CTextStringArray.h"
#include "Core/CUpdateNotifier.h"

#include <cstdint>

namespace nrv {

class CAudioBufferPool;
class CAudioCCTable;
class CAudioEnv;
class CAudioExtParamList;
class CAudioInterfaceBase;
class CAudioParam;
class CAudioParamCollector;
class CAudioParamRegistry;
class CAudioProcessBase;
class CAudioVizCollector;
class CModOutput;
class CObject;

/// One timed event of a host block.
struct CAudioEvent {
    static constexpr std::int32_t kMidi = 0;
    static constexpr std::int32_t kParam = 1;
    std::int32_t position = 0;
    std::int32_t kind = kMidi;
    /// MIDI: message type (status >> 4), channel, data 1, data 2 (7 bits).
    /// Parameter: index = type field; value = normalized value.
    std::int32_t type = 0;
    std::int32_t channel = 0;
    std::int32_t data1 = 0;
    std::int32_t data2 = 0;
    double value = 0.0;
};

class CAudioWrapper : public CAudioExtParamHostBridge,
                      public CAudioInterfaceDataProvider,
                      public CAudioRoutingInfoProvider {
public:
    /// Longest piece the graph ever sees.
    static constexpr std::int32_t kMaxPiece = 512;
    /// Events one block can queue; more are dropped (the queue never grows
    /// on the audio thread).
    static constexpr std::int32_t kEventCapacity = 1024;
    /// Host sample rates the core accepts; others are refused.
    static constexpr double kMinSampleRate = 8000.0;
    static constexpr double kMaxSampleRate = 384000.0;

    // Both bases bring the framework allocator; one pair serves the object.
    using CAudioExtParamHostBridge::operator new;
    using CAudioExtParamHostBridge::operator delete;

    CAudioWrapper();
    CAudioWrapper(const CAudioWrapper&) = delete;
    CAudioWrapper& operator=(const CAudioWrapper&) = delete;
    ~CAudioWrapper() override;

    // Set-up.
    /// Builds the instance; an error leaves what was built for the destructor.
    virtual CError* init();
    /// After the adapter's own set-up: data provider, collector start, one
    /// resume/suspend over a silent sample; host notifications from here on.
    void finishInit();

    // Requests to the host (the adapter implements them).
    void onExtParamChanged(std::int32_t hostIndex, double value) override = 0;
    virtual bool updateHostDisplay() = 0;
    virtual void beginHostEdit(std::int32_t index) = 0;
    virtual void endHostEdit(std::int32_t index) = 0;
    virtual bool resizeHostWindow(std::int32_t width, std::int32_t height);
    /// A new graph latency: latency changed, not reported, "host-latency-change" 1.
    virtual void onLatencyChange();
    virtual void onMidiEvent(const CAudioEvent& event);
    /// Sets the externalized parameter of the event's index (in range only).
    virtual void onParamEvent(const CAudioEvent& event);

    // Host state (host's calling thread).
    /// Rates outside 8 kHz..384 kHz or not finite are refused (false).
    bool setSampleRate(double rate);
    void setOffline(bool offline);
    void setHostTempo(double tempo);
    void setHostRecording(bool recording);
    void setInputFormat(std::int32_t channels, bool is64, bool interleaved, std::int32_t sideChannels, bool side64,
                        bool sideInterleaved);
    void setOutputFormat(std::int32_t channels, bool is64, bool interleaved);
    void resume();
    void suspend();
    /// Spare graph buffers for the pieces of blocks of frames (kSpareBuffers
    /// per piece length), so that a crossfade after a program or design
    /// change, which runs a second module beside the current one, takes its
    /// buffers without an allocation on the audio thread.
    void reserveBuffers(std::int32_t frames);
    static constexpr std::int32_t kSpareBuffers = 2 * kAudioPortChannels;
    /// Runs the graph over one silent sample (applies layout changes).
    void reset();

    // Audio thread.
    /// inputs/outputs: planar pointer arrays, or element 0 interleaved; the
    /// sample width and layout as set by the format operations.
    void process(void* const* inputs, void* const* outputs, std::int32_t frames);
    /// Queues an event for the coming block; false when the queue is full.
    /// A negative position counts as 0.
    bool queueEvent(const CAudioEvent& event);

    // Chunks (host's calling thread): the state chunk of CAudioStateChunk.
    CError* acquireChunk(CByteArray& out, bool isProgram, bool withPrefix);
    CError* activateChunk(const std::uint8_t* data, std::int32_t size, bool isProgram, bool withPrefix);

    // Data provider.
    std::int32_t getInternalChannelCount() override { return intChannelCount; }
    std::int32_t getGroupCount() override { return groupCount; }
    std::int32_t getInputCount() override;
    std::int32_t getOutputCount() override;
    std::int32_t getSideChainInputCount() override;
    double getSampleRate() override;
    void beginParamEdit(CAudioParam* param, std::int32_t group, std::int32_t element) override;
    void endParamEdit(CAudioParam* param, std::int32_t group, std::int32_t element) override;
    /// Sets the channel-name parameter to the host's input and side-chain
    /// names as one undo step "Channel label import" (none when they match).
    void importChannelLabels(CAttrMap& args) override;

    // Routing parameters (CAudioWrapperRouting.cpp).
    /// After a preset: updateRoutingParams(false, ...) under the wrapper lock.
    void updateRoutingInfo(CAudioParamUndoData* undoData, CAudioParamPendingList* batchList) override;
    /// Rewrites the "io-params" routing parameters to the default layout for
    /// the host's channels when they hold a default layout now. force arms
    /// the updates (the host adapter, once it has named the channels); before
    /// that, unforced calls change nothing. The caller holds the wrapper lock.
    void updateRoutingParams(bool force, CAudioParamUndoData* undoData, CAudioParamPendingList* batchList);
    /// The lock of the channel names and routing rewrites.
    CCriticalSection& wrapperLock() { return mWrapperLock; }
    /// Names of the host's side-chain inputs (under the wrapper lock).
    void setSideChainChannelNames(const CTextStringArray& names);
    bool useRouting() const { return mUseRouting; }

    // Channel names (under the wrapper lock).
    /// Names of the host's main inputs; resized, empty or "?" entries get the default.
    void setInputChannelNames(const CTextStringArray& names);
    CTextStringArray inputChannelNames();
    /// "L", "R", then "IN3", "IN4", …
    static CTextString defaultChannelName(std::int32_t channel);

    // What the adapter reads.
    const CTextString& pluginName() const { return mPluginName; }
    const CTextString& vendorName() const { return mVendorName; }
    std::uint32_t pluginCode() const { return mPluginCode; }
    std::int32_t versionMajor() const { return mVersion[0]; }
    std::int32_t versionMinor() const { return mVersion[1]; }
    std::int32_t versionBuild() const { return mVersion[2]; }
    bool hasTail() const { return mHasTail; }
    double tailSeconds() const { return mTail; }
    bool forceTwoChannels() const { return mForceTwoChannels; }
    bool symmetricIo() const { return mSymmetricIo; }
    bool useHostTempo() const { return mUseHostTempo; }
    bool useHostRecording() const { return mUseHostRecording; }
    std::int32_t latencySamples() const;
    bool hostLinkReady() const { return mHostLinkReady; }
    CObject* instanceRoot() const { return mRoot; }
    CObject* project() const { return mProject; }
    CAudioExtParamList* extParams() const { return mExtParams; }
    CAudioParamRegistry* registry() const { return mRegistry; }
    CAudioParamCollector* collector() const { return mEnv.collector; }
    CAudioEnv* audioEnv() const { return mEnv.audioEnv; }
    /// Overrides the internal channel count (the adapter's two-channel hosts).
    void setInternalChannelCount(std::int32_t count) { intChannelCount = count; }

    // Latency flags, read and cleared by the adapter.
    bool latencyChanged = true;
    bool latencyReported = false;
    /// Sets "host-latency-change" (the adapter's resume writes 0).
    void setLatencyChangeParam(double value);
    /// Pieces the last process call ran (tests of the cutting).
    std::int32_t lastPieceCount() const { return mPieceCount; }
    const std::int32_t* lastPieceLengths() const { return mPieceLengths; }
    /// Times the pending changes were taken in the last process call.
    std::int32_t lastExchangeCount() const { return mExchangeCount; }
    /// Channels the graph runs over: the host input node's, fixed at each
    /// resume and suspend to the host's main inputs as far as the in-routing
    /// names them (routedChannelCount). Host outputs above it get silence.
    std::int32_t graphChannelCount() const { return mInput.declaredCount; }
    /// Of hostChannels host inputs, those the graph must run: all of them
    /// without routing or with side-chain inputs; with routing the highest
    /// host channel "in-routing" names, at most hostChannels and at least 1.
    /// Takes the in-routing parameter's lock (never on the audio thread).
    std::int32_t routedChannelCount(std::int32_t hostChannels);

protected:
    /// Audio thread, after each take of the pending changes: the adapter
    /// re-asserts values its host set on the audio thread that the other
    /// side has not applied yet (so an older pending change never wins).
    virtual void onPendingChangesApplied() {}
    CError* acquirePluginCode();
    CError* parseVersion();

private:
    void runPiece(void* const* inputs, void* const* outputs, std::int32_t offset, std::int32_t length);
    void exchange(bool firstPiece);
    /// Orders the queued events by position (stable).
    void sortEvents();
    bool dispatchEvents(std::int32_t& length);
    void copyInputs(void* const* inputs, std::int32_t offset, std::int32_t length);
    void writeOutputs(void* const* outputs, std::int32_t offset, std::int32_t length);
    /// Output pin c has the buffer of one of the first `produced` pins.
    bool sharesRunChannel(void* const* outputs, std::int32_t c, std::int32_t produced) const;
    void applyLayout();
    void setParam(CAudioParam* param, double value);

    CObject* mRoot = nullptr;
    CObject* mProject = nullptr;
    CObject* mPlugin = nullptr;
    CAudioExtParamList* mExtParams = nullptr;
    CAudioParamRegistry* mRegistry = nullptr;
    CAudioInterfaceBase* mInterfaceBase = nullptr;
    CAudioVizCollector* mVizCollector = nullptr;
    CAudioCCTable* mCCTable = nullptr;
    CAudioBufferPool* mPool = nullptr;
    CAudioProcessEnv mEnv;
    CAudioHostInput mInput;
    CAudioProcessBase* mMain = nullptr;
    CAudioProcessBase* mOutputProcess = nullptr;
    CModOutput* mOutput = nullptr;
    CTextString mMainName;
    CTextString mOutputName;
    CTextString mPluginName;
    CTextString mVendorName;

    std::uint32_t mPluginCode = 0;
    std::int32_t intChannelCount = 0;
    std::int32_t groupCount = 0;
    std::int32_t mVersion[3] = {0, 0, 0};
    bool mHasTail = false;
    double mTail = 0.0;
    bool mForceTwoChannels = false;
    bool mUseSideChain = false;
    bool mVizAlwaysActive = false;
    bool mSymmetricIo = false;
    bool mHostLinkReady = false;

    /// Listens to every notification of the parameter registry (programs
    /// selected, renamed, banks loaded): a change that did not come from this
    /// core asks the host to re-read values, names and programs.
    class CProgramChangeListener : public CUpdateListener {
    public:
        explicit CProgramChangeListener(CAudioWrapper& owner) : mOwner(owner) {}
        void onUpdate(const CUpdateRecord& record) override;

    private:
        CAudioWrapper& mOwner;
    };
    CProgramChangeListener mProgramChangeListener{*this};

    std::int32_t mInputCount = 1;
    std::int32_t mOutputCount = 1;
    std::int32_t mSideCount = 0;
    bool mLayoutChanged = true;
    bool mInput64 = false, mInputInterleaved = false;
    bool mOutput64 = false, mOutputInterleaved = false;

    CCriticalSection mWrapperLock;
    CTextStringArray mInputNames;
    CTextStringArray mSideChainNames;

    /// Default-layout test of the routing parameters (their locks held).
    bool routingIsDefault(std::int32_t channels) const;
    bool mUseRouting = false;
    bool mUseMidSide = false;
    bool mRoutingArmed = false;
    CAudioParam* mInChannelNamesParam = nullptr;
    CAudioParam* mGroupNamesParam = nullptr;
    CAudioParam* mInRoutingParam = nullptr;
    CAudioParam* mGroupingParam = nullptr;
    CAudioParam* mOutRoutingParam = nullptr;
    CAudioParam* mMsPairsParam = nullptr;
    CAudioParam* mSideChainParam = nullptr;
    CAudioParam* mSideChainMuteParam = nullptr;

    CAudioEvent* mEvents = nullptr;
    std::int32_t mEventCount = 0;
    std::int32_t mEventCursor = 0;
    std::int32_t mBlockPosition = 0;

    std::int32_t mRtOversampling = 0;
    std::int32_t mOfflineOversampling = 1;
    std::int32_t mOversamplingMode = 0;
    double mHostTempo = -1.0;
    bool mHostRecordingState = false;
    bool mUseHostTempo = false;
    bool mUseHostRecording = false;
    bool mOffline = false;
    double mTime = 0.0;

    CAudioParam* mOversamplingParam = nullptr;
    CAudioParam* mOfflineParam = nullptr;
    CAudioParam* mLatencyChangeParam = nullptr;
    CAudioParam* mTempoParam = nullptr;
    CAudioParam* mRecordingParam = nullptr;
    CAudioParam* mBypassParam = nullptr;

    /// (element << 8) | group per collected parameter → host index.
    struct EditKey {
        const CAudioParam* param;
        std::int32_t key;
    };
    CSmallArray<EditKey, 8> mEditLookup;
    std::int32_t findEditIndex(const CAudioParam* param, std::int32_t group, std::int32_t element) const;

    std::int32_t mPieceCount = 0;
    std::int32_t mPieceLengths[64] = {};
    std::int32_t mExchangeCount = 0;
    /// Changes the audio thread applied that the collector has not taken
    /// back yet (its exchange lock was busy).
    CAudioParamPendingList mApplied;
};

} // namespace nrv
