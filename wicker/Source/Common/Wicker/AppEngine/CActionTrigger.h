#pragma once

#include "Wicker/Core/ICapture.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/IDisconnectAndPause.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/System/IThreadInvoker.h"

/// Runs an action when its event fires: while paused the run is kept for
/// the resume (once, however many events came); a condition of 0 or NaN
/// blocks it; an asynchronous trigger runs on the model's invoker. Neither
/// the event, the action, the condition, the invoker nor the capture
/// tracker is owned. One thread (the event's), no lock.
class CActionTrigger : public virtual Wicker::DataModel::IDisconnectAndPause, public virtual Wicker::Core::ICommand {
public:
  CActionTrigger(Wicker::System::IThreadInvoker* invoker, Wicker::Core::ICapture* tracker)
      : mInvoker(invoker), mTracker(tracker), mRun(this, &CActionTrigger::Run) {}
  ~CActionTrigger() override { SetEvent(nullptr); }
  CActionTrigger(const CActionTrigger&) = delete;
  CActionTrigger& operator=(const CActionTrigger&) = delete;

  /// The listener of the event.
  void Execute() override;
  void Pause(bool paused) override;
  /// Leaves the event and forgets event and action.
  void Disconnect() override;

  /// Listens to event instead (null: to none).
  void SetEvent(Wicker::Core::IEventProvider* event);
  void SetAction(Wicker::DataModel::Objects::IConstAction* action) { mAction = action; }
  void SetAsync(bool async) { mAsync = async; }
  /// The compiled condition, or null for none.
  void SetCondition(Wicker::DataModel::IConstCaptureParam* condition) { mCondition = condition; }

private:
  void Run();

  Wicker::Core::IEventProvider* mEvent = nullptr;
  Wicker::DataModel::Objects::IConstAction* mAction = nullptr;
  bool mPaused = false;
  bool mPending = false;
  bool mAsync = false;
  Wicker::System::IThreadInvoker* mInvoker;
  Wicker::DataModel::IConstCaptureParam* mCondition = nullptr;
  Wicker::Core::ICapture* mTracker;
  int mNestedCaptures = 0;
  Wicker::Core::TCommand<CActionTrigger> mRun;
};
