#pragma once
// A drop-down list over a parameter: an action button whose action pops up
// a menu with one entry per discrete value (named by the parameter's own
// text for it, the current one checked) and sets the chosen value. In front
// of the button's control, the wheel and the keys step the parameter and a
// right click or "d" resets it.

#include "Wicker/Core/CEnable.h"
#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/GUI/ICancelModeTarget.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageActionButton.h"

namespace Wicker::DataModel::GUIWidgets {

/// The action that builds, shows and answers the menu. Window's thread only;
/// the host widget outlives it.
class CDropDownListButtonAction : public virtual Objects::IConstAction, public Core::CEnable {
public:
  CDropDownListButtonAction(GUI::CLightWidget& hostWidget, ICaptureParam* param = nullptr);

  bool IsRunning() const override { return mRunning != 0; }
  Core::IEventProvider* GetRunningChangedEvent() override { return &mRunningChanged; }
  const Objects::IConstActionInfo* GetInfo() const override { return &mInfo; }
  /// Shows the menu at the widget's centre and waits for it; a chosen entry
  /// sets the parameter in one gesture. Nothing is shown without a window
  /// or without discrete positions.
  void Execute() override;

  Controls::CParamControl& GetParamControl() { return mParamControl; }
  /// The item texts' format.
  Controls::CParamTextViewer& GetItemTextViewer() { return mItemTextViewer; }

  /// The normalized position of entry i of n; a list of one entry (or
  /// none) has everything at position 0.
  static double EntryPosition(int i, int n) { return n > 1 ? double(i) / (n - 1) : 0.0; }
  /// The entry a normalized position checks.
  static int CheckedEntry(double position, int n) { return n > 1 ? int(position * (n - 1) + 0.5) : 0; }

private:
  void SetRunning(int delta);

  Objects::CActionInfo mInfo;
  Objects::CCaptureParam mItemParam;
  int mRunning = 0;
  Core::CEventProvider mRunningChanged;
  GUI::CLightWidget& mHostWidget;
  Controls::CParamControl mParamControl;
  Controls::CParamTextViewer mItemTextViewer;
};

/// The wheel, the keys and the right click of the drop-down lists; every
/// event then goes on to the action button's control. Window's thread only.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget,
                                      public GUI::CKeyboardTarget,
                                      public GUI::ICancelModeTarget {
public:
  CSkinParamDropDownUserControl(GUI::IMouseTarget* mouseDelegate, GUI::IKeyboardTarget* keyDelegate,
                                Controls::CParamControl& control);

  void OnRightClick(GUI::IMouseEvent& e) override;
  void OnMouseWheel(GUI::IMouseWheelEvent& e) override;
  void OnKeyDown(GUI::IKeyEvent& e) override;
  void OnKeyUp(GUI::IKeyEvent& e) override;
  /// "+", "-", "D", "d" and the four arrows; others as the delegate says.
  bool AcceptsKey(GUI::IKeyEvent& e) override;
  /// A held key's gesture ends (the list's menu ends with the thread's
  /// nested loops).
  void OnCancelMode() override;

private:
  bool IsOwnKey(GUI::IKeyEvent& e) const;
  void Step(int k);
  void Reset();

  Controls::CParamControl& mControl;
};

class CGUIImageParamDropDownList : public Core::THolder<CDropDownListButtonAction>, public CGUIImageActionButton {
public:
  explicit CGUIImageParamDropDownList(ICaptureParam* param = nullptr);
  ~CGUIImageParamDropDownList() override;

  CDropDownListButtonAction& GetListAction() { return GetHeld(); }
  Controls::CParamControl& GetParamControl() { return GetHeld().GetParamControl(); }
  Controls::CParamTextViewer& GetItemTextViewer() { return GetHeld().GetItemTextViewer(); }
  CSkinParamDropDownUserControl& GetDropDownControl() { return mDropDown; }

private:
  CSkinParamDropDownUserControl mDropDown;
};

} // namespace Wicker::DataModel::GUIWidgets
