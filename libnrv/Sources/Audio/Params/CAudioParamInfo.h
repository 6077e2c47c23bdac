#pragma once
// What a parameter definition declares: value format, flags, names, one
// converter, minimum and maximum per value slot, state names and the default
// groups. Built by CAudioParamDef::init on the audio side, carried to the
// user-interface side as a versioned data set and rebuilt there by create.
// Read-only once built; any thread may read it.
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"
#include "Core/CTextStringArray.h"

#include <cstdint>

namespace nrv {

class CAudioParamConverter;
class CObject;

class CAudioParamInfo : public CCheckedObject {
public:
    CAudioParamInfo() = default;
    CAudioParamInfo(const CAudioParamInfo&) = delete;
    CAudioParamInfo& operator=(const CAudioParamInfo&) = delete;

    /// Resolves every converter name from lookupRoot (the application's
    /// root); a missing or foreign object gives "Audio parameter converter
    /// '%1' not found.", too few "Not enough converters defined %1 (should be %2).".
    CError* parseConverterNames(const CObject* lookupRoot);
    /// Per-slot minima and maxima from space-separated texts in display units.
    CError* parseMinMaxValues(const CTextString& minText, const CTextString& maxText);
    /// "long|short;long;…" state names. A text beginning with "@" names an
    /// application-data preset list; see the .cpp for what is supported.
    CError* parseStateNames(const CTextString& text);

    /// The information data set (version 1).
    CError* save(COutputStream& stream) const;
    /// Reads the data set back and resolves the converters from lookupRoot.
    /// A version other than 1 changes nothing.
    CError* load(CInputStream& stream, const CObject* lookupRoot);
    /// Loads a new info into holder (when it holds none); on failure the
    /// info is deleted and holder left empty.
    static CError* create(CAudioParamInfo*& holder, CInputStream& stream, const CObject* lookupRoot);

    CAudioParamFormat format() const
    {
        CAudioParamFormat f;
        f.elementSize = elementSize;
        f.dataType = dataType;
        f.isSingleGroup = isSingleGroup;
        f.isSingleElement = isSingleElement;
        return f;
    }
    /// The slot's converter (null only while the info is incomplete).
    CAudioParamConverter* converter(std::int32_t slot) const
    {
        return slot >= 0 && std::uint32_t(slot) < converters.size() ? converters[std::uint32_t(slot)] : nullptr;
    }
    double minValue(std::int32_t slot) const { return slot >= 0 && std::uint32_t(slot) < minValues.size() ? minValues[std::uint32_t(slot)] : 0.0; }
    double maxValue(std::int32_t slot) const { return slot >= 0 && std::uint32_t(slot) < maxValues.size() ? maxValues[std::uint32_t(slot)] : 1.0; }

    std::int32_t elementSize = 0;
    std::int32_t dataType = 0;
    bool isSingleGroup = false;
    bool isSingleElement = false;
    bool isGlobal = false;
    bool isStorable = false;
    bool isPersistent = false;
    CTextString visualName;
    CTextString name;
    CTextString paramRegistry;
    CTextStringArray converterNames;
    /// Not owned: objects of the definition tree.
    CSmallArray<CAudioParamConverter*, 4> converters;
    CSmallArray<double, 4> maxValues;
    CSmallArray<double, 4> minValues;
    CTextStringArray stateNames;
    CTextStringArray stateShortNames;
    CAudioParamStorage defaults;
};

} // namespace nrv
