#pragma once

#include "Wicker/System/CXDialogTemplate.h"

namespace Wicker::System {

/// Shows message boxes: runs the box modally on the calling (GUI) thread
/// until it is done and returns its result. The windowing layer installs
/// its drawn form; without one the in-process form answers.
class IMessageBoxService {
public:
  /// owner: the native window the box belongs to, or null.
  virtual int Run(CXDialogTemplate& box, void* owner) = 0;
  /// Whether the last box this thread ran was closed unanswered because its
  /// thread's loops were asked to end (another editor closing): its
  /// message is then still the user's to read.
  virtual bool WasInterrupted() const { return false; }
  virtual ~IMessageBoxService() = default;
};

} // namespace Wicker::System
