#include "Wicker/DataModel/Objects/CParamDataToText.h"

#include <cstring>

namespace Wicker::DataModel::Objects {

CParamDataToText::CParamDataToText(const char* numberFormat, bool valueSuffix, const char* textTemplate)
    : mNumber(numberFormat, valueSuffix, "{value}"), mTemplate(textTemplate == nullptr ? "" : textTemplate) {}

CParamDataToText::CParamDataToText(const CParamDataToText& other)
    : IParamValueToText(), mInfo(other.mInfo), mNumber(other.mNumber), mTemplate(other.mTemplate) {}

void CParamDataToText::SetInfo(const IConstParamInfo* source) {
  mInfo.CopyFrom(source);
  mEvents.Notify();
}

void CParamDataToText::SetTemplate(const char* textTemplate) {
  mTemplate = textTemplate == nullptr ? "" : textTemplate;
  mEvents.Notify();
}

void CParamDataToText::SetNumberFormat(const char* format) {
  mNumber.SetNumberFormat(format);
  mEvents.Notify();
}

char* CParamDataToText::ValueToText(double value, char** text) const {
  std::string result;
  std::size_t at = 0;
  while (at < mTemplate.size()) {
    const std::size_t open = mTemplate.find('{', at);
    const std::size_t close = open == std::string::npos ? std::string::npos : mTemplate.find('}', open);
    if (close == std::string::npos) {
      result.append(mTemplate, at, std::string::npos);
      break;
    }
    result.append(mTemplate, at, open - at);
    const std::string key = mTemplate.substr(open + 1, close - open - 1);
    if (key == "text_value") {
      char* own = nullptr;
      if (const IParamValueToText* converter = mInfo.GetValueToText())
        converter->ValueToText(value, &own);
      result += own == nullptr ? "" : own;
      delete[] own;
    } else if (key == "unit") {
      result += mInfo.GetUnit() == nullptr ? "" : mInfo.GetUnit();
    } else if (key == "value") {
      char* number = nullptr;
      mNumber.ValueToText(value, &number);
      result += number == nullptr ? "" : number;
      delete[] number;
    } else {
      result.append(mTemplate, open, close - open + 1);
    }
    at = close + 1;
  }
  char* owned = new char[result.size() + 1];
  std::memcpy(owned, result.c_str(), result.size() + 1);
  if (text != nullptr)
    *text = owned;
  return owned;
}

bool CParamDataToText::TextToValue(const char* text, double* value) const {
  const IParamValueToText* converter = mInfo.GetValueToText();
  return converter != nullptr && converter->TextToValue(text, value);
}

} // namespace Wicker::DataModel::Objects
