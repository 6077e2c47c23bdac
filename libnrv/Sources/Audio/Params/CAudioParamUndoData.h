#pragma once
// One step of the undo history: per parameter and group, the values before
// its first change and after its last change. Written by one change at a
// time, by the path that holds the open step.
#include "Audio/Params/CAudioParamData.h"
#include "Audio/Params/CAudioParamFormat.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

namespace nrv {

class CAudioParam;
class CAudioParamCollector;
class CAudioParamStorage;
class CObject;

class CAudioParamUndoData : public CCheckedObject {
public:
    struct CSnapshot : CCheckedObject {
        std::int32_t group = 0;
        CAudioParamFormat format;
        std::int32_t oldCount = 0;
        std::int32_t newCount = 0;
        CSmallArray<double, 4> oldValues;
        CSmallArray<double, 4> newValues;
        CAudioParamData data;
    };
    struct CParamRecord : CCheckedObject {
        ~CParamRecord();
        CSmallArray<CSnapshot*, 3> snapshots;
        /// Filled and read by the parameter interface.
        CSortedMap<std::int32_t, CAudioParam*> touched;
        CSnapshot* findSnapshot(std::int32_t group) const;
    };

    explicit CAudioParamUndoData(const CTextString& stepName, bool isMergeable = false, std::int32_t key = 0);
    ~CAudioParamUndoData();
    CAudioParamUndoData(const CAudioParamUndoData&) = delete;
    CAudioParamUndoData& operator=(const CAudioParamUndoData&) = delete;

    /// Records the group's values before a change; the first call per group wins.
    void storeOldValues(const CTextString& param, std::int32_t group, const CAudioParamStorage& storage, bool noValues);
    /// Records the group's values after a change (replacing earlier new values).
    void storeNewValues(const CTextString& param, std::int32_t group, const CAudioParamStorage& storage, bool noValues);
    /// The record of the parameter, inserted empty when missing.
    CParamRecord* findParam(const CTextString& param);
    /// An element a step moved: its values differ between before and after,
    /// or only one side holds it (data items compare by their ids).
    struct CMovedElement {
        CAudioParam* param = nullptr;
        std::int32_t group = 0;
        std::int32_t element = 0;
    };
    /// Appends the step's moved elements, parameters by name from the collector.
    void collectMoved(CAudioParamCollector& collector, CSmallArray<CMovedElement, 8>& out) const;
    /// Folds next into this step when both touch the same parameters,
    /// groups and element counts; false changes nothing.
    bool merge(const CAudioParamUndoData& next);
    std::uint32_t snapshotCount() const;
    /// A deep copy: name, flags, every parameter record and its snapshots
    /// (values and data items); the touched parameters are shared pointers.
    CAudioParamUndoData* clone() const;

    /// Writes the old (undo) or new (redo) values back as one batch for the
    /// audio side; records nothing for undo.
    void undo(CAudioParamCollector& collector);
    void redo(CAudioParamCollector& collector);

    CTextString name;
    bool mergeable = false;
    std::int32_t mergeKey = 0;
    CSortedMap<CTextString, CParamRecord*> params;

private:
    void writeBack(CAudioParamCollector& collector, bool useOld);
};

} // namespace nrv
