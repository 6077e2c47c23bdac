#pragma once

#include "Wicker/GUI/CLightWidget.h"

namespace Wicker::GUI {

/// The paint path of a native widget that hosts a light-widget tree: the
/// native widget's graphics, drawing the root (at its position) with all its
/// descendants. The root is not owned; attach it to the native widget
/// (`AttachToHost`) so its invalidations reach the window.
class CLightTreeGraphics : public Graphics::C2DGraphicsBase {
public:
  explicit CLightTreeGraphics(CLightWidget* root) : mRoot(root) {}
  void Draw(Graphics::IDrawSurface& surface) override;
  /// Where a sensitive light widget lies.
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double) override { return false; }
  bool IsTransparent() override { return mRoot == nullptr || mRoot->IsTransparent(); }

private:
  CLightWidget* mRoot;
};

} // namespace Wicker::GUI
