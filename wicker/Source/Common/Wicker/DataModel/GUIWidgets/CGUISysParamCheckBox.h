#pragma once
// A native check box bound to a parameter: checked while the parameter's
// position is above one half; a click moves it to position 1 or 0 inside
// one gesture.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/GUI/Widgets/CCheckBoxBase.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
public:
  /// param may be null (connected later through GetControl).
  explicit CGUISysParamCheckBox(ICaptureParam* param = nullptr);
  ~CGUISysParamCheckBox() override;

  GUI::IButtonEventsHandler* GetButtonEventsHandler() override { return &mHandler; }
  /// Sets the check from the position (strictly above 0.5), then invalidates.
  void InvalidateAll() override;
  Controls::CParamControl& GetControl() { return mControl; }

  class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler {
  public:
    explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox* box) : mBox(box) {}
    void OnButtonClicked() override;

  private:
    CGUISysParamCheckBox* mBox;
  };

private:
  Controls::CParamControl mControl;
  CGUISysParamCheckBoxEventsHandler mHandler;
  Core::TCommand<CGUISysParamCheckBox> mRefresh;
};

} // namespace Wicker::DataModel::GUIWidgets
