#pragma once
// Hit areas: the action button, the stepping button, the momentary switch
// and the drop-down list with their images taken away. Each keeps its
// binding, its pushable state and its input control, and its graphics draw
// nothing but take every point of the rectangle, so a skin lays them over
// pictures that show the state some other way.

#include "Wicker/Graphics/C2DEmptyGraphics.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageActionButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamDropDownList.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUIInvisibleActionButton : public GUI::CLightWidget {
public:
  /// action may be null (connected later); not owned.
  explicit CGUIInvisibleActionButton(Objects::IConstAction* action = nullptr);
  ~CGUIInvisibleActionButton() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CActionControl& GetActionControl() { return mActionControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CActionButtonUserControl& GetUserControl() { return mUser; }
  void SetExecuteOnMouseDown(bool on) { mUser.SetExecuteOnMouseDown(on); }

private:
  void UpdateEnabled() { SetEnabled(mActionControl.IsEnabled()); }

  Controls::CActionControl mActionControl;
  CPushableWidgetState mState;
  Graphics::C2DEmptyGraphics mGraphics{true, true};
  CActionButtonUserControl mUser;
  Core::TCommand<CGUIInvisibleActionButton> mEnableListener;
};

class CGUIInvisibleParamButton : public GUI::CLightWidget {
public:
  explicit CGUIInvisibleParamButton(ICaptureParam* param = nullptr);
  ~CGUIInvisibleParamButton() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamControl& GetControl() { return mControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CButtonUserControl& GetUserControl() { return mUser; }
  /// Wrap to the first position after the last (the default), or stay.
  void SetLoop(bool loop) { mUser.SetLoop(loop); }
  bool GetLoop() const { return mUser.GetLoop(); }

private:
  Controls::CParamControl mControl;
  CPushableWidgetState mState;
  Graphics::C2DEmptyGraphics mGraphics{true, true};
  CButtonUserControl mUser;
};

class CGUIInvisibleParamToggleSwitch : public GUI::CLightWidget {
public:
  /// Two positions, unless the parameter has a natural count of its own.
  explicit CGUIInvisibleParamToggleSwitch(ICaptureParam* param = nullptr);
  ~CGUIInvisibleParamToggleSwitch() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamControl& GetControl() { return mControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CToggleSwitchUserControl& GetUserControl() { return mUser; }

private:
  Controls::CParamControl mControl;
  CPushableWidgetState mState;
  Graphics::C2DEmptyGraphics mGraphics{true, true};
  CToggleSwitchUserControl mUser;
};

class CGUIInvisibleParamDropDownList : public Core::THolder<CDropDownListButtonAction>,
                                       public CGUIInvisibleActionButton {
public:
  explicit CGUIInvisibleParamDropDownList(ICaptureParam* param = nullptr);
  ~CGUIInvisibleParamDropDownList() override;

  CDropDownListButtonAction& GetListAction() { return GetHeld(); }
  Controls::CParamControl& GetParamControl() { return GetHeld().GetParamControl(); }
  Controls::CParamTextViewer& GetItemTextViewer() { return GetHeld().GetItemTextViewer(); }
  CSkinParamDropDownUserControl& GetDropDownControl() { return mDropDown; }

private:
  CSkinParamDropDownUserControl mDropDown;
};

} // namespace Wicker::DataModel::GUIWidgets
