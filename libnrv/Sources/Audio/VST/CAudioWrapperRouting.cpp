// The plug-in core's routing parameters: the default layout fitted to the
// host's channels, and the import of the host's channel names.
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamUndoData.h"
#include "Audio/VST/CAudioWrapper.h"
#include "Audio/Interface/CParamInterfaceBase.h"
#include "Audio/Interface/CAudioInterfaceBase.h"

#include <cmath>
#include <string>
#include <vector>

namespace nrv {
namespace {

/// Half away from zero; NaN and huge values read as -1 (never a layout value).
std::int64_t rounded(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        return -1;
    // The negative branch mirrors the positive one: 2.5 gives 3, -2.5 gives -3 and -0.4 gives 0.
    // The bound above keeps the conversion to 64 bits in range.
    return std::int64_t(v >= 0.0 ? std::floor(v + 0.5) : -std::floor(0.5 - v));
}

// True when the parameter holds values of the given type, where defaults alone count as values.
// Callers here hold the parameter's section first, since the answer and the reads after it must
// describe the same state.
bool hasStored(CAudioParam* param, std::int32_t type)
{
    if (!param || !param->getInfo())
        return false;
    const CAudioParamStorage& values = param->currentValues();
    return values.hasFormatSet() && values.getFormat().dataType == type &&
           (values.getGroupCount() > 0 || !values.getDefaults().empty());
}

double number(CAudioParam* param, std::int32_t element)
{
    return param->currentValues().getValue(0, element, 0.0);
}

CTextString textOf(CAudioParam* param, std::int32_t element)
{
    const CAudioParamStorage& values = param->currentValues();
    const std::int64_t id = rounded(values.getValue(0, element, 0.0));
    // A string element stores the id of its text as a number. Zero, negative and non-finite values
    // (the latter rounded to -1) and ids beyond 32 bits give an empty text instead of a lookup.
    return id > 0 && id < 0x7fffffff ? values.getData().getString(std::int32_t(id)) : CTextString();
}

bool isOneOf(const CTextString& t, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (t == CTextString(n))
            return true;
    return false;
}

/// The host's input channel names, then its side-chain names, added to
/// names; one string id per element.
std::vector<double> channelNameIds(const CTextStringArray& inputs, const CTextStringArray& sideChain,
                                   CAudioParamData& names)
{
    std::vector<double> ids;
    // Inputs come first, so element i is input i below the input count and side-chain name i -
    // inputs above it; importChannelLabels compares in the same order. The ids mean something only
    // together with names, which has to travel with them in the change.
    for (std::uint32_t i = 0; i < inputs.count(); ++i)
        ids.push_back(names.addString(inputs[i]));
    for (std::uint32_t j = 0; j < sideChain.count(); ++j)
        ids.push_back(names.addString(sideChain[j]));
    return ids;
}

/// One change of elements 0..count-1 of group 0, from the given source.
void applyElements(CAudioParam* param, const std::vector<double>& values, const CAudioParamData* data, CObject* source,
                   const CAudioParamLock* lock, const CAudioParamChangeContext* context)
{
    if (values.empty())
        return;
    CAudioParamChange change;
    change.group = 0;
    change.first = 0;
    change.count = std::int32_t(values.size());
    change.source = source;
    change.format = param->getInfo()->format();
    // The change points at the caller's vector and string data, so both must live until
    // applyChange returns.
    change.values = values.data();
    change.data = data;
    param->applyChange(change, lock, context);
}

/// Locks taken in order and released in reverse, whatever the outcome.
class SectionChain {
public:
    // Locks one more parameter. A null one gives false and takes nothing, while the sections
    // entered before stay held until the chain is destroyed.
    bool enter(CAudioParam* param)
    {
        if (!param)
            return false;
        mSections.push_back(new CAudioParam::Section(*param, nullptr));
        return true;
    }
    // The index is the position in the order of enter calls, not a parameter number.
    const CAudioParamLock* record(std::size_t i) const { return mSections[i]->record(); }
    ~SectionChain()
    {
        for (std::size_t i = mSections.size(); i-- > 0;)
            delete mSections[i];
    }

private:
    std::vector<CAudioParam::Section*> mSections;
};

} // namespace

void CAudioWrapper::setSideChainChannelNames(const CTextStringArray& names)
{
    // updateRoutingParams and importChannelLabels read these names under the same lock. Storing
    // them changes no parameter by itself.
    CCriticalSectionLock hold(mWrapperLock);
    mSideChainNames = names;
}

void CAudioWrapper::updateRoutingInfo(CAudioParamUndoData* undoData, CAudioParamPendingList* batchList)
{
    CCriticalSectionLock hold(mWrapperLock);
    // Without force this does nothing until a forced update has armed the routing.
    updateRoutingParams(false, undoData, batchList);
}

// Tells whether the stored routing still has the shape of a default layout for some number m of
// routed channels, so that it may be rewritten without losing a user's edits. It takes no locks:
// the caller must hold the sections of the parameters read and have checked them with hasStored.
bool CAudioWrapper::routingIsDefault(std::int32_t c) const
{
    if (mUseMidSide)
        for (std::int32_t i = 0; i < c; ++i)
            if (rounded(number(mMsPairsParam, i)) != 0)
                return false;
    // The list includes the three names updateRoutingParams writes, so its own result still counts
    // as default and can be fitted again when the host's channels change.
    if (!isOneOf(textOf(mGroupNamesParam, 0), {"1", "G1", "G-1", "MONO", "STEREO", "ALL CH", "MULTI"}))
        return false;
    // Group k sits in element k - 1; for k = 2 the names "2", "G2" and "G-2" pass.
    for (std::int32_t k = 2; k <= 8; ++k) {
        const std::string d = std::to_string(k);
        const CTextString name = textOf(mGroupNamesParam, k - 1);
        if (!(name == CTextString(d.c_str()) || name == CTextString(("G" + d).c_str()) ||
              name == CTextString(("G-" + d).c_str())))
            return false;
    }
    if (mUseSideChain)
        for (std::int32_t i = 0; i < c; ++i)
            if (rounded(number(mSideChainMuteParam, i)) != 0 || rounded(number(mSideChainParam, i)) != i)
                return false;
    // in-routing: 1, 2, ..., m and then only zeros; out-routing the same.
    std::int32_t m = 0;
    while (m < c && rounded(number(mInRoutingParam, m)) == m + 1)
        ++m;
    for (std::int32_t i = m; i < c; ++i)
        if (rounded(number(mInRoutingParam, i)) != 0)
            return false;
    for (std::int32_t i = 0; i < c; ++i)
        if (rounded(number(mOutRoutingParam, i)) != rounded(number(mInRoutingParam, i)))
            return false;
    // Routed channels share group 0, the rest go in pairs by index. With c = 6 and m = 2 the
    // expected grouping is 0, 0, 1, 1, 2, 2.
    for (std::int32_t i = 0; i < c; ++i)
        if (rounded(number(mGroupingParam, i)) != (i < m ? 0 : i / 2))
            return false;
    return true;
}

// Fits the default layout to the host's channel names. It first locks and checks each parameter
// involved, then writes, so an early return leaves them all unchanged. The wrapper's name lists
// are read here, which is why updateRoutingInfo calls it with the wrapper lock held.
void CAudioWrapper::updateRoutingParams(bool force, CAudioParamUndoData* undoData, CAudioParamPendingList* batchList)
{
    // A forced call arms later unforced ones even if it returns early itself.
    if (force)
        mRoutingArmed = true;
    else if (!mRoutingArmed)
        return;
    if (!mUseRouting)
        return;
    SectionChain locks;
    // The order every routing rewrite takes them in.
    CAudioParam* order[8] = {mInChannelNamesParam, mGroupNamesParam, mInRoutingParam, mGroupingParam,
                             mOutRoutingParam,     nullptr,          nullptr,         nullptr};
    std::int32_t n = 5;
    if (mUseMidSide)
        order[n++] = mMsPairsParam;
    if (mUseSideChain) {
        order[n++] = mSideChainParam;
        order[n++] = mSideChainMuteParam;
    }
    // A parameter is checked only once its section is held. The chain keeps every section until
    // the function ends, so the values judged by routingIsDefault cannot change before they are
    // rewritten.
    for (std::int32_t i = 0; i < n; ++i) {
        if (!locks.enter(order[i]))
            return;
        const bool isName = order[i] == mInChannelNamesParam || order[i] == mGroupNamesParam;
        if (!hasStored(order[i], isName ? CAudioParamFormat::kString : CAudioParamFormat::kReal))
            return;
    }
    const std::int32_t c = intChannelCount;
    if (!routingIsDefault(c))
        return;
    const std::int32_t inputs = std::int32_t(mInputNames.count());
    const std::int32_t side = std::int32_t(mSideChainNames.count());
    const std::int32_t total = inputs + side;
    if (inputs == 0)
        return;

    CAudioParamChangeContext context;
    context.undoData = undoData;
    context.batchList = batchList;
    CObject* source = mPlugin;
    {
        CAudioParamData names;
        const std::vector<double> ids = channelNameIds(mInputNames, mSideChainNames, names);
        applyElements(mInChannelNamesParam, ids, &names, source, locks.record(0), &context);
    }
    {
        CAudioParamData groups;
        std::vector<double> ids;
        // The first group is named by the host's inputs alone: two inputs with two side-chain
        // channels still give "STEREO".
        ids.push_back(groups.addString(CTextString(inputs == 1 ? "MONO" : (inputs == 2 ? "STEREO" : "MULTI"))));
        for (std::int32_t k = 1; k < 8; ++k)
            ids.push_back(groups.addString(CTextString(("G-" + std::to_string(k + 1)).c_str())));
        applyElements(mGroupNamesParam, ids, &groups, source, locks.record(1), &context);
    }
    std::vector<double> routing(std::size_t(c > 0 ? c : 0)), grouping(routing.size());
    for (std::int32_t i = 0; i < c; ++i) {
        // Entries are host channel numbers from 1, with 0 for none. With c = 6, two inputs and two
        // side-chain channels, routing becomes 1, 2, 3, 4, 0, 0 and grouping 0, 0, 0, 0, 2, 2,
        // which routingIsDefault accepts again with m = 4.
        routing[std::size_t(i)] = i < total ? double(i + 1) : 0.0;
        grouping[std::size_t(i)] = i < total ? 0.0 : double(i / 2);
    }
    applyElements(mInRoutingParam, routing, nullptr, source, locks.record(2), &context);
    if (mUseSideChain) {
        // The side-chain sections follow the mid/side one when that was entered, so their records
        // start at 6 instead of 5. This must match how order was filled.
        const std::size_t at = mUseMidSide ? 6 : 5;
        std::vector<double> chain(routing.size()), mute(routing.size(), 0.0);
        // Unlike the in-routing, the side-chain default counts from 0: element i holds i.
        for (std::int32_t i = 0; i < c; ++i)
            chain[std::size_t(i)] = double(i);
        applyElements(mSideChainParam, chain, nullptr, source, locks.record(at), &context);
        applyElements(mSideChainMuteParam, mute, nullptr, source, locks.record(at + 1), &context);
    }
    // Record numbers follow the locking order, not the writing order: out-routing was entered
    // fifth, grouping fourth.
    applyElements(mOutRoutingParam, routing, nullptr, source, locks.record(4), &context);
    applyElements(mGroupingParam, grouping, nullptr, source, locks.record(3), &context);
}

// Gives how many host channels are worth running, from 1 to hostChannels. Where routing is unused,
// side channels exist or no usable in-routing is stored, the host's count comes back unchanged.
std::int32_t CAudioWrapper::routedChannelCount(std::int32_t hostChannels)
{
    if (hostChannels <= 0 || !mUseRouting || mSideCount > 0 || !mInRoutingParam)
        return hostChannels;
    CAudioParam::Section section(*mInRoutingParam, nullptr);
    if (!hasStored(mInRoutingParam, CAudioParamFormat::kReal))
        return hostChannels;
    // The graph carries host channel k as internal channel k, so the highest
    // host channel the in-routing names bounds what is worth running; the
    // channels above it reach no internal channel and no output.
    std::int64_t highest = 0;
    // The highest entry counts, not the number of entries: 1, 0, 5 gives 5, cut to 4 when the host
    // has four channels. Non-finite values read as -1 and are passed over.
    for (std::int32_t i = 0; i < intChannelCount; ++i) {
        const std::int64_t v = rounded(number(mInRoutingParam, i));
        if (v > highest)
            highest = v;
    }
    if (highest > hostChannels)
        highest = hostChannels;
    // Nothing routed still leaves one channel, so that the graph keeps a layout.
    return highest < 1 ? 1 : std::int32_t(highest);
}

// Copies the host's channel names into the in-channel-names parameter as one undoable step, and
// only if at least one differs. The map argument is not used; the names come from the wrapper's
// own lists.
void CAudioWrapper::importChannelLabels(CAttrMap&)
{
    CAudioParam* param = mEnv.collector
                             ? mEnv.collector->obtainParam(CTextString("plugin.modMain.io-params.in-channel-names"))
                             : nullptr;
    if (!param)
        return;
    // The wrapper lock before the parameter's, in the order routing updates take them.
    mWrapperLock.enter();
    // Records whether the wrapper lock is still held, because the path that writes gives it up
    // early and must not leave it twice.
    bool wrapperHeld = true;
    {
        CAudioParam::Section section(*param, nullptr);
        const std::int32_t inputs = std::int32_t(mInputNames.count());
        const std::int32_t side = std::int32_t(mSideChainNames.count());
        const std::int32_t total = inputs + side;
        bool differs = false;
        if (hasStored(param, CAudioParamFormat::kString) && total > 0) {
            for (std::int32_t i = 0; i < total && !differs; ++i) {
                const CTextString& host =
                    i < inputs ? mInputNames[std::uint32_t(i)] : mSideChainNames[std::uint32_t(i - inputs)];
                differs = textOf(param, i).compare(host) != 0;
            }
        }
        if (differs) {
            CAudioParamData names;
            const std::vector<double> ids = channelNameIds(mInputNames, mSideChainNames, names);
            // The names have been copied into the local data by now, so the wrapper's lists are no
            // longer needed and its lock is not held while the change is applied. The parameter's
            // section stays held, so the values just compared are the ones replaced.
            mWrapperLock.leave();
            wrapperHeld = false;
            auto* step = new CAudioParamUndoData(CTextString("Channel label import"));
            CAudioParamChangeContext context;
            context.undoData = step;
            applyElements(param, ids, &names, mPlugin, section.record(), &context);
            // The step goes to the interface if there is one. Otherwise nobody would take it, and
            // it is deleted here while the change itself stays applied.
            if (mInterfaceBase)
                mInterfaceBase->submitUndoData(step);
            else
                delete step;
        }
    }
    // Reached with the lock held when nothing was written; the section has already closed, so the
    // locks are released in reverse order.
    if (wrapperHeld)
        mWrapperLock.leave();
}

} // namespace nrv
