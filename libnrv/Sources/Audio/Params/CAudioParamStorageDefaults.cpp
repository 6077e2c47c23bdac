// The storage's part that needs the parameter information: default values
// from definition texts and clamping into the slots' ranges.
#include "Audio/Params/CAudioParamConverter.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/NumberText.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioParamStorage";

} // namespace

// Values must come in order: g at most one past the last group and e at most one past the last
// element. A further slot of the same element finds its room already made.
void CAudioParamStorage::addDefValue(std::int32_t g, std::int32_t e, std::int32_t s, double value)
{
    if (g == groupCount)
        setGroupCount(g + 1);
    const std::uint32_t gi = std::uint32_t(g);
    if (e == counts[gi]) {
        // Capacity goes from 0 to 1, 3, 7 and so on, so a long list is not reallocated for every
        // element. growBlock runs before the count changes because it copies by the old count.
        growBlock(g, e + 1 > capacities[gi] ? capacities[gi] * 2 + 1 : e + 1);
        counts[gi] = e + 1;
    }
    groups[gi][std::size_t(e) * std::size_t(format.elementSize) + std::size_t(s)] = value;
}

// Separators: "," next element, ";" next group, and only for element sizes
// of 2 and more " " next value slot; the end of the text is a final ";".
CError* CAudioParamStorage::parseDefValues(const CTextString& text, const CAudioParamInfo& info)
{
    // Nothing is cleared first, which is why the storage has to be fresh. After an error, the
    // values parsed so far remain stored.
    format = info.format();
    hasFormat = true;
    const std::int32_t es = format.elementSize;
    const CTextString parseError("@nrvstr_CAudioParamStorage_parseDefValues_Error Default values parsing error.");
    std::int32_t g = 0, e = 0, s = 0;
    std::uint32_t a = 0;
    const std::uint32_t n = text.length();
    // Runs one step past the text so the last token takes the same path as the others. For element
    // size 1, "0.2,0.5;1" gives group 0 two elements and group 1 one.
    for (std::uint32_t i = 0; i <= n; ++i) {
        const std::uint32_t c = i < n ? text.at(i) : ';';
        const bool atEnd = i == n;
        if (!(c == ',' || c == ';' || (c == ' ' && es >= 2)))
            continue;
        // Refuses empty tokens, and with them an empty text, doubled separators and a trailing one
        // as in "1,".
        if (i == a)
            return NRV_NEW_ERROR(parseError);
        const CTextString token = text.mid(int(a), int(i - a));
        // For element size 2, the third token of "1 2 3" arrives with s at 2 and is refused.
        if (s >= es)
            return NRV_NEW_ERROR(parseError);
        double value = 0.0;
        if (format.dataType == CAudioParamFormat::kReal) {
            CAudioParamConverter* converter = info.converter(s);
            bool ok = false;
            if (converter)
                value = converter->textToValue(info, s, token, &ok);
            if (!ok)
                return NRV_NEW_ERROR(parseError);
        } else if (format.dataType == CAudioParamFormat::kString) {
            value = double(data.addString(token));
        } else {
            // The token only counts as an element; its text is not stored.
            value = double(data.addEmptyRaw());
        }
        addDefValue(g, e, s, value);
        if (c == ' ') {
            ++s;
        } else {
            // An element must have all its slots: for size 2, "1,2 3" fails at position 1.
            if (s + 1 != es)
                return NRV_NEW_ERROR(CTextString("@nrvstr_CAudioParamStorage_parseDefValues_NoElements Not enough "
                                                 "default elements at pos %1."),
                                     formatInt(std::int32_t(i)));
            if (c == ',') {
                ++e;
                s = 0;
            } else if (!atEnd) {
                ++g;
                e = 0;
                s = 0;
            }
        }
        a = i + 1;
    }
    if (groupCount > 0)
        setDefaults(groups[0], counts[0] * es, &data);
    else
        setDefaults(nullptr, 0, nullptr);
    return nullptr;
}

void CAudioParamStorage::clampValues(const CAudioParamInfo& info)
{
    // Ids are not quantities; clamping one would make it name another item.
    if (format.isData())
        return;
    const std::int32_t es = format.elementSize;
    for (std::int32_t g = 0; g < groupCount; ++g) {
        double* block = groups[std::uint32_t(g)];
        for (std::int32_t e = 0; e < counts[std::uint32_t(g)]; ++e)
            for (std::int32_t s = 0; s < es; ++s) {
                // The range belongs to the slot, not the element: for size 2, slot 1 of element 1
                // is real 3 and uses the range of slot 1. The defaults are not clamped here.
                double& v = block[std::size_t(e) * std::size_t(es) + std::size_t(s)];
                v = CAudioParamConverter::clampToRange(v, info.minValue(s), info.maxValue(s));
            }
    }
}

} // namespace nrv
