#include "Audio/Processes/CModFilterFIRModule.h"

#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/CAudioProcessEnv.h"
#include "Audio/Modules/CAudioProcessTerminalBase.h"
#include "Audio/Processes/CModFilterFIRBuilder.h"
#include "Core/CDebugLog.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace nrv {
namespace {

// Filter elements of one module; the parameter's range is far smaller, this
// only bounds a snapshot built from a corrupt value.
constexpr std::int32_t kMaxElements = 64;
// The first partition level of the convolution engine covers 2^4 .. 2^14.
constexpr std::int32_t kMinLatencyLevel = 4;
constexpr std::int32_t kMaxLatencyLevel = 14;
constexpr double kFixedDesignRate = 44100.0;

/// Halves away from zero; false (out untouched) for NaN and huge values.
bool roundedInt(double v, std::int32_t& out)
{
    if (!std::isfinite(v) || std::fabs(v) > 1e9)
        return false;
    out = std::int32_t(v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v));
    return true;
}

// The fade's room is reserved for this rate, so a host that moves up to it
// does not make the audio side allocate.
constexpr double kFadeRoomRate = 192000.0;
constexpr std::int32_t kMaxFadeSamples = 100000000;

std::int32_t fadeSamples(double rate, double seconds)
{
    const double fade = std::round(rate * seconds);
    return fade >= 1.0 ? (fade < double(kMaxFadeSamples) ? std::int32_t(fade) : kMaxFadeSamples) : 1;
}

bool isValid(const CAudioParamStorage* values)
{
    return values && values->hasFormatSet() && (values->getGroupCount() > 0 || !values->getDefaults().empty());
}

std::string narrowName(const CTextString* name)
{
    std::string out;
    if (name)
        for (std::uint32_t i = 0; i < name->length(); ++i)
            out.push_back(char(std::uint8_t(name->at(i))));
    return out;
}

} // namespace

CModFilterFIRModule::~CModFilterFIRModule()
{
    delete mDesigned;
    if (mJob) {
        // The builder may be designing on this module's generators right now.
        mJob->detach();
        mJob->release();
    }
}

void CModFilterFIRModule::registerParams()
{
    mCount.values = registerSlot(0, &mCount.changed);
    mIndex.values = registerSlot(1, &mIndex.changed);
    mLatency.values = registerSlot(2, &mLatency.changed);
    mFixedRate.values = registerSlot(3, &mFixedRate.changed);
}

void CModFilterFIRModule::init()
{
    if (!mInitPending)
        return;
    mInitPending = false;
    const CAudioProcessDefBase* def = owner ? owner->definition : nullptr;
    mFadeTime = owner ? owner->getCrossFadeTime() : 0.0001;
    mJob = new CModFilterFIRJob(fadeSamples(sampleRate, mFadeTime));
    const std::int32_t room = fadeSamples(kFadeRoomRate, mFadeTime);
    mJob->handover.reserveFade(room < (1 << 16) ? room : (1 << 16));
    mJob->processName = narrowName(owner ? owner->name : nullptr);
    if (!def)
        return;
    mZeroLatency = def->getAttrBool(CTextString("is-zero-latency"));

    // "gen-array" is optional: an empty one is no error, only no filter.
    const CTextString arrayAttr("gen-array");
    const CTextString arrayPath = def->getAttrText(arrayAttr);
    CAudioFilterGenArray* array = nullptr;
    if (!arrayPath.empty()) {
        if (CError* error = def->findObjectByAttr(arrayAttr, array)) {
            logError(error);
            delete error;
            array = nullptr;
        }
    }
    mJob->generators = array;
    if (!array) {
        std::string line = "The 'gen-array' '" + narrowName(&arrayPath) + "' not found.";
        if (!mJob->processName.empty())
            line += " // " + mJob->processName;
        logText(line.c_str(), true);
    }

    mPointsIndex = mPoints2Index = mPoints3Index = -1;
    const std::uint32_t slotCount = def->allocSlotCount();
    std::uint32_t seen = 0;
    // The same bounded walk over slot indices as the terminal's table.
    for (std::int32_t index = 0; seen < slotCount && index < 65536; ++index) {
        const CAudioParamAllocDef* slot = def->findAllocSlot(index);
        if (!slot)
            continue;
        ++seen;
        const CTextString& name = slot->getParamName();
        if (name == CTextString("count") || name == CTextString("index") || name == CTextString("latency") ||
            name == CTextString("fixsr"))
            continue;
        const std::int32_t p = std::int32_t(mGenParams.size());
        mJob->names.obtain(name)->value = p;
        mGenParams.add(registerSlot(index, &mGenChanged));
        if (name == CTextString("points"))
            mPointsIndex = p;
        else if (name == CTextString("points2"))
            mPoints2Index = p;
        else if (name == CTextString("points3"))
            mPoints3Index = p;
    }

    mSyntheticCount = 0;
    mElementSizeIndex = -1;
    mElementCountIndex[0] = mElementCountIndex[1] = mElementCountIndex[2] = -1;
    if (mPointsIndex < 0) {
        reserveSnapshots();
        return;
    }
    const std::int32_t n = std::int32_t(mGenParams.size());
    // A name the definition declares itself keeps its parameter's value;
    // the gathered size or count is then written nowhere.
    auto addSynthetic = [&](const char* text, std::int32_t& index) {
        const CTextString name(text);
        if (mJob->names.find(name))
            return;
        index = n + mSyntheticCount++;
        mJob->names.obtain(name)->value = index;
    };
    addSynthetic("element-size", mElementSizeIndex);
    addSynthetic("element-count", mElementCountIndex[0]);
    if (mPoints2Index >= 0)
        addSynthetic("element-count2", mElementCountIndex[1]);
    if (mPoints3Index >= 0)
        addSynthetic("element-count3", mElementCountIndex[2]);
    reserveSnapshots();
}

void CModFilterFIRModule::reserveSnapshots()
{
    // The snapshots are taken on the audio thread: every one gets the room
    // of the largest the element bound allows (each points source at its
    // element size) before the first.
    std::uint32_t points = 0;
    for (std::int32_t position : {mPointsIndex, mPoints2Index, mPoints3Index}) {
        if (position < 0)
            continue;
        const CAudioParamStorage* p = mGenParams[std::uint32_t(position)];
        const std::int32_t size = p && p->hasFormatSet() ? p->getFormat().elementSize : 1;
        points += std::uint32_t(kMaxElements) * std::uint32_t(size);
    }
    const std::uint32_t row = std::uint32_t(mGenParams.size()) + std::uint32_t(mSyntheticCount);
    mJob->reserveRequests(std::uint32_t(kMaxElements) * row, points, std::uint32_t(kMaxElements));
}

void CModFilterFIRModule::reset()
{
    if (mJob)
        mJob->handover.restart();
}

double CModFilterFIRModule::readValue(const CAudioParamStorage* values, std::int32_t element, double fallback,
                                      bool* valid) const
{
    const bool ok = isValid(values);
    if (valid)
        *valid = ok;
    if (!ok)
        return fallback;
    const std::int32_t g = values->getFormat().isSingleGroup ? 0 : groupIndex;
    const std::int32_t e = values->getFormat().isSingleElement ? 0 : element;
    return values->getValue(g, e, fallback);
}

void CModFilterFIRModule::gatherPoints(std::int32_t& call, std::int32_t position, CModFilterFIRRequest& request,
                                       std::int32_t& elementTotal)
{
    if (position < 0)
        return;
    const CAudioParamStorage* p = mGenParams[std::uint32_t(position)];
    const std::int32_t g = p && p->getFormat().isSingleGroup ? 0 : groupIndex;
    const std::int32_t a = isValid(p) ? p->getElementCount(g) : 0;
    const std::int32_t c = p ? p->getFormat().elementSize : 1;
    const double* source = a > 0 ? p->getGroupValues(g) : nullptr;
    double* row = request.values.data();
    if (call == 0 && mElementSizeIndex >= 0)
        row[mElementSizeIndex] = double(c);
    // Copied, not pointed at: the build may run after the values moved on.
    if (source) {
        const std::uint32_t at = request.points.size();
        request.points.setSize(at + std::uint32_t(a) * std::uint32_t(c));
        std::memcpy(request.points.data() + at, source, sizeof(double) * std::size_t(a) * std::size_t(c));
    }
    request.hasPoints = !request.points.empty();
    const std::int32_t countIndex = call < 3 ? mElementCountIndex[call] : -1;
    if (countIndex >= 0)
        row[countIndex] = double(a);
    ++call;
    elementTotal += a;
}

void CModFilterFIRModule::snapshot(CModFilterFIRRequest& r)
{
    r.designable = false;
    r.zeroLatency = mZeroLatency;
    r.elements.clear();
    r.points.clear();
    r.hasPoints = false;
    const std::int32_t n = std::int32_t(mGenParams.size());
    r.valueCount = n + mSyntheticCount;
    r.values.clear();
    if (!mJob->generators)
        return;
    for (const CAudioParamStorage* p : mGenParams)
        if (!isValid(p))
            return;

    // Row 0 first holds the synthetic values; every element row copies them.
    r.values.setSize(std::uint32_t(r.valueCount));
    for (std::int32_t k = 0; k < r.valueCount; ++k)
        r.values[std::uint32_t(k)] = 0.0;
    std::int32_t call = 0;
    std::int32_t total = 0;
    gatherPoints(call, mPointsIndex, r, total);
    gatherPoints(call, mPoints2Index, r, total);
    gatherPoints(call, mPoints3Index, r, total);

    bool valid = false;
    std::int32_t count = 1;
    const double countValue = readValue(mCount.values, elementIndex, 1.0, &valid);
    if (valid && !roundedInt(countValue, count))
        count = 0;
    r.designable = true;
    if (count > kMaxElements)
        count = kMaxElements;
    std::uint32_t rows = 0;
    for (std::int32_t j = 0; j < count; ++j) {
        const std::int32_t e = elementIndex + j;
        std::int32_t gi = 0;
        const double indexValue = readValue(mIndex.values, e, 0.0, &valid);
        if (valid && !roundedInt(indexValue, gi))
            continue;
        CAudioFilterGen* generator = mJob->generators->getGenerator(gi);
        if (!generator)
            continue;
        const std::uint32_t at = rows * std::uint32_t(r.valueCount);
        if (rows > 0) {
            r.values.setSize(at + std::uint32_t(r.valueCount));
            for (std::int32_t k = n; k < r.valueCount; ++k)
                r.values[at + std::uint32_t(k)] = r.values[std::uint32_t(k)];
        }
        for (std::int32_t k = 0; k < n; ++k)
            r.values[at + std::uint32_t(k)] = readValue(mGenParams[std::uint32_t(k)], e, 0.0, nullptr);
        const bool fixed = readValue(mFixedRate.values, e, 0.0, nullptr) >= 0.5;
        r.elements.add(CModFilterFIRRequest::Element{generator, fixed ? kFixedDesignRate : sampleRate});
        ++rows;
    }
    std::int32_t level = 7;
    const double latencyValue = readValue(mLatency.values, elementIndex, 7.0, &valid);
    if (!valid || !roundedInt(latencyValue, level))
        level = 7;
    // The engine's partition levels start at 2^4 and end at 2^14.
    level = level < kMinLatencyLevel ? kMinLatencyLevel : (level > kMaxLatencyLevel ? kMaxLatencyLevel : level);
    r.firstPartition = std::int32_t(1) << level;
}

void CModFilterFIRModule::showLatency(std::int32_t added)
{
    for (std::int32_t k = 0; k < outputCount; ++k)
        outputs[k].latency = inputLatency + added;
}

const CModFilterFIRFilter* CModFilterFIRModule::filter() const
{
    return mJob ? static_cast<const CModFilterFIRFilter*>(mJob->handover.current()) : nullptr;
}

bool CModFilterFIRModule::offline() const
{
    return environment && environment->audioEnv && environment->audioEnv->offline.load(std::memory_order_relaxed);
}

bool CModFilterFIRModule::starting() const
{
    return environment && environment->audioEnv && environment->audioEnv->starting.load(std::memory_order_relaxed);
}

std::int32_t CModFilterFIRModule::shownLatency() const
{
    if (mFirstWaiting)
        return mFirstLatency;
    return filter() ? filter()->addedLatency() : 0;
}

bool CModFilterFIRModule::deferFirstDesign(const CModFilterFIRRequest& request)
{
    std::int32_t added = 0;
    if (!mJob->predictLatency(request, added))
        return false;
    mFirst = request;
    mFirstGeneration = mFreshFrom - 1;
    mFirstLatency = added;
    mFirstWaiting = true;
    showLatency(added);
    return true;
}

void CModFilterFIRModule::designWaitingFirst()
{
    mFirstWaiting = false;
    // What the start-up pass would have done with it, in the same order.
    CModFilterFIRFilter* first = mJob->build(mFirst);
    delete mJob->handover.installNow(first, mFirstGeneration);
    delete mDesigned;
    mDesigned = nullptr;
    mDesignedWaiting = false;
    delete mJob->handover.endFade();
    const std::int32_t added = first ? first->addedLatency() : 0;
    showLatency(added);
    mLatencyStale = added != mFirstLatency;
}

void CModFilterFIRModule::freeReturnedFilters()
{
    // The build thread may collect at the same moment; the exchange hands
    // each filter to one of the two.
    while (CVendrelChannelFilter* done = mJob->handover.collect())
        delete done;
    delete mJob->handover.reclaim();
}

void CModFilterFIRModule::designOnTheSpot(const CModFilterFIRRequest& request)
{
    // Newer than every snapshot published so far: their filters, should
    // the build thread still offer one, are refused.
    const std::uint32_t generation = mJob->requestedSequence();
    mFreshFrom = generation + 1;
    CModFilterFIRFilter* next = mJob->build(request);
    // A design still waiting for a fade to end is older than this one.
    delete mDesigned;
    mDesigned = next;
    mDesignedGeneration = generation;
    mDesignedWaiting = true;
}

bool CModFilterFIRModule::startDesignedFilter()
{
    if (!mJob || !mDesignedWaiting)
        return false;
    if (offline())
        freeReturnedFilters();
    if (!mJob->handover.fadeIn(mDesigned, mDesignedGeneration))
        return false;
    mDesigned = nullptr;
    mDesignedWaiting = false;
    const std::int32_t before = outputCount > 0 ? outputs[0].latency : inputLatency;
    showLatency(filter() ? filter()->addedLatency() : 0);
    return outputCount > 0 && outputs[0].latency != before;
}

void CModFilterFIRModule::update()
{
    if (!mJob)
        return;
    if (fullUpdate) {
        reset();
        // A new rate: the fade still lasts its time.
        mJob->handover.setFadeLength(fadeSamples(sampleRate, mFadeTime));
    }
    // The terminal may have reset the outputs' latencies; the running filter's stands.
    showLatency(shownLatency());
    CModFilterFIRRequest& request = mJob->backRequest();
    snapshot(request);
    if (!mEverBuilt || (fullUpdate && request.designable)) {
        // The first filter is designed on the spot, so the module starts
        // filtered and with its latency known. An update whose values are
        // not all there yet (the graph's set-up runs before the registry's
        // values arrive) leaves the first design to the next one: handing it
        // to the build thread would run the first blocks unfiltered while
        // the other channels already report the filter's latency.
        if (!request.designable)
            return;
        // A full update (a new rate, a restart) also designs on the spot:
        // the running filter was designed for the old rate and latency, and
        // fading from it would let the first blocks out at a latency the
        // process no longer reports.
        mEverBuilt = true;
        // Every snapshot published so far is older than these values: a
        // filter the build thread still offers from one of them must not
        // fade in over this one.
        mFreshFrom = mJob->requestedSequence() + 1;
        // The host sets its rate before any audio (a full update that
        // designs again): the start-up pass's design waits for whether it
        // is needed at all.
        if (starting() && !isBuilding() && deferFirstDesign(request))
            return;
        // This design replaces one still waiting, unmade.
        mFirstWaiting = false;
        CModFilterFIRFilter* first = mJob->build(request);
        delete mJob->handover.installNow(first, mFreshFrom - 1);
        // So is an offline design still waiting for its fade.
        delete mDesigned;
        mDesigned = nullptr;
        mDesignedWaiting = false;
        // A fade taken at the top of this block ran from a filter of the
        // old rate or state: the new filter stands alone from the first sample.
        delete mJob->handover.endFade();
        showLatency(first ? first->addedLatency() : 0);
        if (isBuilding() && !offline()) {
            // An older snapshot is still in the build thread: the current
            // values follow it, so its filter is not the last word.
            mJob->publishBack();
            CModFilterFIRBuilder::instance().post(mJob);
        }
        return;
    }
    // A change of values after the start-up pass fades from its design,
    // which has to be there first.
    if (mFirstWaiting)
        designWaitingFirst();
    if (offline()) {
        // The process starts it fading in after this structure step.
        designOnTheSpot(request);
        return;
    }
    mJob->publishBack();
    CModFilterFIRBuilder::instance().post(mJob);
}

bool CModFilterFIRModule::takeBuiltFilter()
{
    // The steady block's answer without the take's calls: nothing designed
    // waits, nothing was offered, nothing is held, and real time (offline
    // may design on the spot).
    if (!mLatencyStale && !mDesignedWaiting && mJob && !mJob->handover.hasOfferWork() && !offline())
        return false;
    const bool stale = mLatencyStale;
    mLatencyStale = false;
    return takeOfferedFilter() || stale;
}

bool CModFilterFIRModule::takeOfferedFilter()
{
    if (!mJob)
        return false;
    if (offline()) {
        // A snapshot the build thread has or had and whose filter is not
        // playing yet (real-time edits just before the render began) would
        // fade in whenever the thread gets to it: designed here instead.
        const std::uint32_t requested = mJob->requestedSequence();
        if (mEverBuilt && requested >= mFreshFrom && mJob->handover.currentGeneration() < requested) {
            CModFilterFIRRequest& request = mJob->backRequest();
            snapshot(request);
            designOnTheSpot(request);
        }
        return startDesignedFilter();
    }
    if (startDesignedFilter())
        return true;
    if (!mJob->handover.takeOffer(mFreshFrom))
        return false;
    const std::int32_t before = outputCount > 0 ? outputs[0].latency : inputLatency;
    showLatency(filter() ? filter()->addedLatency() : 0);
    return outputCount > 0 && outputs[0].latency != before;
}

void CModFilterFIRModule::processBlock(std::int32_t length)
{
    blockLength = length;
    CAudioBufferPool::release(outputs[0].buffer);
    outputs[0].buffer = nullptr;
    // The first block after the start-up pass (the wrapper's resume) that
    // no full update redesigned for: its design is made now, before any
    // host audio.
    if (mFirstWaiting && !starting())
        designWaitingFirst();
    double* in = inputBuffer(0);
    if (!mJob || mJob->handover.isPassThrough()) {
        CAudioBufferPool::addRef(in);
        outputs[0].buffer = in;
        return;
    }
    if (length <= 0)
        return;
    double* out = bufferPool->take(length);
    if (in) {
        mJob->handover.process(in, out, length);
    } else {
        // A block without input still moves the filters' state on (silence in).
        double* silence = bufferPool->take(length);
        audioKernels().fill(silence, 0.0, length);
        mJob->handover.process(silence, out, length);
        CAudioBufferPool::release(silence);
    }
    outputs[0].buffer = out;
}

} // namespace nrv
