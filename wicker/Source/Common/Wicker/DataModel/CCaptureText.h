#pragma once

#include <string>

#include "Wicker/Core/CCapture.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"

namespace Wicker::DataModel {

/// A capturable text without a description. GetValue is never null (an
/// empty text reads ""); SetValue copies (null gives "") and fires the
/// value-changed event on every call, also for the same text. One thread.
class CCaptureText : public virtual TICaptureValue<const char*>, public Core::CCapture {
public:
  explicit CCaptureText(const char* text = nullptr) : mText(text == nullptr ? "" : text) {}

  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  const char* GetValue() const override { return mText.c_str(); }
  void SetValue(const char* text) override {
    mText.assign(text == nullptr ? "" : text);
    mChanged.Notify();
  }

private:
  std::string mText;
  Core::CEventProvider mChanged;
};

} // namespace Wicker::DataModel
