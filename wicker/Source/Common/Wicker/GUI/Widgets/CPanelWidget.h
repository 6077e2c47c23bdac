#pragma once
// A plain native child widget of the toolkit's class that holds other
// widgets: the content of small dialogs.

#include "Wicker/GUI/CWidget.h"

namespace Wicker::GUI::Widgets {

class CPanelWidget : public CWidget {
public:
  ~CPanelWidget() override {
    if (platform::gui::Window* window = GetLiveWindow()) {
      Detach();
      window->destroy();
    }
  }
  /// Under the parent widget's window, clipping its children.
  bool CreateNativeWindow(IWidget* parent) override {
    auto* base = dynamic_cast<CWidgetBase*>(parent);
    platform::gui::Window* window = base != nullptr ? base->GetLiveWindow() : nullptr;
    return window != nullptr && CreateChildWindow(window, true, false);
  }
};

} // namespace Wicker::GUI::Widgets
