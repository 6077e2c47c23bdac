/*
 * Converts an attribute value between boolean, real, integer and text, and gives maps of such
 * values typed access by name. A setter stores one form, makes it the kind and marks only that
 * form valid; a conversion derives another form from the kind on demand, caches it and sets its
 * flag without changing the kind. When a conversion fails, the output and the flags stay as they
 * were. The map setters create a missing pair, while the getters never add one.
 */
#include "Core/CAttrValue.h"

#include "Core/NumberText.h"

#include <cmath>

namespace nrv {

void CAttrValue::resetForms()
{
    // Clears the form flags only: 0x2C (queued, text and integer valid) becomes 0x20. The text
    // string itself is left for the caller to delete or reuse.
    mFlags &= kHandlerQueued | kHandlerLookedUp;
}

CTextString& CAttrValue::textStorage()
{
    if (!mText)
        mText = new CTextString();
    return *mText;
}

void CAttrValue::setText(const CTextString& text)
{
    bool ok = false;
    const std::int32_t number = parseInt(text, &ok);
    // Only text that formats back to itself becomes an integer: "42" does, while "007" would come
    // back as "7" and so stays a string with its zeros.
    if (ok && formatInt(number) == text) {
        setInteger(number);
        return;
    }
    if (text.empty()) {
        resetForms();
        delete mText;
        mText = nullptr;
        mKind = kEmpty;
        return;
    }
    if (text == "true" || text == "false") {
        setBoolean(text == "true");
        return;
    }
    resetForms();
    // A new string reuses the text string of the value.
    textStorage().assign(text);
    mFlags |= kTextValid;
    mKind = kString;
}

void CAttrValue::setBoolean(bool value)
{
    resetForms();
    delete mText;
    mText = nullptr;
    mBoolean = value;
    mFlags |= kBooleanValid;
    mKind = kBoolean;
}

void CAttrValue::setReal(double value)
{
    resetForms();
    delete mText;
    mText = nullptr;
    mReal = value;
    mFlags |= kRealValid;
    mKind = kReal;
}

void CAttrValue::setInteger(std::int32_t value)
{
    resetForms();
    delete mText;
    mText = nullptr;
    mInteger = value;
    mFlags |= kIntegerValid;
    mKind = kInteger;
}

void CAttrValue::assign(const CAttrValue& other)
{
    if (&other == this)
        return;
    resetForms();
    mKind = other.mKind;
    // Only the text of a string is copied; numeric forms the source had cached are derived again
    // when asked for.
    if (other.mKind == kString) {
        textStorage().assign(other.mText ? *other.mText : sharedEmptyString());
        mFlags |= kTextValid;
        return;
    }
    delete mText;
    mText = nullptr;
    // The text is not among the copied forms, so toText rebuilds it on demand. All three fields
    // are copied, but only those flagged here count as valid.
    const std::uint8_t valid = other.mFlags & (kBooleanValid | kRealValid | kIntegerValid);
    mBoolean = other.mBoolean;
    mReal = other.mReal;
    mInteger = other.mInteger;
    mFlags |= valid;
}

bool CAttrValue::toBoolean(bool& out)
{
    if (mFlags & kBooleanValid) {
        out = mBoolean;
        return true;
    }
    // A boolean never gets here, since its own form is always valid. A real has no boolean form
    // and ends in the default branch, as does a string such as "yes" in its own.
    switch (mKind) {
    case kInteger:
        mBoolean = mInteger != 0;
        break;
    case kString:
        if (*mText == "0" || *mText == "false")
            mBoolean = false;
        else if (*mText == "1" || *mText == "true")
            mBoolean = true;
        else
            return false;
        break;
    case kEmpty:
        mBoolean = false;
        break;
    default:
        return false;
    }
    mFlags |= kBooleanValid;
    out = mBoolean;
    return true;
}

bool CAttrValue::toReal(double& out)
{
    if (mFlags & kRealValid) {
        out = mReal;
        return true;
    }
    // A boolean has no real form, although toInteger turns it into 1 or 0.
    switch (mKind) {
    case kInteger:
        mReal = mInteger;
        break;
    case kString: {
        bool ok = false;
        const double value = parseReal(*mText, &ok);
        if (!ok)
            return false;
        mReal = value;
        break;
    }
    case kEmpty:
        mReal = 0.0;
        break;
    default:
        return false;
    }
    mFlags |= kRealValid;
    out = mReal;
    return true;
}

bool CAttrValue::toInteger(std::int32_t& out)
{
    if (mFlags & kIntegerValid) {
        out = mInteger;
        return true;
    }
    switch (mKind) {
    case kBoolean:
        mInteger = mBoolean ? 1 : 0;
        break;
    case kReal: {
        // Rounding comes before the range check: 2.5 gives 3 and -2.5 gives -3, while 2147483647.5
        // rounds to 2147483648 and is refused.
        const double rounded = roundHalfAway(mReal);
        // Outside the 32-bit range (or NaN) the value has no integer form.
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
            return false;
        mInteger = std::int32_t(rounded);
        break;
    }
    case kString: {
        bool ok = false;
        const std::int32_t value = parseInt(*mText, &ok);
        if (!ok)
            return false;
        mInteger = value;
        break;
    }
    case kEmpty:
        mInteger = 0;
        break;
    default:
        return false;
    }
    mFlags |= kIntegerValid;
    out = mInteger;
    return true;
}

bool CAttrValue::toText(CTextString& out)
{
    if (mFlags & kTextValid) {
        out.assign(*mText);
        return true;
    }
    switch (mKind) {
    case kBoolean:
        textStorage().assignCString(mBoolean ? "true" : "false");
        break;
    case kReal: {
        // The text keeps at most four decimals: 1.23456 scales to 12345.6, rounds to 12346 and
        // reads "1.2346".
        const double scaled = roundHalfAway(mReal * 10000.0);
        // The bound lies just inside the 64-bit range, so the cast below cannot overflow. Reals
        // beyond about 9.2e14 in size, infinities and NaN therefore have no text form.
        if (!(scaled >= -9.2e18 && scaled <= 9.2e18))
            return false;
        textStorage().assign(formatFixed(std::int64_t(scaled), 4));
        break;
    }
    case kInteger:
        textStorage().assign(formatInt(mInteger));
        break;
    case kEmpty:
        // textStorage also creates the string when there is none, which the dereference below
        // needs.
        textStorage().freeBuffer();
        break;
    default:
        return false;
    }
    mFlags |= kTextValid;
    out.assign(*mText);
    return true;
}

CTextString CAttrValue::getText()
{
    CTextString text;
    if (!toText(text))
        text.freeBuffer();
    return text;
}

void copyAttrMap(const CAttrMap& source, CAttrMap& target)
{
    for (auto* entry = source.first(); entry; entry = source.next(entry))
        target.obtain(entry->key)->value.assign(entry->value);
}

void setMapText(CAttrMap& map, const char* name, const CTextString& text)
{
    // The text is typed on the way in, so "12" is stored as an integer and getMapInteger then
    // returns 12.
    map.obtain(CTextString(name))->value.setText(text);
}

void setMapInteger(CAttrMap& map, const char* name, std::int32_t value)
{
    map.obtain(CTextString(name))->value.setInteger(value);
}

CTextString getMapText(CAttrMap& map, const char* name)
{
    if (auto* entry = map.find(CTextString(name)))
        return entry->value.getText();
    return CTextString();
}

std::int32_t getMapInteger(CAttrMap& map, const char* name)
{
    std::int32_t value = 0;
    // The kind must already be integer: a stored real 3.0 gives 0 here, but 3 from
    // getMapConvertedInteger.
    if (auto* entry = map.find(CTextString(name)); entry && entry->value.kind() == CAttrValue::kInteger)
        entry->value.toInteger(value);
    return value;
}

bool getMapBoolean(CAttrMap& map, const char* name)
{
    bool value = false;
    auto* entry = map.find(CTextString(name));
    return entry && entry->value.toBoolean(value) && value;
}

std::int32_t getMapConvertedInteger(CAttrMap& map, const char* name, std::int32_t fallback)
{
    std::int32_t value = 0;
    auto* entry = map.find(CTextString(name));
    // The fallback covers an absent pair or a failed conversion. A pair that is present but empty
    // converts to 0, so it yields 0 and not the fallback.
    return entry && entry->value.toInteger(value) ? value : fallback;
}

double getMapReal(CAttrMap& map, const char* name)
{
    double value = 0.0;
    auto* entry = map.find(CTextString(name));
    return entry && entry->value.toReal(value) ? value : 0.0;
}

double getMapFiniteReal(CAttrMap& map, const char* name)
{
    const double value = getMapReal(map, name);
    return std::isfinite(value) ? value : 0.0;
}

void setMapReal(CAttrMap& map, const char* name, double value)
{
    map.obtain(CTextString(name))->value.setReal(value);
}

// Stored as an integer, so getMapInteger can read it and its text form is "1" or "0", not "true"
// or "false".
void setMapBoolean(CAttrMap& map, const char* name, bool value) { setMapInteger(map, name, value ? 1 : 0); }

} // namespace nrv
