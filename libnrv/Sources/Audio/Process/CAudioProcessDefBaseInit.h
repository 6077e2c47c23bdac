#pragma once
// Collects the parameter-related children of a process definition: module
// slot bindings by index, remappings, shared storages, parameter filters and
// parameter definitions (each with the suffix that, appended to a process
// path, gives its full name). The entries borrow the child objects.
#include "Core/CObject.h"
#include "Core/CSortedMap.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CAudioParamAllocDef;
class CAudioParamCollector;
class CAudioParamDef;
class CAudioParamFilterDef;
class CAudioParamRemapDef;
class CAudioParamSharedStorage;

class CAudioProcessDefBaseInit : public CObject {
public:
    /// The base initChilds, then sorts the children (groups tagged
    /// "core:object" one level deep).
    CError* initChilds() override;

    /// Declares the global parameters (unless aliased) and the shared
    /// storages with the collector under a process path. Set-up only: takes
    /// the collector's and the parameters' locks and may allocate.
    void registerParams(const CTextString& path, CAudioParamCollector& collector) const;

    /// The slot definition of an index, or null.
    const CAudioParamAllocDef* findAllocSlot(std::int32_t index) const;
    std::uint32_t allocSlotCount() const { return allocSlots.size(); }

    std::uint32_t remapCount() const { return remaps.size(); }
    const CAudioParamRemapDef* remap(std::uint32_t i) const { return remaps[i]; }
    std::uint32_t sharedStorageCount() const { return sharedStorages.size(); }
    const CAudioParamSharedStorage* sharedStorage(std::uint32_t i) const { return sharedStorages[i]; }
    const CTextString& sharedStorageSuffix(std::uint32_t i) const { return sharedSuffixes[i]; }
    std::uint32_t filterCount() const { return filterDefs.size(); }
    CAudioParamFilterDef* filterDef(std::uint32_t i) const { return filterDefs[i]; }
    const CTextString& filterSuffix(std::uint32_t i) const { return filterSuffixes[i]; }
    std::uint32_t paramDefCount() const { return paramDefs.size(); }
    const CAudioParamDef* paramDef(std::uint32_t i) const { return paramDefs[i]; }
    const CTextString& paramSuffix(std::uint32_t i) const { return paramSuffixes[i]; }

private:
    void collect(CObject* child, const CTextString* group);

    CSortedMap<std::int32_t, CAudioParamAllocDef*> allocSlots;
    CSmallArray<CAudioParamRemapDef*, 2> remaps;
    CSmallArray<CAudioParamSharedStorage*, 2> sharedStorages;
    CTextStringArray sharedSuffixes;
    CSmallArray<CAudioParamFilterDef*, 2> filterDefs;
    CTextStringArray filterSuffixes;
    CSmallArray<CAudioParamDef*, 4> paramDefs;
    CTextStringArray paramSuffixes;
};

} // namespace nrv
