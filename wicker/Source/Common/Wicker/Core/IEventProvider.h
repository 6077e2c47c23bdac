#pragma once

#include "Wicker/Core/ICommand.h"

namespace Wicker::Core {

/// Where listeners register. Providers hold bare pointers and never own the
/// commands (except RemoveListenerSafe with remove-and-delete).
class IEventProvider {
public:
  /// Appends a registration; the same command may be registered more than once.
  virtual void AddListener(ICommand* command) = 0;
  /// Removes every registration of the command.
  virtual void RemoveListener(ICommand* command) = 0;
  /// Removes the first registration, safe during a notification; with
  /// deleteCommand, deletes it and nulls the caller's pointer.
  virtual void RemoveListenerSafe(ICommand*& command, bool deleteCommand) = 0;
  virtual ~IEventProvider() = default;
};

/// The same for commands with one argument.
template <class TArg> class TIArgEventProvider {
public:
  virtual void AddListener(TIArgCommand<TArg>* command) = 0;
  virtual void RemoveListener(TIArgCommand<TArg>* command) = 0;
  virtual void RemoveListenerSafe(TIArgCommand<TArg>*& command, bool deleteCommand) = 0;
  virtual ~TIArgEventProvider() = default;
};

} // namespace Wicker::Core
