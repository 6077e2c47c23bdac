#pragma once

namespace Wicker::Core {

/// A listener or action without argument.
class ICommand {
public:
  virtual void Execute() = 0;
  virtual ~ICommand() = default;
};

/// A listener or action taking one argument.
template <class TArg> class TIArgCommand {
public:
  virtual void Execute(TArg argument) = 0;
  virtual ~TIArgCommand() = default;
};

/// Runs its listeners.
class INotify {
public:
  virtual void Notify() = 0;
  virtual ~INotify() = default;
};

/// Runs its listeners with one argument.
template <class TArg> class TIArgNotify {
public:
  virtual void Notify(TArg argument) = 0;
  virtual ~TIArgNotify() = default;
};

} // namespace Wicker::Core
