#pragma once

#include <cstring>

#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::AppEngine {

/// The byte length of a string object's current text (0 for a null text),
/// read through the string object (borrowed, must outlive this object).
class CStringLength {
public:
  explicit CStringLength(DataModel::IConstCaptureString* text) : mText(text) {}
  int GetLength() const {
    const char* value = mText->GetValue();
    return value == nullptr ? 0 : static_cast<int>(std::strlen(value));
  }
  DataModel::IConstCaptureString* GetString() const { return mText; }

private:
  DataModel::IConstCaptureString* mText;
};

} // namespace Wicker::AppEngine
