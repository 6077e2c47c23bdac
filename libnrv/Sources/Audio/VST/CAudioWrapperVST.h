#pragma once
// The VST2 adapter of an nrv plug-in: at once the published base class
// AudioEffectX (record, dispatcher, host calls) and the plug-in core
// nrv::CAudioWrapper. Host requests arrive as AudioEffectX virtuals and
// become core operations; the core's requests (automation, display, edits)
// become host calls. Nothing here is product-specific: identity, counts,
// parameters, programs and the graph come from the module's definition data.
//
// Threads: the dispatcher on the host's calling thread; processReplacing,
// processDoubleReplacing and processEvents on its audio thread (the thread
// that last ran a process call). setParameter, getParameter, getProgram and
// setProgram may come from either: on the audio thread they neither lock nor
// allocate (a value goes to the audio side at once and through
// CAudioHostChanges to the parameter model, which tells the host and the
// user interface; a program goes through CAudioHostChanges, and the audio
// side takes its values at a later exchange); on any other thread they run
// the full change path. Offline (process level 4) the audio thread's
// changes take the full path too, after what real time handed over, so a
// render is decided by sample position alone; so do program and value
// changes of a host that processes on the thread that resumed the plug-in
// (it serialises its calls with its blocks). The host-call lock keeps resume, suspend and
// both process calls apart for every host (when the host serialises them
// itself, as it must, the audio thread's try of the lock takes it at once).
#include "Audio/VST/CAudioWrapper.h"
#include "Audio/VST/CAudioHostChanges.h"
#include "Core/CSmallArray.h"

#include <platform/vst2/AudioEffectX.h>

#include <atomic>
#include <memory>
#include <thread>

class CAudioWrapperVST : public AudioEffectX, public nrv::CAudioWrapper, private nrv::CAudioHostChanges::CTarget {
public:
    using nrv::CAudioWrapper::operator new;
    using nrv::CAudioWrapper::operator delete;

    /// The entry's work: null when the host's VST version is 0, when the
    /// module's start-up failed or when the core's init fails (shown once).
    static AEffect* createInstance(audioMasterCallback audioMaster);

    explicit CAudioWrapperVST(audioMasterCallback audioMaster);
    ~CAudioWrapperVST() override;

    nrv::CError* init() override;

    // AudioEffect / AudioEffectX.
    /// The base dispatcher, except effCanDo "hasCockosExtensions", whose
    /// answer 0xbeef0000 does not fit the base's 32-bit signed result.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    void suspend() override;
    void resume() override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    VstInt32 getProgram() override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool string2parameter(VstInt32 index, char* text) override;
    bool setSpeakerArrangement(VstSpeakerArrangement* pluginInput, VstSpeakerArrangement* pluginOutput) override;
    bool getSpeakerArrangement(VstSpeakerArrangement** pluginInput, VstSpeakerArrangement** pluginOutput) override;
    /// The pins below the record's count (the maximum, or the last accepted
    /// arrangement's count): labelled with the channel name ("L", "R", "IN3",
    /// ...), the first of each pair stereo, with the stored arrangement's type
    /// (else mono, stereo or user-defined by the count), active when the
    /// routing runs that channel (routedChannelCount; an arrangement's
    /// routing rewrite runs them all); false from there on.
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    /// Both also take the host's process level, for hosts that switch to
    /// offline rendering (level 4) and start it before the first block.
    bool setProcessPrecision(VstInt32 precision) override;
    VstInt32 startProcess() override;
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) override;
    VstInt32 canDo(char* text) override;
    VstPlugCategory getPlugCategory() override;
    VstInt32 getGetTailSize() override;

    /// Parameter events of a block run on the audio thread: the lock-free path.
    void onParamEvent(const nrv::CAudioEvent& event) override;

    // The core's requests to the host.
    void onExtParamChanged(std::int32_t hostIndex, double value) override;
    bool updateHostDisplay() override;
    void beginHostEdit(std::int32_t index) override;
    void endHostEdit(std::int32_t index) override;

    /// The category of a "plugin-category-vst" text (1 when unknown).
    static VstPlugCategory categoryOf(const char* text);
    /// Whole-text match with "?" (one character) and "*" (any run).
    static bool matchWildcard(const char* text, const char* pattern);

    // What the tests read.
    bool hasHostCallLock() const { return mHostCallLock != nullptr; }
    bool routingFollowsArrangement() const { return mRoutingFollowsArrangement; }
    const nrv::CTextString& hostProduct() const { return mHostProduct; }
    const nrv::CTextString& hostVendor() const { return mHostVendor; }
    /// Waits until the audio thread's parameter and program changes have
    /// reached the parameter model (not on the audio thread).
    bool flushHostChanges(double seconds) { return !mHostChanges || mHostChanges->flush(seconds); }
    /// What makes a new instance's editor: a module with a user interface
    /// registers one at load (CAudioWrapperVSTEditor); without one the
    /// module reports no editor and links no GUI platform.
    using EditorFactory = AEffEditor* (*)(CAudioWrapperVST* adapter);
    /// The host's callback with this plug-in's record (0 without a host).
    VstIntPtr hostCall(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        return audioMaster ? audioMaster(getAeffect(), opcode, index, value, ptr, opt) : 0;
    }
    static void setEditorFactory(EditorFactory factory);

protected:
    void onPendingChangesApplied() override;

private:
    // CAudioHostChanges::CTarget, on its hand-over thread.
    void applyHostValue(std::int32_t index, double value) override;
    void applyHostProgram(std::int32_t program) override;
    bool onAudioThread() const { return mAudioThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    bool onResumeThread() const { return mResumeThread.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    void setParameterOnAudioThread(VstInt32 index, double value);

    template <typename T> void processBlock(T** inputs, T** outputs, VstInt32 frames, bool is64);
    void checkOffline();
    void updateChannelNames();
    static void describePin(VstPinProperties& pin, VstInt32 index, VstInt32 count,
                            const VstSpeakerArrangement* arrangement, const nrv::CTextString& name, bool active);

    std::unique_ptr<nrv::CCriticalSection> mHostCallLock;
    nrv::CByteArray mChunk;
    VstSpeakerArrangement* mInputArrangement = nullptr;
    VstSpeakerArrangement* mOutputArrangement = nullptr;
    bool mProcess64 = false;
    nrv::CTextString mHostProduct;
    nrv::CTextString mHostVendor;
    /// The host's process level is offline; written by the host's calls,
    /// read by setParameter on the audio thread.
    std::atomic<bool> mOffline{false};
    VstInt32 mInputMax = 2;
    VstInt32 mOutputMax = 2;
    bool mRoutingFollowsArrangement = true;
    std::unique_ptr<nrv::CAudioHostChanges> mHostChanges;
    std::atomic<std::thread::id> mAudioThread{};
    /// The thread of the last resume (the host's control thread).
    std::atomic<std::thread::id> mResumeThread{};
    std::atomic<VstInt32> mKnownProgram{0};
};

namespace nrv {
/// Keyboard focus on a mouse press in embedded plug-in windows (last init wins).
extern bool gFocusOnMouseDown;
} // namespace nrv
