/*
 * Decides whether a bypass condition on one or two parameter values holds. The definition's init()
 * reads the parameter names and, for each, either a range or a single value to compare with. At
 * run time the state's holds() fetches the current values from its storages and passes them to
 * evaluate(), which leaves range tests to contains(). Ranges keep their bounds as whole steps, so
 * bounds and tested values are rounded the same way.
 */
#include "Audio/Process/CAudioProcessBypassStateDef.h"

#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Params/ParamNumberText.h"
#include "Core/CTextStringArray.h"
#include "Core/NumberText.h"

#include <cmath>
#include <cstdint>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioProcessBypassStateDef";

/// A bound in steps; out-of-range quotients are held at the 32-bit limits.
std::int32_t steps(double bound, double step)
{
    // The negated comparisons also catch NaN, which ends up at INT32_MIN; converting it, or a
    // quotient beyond the limits, to an integer would be undefined.
    const double q = roundHalfAway(bound / step);
    if (!(q > -2147483648.0))
        return INT32_MIN;
    if (!(q < 2147483647.0))
        return INT32_MAX;
    return std::int32_t(q);
}

bool parseNumber(const CTextString& text, double& out)
{
    bool ok = false;
    out = parseRealText(text, &ok);
    // Infinity and NaN are refused even if the text parses, so a bound or step is a finite number.
    return ok && std::isfinite(out);
}

double readValue(const CAudioParamStorage* storage, std::int32_t group, std::int32_t element)
{
    if (!storage)
        return 0.0;
    const CAudioParamFormat& format = storage->getFormat();
    // A format with a single group holds one value for all of them, so the caller's group index is
    // replaced by 0.
    if (format.isSingleGroup || storage->getGroupCount() == 0)
        group = 0;
    if (format.isSingleElement || storage->getGroupCount() == 0)
        element = 0;
    return storage->getValue(group, element, 0.0);
}

} // namespace

// Reads "[low;high]" or "[low;high;step]". A round bracket excludes its bound and "*" leaves that
// side open. valid is set last, so a text refused at any point leaves the range invalid.
bool CAudioProcessRange::parse(const CTextString& text)
{
    *this = CAudioProcessRange();
    const std::uint32_t n = text.length();
    // The shortest accepted form, such as "[1;2]", has five characters.
    if (n < 5)
        return false;
    const std::uint32_t open = text.at(0);
    const std::uint32_t close = text.at(n - 1);
    if ((open != '[' && open != '(') || (close != ']' && close != ')'))
        return false;
    CTextStringArray raw;
    text.mid(1, int(n) - 2).split(raw, ';', true, true);
    CTextStringArray pieces;
    for (std::uint32_t i = 0; i < raw.count(); ++i) {
        const CTextString t = raw[i].trim();
        if (!t.empty())
            pieces.add(t);
    }
    if (pieces.count() != 2 && pieces.count() != 3)
        return false;
    // Step used when no third piece is given: "[0;1]" becomes steps 0 to 100.
    double s = 0.01;
    if (pieces.count() == 3 && !parseNumber(pieces[2], s))
        return false;
    double lo = 0.0;
    double hi = 0.0;
    const bool loStar = pieces[0] == "*";
    const bool hiStar = pieces[1] == "*";
    if (!loStar && !parseNumber(pieces[0], lo))
        return false;
    if (!hiStar && !parseNumber(pieces[1], hi))
        return false;
    step = s;
    lowUnbounded = loStar;
    highUnbounded = hiStar;
    lowInclusive = open == '[';
    highInclusive = close == ']';
    low = loStar ? 0 : steps(lo, s);
    high = hiStar ? 0 : steps(hi, s);
    // Compared after rounding to steps. Equal bounds pass, so "[1;1]" matches whatever rounds to
    // step 100.
    if (!loStar && !hiStar && high < low)
        return false;
    valid = true;
    return true;
}

bool CAudioProcessRange::contains(double v) const
{
    // For "(0.5;*;0.1)" low is 5 and excluded: 0.54 rounds to step 5 and fails, 0.56 rounds to 6
    // and passes.
    const double k = roundHalfAway(v / step);
    const bool lowOk = lowUnbounded || (lowInclusive ? k >= double(low) : k > double(low));
    const bool highOk = highUnbounded || (highInclusive ? k <= double(high) : k < double(high));
    return lowOk && highOk;
}

// Returns nullptr on success. The parameter name is required, while the second condition may be
// absent; a range text that does not parse is an error.
CError* CAudioProcessBypassStateDef::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    id = getAttrInt(CTextString("id"));
    paramName = getAttrText(CTextString("param"));
    if (paramName.empty())
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CAudioProcessBypassStateDef_init_InvalidParam Invalid parameter name "
                                    "specified."));
    const CTextString rangeText = getAttrText(CTextString("range"));
    if (!rangeText.empty()) {
        if (!range.parse(rangeText))
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CAudioProcessBypassStateDef_init_InvalidRange Invalid 'range' "
                                        "attribute value '%1' specified."),
                            rangeText);
    } else {
        // Read when there is no range text; a given range takes precedence over the value.
        value = getAttrDouble(CTextString("value"));
    }
    andParamName = getAttrText(CTextString("and-param"));
    const CTextString andText = getAttrText(CTextString("and-range"));
    if (!andText.empty()) {
        if (!andRange.parse(andText))
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CAudioProcessBypassStateDef_init_InvalidAndRange Invalid "
                                        "'and-range' attribute value '%1' specified."),
                            andText);
    } else {
        andValue = getAttrDouble(CTextString("and-value"));
    }
    inverted = getAttrBool(CTextString("is-inverted"));
    return nullptr;
}

bool CAudioProcessBypassStateDef::evaluate(double first, double second) const
{
    bool result;
    if (andParamName.empty()) {
        // Without a range, a value within 0.1 counts as equal: for 1, 1.05 matches and 1.2 does
        // not.
        result = range.valid ? range.contains(first) : std::fabs(first - value) <= 0.1;
    } else if (range.valid && andRange.valid) {
        result = range.contains(first) && andRange.contains(second);
    } else {
        result = std::fabs(first - value) <= 0.1 && std::fabs(second - andValue) <= 0.1;
    }
    // Inversion applies to the joint result, not to each condition.
    return inverted ? !result : result;
}

bool CAudioProcessBypassState::holds(std::int32_t elementIndex) const
{
    // Without a definition the answer is false, with no inversion applied.
    if (!definition)
        return false;
    const double first = readValue(values, groupIndex, elementIndex);
    // May be read for nothing: a missing storage yields 0.0, and evaluate() ignores it when no
    // second parameter is named.
    const double second = readValue(andValues, groupIndex, elementIndex);
    return definition->evaluate(first, second);
}

} // namespace nrv
