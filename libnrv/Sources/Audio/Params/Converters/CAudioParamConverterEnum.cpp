/*
 * Translates between integer values and state names, where a name's index counts from the slot's
 * rounded minimum. The converter's own names come from "state-names" and take precedence over
 * those of the parameter information. Both text readers share convert, and valueToText applies the
 * same offset in reverse.
 */
#include "Audio/Params/Converters/CAudioParamConverterEnum.h"

#include "Audio/Params/CAudioParamInfo.h"
#include "Core/CClassRecord.h"
#include "Core/CHandlerThunk.h"
#include "Core/NumberText.h"

#include <string>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/Converters/CAudioParamConverterEnum";

// Folds only A to Z; the bytes of other UTF-8 characters stay as they are, so accented letters
// match only in the same case.
std::string lowered(const CTextString& text)
{
    std::string s = text.toUtf8();
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// The key must already be lowered. With duplicate names the first index wins; -1 means no match.
int findIn(const CTextStringArray& list, const std::string& key)
{
    for (std::uint32_t i = 0; i < list.count(); ++i)
        if (key == lowered(list[i]))
            return int(i);
    return -1;
}

CError* stateNamesHandler(CObject* object, CAttrValue* value)
{
    // The handler takes the value's text; its error is located at its
    // declaration like every other thunk's.
    auto* self = static_cast<CAudioParamConverterEnum*>(object);
    // kEnumAttrsLine holds the line of its own declaration, so the + 1 points at attrStateNames
    // only while that is declared directly below it.
    return locateHandlerError(self->attrStateNames(value ? value->getText() : sharedEmptyString()),
                              "libnrv/Sources/Audio/Params/Converters/CAudioParamConverterEnum.h",
                              CAudioParamConverterEnum::kEnumAttrsLine + 1);
}

} // namespace

void CAudioParamConverterEnum::registerClass(CClassRecord& record)
{
    record.addAttrHandler("state-names", &stateNamesHandler);
}

CError* CAudioParamConverterEnum::init()
{
    if (CError* error = CObject::init())
        return NRV_PASS_ERROR(error);
    if (!getClassRecord() && hasAttr(CTextString("state-names")))
        NRV_RETURN_IF_ERROR(attrStateNames(getAttrText(CTextString("state-names"))));
    return nullptr;
}

// "Off;Low pass|LP" gives the names "Off" and "Low pass" with the short names "Off" and "LP". Each
// item adds to both arrays, so an index is valid in both; parts after the second are ignored.
CError* CAudioParamConverterEnum::attrStateNames(const CTextString& text)
{
    names.clear();
    shortNames.clear();
    CTextStringArray items;
    text.split(items, ';', true, true);
    for (std::uint32_t i = 0; i < items.count(); ++i) {
        CTextStringArray parts;
        items[i].split(parts, '|', true, true);
        if (parts.count() >= 2) {
            names.add(parts[0]);
            shortNames.add(parts[1].mid(0, 7));
        } else {
            names.add(items[i]);
            shortNames.add(items[i].mid(0, 7));
        }
    }
    return nullptr;
}

// Numbers are tried before names, so a state called "2" cannot be picked by typing it: the text is
// taken as the value 2. Otherwise a name gives base plus its index: with a minimum of 1, the third
// name gives 3, or 2 when raw, since raw counts from 0. Unmatched text gives the base and sets ok
// to false.
double CAudioParamConverterEnum::convert(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok,
                                         bool raw) const
{
    const double base = raw ? 0.0 : roundHalfAway(info.minValue(slot));
    bool parsed = false;
    double value = double(parseInt(text, &parsed));
    bool matched = parsed;
    if (!parsed) {
        value = base;
        const CTextString trimmed = text.trim();
        const std::string key = lowered(trimmed);
        // Short names are 7 characters long, so the typed text's first 7
        // characters (not UTF-8 bytes) are compared with them.
        const std::string shortKey = lowered(trimmed.mid(0, 7));
        // Full names from both lists come before short ones, so a text that is one state's full
        // name and another's short name selects the former. "Bandpass filter" can still match the
        // short name "Bandpas".
        int i = findIn(names, key);
        if (i < 0)
            i = findIn(info.stateNames, key);
        if (i < 0)
            i = findIn(shortNames, shortKey);
        if (i < 0)
            i = findIn(info.stateShortNames, shortKey);
        if (i >= 0) {
            value = base + i;
            matched = true;
        }
    }
    if (ok)
        *ok = matched;
    return raw ? value : clampToRange(value, info.minValue(slot), info.maxValue(slot));
}

double CAudioParamConverterEnum::textToValue(const CAudioParamInfo& info, int slot, const CTextString& text,
                                             bool* ok) const
{
    return convert(info, slot, text, ok, false);
}

double CAudioParamConverterEnum::textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text,
                                                bool* ok) const
{
    return convert(info, slot, text, ok, true);
}

void CAudioParamConverterEnum::valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                                           const CAudioParamData*, int kind) const
{
    if (names.count() == 0 && info.stateNames.count() == 0) {
        const double r = roundHalfAway(value);
        // NaN is written as 0, and the 9e18 limits keep the cast inside the 64-bit range.
        out = CTextString::fromInteger(r != r ? 0 : (r > 9e18 ? std::int64_t(9e18) : (r < -9e18 ? std::int64_t(-9e18) : std::int64_t(r))), 0, 10);
        return;
    }
    // The index stays a double until it is checked below: NaN fails each comparison and ends as
    // "Reserve", and pick casts only an index that is in range.
    const double index = roundHalfAway(value) - roundHalfAway(info.minValue(slot));
    auto pick = [&](const CTextStringArray& full, const CTextStringArray& shorts) {
        const std::uint32_t i = std::uint32_t(index);
        // The short list may be shorter than the full one; the full name then stands in.
        const CTextString& s = i < shorts.count() ? shorts[i] : full[i];
        if (kind == kCompact)
            out = s.mid(0, 3);
        else if (kind == kShort)
            out = s;
        else
            out = full[i];
    };
    // With 2 own names and 4 in the parameter information, index 3 shows the information's fourth
    // name.
    if (index >= 0 && index < double(names.count()))
        pick(names, shortNames);
    else if (index >= 0 && index < double(info.stateNames.count()))
        pick(info.stateNames, info.stateShortNames);
    else
        out = kind == kCompact ? "Rsv" : "Reserve";
}

} // namespace nrv
