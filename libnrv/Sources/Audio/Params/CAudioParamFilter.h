#pragma once
// Parameter filters: destination parameters recomputed whenever a source
// parameter changes, inside that change's section (sources' locks, then
// destinations' locks, for the whole recomputation). Changes that filters
// make are never recorded for undo.
#include "Audio/Params/CAudioParam.h"
#include "Core/CObject.h"
#include "Core/CSmallArray.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CAudioParamCollector;
class CAudioParamFilter;

/// Definition of a filter: "src" and "dst" name lists (',' separated).
class CAudioParamFilterDef : public CObject {
public:
    CError* init() override;
    /// A new run-time filter of the concrete kind.
    virtual CAudioParamFilter* createFilter() = 0;

    const CTextStringArray& getSrcNames() const { return srcNames; }
    const CTextStringArray& getDstNames() const { return dstNames; }

private:
    CTextStringArray srcNames;
    CTextStringArray dstNames;
};

class CAudioParamFilter : public CCheckedObject {
public:
    static constexpr std::uint32_t kMaxParams = 9;

    /// One source or destination during a recomputation.
    struct CLockSlot {
        CAudioParam* param = nullptr;
        const CAudioParamInfo* info = nullptr;
        CAudioParamStorage* current = nullptr;
        const CAudioParamLock* lock = nullptr;
    };

    CAudioParamFilter() = default;
    CAudioParamFilter(const CAudioParamFilter&) = delete;
    CAudioParamFilter& operator=(const CAudioParamFilter&) = delete;
    /// Detaches from the sources (under their locks).
    virtual ~CAudioParamFilter();

    /// Resolves the names through the collector's aliases.
    virtual CError* init(CAudioParamFilterDef* definition, CAudioParamCollector* collector,
                         const CTextStringArray& sourceNames, const CTextStringArray& destinationNames);
    virtual std::uint32_t getSrcParamCount() const = 0;
    virtual std::uint32_t getDstParamCount() const = 0;
    /// Recomputes the destinations; the base works element by element.
    virtual void apply(const CLockSlot* sources, const CLockSlot* destinations, const CAudioParamChange& change,
                       const CAudioParamChangeContext& context);
    /// Values of the first destinations at (group, element); the base gives none.
    virtual std::uint32_t computeElement(const CLockSlot* sources, std::int32_t group, std::int32_t element,
                                         double* out);

    /// Hooks the filter onto its sources and runs it once per default group
    /// and stored group (direct audio-side changes).
    void attach();
    /// Runs the filter for a change of one source inside that change's section.
    void update(const CAudioParamLock* lock, const CAudioParamChange& change, const CAudioParamChangeContext* context);

    std::uint32_t sourceCount() const { return sources.size(); }
    std::uint32_t destinationCount() const { return destinations.size(); }
    CAudioParam* source(std::uint32_t i) const { return sources[i]; }
    CAudioParam* destination(std::uint32_t i) const { return destinations[i]; }

private:
    bool attached = false;
    CAudioParamFilterDef* definition = nullptr;
    CAudioParamCollector* collector = nullptr;
    CSmallArray<CAudioParam*, 9> sources;
    CSmallArray<CAudioParam*, 9> destinations;
};

} // namespace nrv
