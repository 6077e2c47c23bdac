#pragma once
// Integer values, usually indices into state names (the converter's own
// "state-names" or the parameter information's). Typed text is an integer or
// a state name (case-insensitive, or the first 7 characters of a short name).
#include "Audio/Params/CAudioParamConverter.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CAudioParamConverterEnum : public CAudioParamConverterRound {
public:
    double textToValue(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    double textToValueRaw(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok) const override;
    void valueToText(CTextString& out, const CAudioParamInfo& info, int slot, double value,
                     const CAudioParamData* data, int kind) const override;
    /// Handler of "state-names": "name|short;name;…", empty items skipped,
    /// short names cut to 7 characters; both arrays rebuilt.
    static constexpr int kEnumAttrsLine = __LINE__;
    virtual CError* attrStateNames(const CTextString& text);
    /// Also applies "state-names" when the object has no class record to run
    /// the handler (objects made outside the creator registry).
    CError* init() override;

    static CObject* create() { return new CAudioParamConverterEnum; }
    /// Registers the "state-names" handler in the class record.
    static void registerClass(CClassRecord& record);

    const CTextStringArray& getNames() const { return names; }
    const CTextStringArray& getShortNames() const { return shortNames; }

private:
    double convert(const CAudioParamInfo& info, int slot, const CTextString& text, bool* ok, bool raw) const;

    CTextStringArray names;
    CTextStringArray shortNames;
};

} // namespace nrv
