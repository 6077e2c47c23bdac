/*
 * Fixes the number mode once in init, then on each update looks up the target again and writes one
 * number to it, as an integer or a real. A result that integer mode can't or may not write is
 * dropped without an error.
 */
#include "UI/Params/CUIParamConverter.h"

#include "Core/NumberText.h"
#include "UI/Params/CUIParam.h"

#include <cmath>
#include <limits>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CUIParamConverter";
}

CError* CUIParamConverter::init()
{
    if (CError* error = CObject::init())
        return passError(error, kSourcePath, __LINE__, getFullName());
    isIgnoreNegative = getAttrBool(CTextString("is-ignore-negative"));
    isInteger = getAttrBool(CTextString("is-integer"));
    return nullptr;
}

CError* CUIParamConverter::onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t)
{
    CObject* target = nullptr;
    if (CError* error = findObjectByAttr(CTextString("target"), target))
        return passError(error, kSourcePath, __LINE__, getFullName());
    const double v = param->getValues(first).v[0];
    const CTextString attr = getAttrText(CTextString("attr"));
    CError* error = nullptr;
    if (isInteger) {
        // A value outside the 32-bit range (or NaN) is not written: there is
        // no integer to give it.
        const double r = roundHalfAway(v) + double(getAttrInt(CTextString("incr")));
        if (!(r >= double(std::numeric_limits<std::int32_t>::min()) &&
              r <= double(std::numeric_limits<std::int32_t>::max())))
            return nullptr;
        // The sign test sees the sum, so 0 with an increment of -1 is skipped too.
        if (isIgnoreNegative && r < 0)
            return nullptr;
        error = target->setAttrInt(attr, std::int32_t(r));
    } else {
        double incr = getAttrDouble(CTextString("incr"));
        // A NaN increment counts as 0, since it would turn the sum into NaN.
        if (std::isnan(incr))
            incr = 0.0;
        error = target->setAttrDouble(attr, incr + v);
    }
    if (error)
        return passError(passError(error, kSourcePath, __LINE__, target->getFullName()), kSourcePath, __LINE__,
                         getFullName());
    return nullptr;
}

} // namespace nrv
