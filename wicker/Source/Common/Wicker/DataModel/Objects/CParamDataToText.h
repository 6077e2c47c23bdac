#pragma once

#include <string>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"

namespace Wicker::DataModel::Objects {

/// The display text of a parameter value from a template. Placeholders:
/// "{text_value}" the description's own text for the value, "{value}" the
/// number in the number settings ("%.1f" by default), "{min}", "{max}" and
/// "{default}" the description's numbers in the same settings, "{unit}",
/// "{name}" and "{comment}" its texts; "{{" is a literal "{", anything else
/// stays as written, and a "{" inside it starts a placeholder of its own
/// ("{a{value}" shows "{a{value}" then the value). Holds a copy of the description. Every change of the
/// description, template or number settings notifies the event. One
/// thread; ValueToText allocates.
class CParamDataToText : public virtual IParamValueToText {
public:
  CParamDataToText(const char* numberFormat = "%.1f", bool valueSuffix = false,
                   const char* textTemplate = "{text_value} {unit}");
  /// Copies template and number settings; the description starts empty.
  CParamDataToText(const CParamDataToText& other);
  CParamDataToText& operator=(const CParamDataToText&) = delete;
  ~CParamDataToText() override;

  /// Never null: an empty result is an empty string.
  char* ValueToText(double value, char** text) const override;
  /// The description's converter first; what it refuses is read by the
  /// description's type: a real number, an integer, and for boolean and
  /// two-state parameters also "true", "yes", "false", "no".
  bool TextToValue(const char* text, double* value) const override;
  IParamValueToText* Clone() const override { return new CParamDataToText(*this); }

  /// Copies the description (source not null) and notifies.
  void SetInfo(const IConstParamInfo* source);
  const IConstParamInfo& GetInfo() const { return mInfo; }
  void SetTemplate(const char* textTemplate);
  const char* GetTemplate() const { return mTemplate.c_str(); }
  void SetNumberFormat(const char* format);
  /// The number settings of "{value}", "{min}", "{max}" and "{default}";
  /// their changes notify this converter's event.
  CParamValueToText& GetNumberSettings() { return mNumber; }
  Core::IEventProvider* GetEventProvider() { return &mEvents; }

private:
  void OnNumberChanged() { mEvents.Notify(); }
  void AppendNumber(double value, std::string& out) const;
  void AppendPlaceholder(const std::string& key, double value, std::string& out) const;

  CParamInfo mInfo;
  CParamValueToText mNumber;
  std::string mTemplate;
  Core::CEventProvider mEvents;
  Core::TCommand<CParamDataToText> mNumberListener;
};

} // namespace Wicker::DataModel::Objects
