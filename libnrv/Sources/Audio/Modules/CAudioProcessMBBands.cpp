// The band records of the multiband process: per-port crossover
// sub-processes and their connections, growing and shrinking the bands.
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Modules/CAudioProcessMB.h"

namespace nrv {
namespace {

// Only lengthens the list, so entry size - 1 can be indexed straight after the call; a list that
// is already longer is left as it is.
void grow(CSmallArray<CAudioProcessBase*, 4>& list, std::uint32_t size)
{
    while (list.size() < size)
        list.add(nullptr);
}

} // namespace

// Compares portFlags, the ports wired now, with the wanted mask and touches just the differences.
// With flags {1,1} and mask {1,0,1}, port 0 is left alone, port 1 is unwired, and port 2 is
// appended and wired. An empty mask unwires the whole band, which deleteBand relies on. For ports
// already wired, top must be the value they were wired with, because removeBandPort chooses its
// branch by it.
void CAudioProcessMB::syncBandPorts(CBand& b, bool top, const CSmallArray<std::uint8_t, 32>& mask)
{
    const std::uint32_t length = mask.size() > b.portFlags.size() ? mask.size() : b.portFlags.size();
    for (std::uint32_t i = 0; i < length; ++i) {
        const std::uint8_t m = i < mask.size() ? mask[i] : 0;
        if (i >= b.portFlags.size()) {
            b.portFlags.add(m);
            if (m)
                addBandPort(b, std::int32_t(i), top);
        } else if (b.portFlags[i] == m) {
            continue;
        } else if (m) {
            b.portFlags[i] = 1;
            addBandPort(b, std::int32_t(i), top);
        } else {
            b.portFlags[i] = 0;
            removeBandPort(b, std::int32_t(i), top);
        }
    }
    // Drops trailing zeros only, since the position is the port number: {1,0,0} shrinks to one
    // entry, {0,1} keeps both.
    std::uint32_t used = b.portFlags.size();
    while (used > 0 && !b.portFlags[used - 1])
        --used;
    b.portFlags.setSize(used);
    for (auto* list : {&b.preProcesses, &b.lowPassProcesses, &b.highPassProcesses}) {
        if (list->empty())
            continue;
        // Entries past the last used port are null by now.
        if (list->size() > used)
            list->setSize(used);
        grow(*list, used);
    }
}

// With highPassDef the bands form a chain. For three bands the input feeds low pass 0 and high
// pass 0, high pass 0 feeds low pass 1 and high pass 1, and high pass 1 feeds band 2 directly. The
// lower band must therefore be wired first. Without highPassDef each band of several filters the
// input through its own lowPassDef process, the top one included. A single band takes the input
// unfiltered.
void CAudioProcessMB::addBandPort(CBand& b, std::int32_t i, bool top)
{
    const std::int32_t k = b.index;
    CAudioProcessBase* band = b.bandProcess;
    if (!band)
        return;
    if (top && k == 0) {
        connectInput(i, band, i);
        return;
    }
    if (highPassDef && top && k > 0) {
        if (CAudioProcessBase* previous = highPassOf(k - 1, i))
            previous->connect(band, i, 0);
        return;
    }
    const std::uint32_t size = std::uint32_t(i) + 1;
    grow(b.lowPassProcesses, size);
    CAudioProcessBase* lp = create(lowPassDef, &lowPassName, k);
    b.lowPassProcesses[std::uint32_t(i)] = lp;
    if (!lp)
        return;
    if (!highPassDef) {
        connectInput(i, lp, 0);
        lp->connect(band, i, 0);
        return;
    }
    grow(b.highPassProcesses, size);
    CAudioProcessBase* hp = create(highPassDef, &highPassName, k);
    b.highPassProcesses[std::uint32_t(i)] = hp;
    if (k > 0) {
        if (CAudioProcessBase* previous = highPassOf(k - 1, i)) {
            previous->connect(lp, 0, 0);
            if (hp)
                previous->connect(hp, 0, 0);
        }
    } else {
        connectInput(i, lp, 0);
        if (hp)
            connectInput(i, hp, 0);
    }
    CAudioProcessBase* pre = preDef ? create(preDef, &preName, k) : nullptr;
    if (pre) {
        grow(b.preProcesses, size);
        b.preProcesses[std::uint32_t(i)] = pre;
        lp->connect(pre, 0, 0);
        pre->connect(band, i, 0);
    } else {
        lp->connect(band, i, 0);
    }
}

// Mirrors the branches of addBandPort. Connections are undone before the sub-processes at their
// ends are dropped, and the high pass of band k - 1 must still exist here, so bands are taken down
// from the top.
void CAudioProcessMB::removeBandPort(CBand& b, std::int32_t i, bool top)
{
    const std::int32_t k = b.index;
    CAudioProcessBase* band = b.bandProcess;
    const std::uint32_t at = std::uint32_t(i);
    CAudioProcessBase* lp = at < b.lowPassProcesses.size() ? b.lowPassProcesses[at] : nullptr;
    if (highPassDef && !top) {
        CAudioProcessBase* hp = at < b.highPassProcesses.size() ? b.highPassProcesses[at] : nullptr;
        CAudioProcessBase* previous = k > 0 ? highPassOf(k - 1, i) : nullptr;
        for (CAudioProcessBase* target : {lp, hp}) {
            if (!target)
                continue;
            if (k == 0)
                disconnectInput(i, target, 0);
            else if (previous)
                previous->disconnect(target, 0, 0);
        }
        CAudioProcessBase* pre = at < b.preProcesses.size() ? b.preProcesses[at] : nullptr;
        if (pre) {
            if (lp)
                lp->disconnect(pre, 0, 0);
            if (band)
                pre->disconnect(band, i, 0);
            drop(b.preProcesses[at]);
        } else if (lp && band) {
            lp->disconnect(band, i, 0);
        }
        if (hp)
            drop(b.highPassProcesses[at]);
        if (lp)
            drop(b.lowPassProcesses[at]);
        return;
    }
    if (!band)
        return;
    if (highPassDef) {
        if (k == 0)
            disconnectInput(i, band, i);
        else if (CAudioProcessBase* previous = highPassOf(k - 1, i))
            previous->disconnect(band, i, 0);
        return;
    }
    if (k > 0 || !top) {
        if (lp) {
            disconnectInput(i, lp, 0);
            lp->disconnect(band, i, 0);
            drop(b.lowPassProcesses[at]);
        }
        return;
    }
    disconnectInput(i, band, i);
}

void CAudioProcessMB::deleteBand(bool top)
{
    CBand* b = bands[bands.size() - 1];
    const CSmallArray<std::uint8_t, 32> none{};
    syncBandPorts(*b, top, none);
    if (b->bandProcess) {
        disconnectOutput(b->bandProcess);
        b->bandProcess->disconnectAll();
    }
    bands.removeAt(bands.size() - 1);
    delete b;
}

// The index is set and the band process created before the ports are synced, because addBandPort
// reads both and wires nothing when the band process is null.
void CAudioProcessMB::appendBand(bool top)
{
    auto* b = new CBand;
    b->index = std::int32_t(bands.size());
    bands.add(b);
    b->bandProcess = create(definition, &bandName, b->index);
    syncBandPorts(*b, top, portMask);
    if (b->bandProcess)
        connectOutput(b->bandProcess);
}

// A band whose role as top changes has to be rebuilt, since its wiring differs.
void CAudioProcessMB::setBandCount(std::int32_t n)
{
    const std::int32_t current = std::int32_t(bands.size());
    if (n == current)
        return;
    if (n < current) {
        // With highPassDef, going from 4 bands to 2 deletes bands 3, 2 and 1, then appends band 1
        // again as top. Without it, bands 0 and 1 stay, as a top band above index 0 is wired like
        // the others; going down to 1 rebuilds band 0 without its filter.
        const std::int32_t keep = (highPassDef || n < 2) ? n - 1 : n;
        for (std::int32_t k = current - 1; k >= keep && k >= 0; --k)
            deleteBand(k == current - 1);
        if (highPassDef || n == 1)
            appendBand(true);
        return;
    }
    // The old top band gives way first: with highPassDef, growing from 2 to 4 deletes band 1 and
    // appends 1, 2 and 3, of which just 3 is top.
    if (current == 1 || (current > 0 && highPassDef))
        deleteBand(true);
    while (std::int32_t(bands.size()) < n)
        appendBand(std::int32_t(bands.size()) == n - 1);
}

} // namespace nrv
