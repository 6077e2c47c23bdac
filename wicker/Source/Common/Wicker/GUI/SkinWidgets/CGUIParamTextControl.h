#pragma once
// A parameter's value shown as text and operated like a knob: dragging over
// the text, the wheel and the keys change the value, a double click or 'E'
// opens the fine-edit dialog, and the text colour follows the widget's
// state.

#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CParamKnobMouseControl.h"
#include "Wicker/GUI/SkinWidgets/CTextControlGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only. The control and the text viewer follow the same
/// parameter.
class CGUIParamTextControl : public GUI::CLightWidget {
public:
  /// transparent: the drawer paints no background. The drawer and every
  /// state colour start in the system's window-text colour; a click gives
  /// the widget the focus, as any light widget.
  explicit CGUIParamTextControl(ICaptureParam* param = nullptr, bool transparent = true);
  ~CGUIParamTextControl() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  /// Pixels for the whole range (60 until set), the keyboard's steps alike.
  void SetPixelRange(int pixels);
  void SetHorizontal(bool horizontal) { mMouse.SetHorizontal(horizontal); }
  /// 0 Alt (the default), 3 Ctrl.
  void SetResetModifierKey(int key) { mMouse.SetResetModifierKey(key); }

  Controls::CParamControl& GetControl() { return mControl; }
  Controls::CParamTextViewer& GetTextViewer() { return mViewer; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CTextControlGraphics& GetTextGraphics() { return mGraphics; }
  CParamKnobMouseControl& GetMouseControl() { return mMouse; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return mKeys; }

private:
  Controls::CParamControl mControl;
  Controls::CParamTextViewer mViewer;
  CPushableWidgetState mState;
  CTextControlGraphics mGraphics;
  CParamKnobMouseControl mMouse;
  CParamKnobKeyboardControl mKeys;
};

} // namespace Wicker::DataModel::GUIWidgets
