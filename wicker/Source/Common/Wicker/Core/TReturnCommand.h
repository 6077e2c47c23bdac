#pragma once

#include "Wicker/Core/ICommand.h"

namespace Wicker::Core {

/// A command with a result.
template <class R> class TIReturnCommand {
public:
  virtual R Execute() = 0;
  virtual ~TIReturnCommand() = default;
};

/// A command with an argument and a result.
template <class R, class A> class TIArgReturnCommand {
public:
  virtual R Execute(A argument) = 0;
  virtual ~TIArgReturnCommand() = default;
};

/// Calls a const member of a const owner (both required, not owned).
template <class T> class TConstCommand : public ICommand {
public:
  using TMethod = void (T::*)() const;
  TConstCommand(const T* target, TMethod method) : mTarget(target), mMethod(method) {}
  void Execute() override { (mTarget->*mMethod)(); }

private:
  const T* mTarget;
  TMethod mMethod;
};

/// Calls a const one-argument member (both required, not owned).
template <class T, class A> class TConstArgCommand : public TIArgCommand<A> {
public:
  using TMethod = void (T::*)(A) const;
  TConstArgCommand(const T* target, TMethod method) : mTarget(target), mMethod(method) {}
  void Execute(A argument) override { (mTarget->*mMethod)(argument); }

private:
  const T* mTarget;
  TMethod mMethod;
};

/// Returns what the member returns (both required, not owned).
template <class T, class R> class TReturnCommand : public TIReturnCommand<R> {
public:
  using TMethod = R (T::*)();
  TReturnCommand(T* target, TMethod method) : mTarget(target), mMethod(method) {}
  R Execute() override { return (mTarget->*mMethod)(); }

private:
  T* mTarget;
  TMethod mMethod;
};

template <class T, class R, class A> class TArgReturnCommand : public TIArgReturnCommand<R, A> {
public:
  using TMethod = R (T::*)(A);
  TArgReturnCommand(T* target, TMethod method) : mTarget(target), mMethod(method) {}
  R Execute(A argument) override { return (mTarget->*mMethod)(argument); }

private:
  T* mTarget;
  TMethod mMethod;
};

} // namespace Wicker::Core
