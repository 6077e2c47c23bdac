/*
 * Evaluates the two-part power curve and stores its three attributes. The handlers replace
 * unreadable or non-finite values before storing them, while curve checks x and the exponents
 * again because it is static and takes numbers from any caller.
 */
#include "UI/Views/CDragModifier.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

double realOr(CAttrValue* value, double fallback)
{
    double v = 0.0;
    return value && value->toReal(v) && std::isfinite(v) ? v : fallback;
}

double exponentOf(CAttrValue* value)
{
    // A zero or negative exponent would divide by zero or flip the curve.
    const double e = realOr(value, 1.0);
    return e > 0.0 ? e : 1.0;
}

} // namespace

double CDragModifier::curve(double x, double s, double low, double high)
{
    x = std::clamp(x, 0.0, 1.0);
    // Written as a negated test so that NaN, for which every comparison is false, also becomes 1.
    if (!(low > 0.0))
        low = 1.0;
    if (!(high > 0.0))
        high = 1.0;
    // With s = 0.5 and low = 2, x = 0.125 gives 0.5 × 0.25^(1/2) = 0.25. The inner test keeps a
    // split of 0 from dividing zero by zero.
    if (x <= s)
        return s > 0.0 ? s * std::pow(x / s, 1.0 / low) : 0.0;
    return s < 1.0 ? s + (1.0 - s) * std::pow((x - s) / (1.0 - s), 1.0 / high) : 1.0;
}

CError* CDragModifier::onLow(CObject* object, CAttrValue* value)
{
    static_cast<CDragModifier*>(object)->lowExponent = exponentOf(value);
    return nullptr;
}

CError* CDragModifier::onHigh(CObject* object, CAttrValue* value)
{
    static_cast<CDragModifier*>(object)->highExponent = exponentOf(value);
    return nullptr;
}

CError* CDragModifier::onSplit(CObject* object, CAttrValue* value)
{
    static_cast<CDragModifier*>(object)->split = std::clamp(realOr(value, 0.5), 0.0, 1.0);
    return nullptr;
}

CObject* CDragModifier::create()
{
    return new CDragModifier();
}

void CDragModifier::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("high-exponent", &onHigh);
    record.addAttrHandler("low-exponent", &onLow);
    record.addAttrHandler("split", &onSplit);
}

} // namespace nrv
