#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/System/TAsyncCommand.h"

namespace Wicker::DataModel::Objects {

/// Presents a member function of an owner (not owned) as an action. The
/// enabled getter, setter and enable-event getter are optional. Execute
/// runs the action whatever the enabled state (callers test IsEnabled);
/// running-changed fires only on the outermost entry and exit of nested
/// executes. One thread.
template <class T> class TActionWrapper : public virtual IAction {
public:
  using TAction = void (T::*)();
  using TGetter = bool (T::*)();
  using TSetter = void (T::*)(bool);
  using TEventGetter = Core::IEventProvider* (T::*)();

  TActionWrapper(T* owner, TAction action, TGetter getter = nullptr, TEventGetter eventGetter = nullptr,
                 TSetter setter = nullptr)
      : mAction(owner, action), mOwner(owner), mGetter(getter), mSetter(setter), mEventGetter(eventGetter),
        mRelay(this, &TActionWrapper::FireEnableChanged) {
    if (mEventGetter != nullptr && mOwner != nullptr)
      (mOwner->*mEventGetter)()->AddListener(&mRelay);
  }
  ~TActionWrapper() override {
    if (mEventGetter != nullptr && mOwner != nullptr)
      (mOwner->*mEventGetter)()->RemoveListener(&mRelay);
  }
  TActionWrapper(const TActionWrapper&) = delete;
  TActionWrapper& operator=(const TActionWrapper&) = delete;

  bool IsEnabled() const override {
    if (mGetter != nullptr)
      mEnabled = (mOwner->*mGetter)();
    return mEnabled;
  }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChanged; }
  void SetEnabled(bool on) override {
    if (on == mEnabled)
      return;
    mEnabled = on;
    if (mSetter != nullptr)
      (mOwner->*mSetter)(on);
    // With both a setter and the owner's event the owner reports through
    // the relay.
    if (mSetter == nullptr || mEventGetter == nullptr)
      mEnableChanged.Notify();
  }
  void Execute() override {
    if (mRunning++ == 0)
      mRunningChanged.Notify();
    mAction.Execute();
    if (--mRunning == 0)
      mRunningChanged.Notify();
  }
  bool IsRunning() const override { return mRunning != 0; }
  Core::IEventProvider* GetRunningChangedEvent() override { return &mRunningChanged; }
  const IConstActionInfo* GetInfo() const override { return &mInfo; }
  CActionInfo& GetEditableInfo() { return mInfo; }

private:
  void FireEnableChanged() { mEnableChanged.Notify(); }

  CActionInfo mInfo;
  Core::TCommand<T> mAction;
  T* mOwner;
  TGetter mGetter;
  TSetter mSetter;
  TEventGetter mEventGetter;
  Core::CEventProvider mEnableChanged;
  Core::CEventProvider mRunningChanged;
  Core::TCommand<TActionWrapper> mRelay;
  mutable bool mEnabled = true;
  int mRunning = 0;
};

/// A read-only action whose member runs on the invoker's thread: Execute
/// posts and returns; IsRunning is true while posting and again while the
/// member runs there. The invoker (not owned) outlives the wrapper.
template <class T> class TConstAsyncActionWrapper : public virtual IConstAction {
public:
  using TAction = void (T::*)();
  using TGetter = bool (T::*)();
  using TEventGetter = Core::IEventProvider* (T::*)();

  TConstAsyncActionWrapper(System::IThreadInvoker* invoker, T* owner, TAction action, TGetter getter = nullptr,
                           TEventGetter eventGetter = nullptr)
      : mAsync(this, &TConstAsyncActionWrapper::RunAction, invoker), mAction(owner, action), mOwner(owner),
        mGetter(getter), mEventGetter(eventGetter), mRelay(this, &TConstAsyncActionWrapper::FireEnableChanged) {
    if (mEventGetter != nullptr && mOwner != nullptr)
      (mOwner->*mEventGetter)()->AddListener(&mRelay);
  }
  ~TConstAsyncActionWrapper() override {
    if (mEventGetter != nullptr && mOwner != nullptr)
      (mOwner->*mEventGetter)()->RemoveListener(&mRelay);
  }
  TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
  TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;

  bool IsEnabled() const override { return mGetter == nullptr ? true : (mOwner->*mGetter)(); }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnableChanged; }
  void Execute() override {
    Enter();
    mAsync.Execute();
    Leave();
  }
  bool IsRunning() const override { return mRunning != 0; }
  Core::IEventProvider* GetRunningChangedEvent() override { return &mRunningChanged; }
  const IConstActionInfo* GetInfo() const override { return &mInfo; }
  CActionInfo& GetEditableInfo() { return mInfo; }

private:
  void RunAction() {
    Enter();
    mAction.Execute();
    Leave();
  }
  void Enter() {
    if (mRunning++ == 0)
      mRunningChanged.Notify();
  }
  void Leave() {
    if (--mRunning == 0)
      mRunningChanged.Notify();
  }
  void FireEnableChanged() { mEnableChanged.Notify(); }

  CActionInfo mInfo;
  System::TAsyncCommand<TConstAsyncActionWrapper> mAsync;
  Core::TCommand<T> mAction;
  T* mOwner;
  TGetter mGetter;
  TEventGetter mEventGetter;
  Core::CEventProvider mEnableChanged;
  Core::CEventProvider mRunningChanged;
  Core::TCommand<TConstAsyncActionWrapper> mRelay;
  int mRunning = 0;
};

} // namespace Wicker::DataModel::Objects
