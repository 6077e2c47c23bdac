#pragma once

#include "Wicker/Core/TReturnCommand.h"

namespace Wicker::AppEngine {

/// The commands that open what a window holds once the window is shown.
class ISkinWidgetOpenList {
public:
  using TCommand = Core::TIReturnCommand<bool>;
  /// A command added after the list was opened runs at once.
  virtual void AddCommand(TCommand* command, bool owned) = 0;
  virtual void SetOpened(bool opened) = 0;
  virtual bool IsOpened() const = 0;
  /// Runs every command not yet done once the list is opened; true when all
  /// succeeded.
  virtual bool Execute() = 0;
  virtual void CloseAll() = 0;
  virtual ~ISkinWidgetOpenList() = default;
};

} // namespace Wicker::AppEngine
