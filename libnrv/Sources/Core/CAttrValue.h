#pragma once
// The typed value of one attribute: a kind (the stored form) and cached
// conversions to boolean, real, integer and text, each computed once and
// flagged as valid. Also the link of the owner's pending-handler stack.
// Not thread-safe: a value belongs to the thread that owns its object.
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CAttrValue;
class CError;
class CObject;

/// Runs when an attribute of the class changes.
using CAttrHandler = CError* (*)(CObject* object, CAttrValue* value);

class CAttrValue : public CCheckedObject {
public:
    enum Kind : std::uint8_t { kBoolean = 0, kReal = 1, kInteger = 2, kString = 3, kNotConvertible = 4, kEmpty = 5 };
    enum Flag : std::uint8_t {
        kBooleanValid = 1,
        kRealValid = 2,
        kIntegerValid = 4,
        kTextValid = 8,
        kHandlerQueued = 0x20,
        kHandlerLookedUp = 0x40,
    };

    CAttrValue() = default;
    CAttrValue(const CAttrValue&) = delete;
    CAttrValue& operator=(const CAttrValue&) = delete;
    ~CAttrValue() { delete mText; }

    Kind kind() const { return Kind(mKind); }
    std::uint8_t flags() const { return mFlags; }

    /// Types the text: an integer in its canonical decimal form, empty,
    /// "true"/"false", else a string.
    void setText(const CTextString& text);
    void setBoolean(bool value);
    void setReal(double value);
    void setInteger(std::int32_t value);
    /// Copies the kind and the valid forms, keeping this value's own queue flags.
    void assign(const CAttrValue& other);

    /// Conversions: true on success, the result cached (so it runs once).
    bool toBoolean(bool& out);
    bool toReal(double& out);
    bool toInteger(std::int32_t& out);
    bool toText(CTextString& out);
    /// The text form, the empty text when it does not convert.
    CTextString getText();

    // Pending-handler stack of the owning object (CObject only).
    CAttrValue* mPendingLink = nullptr;
    CAttrHandler mHandler = nullptr;
    std::uint8_t mFlags = 0;

private:
    /// Keeps only the queue flags and drops the cached text.
    void resetForms();
    CTextString& textStorage();

    double mReal = 0.0;
    CTextString* mText = nullptr;
    std::int32_t mInteger = 0;
    bool mBoolean = false;
    std::uint8_t mKind = kEmpty;
};

/// Attribute name → value; also the argument list of events.
using CAttrMap = CSortedMap<CTextString, CAttrValue>;

/// Copies every pair of source into target (existing names are overwritten).
void copyAttrMap(const CAttrMap& source, CAttrMap& target);
/// Stores a text / an integer under a name (events fill their arguments so).
void setMapText(CAttrMap& map, const char* name, const CTextString& text);
void setMapInteger(CAttrMap& map, const char* name, std::int32_t value);
/// The text of a pair, empty when absent or not convertible.
CTextString getMapText(CAttrMap& map, const char* name);
/// The integer of a pair, 0 when absent or not an integer.
std::int32_t getMapInteger(CAttrMap& map, const char* name);

// Event arguments, read and written the one way every view and control does.
/// True only when the pair is present, converts to a boolean and is true.
bool getMapBoolean(CAttrMap& map, const char* name);
/// The pair converted to an integer (from any form that converts), else the fallback.
std::int32_t getMapConvertedInteger(CAttrMap& map, const char* name, std::int32_t fallback = 0);
/// The pair converted to a real, 0 when absent or not a number.
double getMapReal(CAttrMap& map, const char* name);
/// As getMapReal, and 0 for an infinite or NaN value (pointer positions, deltas).
double getMapFiniteReal(CAttrMap& map, const char* name);
/// Stores a real / a boolean (as the integer 1 or 0) under a name.
void setMapReal(CAttrMap& map, const char* name, double value);
void setMapBoolean(CAttrMap& map, const char* name, bool value);

} // namespace nrv
