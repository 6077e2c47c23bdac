/*
 * Expands a text template with a parameter's value and description, and reads a value back from
 * text. ValueToText walks the template, copies literal stretches and passes each piece in braces
 * to AppendPlaceholder, which takes its data from mInfo or formats a number through mNumber.
 * TextToValue does not use the template: it asks the description's own converter first and then
 * reads by parameter type. The setters notify mEvents after storing, so that listeners see the new
 * setting.
 */
#include "Wicker/DataModel/Objects/CParamDataToText.h"

#include "Wicker/CoreUtilities/CStringUtilities.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace Wicker::DataModel::Objects {

namespace {

void AppendText(const char* text, std::string& out) {
  if (text != nullptr)
    out += text;
}

// Reads leading decimal digits and ignores what follows, so "12.7" gives 12. Text without a
// leading number fails and leaves value untouched.
bool ReadInteger(const char* text, double* value) {
  char* end = nullptr;
  const long long n = std::strtoll(text, &end, 10);
  if (end == text)
    return false;
  *value = static_cast<double>(n);
  return true;
}

// A word must match the whole text, in upper or lower case; a two-state text that is none of the
// words is tried as an integer, so "1" gives 1.0.
bool ReadByType(int type, const char* text, double* value) {
  switch (type) {
  case kParamTypeBoolean:
  case kParamTypeTwoState:
    for (const char* word : {"true", "yes"})
      if (strcasecmp(text, word) == 0) {
        *value = 1.0;
        return true;
      }
    for (const char* word : {"false", "no"})
      if (strcasecmp(text, word) == 0) {
        *value = 0.0;
        return true;
      }
    return ReadInteger(text, value);
  case kParamTypeInteger:
    return ReadInteger(text, value);
  default:
    return CoreUtilities::ParseDouble(text, *value) > 0;
  }
}

} // namespace

CParamDataToText::CParamDataToText(const char* numberFormat, bool valueSuffix, const char* textTemplate)
    : mNumber(numberFormat, valueSuffix, "{value}"), mTemplate(textTemplate == nullptr ? "" : textTemplate),
      mNumberListener(this, &CParamDataToText::OnNumberChanged) {
  mNumber.GetEventProvider()->AddListener(&mNumberListener);
}

// The listener is built around this object instead of being copied, so the copy hears its own
// mNumber.
CParamDataToText::CParamDataToText(const CParamDataToText& other)
    : IParamValueToText(), mNumber(other.mNumber), mTemplate(other.mTemplate),
      mNumberListener(this, &CParamDataToText::OnNumberChanged) {
  mNumber.GetEventProvider()->AddListener(&mNumberListener);
}

CParamDataToText::~CParamDataToText() {
  // mNumber refers to mNumberListener by address, so the two are separated before the members are
  // destroyed.
  mNumber.GetEventProvider()->RemoveListener(&mNumberListener);
}

void CParamDataToText::SetInfo(const IConstParamInfo* source) {
  mInfo.CopyFrom(source);
  mEvents.Notify();
}

void CParamDataToText::SetTemplate(const char* textTemplate) {
  mTemplate = textTemplate == nullptr ? "" : textTemplate;
  mEvents.Notify();
}

void CParamDataToText::SetNumberFormat(const char* format) {
  // The number settings notify only a real change; the template's readers
  // are told every time, as for the other setters.
  mNumber.SetNumberFormat(format);
  mEvents.Notify();
}

void CParamDataToText::AppendNumber(double value, std::string& out) const {
  Core::CString number;
  mNumber.FormatValue(value, number);
  out += number.CStr();
}

// The key includes its braces and must match exactly, so "{Value}" counts as unknown.
void CParamDataToText::AppendPlaceholder(const std::string& key, double value, std::string& out) const {
  if (key == "{text_value}") {
    // Stays null when there is no converter; AppendText then adds nothing and delete[] has no
    // effect.
    char* own = nullptr;
    if (const IParamValueToText* converter = mInfo.GetValueToText())
      converter->ValueToText(value, &own);
    AppendText(own, out);
    delete[] own;
  } else if (key == "{value}") {
    AppendNumber(value, out);
  } else if (key == "{min}") {
    AppendNumber(mInfo.GetMin(), out);
  } else if (key == "{max}") {
    AppendNumber(mInfo.GetMax(), out);
  } else if (key == "{default}") {
    AppendNumber(mInfo.GetDefault(), out);
  } else if (key == "{unit}") {
    AppendText(mInfo.GetUnit(), out);
  } else if (key == "{name}") {
    AppendText(mInfo.GetName(), out);
  } else if (key == "{comment}") {
    AppendText(mInfo.GetComment(), out);
  } else {
    // An unknown key is shown as written, braces included.
    out += key;
  }
}

char* CParamDataToText::ValueToText(double value, char** text) const {
  if (text != nullptr)
    *text = nullptr;
  std::string out;
  // literal: the start of text not yet copied; scan: where the next "{" is
  // looked for. After a placeholder the scan goes on just behind its "{",
  // so a "{" inside an unknown one starts a placeholder of its own:
  // "{a{value}" shows as "{a{value}" followed by the value.
  std::size_t literal = 0;
  std::size_t scan = 0;
  for (;;) {
    const std::size_t open = mTemplate.find('{', scan);
    if (open == std::string::npos)
      break;
    // After an unknown placeholder, open can lie inside text already copied: for "{a{value}" the
    // second round has literal 9 and open 2. Without the test the unsigned length open - literal
    // would wrap round.
    if (literal < open)
      out.append(mTemplate, literal, open - literal);
    // A doubled brace gives one literal "{" and starts no placeholder: "{{value}" shows as
    // "{value}".
    if (open + 1 < mTemplate.size() && mTemplate[open + 1] == '{') {
      out += '{';
      literal = scan = open + 2;
      continue;
    }
    const std::size_t close = mTemplate.find('}', open);
    if (close == std::string::npos) {
      literal = open; // the "{" stays literal text
      // Stepping past the brace keeps the loop moving; "a{b" adds "a" now and "{b" with the rest
      // at the end.
      scan = open + 1;
      continue;
    }
    AppendPlaceholder(mTemplate.substr(open, close - open + 1), value, out);
    literal = close + 1;
    scan = open + 1;
  }
  if (literal < mTemplate.size())
    out.append(mTemplate, literal, std::string::npos);
  // An empty expansion is no text at all.
  if (out.empty())
    return nullptr;
  // One buffer serves both the return value and *text, so the caller must free it once, with
  // delete[].
  char* owned = new char[out.size() + 1];
  std::memcpy(owned, out.c_str(), out.size() + 1);
  if (text != nullptr)
    *text = owned;
  return owned;
}

bool CParamDataToText::TextToValue(const char* text, double* value) const {
  if (text == nullptr || value == nullptr)
    return false;
  double read = 0.0;
  const IParamValueToText* converter = mInfo.GetValueToText();
  // The description's converter has precedence; reading by type is only the fallback when it is
  // absent or refuses the text.
  if (converter != nullptr && converter->TextToValue(text, &read)) {
    *value = read;
    return true;
  }
  // The result is built in a local, so a failed read leaves the caller's value as it was.
  if (!ReadByType(mInfo.GetType(), text, &read))
    return false;
  *value = read;
  return true;
}

} // namespace Wicker::DataModel::Objects
