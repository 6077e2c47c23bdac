// The audio path of the plug-in core: pieces, events, the exchange with the
// user-interface side, sample conversion at the edges; and the host-state
// operations with the silent reset run.
#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Interface/CAudioExtParam.h"
#include "Audio/Interface/CAudioExtParamList.h"
#include "Audio/Interface/CAudioInterfaceBase.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamPendingChange.h"
#include "Audio/Viz/CAudioVizCollector.h"
#include "Plugin/CAudioWrapper.h"
#include "Audio/Process/CModOutput.h"

#include <cmath>
#include <limits>
#include <emmintrin.h>

namespace nrv {
namespace {

/// Flush-to-zero and denormals-are-zero for the scope of one host call, so a
/// decaying or denormal signal never costs the graph a slow path.
class DenormalGuard {
public:
    DenormalGuard() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | 0x8040u); }
    ~DenormalGuard() { _mm_setcsr(mSaved); }

private:
    unsigned mSaved;
};

// The edge conversions (cleaning, the float range) are kernels of the
// process engine (Audio/Process/AudioKernels.h), in the generic and the
// AVX2 form.
} // namespace

bool CAudioWrapper::queueEvent(const CAudioEvent& event)
{
    if (mEventCount >= kEventCapacity)
        return false;
    CAudioEvent& e = mEvents[mEventCount++];
    e = event;
    // An event before the block runs at its start.
    if (e.position < 0)
        e.position = 0;
    return true;
}

void CAudioWrapper::sortEvents()
{
    // A stable insertion sort: blocks carry few events and nothing allocates.
    for (std::int32_t i = 1; i < mEventCount; ++i) {
        const CAudioEvent e = mEvents[i];
        std::int32_t j = i;
        for (; j > 0 && mEvents[j - 1].position > e.position; --j)
            mEvents[j] = mEvents[j - 1];
        mEvents[j] = e;
    }
}

bool CAudioWrapper::dispatchEvents(std::int32_t& length)
{
    bool ran = false;
    while (mEventCursor < mEventCount) {
        const CAudioEvent& e = mEvents[mEventCursor];
        if (e.position != mBlockPosition) {
            const std::int32_t until = e.position - mBlockPosition;
            if (until > 0 && until < length)
                length = until;
            break;
        }
        if (e.kind == CAudioEvent::kMidi)
            onMidiEvent(e);
        else if (e.kind == CAudioEvent::kParam)
            onParamEvent(e);
        ++mEventCursor;
        ran = true;
    }
    return ran;
}

void CAudioWrapper::exchange(bool firstPiece)
{
    ++mExchangeCount;
    CAudioEnv* env = mEnv.audioEnv;
    // The other side holds the exchange lock only briefly, but the audio
    // thread never waits for it: what it could not take or hand back now
    // waits for the next exchange (the next piece or block).
    // The copy is skipped while the fields agree (the other side writes the
    // second under the lock; most blocks find them equal and need no lock).
    if (firstPiece && env->timeField1 != env->timeField2 && env->exchangeLock.tryEnter()) {
        env->timeField1 = env->timeField2;
        env->exchangeLock.leave();
    }
    CAudioParamPendingList pending;
    if (mEnv.collector->tryTakePendingList(pending)) {
        CAudioParamCollector::applyPendingList(pending);
        mApplied.append(pending);
    }
    // Freed on the side that made them, never here.
    mEnv.collector->tryReturnAppliedList(mApplied);
    onPendingChangesApplied();
    if (firstPiece && mVizCollector)
        mVizCollector->processAudio();
}

void CAudioWrapper::copyInputs(void* const* inputs, std::int32_t offset, std::int32_t length)
{
    double* buffers[kAudioPortChannels];
    const CAudioKernels& kernels = audioKernels();
    const std::int32_t count = mInput.declaredCount;
    const std::int32_t hostCount = mInputCount;
    for (std::int32_t c = 0; c < count; ++c) {
        double* b = mPool->take(length);
        const void* source = nullptr;
        if (inputs && c < hostCount)
            source = mInputInterleaved ? inputs[0] : inputs[c];
        if (!source) {
            for (std::int32_t i = 0; i < length; ++i)
                b[i] = 0.0;
        } else if (mInputInterleaved) {
            for (std::int32_t i = 0; i < length; ++i) {
                const std::size_t at = std::size_t(offset + i) * std::size_t(hostCount) + std::size_t(c);
                b[i] = cleanEdgeInput(mInput64 ? static_cast<const double*>(source)[at]
                                               : static_cast<const float*>(source)[at]);
            }
        } else if (mInput64) {
            kernels.fromDoubles(b, static_cast<const double*>(source) + offset, length);
        } else {
            kernels.fromFloats(b, static_cast<const float*>(source) + offset, length);
        }
        buffers[c] = b;
    }
    mInput.feed(buffers, count, length);
}

bool CAudioWrapper::sharesRunChannel(void* const* outputs, std::int32_t c, std::int32_t produced) const
{
    for (std::int32_t k = 0; k < produced && k < mOutputCount; ++k)
        if (outputs[k] == outputs[c])
            return true;
    return false;
}

void CAudioWrapper::writeOutputs(void* const* outputs, std::int32_t offset, std::int32_t length)
{
    if (!outputs)
        return;
    const CAudioPort* port = mOutput->mainPort;
    const std::int32_t produced = port ? port->channelCount : 0;
    const CAudioKernels& kernels = audioKernels();
    for (std::int32_t c = 0; c < mOutputCount; ++c) {
        void* target = mOutputInterleaved ? outputs[0] : outputs[c];
        if (!target)
            continue;
        const double* b = c < produced && port->channelRefs[c] ? port->channelRefs[c]->buffer : nullptr;
        const std::int32_t n = b ? (mOutput->blockLength < length ? mOutput->blockLength : length) : 0;
        // Older hosts put one buffer behind several pins: silence for a pin
        // the graph does not run must not overwrite a channel it does run.
        if (!b && c >= produced && !mOutputInterleaved && sharesRunChannel(outputs, c, produced))
            continue;
        if (!mOutputInterleaved) {
            if (mOutput64) {
                double* t = static_cast<double*>(target) + offset;
                kernels.toDoubles(t, b, n);
                for (std::int32_t i = n; i < length; ++i)
                    t[i] = 0.0;
            } else {
                float* t = static_cast<float*>(target) + offset;
                kernels.toFloats(t, b, n);
                for (std::int32_t i = n; i < length; ++i)
                    t[i] = 0.0f;
            }
            continue;
        }
        for (std::int32_t i = 0; i < length; ++i) {
            const double v = i < n ? cleanEdgeOutput(b[i]) : 0.0;
            const std::size_t at = std::size_t(offset + i) * std::size_t(mOutputCount) + std::size_t(c);
            if (mOutput64)
                static_cast<double*>(target)[at] = v;
            else
                static_cast<float*>(target)[at] = edgeFloat(v);
        }
    }
}

void CAudioWrapper::runPiece(void* const* inputs, void* const* outputs, std::int32_t offset, std::int32_t length)
{
    copyInputs(inputs, offset, length);
    mMain->process();
    mOutput->run();
    writeOutputs(outputs, offset, length);
    mOutput->releaseInputs();
}

void CAudioWrapper::process(void* const* inputs, void* const* outputs, std::int32_t frames)
{
    mPieceCount = 0;
    mExchangeCount = 0;
    if (frames <= 0 || !mMain || !mOutput) {
        mEventCount = 0;
        return;
    }
    DenormalGuard denormals;
    const std::int32_t latency = mEnv.audioEnv->reportedLatency;
    sortEvents();
    mEventCursor = 0;
    mBlockPosition = 0;
    bool first = true;
    std::int32_t offset = 0;
    std::int32_t remaining = frames;
    const double rate = mEnv.audioEnv->sampleRate;
    // Where this block starts, and where its first piece ends: the time the
    // next visual-data body reports.
    mEnv.audioEnv->streamTime.store(mTime, std::memory_order_relaxed);
    mEnv.audioEnv->reportedTime.store(mTime + double(frames < kMaxPiece ? frames : kMaxPiece) / rate,
                                      std::memory_order_relaxed);
    while (remaining > 0) {
        std::int32_t piece = remaining < kMaxPiece ? remaining : kMaxPiece;
        const bool ran = dispatchEvents(piece);
        if (first || ran)
            exchange(first);
        first = false;
        runPiece(inputs, outputs, offset, piece);
        if (mPieceCount < std::int32_t(sizeof mPieceLengths / sizeof mPieceLengths[0]))
            mPieceLengths[mPieceCount] = piece;
        ++mPieceCount;
        offset += piece;
        mBlockPosition += piece;
        mTime += double(piece) / rate;
        remaining -= piece;
    }
    if (mEnv.audioEnv->reportedLatency != latency)
        onLatencyChange();
    mEventCount = 0;
}

void CAudioWrapper::onLatencyChange()
{
    latencyChanged = true;
    latencyReported = false;
    setParam(mLatencyChangeParam, 1.0);
}

void CAudioWrapper::onMidiEvent(const CAudioEvent&) {}

void CAudioWrapper::onParamEvent(const CAudioEvent& event)
{
    if (CAudioExtParam* p = mExtParams ? mExtParams->at(event.type) : nullptr)
        p->setNormalizedValue(event.value);
}

bool CAudioWrapper::setSampleRate(double rate)
{
    if (!std::isfinite(rate) || rate < kMinSampleRate || rate > kMaxSampleRate)
        return false;
    CAudioEnv* env = mEnv.audioEnv;
    {
        CCriticalSectionLock hold(env->exchangeLock);
        if (rate == env->sampleRate)
            return true;
        env->sampleRate = rate;
        mLayoutChanged = true;
    }
    mInterfaceBase->sendSampleRate(-1);
    return true;
}

void CAudioWrapper::setOffline(bool offline)
{
    // At once, not through the parameter's pending change: the block that
    // takes an edit must already see the mode it is rendered in.
    mEnv.audioEnv->offline.store(offline, std::memory_order_relaxed);
    if (offline != mOffline) {
        mOffline = offline;
        setParam(mOfflineParam, offline ? 1.0 : 0.0);
    }
    std::int32_t mode = 0;
    if (offline) {
        const double rate = mEnv.audioEnv->sampleRate;
        mode = mOfflineOversampling + (rate < 72000.0 ? 1 : rate < 144000.0 ? 0 : -1);
        mode = mode < 0 ? 0 : mode > 3 ? 3 : mode;
    } else {
        mode = mRtOversampling - 1;
    }
    if (mode != mOversamplingMode) {
        mOversamplingMode = mode;
        setParam(mOversamplingParam, double(mode));
    }
}

void CAudioWrapper::setHostTempo(double tempo)
{
    if (!mUseHostTempo || tempo == mHostTempo)
        return;
    mHostTempo = tempo;
    setParam(mTempoParam, tempo);
}

void CAudioWrapper::setHostRecording(bool recording)
{
    if (!mUseHostRecording || recording == mHostRecordingState)
        return;
    mHostRecordingState = recording;
    setParam(mRecordingParam, recording ? 1.0 : 0.0);
}

void CAudioWrapper::setInputFormat(std::int32_t channels, bool is64, bool interleaved, std::int32_t sideChannels, bool,
                                   bool)
{
    mInput64 = is64;
    mInputInterleaved = interleaved;
    if (channels < 0)
        channels = 0;
    if (sideChannels < 0)
        sideChannels = 0;
    const std::int32_t total = channels + sideChannels;
    if (total != mInputCount || sideChannels != mSideCount) {
        CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
        mInputCount = total;
        mSideCount = sideChannels;
        mLayoutChanged = true;
    }
}

void CAudioWrapper::setOutputFormat(std::int32_t channels, bool is64, bool interleaved)
{
    mOutput64 = is64;
    mOutputInterleaved = interleaved;
    if (channels < 0)
        channels = 0;
    if (channels != mOutputCount) {
        CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
        mOutputCount = channels;
        mLayoutChanged = true;
    }
    if (mOutput) {
        mOutput->doublePrecision = is64;
        mOutput->interleaved = interleaved;
        mOutput->hostChannelCount = channels;
    }
}

void CAudioWrapper::resume()
{
    {
        CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
        if (mEnv.audioEnv->running)
            return;
        mEnv.audioEnv->running = true;
    }
    mInterfaceBase->sendStartViz(-1);
    if (!mVizAlwaysActive)
        mInterfaceBase->sendClearClient();
    reset();
}

void CAudioWrapper::reserveBuffers(std::int32_t frames)
{
    if (!mPool || frames < 1)
        return;
    // Whole pieces and the block's last, shorter one.
    mPool->reserve((frames < kMaxPiece ? frames : kMaxPiece) * 8, kSpareBuffers);
    if (frames > kMaxPiece && frames % kMaxPiece != 0)
        mPool->reserve((frames % kMaxPiece) * 8, kSpareBuffers);
}

void CAudioWrapper::suspend()
{
    {
        CCriticalSectionLock hold(mEnv.audioEnv->exchangeLock);
        if (!mEnv.audioEnv->running)
            return;
        mEnv.audioEnv->running = false;
    }
    reset();
    if (mMain)
        mMain->prepare();
    if (mOutput)
        mOutput->prepare();
    if (!mVizAlwaysActive)
        mInterfaceBase->sendStopViz(-1);
    if (mVizCollector)
        mVizCollector->clearQueues();
    if (mVizAlwaysActive)
        mInterfaceBase->sendClearClient();
}

void CAudioWrapper::applyLayout()
{
    // The routing may have changed since the last layout (a preset, the
    // host's arrangement, the user): its channel count is read every time.
    const std::int32_t active = routedChannelCount(mInputCount);
    if (!mLayoutChanged && active == mInput.declaredCount)
        return;
    if (mLayoutChanged)
        mInterfaceBase->sendIoChannelCounts(-1);
    mLayoutChanged = false;
    mInput.setChannels(mEnv.audioEnv->sampleRate, active);
}

void CAudioWrapper::reset()
{
    if (!mMain || !mOutput)
        return;
    DenormalGuard denormals;
    applyLayout();
    // The events queued at position 0 run, wherever they stand in the queue.
    sortEvents();
    mEventCursor = 0;
    mBlockPosition = 0;
    std::int32_t one = 1;
    dispatchEvents(one);
    exchange(true);
    const std::int32_t latency = mEnv.audioEnv->reportedLatency;
    // One silent sample through the graph; nothing reaches the host.
    const bool interleaved = mInputInterleaved;
    mInputInterleaved = false;
    copyInputs(nullptr, 0, 1);
    mInputInterleaved = interleaved;
    mMain->process();
    mOutput->run();
    mOutput->releaseInputs();
    mTime += 1.0 / mEnv.audioEnv->sampleRate;
    if (mEnv.audioEnv->reportedLatency != latency)
        onLatencyChange();
    mEventCount = 0;
}

} // namespace nrv
