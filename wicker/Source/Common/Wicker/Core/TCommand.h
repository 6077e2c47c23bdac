#pragma once

#include "Wicker/Core/ICommand.h"

namespace Wicker::Core {

/// An ICommand calling one member function of one object (not owned).
template <class T> class TCommand : public ICommand {
public:
  using TMethod = void (T::*)();
  TCommand(T* target, TMethod method) : mTarget(target), mMethod(method) {}
  void Execute() override {
    if (mTarget != nullptr && mMethod != nullptr)
      (mTarget->*mMethod)();
  }

private:
  T* mTarget;
  TMethod mMethod;
};

/// A one-argument command calling a member function with the argument;
/// nothing without a target or a function.
template <class T, class TArg> class TArgCommand : public TIArgCommand<TArg> {
public:
  using TMethod = void (T::*)(TArg);
  TArgCommand(T* target, TMethod method) : mTarget(target), mMethod(method) {}
  void Execute(TArg argument) override {
    if (mTarget != nullptr && mMethod != nullptr)
      (mTarget->*mMethod)(argument);
  }

private:
  T* mTarget;
  TMethod mMethod;
};

/// An ICommand that runs a held one-argument command with a stored argument;
/// owns the held command.
template <class TArg> class TArgCommandWrapper : public ICommand {
public:
  TArgCommandWrapper(TIArgCommand<TArg>* command, TArg argument) : mCommand(command), mArgument(argument) {}
  ~TArgCommandWrapper() override { delete mCommand; }
  TArgCommandWrapper(const TArgCommandWrapper&) = delete;
  TArgCommandWrapper& operator=(const TArgCommandWrapper&) = delete;
  void Execute() override {
    if (mCommand != nullptr)
      mCommand->Execute(mArgument);
  }

private:
  TIArgCommand<TArg>* mCommand;
  TArg mArgument;
};

} // namespace Wicker::Core
