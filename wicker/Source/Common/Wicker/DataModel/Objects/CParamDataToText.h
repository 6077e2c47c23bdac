#pragma once

#include <string>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"

namespace Wicker::DataModel::Objects {

/// The display text of a parameter value from a template: "{text_value}"
/// becomes the description's own text for the value, "{unit}" its unit and
/// "{value}" the number in the number format (validated; "%.1f" by
/// default); other text is kept. Holds a copy of the description. Every
/// change of the description, format or template notifies the event. One
/// thread; ValueToText allocates.
class CParamDataToText : public virtual IParamValueToText {
public:
  CParamDataToText(const char* numberFormat = "%.1f", bool valueSuffix = false,
                   const char* textTemplate = "{text_value} {unit}");
  CParamDataToText(const CParamDataToText& other);
  CParamDataToText& operator=(const CParamDataToText&) = delete;

  char* ValueToText(double value, char** text) const override;
  /// Parses through the description's converter.
  bool TextToValue(const char* text, double* value) const override;
  IParamValueToText* Clone() const override { return new CParamDataToText(*this); }

  /// Copies the description (source not null) and notifies.
  void SetInfo(const IConstParamInfo* source);
  const IConstParamInfo& GetInfo() const { return mInfo; }
  void SetTemplate(const char* textTemplate);
  const char* GetTemplate() const { return mTemplate.c_str(); }
  void SetNumberFormat(const char* format);
  Core::IEventProvider* GetEventProvider() { return &mEvents; }

private:
  CParamInfo mInfo;
  CParamValueToText mNumber;
  std::string mTemplate;
  Core::CEventProvider mEvents;
};

} // namespace Wicker::DataModel::Objects
