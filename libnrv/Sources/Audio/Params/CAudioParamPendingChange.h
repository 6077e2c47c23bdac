#pragma once
// Changes waiting for the audio side: self-contained copies (own values and,
// for string and raw data, own copies of the items) and their singly linked
// list. Repeated edits of the same elements while processing is suspended
// fold into one pending change per parameter and group. No locks of their
// own: the collector's holders take the environment's exchange lock.
#include "Audio/Params/CAudioParamChange.h"
#include "Audio/Params/CAudioParamData.h"
#include "Core/CSmallArray.h"

namespace nrv {

class CAudioParam;

class CAudioParamPendingChange : public CCheckedObject {
public:
    /// Copies the change; items named by string and raw ids get new ids in
    /// this change's own data set. Allocates (values beyond 8 reals, items).
    CAudioParamPendingChange(CAudioParam* parameter, const CAudioParamChange& change);
    CAudioParamPendingChange(const CAudioParamPendingChange&) = delete;
    CAudioParamPendingChange& operator=(const CAudioParamPendingChange&) = delete;

    /// Folds a newer change of the same parameter and group in; false (and
    /// nothing changed) for another format or a gap between the ranges.
    bool merge(const CAudioParamChange& newer);

    CAudioParam* parameter;
    CAudioParamChange change;
    CSmallArray<double, 8> values;
    CAudioParamData data;
    CAudioParamPendingChange* next = nullptr;

private:
    double copyId(const CAudioParamChange& from, std::int32_t i);
    void releaseIds(std::int32_t from, std::int32_t to);
    void updatePointers();
};

class CAudioParamPendingList : public CCheckedObject {
public:
    CAudioParamPendingList() = default;
    CAudioParamPendingList(const CAudioParamPendingList&) = delete;
    CAudioParamPendingList& operator=(const CAudioParamPendingList&) = delete;
    ~CAudioParamPendingList() { clear(); }

    bool empty() const { return head == nullptr; }
    std::uint32_t count() const;
    /// Links a change (which the list then owns) at the tail.
    void add(CAudioParamPendingChange* change);
    /// Frees every change.
    void clear();
    /// Folds the change into the last pending change of the parameter and
    /// group queued after the parameter's last default-group change.
    bool mergeLast(CAudioParam* parameter, const CAudioParamChange& change);
    /// Moves other's changes here, folding where possible; other ends empty.
    void mergeList(CAudioParamPendingList& other);
    /// Moves other's changes to the tail in order; other ends empty. O(1).
    void append(CAudioParamPendingList& other);
    /// Moves this list's changes into target (which must be empty). O(1).
    void moveTo(CAudioParamPendingList& target);

    CAudioParamPendingChange* head = nullptr;
    CAudioParamPendingChange* tail = nullptr;
};

} // namespace nrv
