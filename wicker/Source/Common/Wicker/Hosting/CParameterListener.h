#pragma once

#include <atomic>
#include <cstdint>

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::Audio::PluginHost {

/// Watches the begin-capture, value-changed and end-capture events of one
/// parameter (a hosted plug-in's, which may notify on any thread, the audio
/// thread included) and hands them to OnBeginCapture, OnValueChanged and
/// OnEndCapture on the invoker's thread.
///
/// Notifications are coalesced: the notifying thread only sets bits and a
/// pending flag (no lock, no allocation) and posts one delivery when none
/// is in flight, so a parameter automated every sample keeps at most one
/// entry of this listener in the invoker's queue. A delivery hands over what
/// happened since the previous one, in this order: when a gesture that was
/// open ended, one value change (when there was one) and that end; the
/// begin of a new gesture; one value change; then the end of a gesture that
/// has already ended again. Handlers read the source's value when they run,
/// so the latest value always arrives, only intermediate ones are skipped.
///
/// Attached from construction until Detach; the destructor does not detach.
/// A delivery posted before Detach still runs afterwards, so an owner that
/// posts its deletion through the same invoker finds it handled first.
class CParameterListener {
public:
  CParameterListener(System::IThreadInvoker* invoker, DataModel::IConstCaptureParam* source);
  CParameterListener(const CParameterListener&) = delete;
  CParameterListener& operator=(const CParameterListener&) = delete;
  /// Removes the three listeners and forgets the source; again: nothing.
  virtual void Detach();
  virtual ~CParameterListener() = default;

  /// True while a delivery is posted and has not run yet.
  bool IsPending() const { return mPending.load(std::memory_order_acquire); }
  DataModel::IConstCaptureParam* GetSource() const { return mSource; }

protected:
  virtual void OnBeginCapture() {}
  virtual void OnValueChanged() {}
  virtual void OnEndCapture() {}

private:
  enum : std::uint32_t { kBegin = 1, kValue = 2, kEnd = 4 };
  // One event's listener: it notes its bit, nothing more.
  class CNotice : public Core::ICommand {
  public:
    CNotice(CParameterListener* owner, std::uint32_t bit) : mOwner(owner), mBit(bit) {}
    void Execute() override { mOwner->Note(mBit); }

  private:
    CParameterListener* mOwner;
    std::uint32_t mBit;
  };
  void Note(std::uint32_t bit);
  void Deliver();

  System::IThreadInvoker* mInvoker;
  DataModel::IConstCaptureParam* mSource;
  CNotice mBegin{this, kBegin};
  CNotice mValue{this, kValue};
  CNotice mEnd{this, kEnd};
  Core::TCommand<CParameterListener> mDelivery{this, &CParameterListener::Deliver};
  std::atomic<std::uint32_t> mEvents{0};
  std::atomic<bool> mPending{false};
  // The source's gesture state as its notices told it (written by the
  // notifying thread), and the state handed to the handlers so far.
  std::atomic<bool> mSourceCapturing{false};
  bool mDeliveredCapturing = false;
};

} // namespace Wicker::Audio::PluginHost
