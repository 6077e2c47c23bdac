#pragma once
// The drawing and mouse handling shared by the light widgets that run a
// skin (the skin widget's root and nested skins): content the skin can
// replace at any time, and a right-click command it can install.

#include <memory>

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"

namespace Wicker::AppEngine {

/// Graphics that forward to a replaceable content: drawing, hit tests and
/// opacity go to the content, the content's invalidations are the
/// wrapper's, and the wrapper's size is given to the content. Without
/// content it draws nothing, hits nothing and is transparent.
class GraphicsWrapper : public Graphics::C2DGraphicsBase {
public:
  GraphicsWrapper() = default;
  ~GraphicsWrapper() override;
  GraphicsWrapper(const GraphicsWrapper&) = delete;
  GraphicsWrapper& operator=(const GraphicsWrapper&) = delete;

  /// Installs the content (not owned) and returns the previous one, which
  /// the caller deletes. The content takes the wrapper's size.
  Graphics::C2DGraphicsBase* SetContent(Graphics::C2DGraphicsBase* content);
  Graphics::C2DGraphicsBase* GetContent() const { return mContent; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double opacity) override;
  bool IsTransparent() override;
  void SetSize(Core::C2DSize size) override;

private:
  void OnContentInvalidated(const Core::C2DRectangle& area) { Invalidate(area); }

  Graphics::C2DGraphicsBase* mContent = nullptr;
  Core::TArgCommand<GraphicsWrapper, const Core::C2DRectangle&> mInvalidateRelay{
      this, &GraphicsWrapper::OnContentInvalidated};
};

/// A right click runs the installed command, else the default one, else
/// nothing; the other events do nothing.
class CSkinWidgetMouseTarget : public GUI::IMouseTarget {
public:
  CSkinWidgetMouseTarget() = default;
  ~CSkinWidgetMouseTarget() override;
  CSkinWidgetMouseTarget(const CSkinWidgetMouseTarget&) = delete;
  CSkinWidgetMouseTarget& operator=(const CSkinWidgetMouseTarget&) = delete;

  /// owned: deleted when replaced by another command or with the target.
  void SetRightClickCommand(Core::ICommand* command, bool owned);
  /// The command run when none is installed (the holder's context menu);
  /// owned as SetRightClickCommand's.
  void SetDefaultCommand(Core::ICommand* command, bool owned);
  /// The installed command, else the default one.
  Core::ICommand* GetRightClickCommand() const { return mCommand != nullptr ? mCommand : mDefault; }

  void OnLeftButtonDown(GUI::IMouseEvent&) override {}
  void OnLeftButtonUp(GUI::IMouseEvent&) override {}
  /// With Control held, a left click is a right click (a one-button mouse's
  /// way to the menu).
  void OnLeftClick(GUI::IMouseEvent& event) override;
  void OnLeftButtonDoubleClick(GUI::IMouseEvent&) override {}
  void OnRightButtonDown(GUI::IMouseEvent&) override {}
  void OnRightButtonUp(GUI::IMouseEvent&) override {}
  void OnRightClick(GUI::IMouseEvent&) override;
  void OnRightButtonDoubleClick(GUI::IMouseEvent&) override {}
  void OnMouseEnter(GUI::IMouseEvent&) override {}
  void OnMouseMove(GUI::IMouseEvent&) override {}
  void OnMouseHover(GUI::IMouseEvent&) override {}
  void OnMouseLeave(GUI::IMouseEvent&) override {}
  bool OnMouseDrag(GUI::IMouseEvent&) override { return false; }
  void OnMouseWheel(GUI::IMouseWheelEvent&) override {}

private:
  Core::ICommand* mCommand = nullptr;
  bool mOwned = false;
  Core::ICommand* mDefault = nullptr;
  bool mDefaultOwned = false;
};

/// A light widget whose content is a GraphicsWrapper and whose mouse events
/// go to a CSkinWidgetMouseTarget: the root of a skin's light-widget tree.
class CSkinLightWidgetBase : public GUI::CLightWidget {
public:
  CSkinLightWidgetBase();
  ~CSkinLightWidgetBase() override;
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  GraphicsWrapper& GetGraphicsWrapper() { return mGraphics; }
  CSkinWidgetMouseTarget& GetSkinMouseTarget() { return mMouse; }
  /// Installs the drawn content (owned; the previous one is deleted) and
  /// keeps the widget's size.
  void SetRootGraphics(Graphics::C2DGraphicsBase* content);

private:
  GraphicsWrapper mGraphics;
  CSkinWidgetMouseTarget mMouse;
  std::unique_ptr<Graphics::C2DGraphicsBase> mContent;
};

/// The root light widget of a skin widget. It takes the mouse only while a
/// right click on it runs something, and then gets the clicks that no
/// widget of the skin takes where its content is hit.
class CInternalSkinLightWidget : public CSkinLightWidgetBase {
public:
  CInternalSkinLightWidget();
  /// owned: deleted when replaced by another command or with the widget.
  void SetRightClickCommand(Core::ICommand* command, bool owned);
  /// The command a right click runs while the skin installs none.
  void SetDefaultCommand(Core::ICommand* command, bool owned);

private:
  void UpdateMouseSensitivity();
};

} // namespace Wicker::AppEngine
