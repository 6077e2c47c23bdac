#pragma once

#include "Wicker/DataModel/TCaptureObject.h"

namespace Wicker::DataModel::Objects {

/// The string object: keeps its own copy of the text. A null text given
/// later is stored as no text (GetValue answers null). One thread.
class CCaptureString : public virtual TCaptureObject<IConstStringInfo, CStringInfo> {
public:
  /// Null gives the empty text.
  explicit CCaptureString(const char* text = nullptr) { Holder().SetValue(text == nullptr ? "" : text); }

  /// Stores the text through the holder (notifies on change).
  virtual void SetText(const char* text) { Holder().SetValue(text); }

protected:
  void DoSetValue(const char* text) override {
    if (Core::StringEquals()(GetValue(), text))
      return;
    SetText(text);
  }
};

} // namespace Wicker::DataModel::Objects
