// Value operations of CAudioParam: setters, value blocks of presets,
// revert to reference and reset to defaults. Each runs in a change section
// and ends in applyChange (or, for a whole-parameter load, in its announcing
// steps), so undo, the audio side and the listeners see every change.
// A change's null source stands for the parameter itself.
#include "Audio/Params/CAudioParam.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamUndoData.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "Core/NumberText.h"

#include <cstdio>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamValues";

// Item ids are stored as reals. A value that rounds to something outside 1..kMaxId gives 0, and
// testing the range first keeps the cast defined.
std::int32_t roundId(double v)
{
    const double r = roundHalfAway(v);
    return r >= 1.0 && r <= double(CAudioParamData::kMaxId) ? std::int32_t(r) : 0;
}

/// Default element e of a storage (element 0 beyond the defaults), elementSize reals.
const double* defaultElement(const CAudioParamStorage& s, std::int32_t e)
{
    const std::int32_t es = s.getFormat().elementSize;
    // The defaults are one flat array of reals: 6 reals with element size 2 are 3 elements.
    // Element 1 then starts at real 2, and element 5 falls back to real 0. The division needs a
    // format with a nonzero element size.
    const std::int32_t n = std::int32_t(s.getDefaults().size()) / es;
    if (n == 0)
        return nullptr;
    return s.getDefaults().data() + std::size_t(e >= 0 && e < n ? e : 0) * std::size_t(es);
}

} // namespace

void CAudioParam::setRealValue(double value, CObject* source, const CAudioParamLock* outer)
{
    Section section(*this, outer);
    if (!current.hasFormatSet() || current.getFormat().dataType != CAudioParamFormat::kReal)
        return;
    CAudioParamChange change;
    change.count = 1;
    change.truncate = true;
    change.source = source;
    change.format = current.getFormat();
    // Slots past the first keep their stored values (the operation is meant
    // for element size 1).
    CSmallArray<double, 4> values;
    values.setSize(std::uint32_t(change.format.elementSize));
    // With element size 3, stored reals 1, 2, 3 and a new value of 9, the change carries 9, 2, 3;
    // for an empty group it carries 9, 0, 0.
    for (std::int32_t s = 0; s < change.format.elementSize; ++s)
        values[std::uint32_t(s)] = current.getElementCount(0) > 0 ? current.getGroupValues(0)[s] : 0.0;
    values[0] = value;
    change.values = values.data();
    change.data = &current.getData();
    applyChange(change, section.record(), nullptr);
}

void CAudioParam::setStringValue(std::int32_t group, std::int32_t element, const CTextString& text, CObject* source,
                                 const CAudioParamLock* outer, const CAudioParamChangeContext* context)
{
    Section section(*this, outer);
    if (!info || info->dataType != CAudioParamFormat::kString)
        return;
    // The text goes into a temporary data object, and the change carries its id as the element's
    // single real. The change only points at id and data, so both have to live until applyChange
    // returns.
    CAudioParamData data;
    const double id = data.addString(text);
    CAudioParamChange change;
    change.group = group;
    change.first = element;
    change.count = 1;
    change.source = source;
    change.format = info->format();
    change.values = &id;
    change.data = &data;
    applyChange(change, section.record(), context);
}

void CAudioParam::setRawValue(std::int32_t group, std::int32_t element, const CByteArray& bytes, CObject* source,
                              const CAudioParamLock* outer, const CAudioParamChangeContext* context)
{
    // The copy keeps the caller's array out of reach of the other overload, which takes a
    // modifiable one.
    CByteArray copy(bytes);
    // The cast selects the CByteArray&& overload; passing copy as it is would bind to the const
    // reference and call this method again without end.
    setRawValue(group, element, static_cast<CByteArray&&>(copy), source, outer, context);
}

void CAudioParam::setRawValue(std::int32_t group, std::int32_t element, CByteArray&& bytes, CObject* source,
                              const CAudioParamLock* outer, const CAudioParamChangeContext* context)
{
    Section section(*this, outer);
    if (!info || info->dataType != CAudioParamFormat::kRaw)
        return;
    // As for strings, the id is only meaningful together with this local data, so the change names
    // both.
    CAudioParamData data;
    const double id = data.addRaw(bytes);
    CAudioParamChange change;
    change.group = group;
    change.first = element;
    change.count = 1;
    change.source = source;
    change.format = info->format();
    change.values = &id;
    change.data = &data;
    applyChange(change, section.record(), context);
}

CTextString CAudioParam::getStringValue(std::int32_t group, std::int32_t element)
{
    // Read under the lock: writers change the storage inside their sections.
    CCriticalSectionLock guard(lock);
    if (!info || info->dataType != CAudioParamFormat::kString)
        return CTextString();
    // An element that is not there is read with the fallback 0.0, which gives id 0, below the
    // range of item ids.
    return current.getData().getString(roundId(current.getValue(group, element, 0.0)));
}

void CAudioParam::saveValues(CByteArray& block, const CAudioParamLock* outer, std::int32_t group)
{
    Section section(*this, outer);
    CWriteSeqBuffer buffer;
    // The definition's name goes first because loadValues reads a string before it loads the
    // storage; the two have to keep the same order.
    CError* error = buffer.writeString(info ? info->name : sharedEmptyString());
    if (!error)
        error = current.save(buffer, group);
    if (error) {
        // The method returns nothing, so an error ends here: it is logged and deleted, and the
        // caller is not told.
        logError(error);
        delete error;
    }
    buffer.detachData(block);
}

CError* CAudioParam::loadValues(const CByteArray& block, const CAudioParamLock* outer, bool toReference,
                                const CAudioParamChangeContext* context, std::int32_t group, std::int32_t element,
                                bool truncate)
{
    Section section(*this, outer);
    const CTextString& paramName = name ? *name : sharedEmptyString();
    if (!info)
        return addError(nullptr, kSourcePath, __LINE__, paramName, CTextString("Parameter has no definition."));
    CMemoryReader reader(block);
    // Read to move the reader on to the storage; the name is not compared with this parameter's.
    CTextString definitionName;
    if (CError* error = reader.readString(definitionName))
        return addError(error, kSourcePath, __LINE__, paramName, sharedEmptyString());

    // Every path reads into a temporary storage first: a block that fails
    // to load leaves the values, the audio side and the listeners as they were.
    CAudioParamStorage loaded;
    // A reference or whole-parameter load uses the current format if one is set, otherwise the
    // definition's. Loads of one group or element use the definition's format.
    loaded.setFormat(toReference || group == -1 ? current.hasFormatSet() ? current.getFormat() : info->format()
                                                : info->format());
    if (CError* error = loaded.load(reader))
        return addError(error, kSourcePath, __LINE__, paramName, sharedEmptyString());
    // Clamped while still in the temporary storage, so each path below takes values that were
    // already fitted to the definition.
    loaded.clampValues(*info);

    // Only the reference storage changes here: nothing is recorded for undo or announced. The
    // defaults come from current together with its data, since default values of data formats are
    // ids into it.
    if (toReference) {
        reference.setFormat(loaded.getFormat());
        reference.setDefaults(current.getDefaults().data(), std::int32_t(current.getDefaults().size()), &current.getData());
        for (std::int32_t g = 0; g < loaded.getGroupCount(); ++g)
            reference.apply(loaded.groupChange(g, true));
        return nullptr;
    }
    if (group == -1) {
        CAudioParamUndoData* undo = context ? context->undoData : nullptr;
        const bool recorded = undo && (info->isStorable || info->isPersistent);
        const std::int32_t before = current.getGroupCount();
        const std::int32_t after = loaded.getGroupCount();
        // The old values have to be taken before the loop below overwrites current. That loop
        // bypasses applyChange, so this path does the undo recording and the announcing itself.
        if (recorded)
            for (std::int32_t g = 0; g < before; ++g)
                undo->storeOldValues(*name, g, current, false);
        for (std::int32_t g = 0; g < after; ++g)
            current.apply(loaded.groupChange(g, true));
        // The block replaces the values: groups it does not hold go, so the
        // parameter then holds as many groups as the block.
        if (after < before)
            current.setGroupCount(after);
        // Groups on one side only are recorded as empty on the other. Going from 2 groups to 3,
        // group 2 gets an empty old side; from 3 to 1, groups 1 and 2 get empty new sides. An
        // empty old side needs the noValues flag, as current already holds the new values, and
        // must come first, because storeNewValues skips a group without a snapshot.
        if (recorded) {
            for (std::int32_t g = before; g < after; ++g)
                undo->storeOldValues(*name, g, current, true);
            for (std::int32_t g = 0; g < after; ++g)
                undo->storeNewValues(*name, g, current, false);
            for (std::int32_t g = after; g < before; ++g)
                undo->storeNewValues(*name, g, current, true);
        }
        // Announced only after current is complete and the undo values are stored, so nobody is
        // told of a half-loaded parameter.
        for (std::int32_t g = 0; g < after; ++g)
            announceStored(current.groupChange(g, true), section.record(), context);
        for (std::int32_t g = after; g < before; ++g) {
            CAudioParamChange empty;
            empty.group = g;
            empty.truncate = true;
            empty.format = current.getFormat();
            empty.data = &current.getData();
            // A group the block does not hold is gone, not a selection: the
            // registry keeps what that group's selection set.
            announceStored(empty, section.record(), context, false);
        }
        return nullptr;
    }
    // A block without elements stands for the defaults. The open section's record is passed on as
    // the outer lock of the nested call.
    if (loaded.getElementCount(0) < 1) {
        resetToDefaults(group, element, truncate, section.record(), context);
        return nullptr;
    }
    const CAudioParamFormat& f = loaded.getFormat();
    // The block's values are read from its group 0, whichever group they are written to.
    const double* first = loaded.getGroupValues(0);
    if (element == -1) {
        applySimple(group, 0, loaded.getElementCount(0), true, f, first, &loaded.getData(), section.record(), context);
    } else if (group == CAudioParamChange::kFormatGroup && element < 1) {
        applySimple(group, 0, 1, true, f, first, &loaded.getData(), section.record(), context);
    } else if (group == CAudioParamChange::kFormatGroup) {
        const std::int32_t es = f.elementSize;
        const std::int32_t n = std::int32_t(current.getDefaults().size()) / es;
        // kFormatGroup addresses the list of defaults, which grows by one element at a time. With
        // 3 defaults only element 3 is accepted here; element 4 is logged and changes nothing, yet
        // the method still returns no error.
        if (element != n) {
            char line[160];
            std::snprintf(line, sizeof line, "Unexpected LoadElement %d (expected %d).", element, n);
            logLine(line, paramName);
            return nullptr;
        }
        CSmallArray<double, 8> values;
        values.setSize(std::uint32_t((n + 1) * es));
        // The whole list is written again with the new element at its end: 3 defaults of size 2
        // give 8 reals, 6 copied and 2 from the block. A change has one data object for all its
        // ids, so items of the existing defaults are first copied into the block's data.
        for (std::int32_t i = 0; i < n * es; ++i)
            values[std::uint32_t(i)] = f.isData() ? double(loaded.getData().copyItem(roundId(current.getDefaults()[std::uint32_t(i)]), current.getData()))
                                                  : current.getDefaults()[std::uint32_t(i)];
        for (std::int32_t s = 0; s < es; ++s)
            values[std::uint32_t(n * es + s)] = first[s];
        applySimple(group, 0, n + 1, true, f, values.data(), &loaded.getData(), section.record(), context);
    } else if (element >= 0) {
        applySimple(group, element, 1, truncate, f, first, &loaded.getData(), section.record(), context);
    }
    return nullptr;
}

void CAudioParam::revertToReference(std::int32_t group, std::int32_t element, const CAudioParamLock* outer,
                                    const CAudioParamChangeContext* context, bool fromGroupZero)
{
    Section section(*this, outer);
    if (!info || group >= current.getGroupCount())
        return;
    // A group that the reference lacks is written with count 0 and truncate, which empties it
    // instead of leaving its values.
    auto revertGroup = [&](std::int32_t g) {
        const bool has = reference.hasFormatSet() && reference.getElementCount(g) > 0;
        applySimple(g, 0, has ? reference.getElementCount(g) : 0, true,
                    reference.hasFormatSet() ? reference.getFormat() : current.getFormat(),
                    has ? reference.getGroupValues(g) : nullptr, &reference.getData(), section.record(), context);
    };
    if (group < 0) {
        // The larger count covers both cases: groups found only in the reference come back, and
        // groups found only in current are emptied.
        const std::int32_t n = reference.getGroupCount() > current.getGroupCount() ? reference.getGroupCount()
                                                                                    : current.getGroupCount();
        for (std::int32_t g = 0; g < n; ++g)
            revertGroup(g);
        return;
    }
    if (element == -1) {
        revertGroup(group);
        return;
    }
    if (element < 0)
        return;
    // Fills the gap below the element with defaults, so that no element is left out. With 2
    // elements in the group and element 4 asked for, elements 2 and 3 are written first.
    for (std::int32_t k = current.getElementCount(group); k < element; ++k)
        if (const double* def = defaultElement(current, k))
            applySimple(group, k, 1, false, current.getFormat(), def, &current.getData(), section.record(), context);
    // With fromGroupZero, group 0 element 0 of the reference is the source for whichever element
    // is being reverted.
    const std::int32_t sg = fromGroupZero ? 0 : group;
    const std::int32_t se = fromGroupZero ? 0 : element;
    const std::int32_t es = current.getFormat().elementSize;
    if (reference.hasFormatSet() && se < reference.getElementCount(sg)) {
        // The reference's value comes first, then the parameter's default; with neither, the
        // element is left alone.
        applySimple(group, element, 1, false, reference.getFormat(), reference.getGroupValues(sg) + std::size_t(se) * std::size_t(es),
                    &reference.getData(), section.record(), context);
    } else if (const double* def = defaultElement(current, element)) {
        applySimple(group, element, 1, false, current.getFormat(), def, &current.getData(), section.record(), context);
    }
}

void CAudioParam::resetToDefaults(std::int32_t group, std::int32_t element, bool truncate, const CAudioParamLock* outer,
                                  const CAudioParamChangeContext* context)
{
    Section section(*this, outer);
    if (!info)
        return;
    const CAudioParamFormat f = current.getFormat();
    const std::int32_t es = f.elementSize;
    const std::int32_t defaultCount = std::int32_t(current.getDefaults().size()) / es;
    const double* defaults = current.getDefaults().data();
    const CAudioParamStorage& infoDefaults = info->defaults;
    // Defaults belong to group 0 alone, so a full reset writes them there and empties the groups
    // after it.
    if (group < 0) {
        const std::int32_t groups = current.getGroupCount();
        applySimple(0, 0, defaultCount, true, f, defaults, &current.getData(), section.record(), context);
        for (std::int32_t g = 1; g < groups; ++g)
            applySimple(g, 0, 0, true, f, nullptr, &current.getData(), section.record(), context);
        return;
    }
    if (element == -1) {
        // For kFormatGroup the defaults themselves are reset, so their source is the definition;
        // the other cases read the parameter's own defaults.
        if (group == CAudioParamChange::kFormatGroup)
            applySimple(group, 0, infoDefaults.getElementCount(0), true, info->format(), infoDefaults.getGroupValues(0),
                        &infoDefaults.getData(), section.record(), context);
        else if (group == 0)
            applySimple(0, 0, defaultCount, true, f, defaults, &current.getData(), section.record(), context);
        else
            applySimple(group, 0, 0, true, f, nullptr, &current.getData(), section.record(), context);
        return;
    }
    if (element < 0)
        return;
    if (group != CAudioParamChange::kFormatGroup) {
        // An element past the defaults gets default 0: with 3 defaults, element 5 is reset to the
        // first one. Without defaults nothing is written.
        if (const double* def = defaultElement(current, element))
            applySimple(group, element, 1, truncate, f, def, &current.getData(), section.record(), context);
        return;
    }
    // Element 0 restarts the list with the definition's first default as its only entry. Calls for
    // elements 1, 2 and so on can then append to it in order.
    if (element < 1) {
        if (infoDefaults.getElementCount(0) > 0)
            applySimple(group, 0, 1, true, info->format(), infoDefaults.getGroupValues(0), &infoDefaults.getData(),
                        section.record(), context);
        return;
    }
    // Elements can only be appended at the end: with 2 defaults, element 2 is accepted, while 1 or
    // 3 is logged and ignored.
    if (element != defaultCount) {
        char line[300];
        std::snprintf(line, sizeof line, "Unexpected Element %d (expected %d), param '%s'.", element, defaultCount,
                      name ? name->toUtf8().c_str() : "");
        logLine(line, name ? *name : sharedEmptyString());
        return;
    }
    if (infoDefaults.getElementCount(0) < 1)
        return;
    // Past the end of the definition's defaults its first element is repeated.
    const std::int32_t source = element < infoDefaults.getElementCount(0) ? element : 0;
    // The new list mixes values from the parameter and from the definition, but a change has one
    // data object. The copy starts from the parameter's data, so existing defaults keep their ids,
    // and the definition's items are added with new ones.
    CAudioParamData data;
    data.copyFrom(current.getData());
    CSmallArray<double, 8> values;
    values.setSize(std::uint32_t((defaultCount + 1) * es));
    for (std::int32_t i = 0; i < defaultCount * es; ++i)
        values[std::uint32_t(i)] = defaults[i];
    for (std::int32_t s = 0; s < es; ++s) {
        const double v = infoDefaults.getGroupValues(0)[std::size_t(source) * std::size_t(es) + std::size_t(s)];
        values[std::uint32_t(defaultCount * es + s)] = f.isData() ? double(data.copyItem(roundId(v), infoDefaults.getData())) : v;
    }
    applySimple(group, 0, defaultCount + 1, true, f, values.data(), &data, section.record(), context);
}

} // namespace nrv
