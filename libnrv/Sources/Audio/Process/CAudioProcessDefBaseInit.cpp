/*
 * Sorts the parameter children of a process definition at load time and later declares them under
 * a concrete process path. Names are kept as suffixes, since one definition may serve several
 * paths. Each suffix list runs parallel to its list of definitions, so the two must grow together.
 */
#include "Audio/Process/CAudioProcessDefBaseInit.h"

#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamDef.h"
#include "Audio/Params/CAudioParamFilter.h"
#include "Audio/Params/CAudioParamRemapDef.h"
#include "Audio/Params/CAudioParamSharedStorage.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcessDefBaseInit";

// Builds the tail of a full name: group "eq" and last "gain" give ".eq.gain", no group gives
// ".gain", and no group with an empty last gives an empty text.
CTextString suffix(const CTextString* group, const CTextString& last)
{
    CTextString out;
    if (group) {
        out.appendNarrow(".");
        out.append(*group);
    }
    if (!last.empty()) {
        out.appendNarrow(".");
        out.append(last);
    }
    return out;
}

} // namespace

// A child of another type is ignored. A filter has no name of its own in the suffix, which is just
// the group or empty.
void CAudioProcessDefBaseInit::collect(CObject* child, const CTextString* group)
{
    if (auto* storage = dynamic_cast<CAudioParamSharedStorage*>(child)) {
        sharedStorages.add(storage);
        sharedSuffixes.add(suffix(group, storage->getParamName()));
    } else if (auto* filter = dynamic_cast<CAudioParamFilterDef*>(child)) {
        filterDefs.add(filter);
        filterSuffixes.add(suffix(group, sharedEmptyString()));
    } else if (auto* param = dynamic_cast<CAudioParamDef*>(child)) {
        paramDefs.add(param);
        paramSuffixes.add(suffix(group, param->getShortName()));
    }
}

CError* CAudioProcessDefBaseInit::initChilds()
{
    if (CError* error = CObject::initChilds())
        return passError(error, kSourcePath, __LINE__, getFullName());
    for (std::uint32_t i = 0; i < childCount(); ++i) {
        CObject* child = getChild(i);
        if (auto* slot = dynamic_cast<CAudioParamAllocDef*>(child)) {
            // If two children carry the same index, the later one replaces the earlier.
            allocSlots.obtain(slot->getIndex())->value = slot;
        } else if (auto* remap = dynamic_cast<CAudioParamRemapDef*>(child)) {
            remaps.add(remap);
        } else if (child->getTag() == "core:object") {
            // Slot bindings and remaps are recognised only as direct children; inside a group they
            // are passed over, as collect does not look for them.
            const CTextString group = child->getShortName();
            for (std::uint32_t k = 0; k < child->childCount(); ++k)
                collect(child->getChild(k), &group);
        } else {
            collect(child, nullptr);
        }
    }
    return nullptr;
}

void CAudioProcessDefBaseInit::registerParams(const CTextString& path, CAudioParamCollector& collector) const
{
    for (std::uint32_t i = 0; i < paramDefs.size(); ++i) {
        // Parameters that are not global are not declared here.
        if (!paramDefs[i]->getInfo().isGlobal)
            continue;
        CTextString full(path);
        full.append(paramSuffixes[i]);
        // An aliased name already leads to another parameter, so declaring it would create a
        // second one beside it.
        if (collector.isAliased(full))
            continue;
        collector.obtainParam(full)->setInfo(&paramDefs[i]->getInfo(), nullptr, nullptr);
    }
    for (std::uint32_t i = 0; i < sharedStorages.size(); ++i) {
        CTextString full(path);
        full.append(sharedSuffixes[i]);
        sharedStorages[i]->attach(collector, full);
    }
}

const CAudioParamAllocDef* CAudioProcessDefBaseInit::findAllocSlot(std::int32_t index) const
{
    auto* entry = allocSlots.find(index);
    return entry ? entry->value : nullptr;
}

} // namespace nrv
