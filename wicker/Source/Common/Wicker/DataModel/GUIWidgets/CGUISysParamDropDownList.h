#pragma once
// A native drop-down list bound to a parameter: one item per position, the
// item texts those of its text viewer on the same parameter; a choice
// writes the parameter inside one gesture and the selection follows the
// parameter.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/GUI/Widgets/CDropDownListWidgetBase.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
public:
  /// With autoFill the list makes its items from the parameter's positions;
  /// without it the caller adds one text per position. A list built without
  /// a parameter is connected through both GetControl and GetTextViewer.
  explicit CGUISysParamDropDownList(ICaptureParam* param = nullptr, bool autoFill = true);
  ~CGUISysParamDropDownList() override;

  bool CreateNativeWindow(GUI::IWidget* parent) override;
  IDropDownListEventsHandler* GetEventsHandler() override { return &mEventsHandler; }
  /// Moves the selection to the parameter's position, then invalidates.
  void InvalidateAll() override;
  Controls::CParamControl& GetControl() { return mControl; }
  /// Makes the item texts (its converter's template and number format); a
  /// change of them refills the list.
  Controls::CParamTextViewer& GetTextViewer() { return mTextViewer; }

  /// Rebuilds the items (autoFill only, once the window exists).
  void FillList();
  void RefreshSelection() { InvalidateAll(); }

  /// Item i of n stands for position i / (n - 1); a list of one item (or
  /// none) stands for position 0 only.
  static double ItemPosition(int index, int count);
  /// The item of a position: (int)(p * (n - 1) + 0.5).
  static int PositionItem(double position, int count);

  class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler {
  public:
    explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList* owner) : owner(owner) {}
    void OnSelectionEndOk() override;
    void OnSelectionChanged(int index) override;
    void OnSelectionEndCancel() override;

    bool active = true;
    CGUISysParamDropDownList* owner;
  };

private:
  Controls::CParamControl mControl;
  Controls::CParamTextViewer mTextViewer;
  Core::TCommand<CGUISysParamDropDownList> mRefill;
  Core::TCommand<CGUISysParamDropDownList> mUpdate;
  CGUISysParamDropDownListEventsHandler mEventsHandler;
  bool mAutoFill;
};

} // namespace Wicker::DataModel::GUIWidgets
