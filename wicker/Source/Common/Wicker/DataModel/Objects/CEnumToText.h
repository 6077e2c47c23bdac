#pragma once

#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/TDynamicVector.h"
#include "Wicker/DataModel/Objects/IParamValueToText.h"

namespace Wicker::DataModel::Objects {

/// Converter of an enumeration: value first + i shows name i; values are
/// rounded half away from zero; others show "Out Of Bounds". Parsing
/// matches names (without regard to case unless set) and otherwise accepts a
/// decimal integer as the value itself.
class CEnumToText : public virtual IParamValueToText {
public:
  static constexpr const char* kOutOfBounds = "Out Of Bounds";

  /// names: ";"-separated list (empty text: no names).
  CEnumToText(const char* names, int firstValue);
  CEnumToText(const CEnumToText& other) = default;
  CEnumToText& operator=(const CEnumToText&) = delete;

  void SetNames(const char* names, int firstValue);
  int GetFirstValue() const { return mFirstValue; }
  void SetCaseSensitive(bool on) { mCaseSensitive = on; }
  bool IsCaseSensitive() const { return mCaseSensitive; }
  int GetCount() const { return mNames.GetSize(); }
  const char* GetName(int index) const { return mNames[index].CStr(); }

  char* ValueToText(double value, char** text) const override;
  bool TextToValue(const char* text, double* value) const override;
  IParamValueToText* Clone() const override;

private:
  Core::TDynamicVector<Core::CCharString> mNames;
  int mFirstValue = 0;
  bool mCaseSensitive = false;
};

} // namespace Wicker::DataModel::Objects
