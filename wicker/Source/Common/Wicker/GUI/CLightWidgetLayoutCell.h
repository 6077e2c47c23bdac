#pragma once

#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/TWidgetLayoutCell.h"

namespace Wicker::GUI {

/// Places a light widget in the layout tree, as the native widget's cell
/// does (`TWidgetLayoutCell`); its size comes through its content graphics.
class CLightWidgetLayoutCell : public TWidgetLayoutCell<CLightWidget> {
public:
  using TWidgetLayoutCell::TWidgetLayoutCell;

  void UpdateSize() override;
};

} // namespace Wicker::GUI
