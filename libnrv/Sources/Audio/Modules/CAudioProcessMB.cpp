/*
 * Runs a node as a set of bands, each owning its crossover filters and one band process. init
 * resolves the parameters and crossover definitions, and updateStructure adjusts the bands when
 * ports or parameters change. rebuildList then flattens them into the null-terminated
 * subProcesses, which prepare, process and disconnectAll walk. That list only borrows its pointers
 * from the bands, so it must be rebuilt after bands change and before the next walk.
 */
#include "Audio/Modules/CAudioProcessMB.h"

#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/ProcessNames.h"
#include "Core/CDebugLog.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcessMB";

/// Element 0..n of the node's group, else the defaults; n = 0 without data.
const double* chooseValues(const CAudioParamStorage* s, std::int32_t group, std::int32_t& count)
{
    count = 0;
    if (!s || !s->hasFormatSet())
        return nullptr;
    const std::int32_t g = s->getFormat().isSingleGroup ? 0 : group;
    if (s->getElementCount(g) > 0 && s->getGroupValues(g)) {
        count = s->getElementCount(g);
        return s->getGroupValues(g);
    }
    count = std::int32_t(s->getDefaults().size());
    return count > 0 ? s->getDefaults().data() : nullptr;
}

} // namespace

CAudioProcessMB::CBand::~CBand()
{
    delete bandProcess;
    for (auto* list : {&highPassProcesses, &lowPassProcesses, &preProcesses})
        for (std::uint32_t i = list->size(); i-- > 0;)
            delete (*list)[i];
}

CAudioProcessMB::CAudioProcessMB()
{
    ownOutput = false;
    // The walks stop at the first null, so the list needs its terminator even before init has run.
    subProcesses.add(nullptr);
}

CAudioProcessMB::~CAudioProcessMB()
{
    for (std::uint32_t i = bands.size(); i-- > 0;)
        delete bands[i];
}

CError* CAudioProcessMB::init()
{
    const CTextString& own = name ? *name : sharedEmptyString();
    if (!definition)
        return nullptr;
    if (definition->getMultibandFreqParam().empty())
        return addError(nullptr, kSourcePath, __LINE__, own,
                        CTextString("@nrvstr_CAudioProcessMB_init_NoMBFreqParamDefined No 'multiband-freq-param' "
                                    "attribute defined."));
    if (definition->getMultibandCountParam().empty())
        return addError(nullptr, kSourcePath, __LINE__, own,
                        CTextString("@nrvstr_CAudioProcessMB_init_NoMBCountParamDefined No 'multiband-count-param' "
                                    "attribute defined."));
    watchParam(resolveRelativeName(own, definition->getMultibandFreqParam()), freqValues, freqMask, false, true);
    watchParam(resolveRelativeName(own, definition->getMultibandCountParam()), countValues, countMask, false,
               false);
    subProcesses.clear();
    subProcesses.add(nullptr);
    const CTextString prePath = definition->getAttrText(CTextString("multiband-pre"));
    // A path that leads to no object, or to one of another type, leaves preDef null, just as an
    // empty path does.
    preDef = prePath.empty() ? nullptr : dynamic_cast<const CAudioProcessDefBase*>(definition->findObject(prePath));
    const CAudioProcessDefBase* lp = nullptr;
    if (CError* error = definition->findObjectByAttr(CTextString("multiband-lp"), lp))
        return addError(error, kSourcePath, __LINE__, own, sharedEmptyString());
    // Set only once the lookup has succeeded: updateStructure takes a null lowPassDef as a failed
    // init and builds nothing.
    lowPassDef = lp;
    const CTextString hpPath = definition->getAttrText(CTextString("multiband-hp"));
    highPassDef =
        hpPath.empty() ? nullptr : dynamic_cast<const CAudioProcessDefBase*>(definition->findObject(hpPath));
    // A node named "eq" gets the names "eq.lp", "eq.hp", "eq.pre" and "eq.mod".
    for (auto [target, suffix] : {std::pair{&lowPassName, ".lp"}, std::pair{&highPassName, ".hp"},
                                  std::pair{&preName, ".pre"}, std::pair{&bandName, ".mod"}}) {
        *target = own;
        target->appendNarrow(suffix);
    }
    return nullptr;
}

void CAudioProcessMB::prepare()
{
    CAudioProcessBase::prepare();
    for (CAudioProcessBase* const* p = subProcesses.data(); *p; ++p)
        (*p)->prepare();
}

void CAudioProcessMB::process()
{
    run();
    releaseInputs();
    for (CAudioProcessBase* const* p = subProcesses.data(); *p; ++p)
        (*p)->process();
}

void CAudioProcessMB::disconnectAll()
{
    for (CAudioProcessBase* const* p = subProcesses.data(); *p; ++p)
        (*p)->disconnectAll();
    CAudioProcessBase::disconnectAll();
}

// The result lies between 1 and kMaxBands, and n bands need n - 1 usable frequencies. At 44100 Hz,
// a count of 4 with 200, 2000 and 30000 gives 3 bands, because 30000 is not below 22050.
std::int32_t CAudioProcessMB::requestedBands() const
{
    std::int32_t n = 0;
    const double* count = chooseValues(countValues, groupIndex, n);
    double requested = count ? count[0] : 1.0;
    // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    requested = requested >= 0.0 ? std::floor(requested + 0.5) : -std::floor(0.5 - requested);
    std::int32_t f = 0;
    const double* freqs = chooseValues(freqValues, groupIndex, f);
    // Also false for NaN.
    if (!freqs || f < 1 || !(requested > 1.0))
        return 1;
    // Capped while still a double, so a huge count is never converted to an integer.
    const double limit = requested < double(kMaxBands) ? requested : double(kMaxBands);
    std::int32_t bandsFound = 1;
    double previous = 0.0;
    for (std::int32_t i = 0; i < f && double(bandsFound) < limit; ++i) {
        const double v = freqs[i];
        // The negated test also stops at NaN. A frequency equal to the previous one still counts,
        // and a negative first one ends the search at one band.
        if (!(v < sampleRate / 2.0) || v < previous)
            break;
        ++bandsFound;
        previous = v;
    }
    return bandsFound;
}

void CAudioProcessMB::updateStructure()
{
    if (!structureChanged && freqMask == 0 && countMask == 0)
        return;
    // A node whose init failed keeps no bands.
    if (!lowPassDef)
        return;
    const std::int32_t wanted = requestedBands();
    // One byte per port number, 1 where a port exists: ports 0 and 2 give 1, 0, 1. The upper bound
    // below keeps a stray number from growing the table without limit.
    portMask.clear();
    for (const CAudioPort* port : ports) {
        if (port->number < 0 || port->number >= 4096)
            continue;
        while (portMask.size() <= std::uint32_t(port->number))
            portMask.add(0);
        portMask[std::uint32_t(port->number)] = 1;
    }
    const std::int32_t top = std::int32_t(bands.size()) - 1;
    // First pass: each band is given only the ports it already has that still exist, so flags 1,
    // 1, 0 with mask 1, 0, 1 give 1, 0, 0. It runs from the top down because in a cascade a band
    // reads the high-pass output of the band below it.
    for (std::int32_t k = top; k >= 0; --k) {
        CBand& b = *bands[std::uint32_t(k)];
        CSmallArray<std::uint8_t, 32> keep;
        for (std::uint32_t i = 0; i < b.portFlags.size(); ++i)
            keep.add(std::uint8_t(b.portFlags[i] && i < portMask.size() && portMask[i]));
        syncBandPorts(b, k == top, keep);
    }
    // Second pass, with the full mask, runs upwards so that a lower band is handled before the
    // band that reads from it.
    for (std::int32_t k = 0; k <= top; ++k)
        syncBandPorts(*bands[std::uint32_t(k)], k == top, portMask);
    setBandCount(wanted);
    // Comes last, since the old list may still point at sub-processes deleted above.
    rebuildList();
}

CAudioProcessBase* CAudioProcessMB::create(const CAudioProcessDefBase* def, const CTextString* subName,
                                           std::int32_t element)
{
    CAudioProcessBase* process = nullptr;
    if (CError* error =
            def->instantiate(process, subName, environment, groupIndex, element, bufferPool, true, true)) {
        // The error ends here, so a caller learns of a failure only from the returned pointer,
        // which starts out null.
        logError(error);
        delete error;
    }
    return process;
}

void CAudioProcessMB::drop(CAudioProcessBase*& process)
{
    if (!process)
        return;
    // Connections are undone while the object is still whole; the caller's pointer is then cleared
    // so that rebuildList skips the entry.
    process->disconnectAll();
    delete process;
    process = nullptr;
}

CAudioProcessBase* CAudioProcessMB::highPassOf(std::int32_t bandIndex, std::int32_t port) const
{
    // Band -1, the one below the first band, yields null like any index out of range, so callers
    // need no special case for band 0.
    if (bandIndex < 0 || std::uint32_t(bandIndex) >= bands.size())
        return nullptr;
    const CBand& b = *bands[std::uint32_t(bandIndex)];
    return std::uint32_t(port) < b.highPassProcesses.size() ? b.highPassProcesses[std::uint32_t(port)] : nullptr;
}

void CAudioProcessMB::rebuildList()
{
    subProcesses.clear();
    // List order is run order: bands go upwards and each band's filters precede its band process,
    // so a cascade's high-pass output is ready before the next band needs it.
    for (CBand* b : bands) {
        for (auto* list : {&b->lowPassProcesses, &b->preProcesses, &b->highPassProcesses})
            for (CAudioProcessBase* p : *list)
                if (p)
                    subProcesses.add(p);
        if (b->bandProcess)
            subProcesses.add(b->bandProcess);
    }
    subProcesses.add(nullptr);
}

} // namespace nrv
