#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/ICapture.h"

namespace Wicker::Core {

/// A stand-alone capture state: a flag with its begin and end events. A
/// second BeginCapture and an EndCapture without a capture fire nothing.
/// One thread.
class CCapture : public virtual ICapture {
public:
  IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mCapturing; }
  void BeginCapture() override {
    if (mCapturing)
      return;
    mCapturing = true;
    mBegin.Notify();
  }
  void EndCapture() override {
    if (!mCapturing)
      return;
    mCapturing = false;
    mEnd.Notify();
  }

private:
  CEventProvider mBegin;
  CEventProvider mEnd;
  bool mCapturing = false;
};

} // namespace Wicker::Core
