#pragma once
#include "Wicker/GUI/IWidget.h"

namespace Wicker::GUI {

/// A push button that can take part in default-button behaviour.
class IButton : public virtual IWidget {
public:
  /// Shows (true) or removes (false) the default-button look.
  virtual void SetDefault(bool isDefault) = 0;
  /// Presses the button.
  virtual void Click() = 0;
};

} // namespace Wicker::GUI
