#pragma once

#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Layout/CGroupLayoutCell.h"

namespace Wicker::GUI {

/// Places a light widget in the layout tree, as the native widget's cell
/// does: moves, sizes (through its content graphics), shows and hides it,
/// and lays out child cells in the widget's coordinates. The widget is not
/// owned and must outlive the cell.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
  CLightWidgetLayoutCell(CLightWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);
  ~CLightWidgetLayoutCell() override;

  void UpdateSize() override;
  void Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) override;
  void SetLayoutEnabled(bool enabled, bool flush) override;
  void SetPresetSize(Core::C2DSize size) override;

  virtual void SetShown(bool shown);
  virtual bool GetShown() const { return mShown; }
  CLightWidget* GetWidget() const { return mWidget; }

private:
  void OnWidgetSizeChanged();
  Core::C2DSize Unscaled(Core::C2DSize size) const;

  Core::ICommand* mSizeListener = nullptr;
  CLightWidget* mWidget;
  bool mPresetFixed = false;
  bool mShown;
  bool mResizing = false;
};

} // namespace Wicker::GUI
