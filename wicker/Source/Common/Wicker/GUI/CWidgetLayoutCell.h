#pragma once

#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/Layout/CGroupLayoutCell.h"

namespace Wicker::GUI {

/// Places a native widget in the layout tree: moves, sizes, shows and hides
/// it, and lays out its own child cells in the widget's coordinates. The
/// preset size is the widget's size (divided by the effective scaling) until
/// set from outside; a widget that resizes itself pulls its cell along while
/// layout is enabled, and the cell's own resizing does not feed back.
/// The widget is not owned and must outlive the cell.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
  CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);
  ~CWidgetLayoutCell() override;

  void UpdateSize() override;
  void Arrange(Core::C2DDoublePoint origin, Core::C2DPoint position) override;
  void SetLayoutEnabled(bool enabled, bool flush) override;
  void SetPresetSize(Core::C2DSize size) override;

  /// Whether the widget shows when its cell is displayed; applied at once.
  virtual void SetShown(bool shown);
  virtual bool GetShown() const { return mShown; }
  /// A pointer the creator may attach; the cell never reads it.
  void SetOwnerData(void* data) { mOwnerData = data; }
  void* GetOwnerData() const { return mOwnerData; }
  IWidget* GetWidget() const { return mWidget; }

private:
  void OnWidgetSizeChanged();
  Core::C2DSize Unscaled(Core::C2DSize size) const;

  Core::ICommand* mSizeListener = nullptr;
  IWidget* mWidget;
  void* mOwnerData = nullptr;
  bool mPresetFixed = false;
  bool mShown;
  bool mResizing = false;
};

} // namespace Wicker::GUI
