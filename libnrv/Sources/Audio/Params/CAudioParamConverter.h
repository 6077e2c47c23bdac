#pragma once
// A value converter: one value slot of a parameter between its stored value,
// its normalized position (0..1, controls and host), its display value and
// text. Converters are objects of the definition tree shared by many
// parameters; each call receives the parameter information and the slot, so
// one converter serves any range. After initialisation a converter is only
// read: any thread, no lock, no allocation except output texts.
#include "Core/CObject.h"

namespace nrv {

class CAudioParamData;
class CAudioParamInfo;
class CClassRecord;

class CAudioParamConverter : public CObject {
public:
    /// Text kinds of valueToText.
    static constexpr int kFull = 0;
    static constexpr int kCompact = 1;
    static constexpr int kShort = 2;
    static constexpr int kPrecise = 3;

    /// Parsed in text units, converted and clamped into the slot's range; an
    /// unreadable text clears *ok and gives the slot's minimum.
    virtual double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const = 0;
    /// The same without range: for the definition's minimum and maximum texts;
    /// an unreadable text gives the neutral value (0, 1 for gains).
    virtual double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const = 0;
    /// The value as text without unit; data is used by the text converter only.
    virtual void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                             const CAudioParamData* data, int kind) const = 0;
    /// Linear in the base: lo + (hi - lo) × x.
    virtual double normalizedToValue(const CAudioParamInfo& info, int slot, double x) const;
    /// Linear in the base: (value - lo) / (hi - lo).
    virtual double valueToNormalized(const CAudioParamInfo& info, int slot, double value) const;
    /// The display value for the position; normalizedToValue in the base.
    virtual double normalizedToDisplay(const CAudioParamInfo& info, int slot, double x) const;

    /// Reads "label" and "is-discrete" (held for the user interface).
    CError* initChilds() override;

    const CTextString& getLabel() const { return label; }
    bool getIsDiscrete() const { return isDiscrete; }

    /// Into [lo, hi], or [hi, lo] when lo > hi.
    static double clampToRange(double v, double lo, double hi);

protected:
    CTextString label;
    bool isDiscrete = false;
};

/// Base of converters whose values are integers: positions round half away from zero.
class CAudioParamConverterRound : public CAudioParamConverter {
public:
    double normalizedToValue(const CAudioParamInfo& info, int slot, double x) const override;
};

} // namespace nrv
