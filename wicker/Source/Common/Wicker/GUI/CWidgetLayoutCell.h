#pragma once

#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/TWidgetLayoutCell.h"

namespace Wicker::GUI {

/// Places a native widget in the layout tree (`TWidgetLayoutCell`); the
/// widget's frame around its client area adds to an auto-sized axis.
class CWidgetLayoutCell : public TWidgetLayoutCell<IWidget> {
public:
  using TWidgetLayoutCell::TWidgetLayoutCell;

  void UpdateSize() override;
  /// A pointer the creator may attach; the cell never reads it.
  void SetOwnerData(void* data) { mOwnerData = data; }
  void* GetOwnerData() const { return mOwnerData; }

private:
  void* mOwnerData = nullptr;
};

} // namespace Wicker::GUI
