/*
 * Maps consecutive integers, starting at a first value, to a list of names and back. SetNames
 * splits the list into mNames, which both conversions read together with mFirstValue. TextToValue
 * tries the names before it reads the text as a number.
 */
#include "Wicker/DataModel/Objects/CEnumToText.h"

#include <cmath>
#include <cstring>

#include "Wicker/Core/CStringTokenizer.h"
#include "Wicker/CoreUtilities/CStringUtilities.h"

namespace Wicker::DataModel::Objects {

namespace {
// The copy includes the terminator and comes from new[]; ValueToText passes it on, so its caller
// must release it with delete[].
char* NewCopy(const char* text) {
  const std::size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}
} // namespace

CEnumToText::CEnumToText(const char* names, int firstValue) { SetNames(names, firstValue); }

void CEnumToText::SetNames(const char* names, int firstValue) {
  int count = 0;
  // The tokens are walked twice, first to count them so that the vector is sized once, then to
  // fill it.
  Core::CStringTokenizer tokens(names == nullptr ? "" : names, ';');
  for (tokens.First(); !tokens.IsDone(); tokens.Next())
    ++count;
  mNames.Resize(count, true);
  int i = 0;
  for (tokens.First(); !tokens.IsDone(); tokens.Next())
    mNames[i++] = Core::CCharString(tokens.GetToken());
  mFirstValue = firstValue;
}

char* CEnumToText::ValueToText(double value, char** text) const {
  const char* name = kOutOfBounds;
  // Truncation of value +- 0.5 rounds half away from zero; values beyond the
  // int range (and NaN) can name no entry.
  const double rounded = std::trunc(value < 0.0 ? value - 0.5 : value + 0.5);
  if (std::isfinite(rounded)) {
    // The range is checked as a double, before the cast to int. With first value 2, 3.5 rounds to
    // 4 and gives index 2, the third name.
    const double index = rounded - static_cast<double>(mFirstValue);
    if (index >= 0.0 && index < static_cast<double>(mNames.GetSize()))
      name = mNames[static_cast<int>(index)].CStr();
  }
  char* copy = NewCopy(name);
  if (text != nullptr)
    *text = copy;
  return copy;
}

bool CEnumToText::TextToValue(const char* text, double* value) const {
  if (text == nullptr)
    return false;
  Core::CString wanted(text);
  if (!mCaseSensitive)
    CoreUtilities::ToUpper(wanted.GetBuffer());
  for (int i = 0; i < mNames.GetSize(); ++i) {
    Core::CString name(mNames[i].CStr());
    if (!mCaseSensitive)
      CoreUtilities::ToUpper(name.GetBuffer());
    if (value != nullptr)
      *value = static_cast<double>(mFirstValue) + i;
    if (name == wanted)
      return true;
  }
  int number = 0;
  // A number is not checked against the names: with "Off;On" from 0, the text "7" yields 7.
  if (CoreUtilities::ParseInt(text, number, 10) > 0) {
    if (value != nullptr)
      *value = number;
    return true;
  }
  return false;
}

IParamValueToText* CEnumToText::Clone() const { return new CEnumToText(*this); }

} // namespace Wicker::DataModel::Objects
