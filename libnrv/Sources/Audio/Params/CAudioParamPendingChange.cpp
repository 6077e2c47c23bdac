/*
 * Copies parameter changes so that they can outlive their source, and folds newer changes into
 * queued ones. The constructor copies the numbers or, for data formats, re-registers each item in
 * its own data set under a new id. merge overlays a newer range on the stored one and rebuilds the
 * values array when the range grows or its start moves. The list links such changes through next,
 * owns them, and uses merge in such a way that no edit is folded across a kFormatGroup change of
 * the same parameter.
 */
#include "Audio/Params/CAudioParamPendingChange.h"

#include "Core/CSortedMap.h"
#include "Core/NumberText.h"

#include <cstring>

namespace nrv {
namespace {

// Ids travel as doubles. The range is tested before the cast, so negative or too large values give
// 0 instead of an overflowing conversion: 2.6 gives 3, -1 gives 0.
std::int32_t roundId(double v)
{
    const double r = roundHalfAway(v);
    return r >= 1.0 && r <= double(CAudioParamData::kMaxId) ? std::int32_t(r) : 0;
}

} // namespace

CAudioParamPendingChange::CAudioParamPendingChange(CAudioParam* param, const CAudioParamChange& source)
    : parameter(param), change(source)
{
    // The member copy still points at the source's arrays; clearing values here keeps the early
    // return for an empty change from leaving a borrowed pointer.
    change.values = nullptr;
    change.data = &data;
    if (source.count <= 0) {
        change.count = source.count < 0 ? 0 : source.count;
        return;
    }
    const std::int32_t n = source.format.elementSize;
    values.setSize(std::uint32_t(source.count) * std::uint32_t(n));
    if (!source.format.isData())
        std::memcpy(values.data(), source.values, values.size() * sizeof(double));
    else
        for (std::int32_t i = 0; i < source.count; ++i)
            values[std::uint32_t(i)] = copyId(source, i);
    updatePointers();
}

double CAudioParamPendingChange::copyId(const CAudioParamChange& from, std::int32_t i)
{
    return from.data ? double(data.copyItem(roundId(from.values[i]), *from.data)) : 0.0;
}

void CAudioParamPendingChange::releaseIds(std::int32_t from, std::int32_t to)
{
    for (std::int32_t i = from; i < to; ++i)
        data.removeItem(roundId(values[std::uint32_t(i)]));
}

void CAudioParamPendingChange::updatePointers()
{
    change.values = change.count > 0 ? values.data() : nullptr;
    change.data = &data;
}

bool CAudioParamPendingChange::merge(const CAudioParamChange& c)
{
    if (c.format != change.format)
        return false;
    const std::int32_t n = change.format.elementSize;
    const bool isData = change.format.isData();
    CAudioParamChange& N = change;
    // The newer range starts inside or right after the stored one. With 2..5 stored and 4..6
    // coming in, d is 2 and e is 5: two overlapped values are replaced and one is added, giving
    // 2..6.
    if (c.first > N.first) {
        if (c.first > N.first + N.count)
            return false;
        const std::int32_t d = c.first - N.first;
        const std::int32_t e = d + c.count;
        // Ids about to be overwritten are released first, while values still holds them; the range
        // is empty when the two changes only touch.
        if (isData)
            releaseIds(d, N.count < e ? N.count : e);
        if (N.count < e) {
            CSmallArray<double, 8> grown;
            grown.setSize(std::uint32_t(e) * std::uint32_t(n));
            std::memcpy(grown.data(), values.data(), std::size_t(N.count) * std::size_t(n) * sizeof(double));
            values = static_cast<CSmallArray<double, 8>&&>(grown);
            N.count = e;
        }
        if (!isData) {
            if (c.count > 0)
                std::memcpy(values.data() + std::size_t(d) * std::size_t(n), c.values,
                            std::size_t(c.count) * std::size_t(n) * sizeof(double));
        } else {
            for (std::int32_t i = 0; i < c.count; ++i)
                values[std::uint32_t(d + i)] = copyId(c, i);
        }
        if (c.truncate) {
            if (isData)
                releaseIds(e, N.count);
            N.count = e;
            N.truncate = true;
        }
        updatePointers();
        return true;
    }
    // Builds C's values (reals or copies of its ids) into target.
    auto takeValues = [&](double* target) {
        if (!isData) {
            if (c.count > 0)
                std::memcpy(target, c.values, std::size_t(c.count) * std::size_t(n) * sizeof(double));
        } else {
            for (std::int32_t i = 0; i < c.count; ++i)
                target[i] = copyId(c, i);
        }
    };
    // A truncating change that starts at or before the stored one leaves nothing of it, so no gap
    // check is needed: 10..12 followed by a truncating 0..2 becomes 0..2.
    if (c.truncate) {
        if (isData)
            releaseIds(0, N.count);
        CSmallArray<double, 8> fresh;
        fresh.setSize(std::uint32_t(c.count) * std::uint32_t(n));
        takeValues(fresh.data());
        values = static_cast<CSmallArray<double, 8>&&>(fresh);
        N.first = c.first;
        N.count = c.count;
        N.truncate = true;
        updatePointers();
        return true;
    }
    if (c.first + c.count < N.first)
        return false;
    // The stored range is now placed relative to the newer start. With 5..8 stored and 3..6 coming
    // in, d is 2 and e is 6: four new values are followed by the stored ones from index 2, giving
    // 3..8.
    const std::int32_t d = N.first - c.first;
    const std::int32_t e = d + N.count;
    CSmallArray<double, 8> fresh;
    if (e > c.count) {
        fresh.setSize(std::uint32_t(e) * std::uint32_t(n));
        takeValues(fresh.data());
        if (isData)
            releaseIds(0, c.count - d);
        std::memcpy(fresh.data() + std::size_t(c.count) * std::size_t(n),
                    values.data() + std::size_t(c.count - d) * std::size_t(n),
                    std::size_t(e - c.count) * std::size_t(n) * sizeof(double));
        N.count = e;
    } else {
        if (isData && N.count > 0)
            releaseIds(0, N.count);
        fresh.setSize(std::uint32_t(c.count) * std::uint32_t(n));
        takeValues(fresh.data());
        N.count = c.count;
    }
    values = static_cast<CSmallArray<double, 8>&&>(fresh);
    N.first = c.first;
    updatePointers();
    return true;
}

std::uint32_t CAudioParamPendingList::count() const
{
    std::uint32_t n = 0;
    for (auto* p = head; p; p = p->next)
        ++n;
    return n;
}

void CAudioParamPendingList::add(CAudioParamPendingChange* change)
{
    // The node may come from another list, as in mergeList, so its old link must go.
    change->next = nullptr;
    if (tail)
        tail->next = change;
    else
        head = change;
    tail = change;
}

void CAudioParamPendingList::clear()
{
    while (head) {
        CAudioParamPendingChange* next = head->next;
        delete head;
        head = next;
    }
    tail = nullptr;
}

bool CAudioParamPendingList::mergeLast(CAudioParam* parameter, const CAudioParamChange& change)
{
    if (change.group == CAudioParamChange::kFormatGroup)
        return false;
    CAudioParamPendingChange* candidate = nullptr;
    // The whole list is walked because the last match counts and a later kFormatGroup change voids
    // earlier candidates. After group 0 and then kFormatGroup, a new group 0 change finds no
    // candidate.
    for (auto* p = head; p; p = p->next) {
        if (p->parameter != parameter)
            continue;
        if (p->change.group == CAudioParamChange::kFormatGroup)
            candidate = nullptr;
        else if (p->change.group == change.group)
            candidate = p;
    }
    return candidate && candidate->merge(change);
}

void CAudioParamPendingList::mergeList(CAudioParamPendingList& other)
{
    if (other.empty())
        return;
    if (empty()) {
        other.moveTo(*this);
        return;
    }
    using GroupMap = CSortedMap<std::int32_t, CAudioParamPendingChange*>;
    CSortedMap<CAudioParam*, GroupMap*> index;
    // Keeps the newest foldable change per parameter and group, following the same barrier rule as
    // mergeLast.
    auto note = [&index](CAudioParamPendingChange* p) {
        auto* entry = index.obtain(p->parameter);
        if (!entry->value)
            entry->value = new GroupMap;
        if (p->change.group == CAudioParamChange::kFormatGroup) {
            entry->value->clear();
            return;
        }
        entry->value->obtain(p->change.group)->value = p;
    };
    for (auto* p = head; p; p = p->next)
        note(p);
    CAudioParamPendingChange* x = other.head;
    other.head = other.tail = nullptr;
    // A change that cannot be folded is appended and becomes the new fold point, so later ones
    // from other merge into it and not into an older one.
    while (x) {
        CAudioParamPendingChange* next = x->next;
        CAudioParamPendingChange* target = nullptr;
        if (auto* entry = index.find(x->parameter))
            if (auto* g = entry->value->find(x->change.group))
                target = g->value;
        if (target && x->change.group != CAudioParamChange::kFormatGroup && target->merge(x->change)) {
            delete x;
        } else {
            note(x);
            add(x);
        }
        x = next;
    }
    for (auto* e = index.first(); e; e = index.next(e))
        delete e->value;
}

void CAudioParamPendingList::append(CAudioParamPendingList& other)
{
    if (other.empty())
        return;
    if (tail)
        tail->next = other.head;
    else
        head = other.head;
    tail = other.tail;
    other.head = other.tail = nullptr;
}

void CAudioParamPendingList::moveTo(CAudioParamPendingList& target)
{
    target.head = head;
    target.tail = tail;
    head = tail = nullptr;
}

} // namespace nrv
