#pragma once
// "ui:drag-modifier": the response curve a drag can run its main-axis
// movement through. The curve bends 0..1 onto itself in two halves that
// meet at the split point: below it by the low exponent, above it by the
// high exponent (each as the root 1 / exponent), so equal mouse travel moves
// the value slower or faster depending on where it stands.
//
// Attributes: "low-exponent", "high-exponent" (reals, 1 when missing or not
// positive) and "split" (0..1, 0.5 when missing). UI thread only.
#include "Core/CObject.h"

namespace nrv {

class CDragModifier : public CObject {
public:
    /// x clamped to 0..1; s × (x/s)^(1/low) up to s, else
    /// s + (1 - s) × ((x - s)/(1 - s))^(1/high). Ends of 0..1 stay fixed
    /// for a split strictly inside it.
    static double curve(double x, double split, double lowExponent, double highExponent);
    double curveAt(double x) const { return curve(x, split, lowExponent, highExponent); }

    double lowExponent = 1.0;
    double highExponent = 1.0;
    double split = 0.5;

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    static CError* onLow(CObject* object, CAttrValue* value);
    static CError* onHigh(CObject* object, CAttrValue* value);
    static CError* onSplit(CObject* object, CAttrValue* value);
};

} // namespace nrv
