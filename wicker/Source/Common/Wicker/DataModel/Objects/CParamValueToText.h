#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TDynamicVector.h"
#include "Wicker/DataModel/Objects/IParamValueToText.h"

namespace Wicker::DataModel::Objects {

/// The general converter: a template in which "{value}" stands for the
/// number, a printf number format for one double, optional suffix letters
/// (k M G T for thousands up, m u p for thousandths down; p is 1e-9),
/// rounding to significant digits, dropping trailing zeros, a space after the
/// number. Formats from outside are validated: an invalid number format is
/// replaced by "%.2f", an invalid value format counts as empty ("%.1f").
/// Used on its parameter's thread; ValueToText allocates.
class CParamValueToText : public virtual IParamValueToText {
public:
  static constexpr const char* kDefaultNumberFormat = "%.2f";

  CParamValueToText(const char* numberFormat, bool valueSuffix, const char* content);
  /// Copies the settings; value_format starts empty; a fresh event.
  CParamValueToText(const CParamValueToText& other);
  CParamValueToText& operator=(const CParamValueToText&) = delete;

  char* ValueToText(double value, char** text) const override;
  bool TextToValue(const char* text, double* value) const override;
  IParamValueToText* Clone() const override;

  /// Each setter stores and notifies only on a real change.
  void SetContent(const char* content);
  void SetNumberFormat(const char* format);
  void SetValueFormat(const char* text);
  void SetValueSuffix(bool on);
  void SetDropTrailingZeros(bool on);
  void SetAddSpaceAfterValue(bool on);
  void SetSignificantDigits(int digits);

  const char* GetContent() const { return mContent.CStr(); }
  const char* GetNumberFormat() const { return mNumberFormat.CStr(); }
  const char* GetValueFormat() const { return mValueFormat.CStr(); }
  bool GetValueSuffix() const { return mValueSuffix; }
  int GetSignificantDigits() const { return mSignificantDigits; }
  Core::IEventProvider* GetEventProvider() const { return &mEvents; }

  /// What the skin pass checks before SetValueFormat (full validation).
  static bool IsValidValueFormat(const char* text);

  /// The number alone: rounding, suffix, format, trimming, space and letter.
  void FormatValue(double value, Core::CString& out) const;

private:
  Core::CString mContent;
  Core::CString mNumberFormat;
  Core::CString mValueFormat;
  bool mValueSuffix;
  mutable Core::CEventProvider mEvents;
  int mSignificantDigits = -1;
  bool mDropTrailingZeros = false;
  bool mAddSpaceAfterValue = false;
};

} // namespace Wicker::DataModel::Objects
