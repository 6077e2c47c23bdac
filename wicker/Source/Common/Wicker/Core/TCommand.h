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

} // namespace Wicker::Core
