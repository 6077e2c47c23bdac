/*
 * Runs filters that compute destination parameters from source parameters. init resolves the
 * names, attach registers the filter with its sources and runs it for the values they already
 * hold, and update is the entry for a change. update locks the parameters into slots, sources
 * first, and hands them to apply, which calls computeElement for one element at a time and sends
 * the results to the destinations as ordinary changes. Sections are closed in the reverse order of
 * opening. init has to succeed before attach, and the destructor undoes attach.
 */
#include "Audio/Params/CAudioParamFilter.h"

#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Core/NumberText.h"

#include <optional>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamFilter";

} // namespace

CError* CAudioParamFilterDef::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    getAttrText(CTextString("src")).split(srcNames, ',', true, true);
    if (srcNames.count() == 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(), CTextString("No source parameters defined."));
    getAttrText(CTextString("dst")).split(dstNames, ',', true, true);
    if (dstNames.count() == 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(), CTextString("No destination parameters defined."));
    return nullptr;
}

CAudioParamFilter::~CAudioParamFilter()
{
    // Without attach no source holds a pointer to this filter, so there is nothing to take back.
    if (!attached)
        return;
    CTeardownProbe::report(CTeardownProbe::Step::First, this, "leave the sources");
    std::optional<CAudioParam::Section> sections[kMaxParams];
    for (std::uint32_t i = 0; i < sources.size(); ++i)
        sections[i].emplace(*sources[i], nullptr);
    for (CAudioParam* p : sources)
        p->removeFilter(this);
    for (std::uint32_t i = sources.size(); i-- > 0;)
        sections[i].reset();
}

CError* CAudioParamFilter::init(CAudioParamFilterDef* def, CAudioParamCollector* owner, const CTextStringArray& s,
                                const CTextStringArray& d)
{
    definition = def;
    collector = owner;
    // The concrete filter sets the lower bound. The upper bound of 9 keeps the indexes inside the
    // fixed section and slot arrays of attach, update and the destructor.
    if (s.count() < getSrcParamCount())
        return NRV_NEW_ERROR(CTextString("Not enough source parameters %1 defined in the param filter (required %2)."),
                             formatInt(std::int32_t(s.count())), formatInt(std::int32_t(getSrcParamCount())));
    if (s.count() > kMaxParams)
        return NRV_NEW_ERROR(CTextString("Too many source parameters %1 defined in the param filter."),
                             formatInt(std::int32_t(s.count())));
    if (d.count() < getDstParamCount())
        return NRV_NEW_ERROR(CTextString("Not enough destination parameters %1 defined in the param filter (required %2)."),
                             formatInt(std::int32_t(d.count())), formatInt(std::int32_t(getDstParamCount())));
    if (d.count() > kMaxParams)
        return NRV_NEW_ERROR(CTextString("Too many destination parameters %1 defined in the param filter."),
                             formatInt(std::int32_t(d.count())));
    sources.clear();
    destinations.clear();
    for (std::uint32_t i = 0; i < s.count(); ++i)
        sources.add(collector->findParam(s[i]));
    for (std::uint32_t i = 0; i < d.count(); ++i)
        destinations.add(collector->findParam(d[i]));
    return nullptr;
}

void CAudioParamFilter::attach()
{
    std::optional<CAudioParam::Section> sections[2 * kMaxParams];
    const std::uint32_t ns = sources.size();
    for (std::uint32_t i = 0; i < ns; ++i)
        sections[i].emplace(*sources[i], nullptr);
    for (std::uint32_t i = 0; i < destinations.size(); ++i)
        sections[ns + i].emplace(*destinations[i], nullptr);
    // addFilter calls update at once, which opens sections again on parameters already held here,
    // so this relies on sections nesting within one thread.
    for (std::uint32_t i = 0; i < ns; ++i)
        sources[i]->addFilter(this, sections[i]->record());
    attached = true;
    for (std::uint32_t i = ns + destinations.size(); i-- > 0;)
        sections[i].reset();
}

void CAudioParam::addFilter(CAudioParamFilter* filter, const CAudioParamLock* record)
{
    filters.add(filter);
    if (!info)
        return;
    CAudioParamChangeContext direct;
    direct.direct = true;
    CAudioParamChange change;
    change.source = nullptr;
    change.truncate = true;
    change.format = info->format();
    change.group = CAudioParamChange::kFormatGroup;
    // The count is in elements, not values: 8 default values with an element size of 2 give 4. The
    // guard avoids a division by zero.
    change.count = std::int32_t(current.getDefaults().size()) / (change.format.elementSize > 0 ? change.format.elementSize : 1);
    change.values = current.getDefaults().empty() ? nullptr : current.getDefaults().data();
    change.data = &current.getData();
    filter->update(record, change, &direct);
    for (std::int32_t g = 0; g < current.getGroupCount(); ++g) {
        CAudioParamChange groupChange = current.groupChange(g, true);
        groupChange.format = info->format();
        filter->update(record, groupChange, &direct);
    }
}

void CAudioParam::removeFilter(CAudioParamFilter* filter)
{
    // Only the first match goes. A source named twice holds the filter twice, and the destructor
    // calls this once for each entry in sources, which removes both.
    for (std::uint32_t i = 0; i < filters.size(); ++i)
        if (filters[i] == filter) {
            filters.removeAt(i);
            return;
        }
}

void CAudioParamFilter::update(const CAudioParamLock* lock, const CAudioParamChange& change,
                               const CAudioParamChangeContext* context)
{
    std::optional<CAudioParam::Section> sections[2 * kMaxParams];
    CLockSlot slots[2 * kMaxParams];
    const std::uint32_t ns = sources.size();
    const std::uint32_t all = ns + destinations.size();
    for (std::uint32_t i = 0; i < all; ++i) {
        CAudioParam* p = i < ns ? sources[i] : destinations[i - ns];
        CLockSlot& slot = slots[i];
        slot.param = p;
        // The caller already holds the section of the changed parameter, so its record is reused;
        // the others get a section of their own here.
        if (lock && lock->param == p) {
            slot.lock = lock;
        } else {
            sections[i].emplace(*p, nullptr);
            slot.lock = sections[i]->record();
        }
        slot.info = p->getInfo();
        slot.current = &p->currentValues();
        // Skipped silently until every parameter holds values.
        if (!slot.current->hasFormatSet() || !slot.info) {
            for (std::uint32_t k = i + 1; k-- > 0;)
                sections[k].reset();
            return;
        }
    }
    CAudioParamChangeContext inner;
    if (context) {
        inner.batchList = context->batchList;
        inner.direct = context->direct;
    }
    apply(slots, slots + ns, change, inner);
    for (std::uint32_t i = all; i-- > 0;)
        sections[i].reset();
}

std::uint32_t CAudioParamFilter::computeElement(const CLockSlot*, std::int32_t, std::int32_t, double*)
{
    // With a count of 0, apply falls back to the destinations' own values.
    return 0;
}

void CAudioParamFilter::apply(const CLockSlot* src, const CLockSlot* dst, const CAudioParamChange& c,
                              const CAudioParamChangeContext& context)
{
    // A change to the defaults has no stored group of its own, so group 0 stands in for reading.
    const std::int32_t g = c.group == CAudioParamChange::kFormatGroup ? 0 : c.group;
    std::int32_t n = c.count;
    // A truncating change would cut the destinations to its own length, so it is widened to the
    // longest source: first 1, count 2 and a source of 5 elements give n = 4.
    if (c.truncate) {
        std::int32_t m = 0;
        for (std::uint32_t i = 0; i < sources.size(); ++i)
            if (src[i].current->hasFormatSet() && src[i].current->getElementCount(g) > m)
                m = src[i].current->getElementCount(g);
        if (c.first + n < m)
            n = m - c.first;
    }
    const std::uint32_t nd = destinations.size();
    // Results are collected for all destinations before the first is applied, so applying one
    // cannot alter what another is computed from.
    CSmallArray<double, 16> values[kMaxParams];
    for (std::uint32_t d = 0; d < nd; ++d)
        values[d].setSize(std::uint32_t(n < 0 ? 0 : n));
    double computed[kMaxParams];
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t e = c.first + k;
        std::uint32_t produced = computeElement(src, g, e, computed);
        // A count above the number of destinations is cut, as only nd results have a place to go;
        // computeElement itself must not write past 9 entries.
        if (produced > nd)
            produced = nd;
        for (std::uint32_t d = 0; d < nd; ++d) {
            double v = 0.0;
            if (d < produced) {
                v = computed[d];
            } else if (dst[d].current->hasFormatSet()) {
                // Reads the first slot of element e: with element size 2, element 3 starts at
                // index 6. Past the stored end the default value is used, and 0 if there is none.
                const CAudioParamStorage& s = *dst[d].current;
                if (e < s.getElementCount(g))
                    v = s.getGroupValues(g)[std::size_t(e) * std::size_t(s.getFormat().elementSize)];
                else if (!s.getDefaults().empty())
                    v = s.getValue(-1, e, 0.0);
            }
            values[d][std::uint32_t(k)] = v;
        }
    }
    for (std::uint32_t d = 0; d < nd; ++d) {
        CAudioParamChange out;
        // c.group is passed on rather than g, so a change to the defaults reaches the destinations
        // as one.
        out.group = c.group;
        out.first = c.first;
        out.count = n;
        out.truncate = c.truncate;
        out.source = c.source;
        out.format = dst[d].info->format();
        out.values = n > 0 ? values[d].data() : nullptr;
        out.data = c.data;
        dst[d].param->applyChange(out, dst[d].lock, &context);
    }
}

} // namespace nrv
