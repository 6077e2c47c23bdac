#pragma once
// One bypass state of a composite's definition (tag
// "audio:process-bypass-state"): a watched parameter (and optionally a
// second) whose value in a range, or within 0.1 of a value, makes the state
// hold; processes and links that name the state's id drop out while it holds.
#include "Core/CObject.h"

namespace nrv {

class CAudioParamStorage;

/// A range text "[lo;hi]" or "(lo;hi;step)": bounds in steps, "*" unbounded.
struct CAudioProcessRange {
    bool valid = false;
    std::int32_t low = 0;
    bool lowUnbounded = false;
    bool lowInclusive = false;
    std::int32_t high = 0;
    bool highUnbounded = false;
    bool highInclusive = false;
    double step = 0.0;

    /// False (and invalid) for any violation of the range syntax.
    bool parse(const CTextString& text);
    /// round(value / step) tested against both bounds.
    bool contains(double value) const;
};

class CAudioProcessBypassStateDef : public CObject {
public:
    CError* init() override;

    std::int32_t getId() const { return id; }
    const CTextString& getParamName() const { return paramName; }
    double getValue() const { return value; }
    const CAudioProcessRange& getRange() const { return range; }
    const CTextString& getAndParamName() const { return andParamName; }
    double getAndValue() const { return andValue; }
    const CAudioProcessRange& getAndRange() const { return andRange; }
    bool getInverted() const { return inverted; }

    /// Whether the conditions hold for the two parameter values (inversion applied).
    bool evaluate(double first, double second) const;

    static CObject* create() { return new CAudioProcessBypassStateDef; }

private:
    std::int32_t id = 0;
    CTextString paramName;
    double value = 0.0;
    CAudioProcessRange range;
    CTextString andParamName;
    double andValue = 0.0;
    CAudioProcessRange andRange;
    bool inverted = false;
};

/// A composite's record of one bypass state: the watched parameters' audio
/// side values and their change masks. Audio thread.
struct CAudioProcessBypassState : CCheckedObject {
    std::int32_t groupIndex = 0;
    const CAudioProcessBypassStateDef* definition = nullptr;
    const CAudioParamStorage* values = nullptr;
    std::int32_t changeMask = 0;
    const CAudioParamStorage* andValues = nullptr;
    std::int32_t andChangeMask = 0;

    /// Whether the state holds for a process at this record's group and the element.
    bool holds(std::int32_t elementIndex) const;
};

} // namespace nrv
