#pragma once
// A native OpenGL window hosting a tree of light widgets: the tree is drawn
// whole by cairo at every paint and copied by GL over the window (cleared
// first when the image does not cover it);
// input, focus and capture go through a light-widget input manager, and the
// window follows the hosted widget's size and enabled state.
//
// Window's thread only.
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CLightWidgetInputManager.h"
#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"
#include "Wicker/GUI/OpenGL/CairoGLDevice.h"

#include <memory>

namespace Wicker::GUI::OpenGL {

class CGLLightWidgetAdapter : public COpenGLWidgetBase {
public:
  /// Hosts widget (deleted with the adapter when owned) and takes its size.
  CGLLightWidgetAdapter(CLightWidget* widget, bool owned);
  ~CGLLightWidgetAdapter() override;
  CGLLightWidgetAdapter(const CGLLightWidgetAdapter&) = delete;
  CGLLightWidgetAdapter& operator=(const CGLLightWidgetAdapter&) = delete;

  CLightWidget* GetHostedWidget() const { return mHosted; }
  CLightWidgetInputManager& GetInputManager() { return mInputManager; }
  IMouseTarget* GetMouseTarget() override { return &mInputManager; }
  IKeyboardTarget* GetKeyboardTarget() override { return &mInputManager; }
  /// True where the window's own test passes and a light widget lies.
  bool HitTest(Core::C2DPoint point) override;
  /// The device of the current window (null outside InitializeGL..ReleaseGL).
  CCairoGLDevice* GetCairoDevice() const { return mCairoDevice.get(); }

protected:
  void InitializeGL() override;
  void ReleaseGL() override;
  void ResizeGL() override {}
  void RenderGL() override {}
  void PaintGL(Core::C2DRectangle area) override;

private:
  void OnHostedSizeChanged();
  void OnHostedStateChanged();

  CLightWidget* mHosted;
  bool mOwned;
  CLightWidgetInputManager mInputManager;
  Core::TCommand<CGLLightWidgetAdapter> mSizeFollower;
  /// On the hosted widget's state: its enabled flag (state 0 is disabled,
  /// so every enable change changes the state).
  Core::TCommand<CGLLightWidgetAdapter> mEnabledFollower;
  std::unique_ptr<CCairoGLDevice> mCairoDevice;
};

} // namespace Wicker::GUI::OpenGL
