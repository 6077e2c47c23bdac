#pragma once
// The light widget of a custom widget object: its graphics ask the object
// (CCustomWidgetGraphics), and the object reaches back through
// IAppGuiNotifier; disconnecting the wrapper disconnects the object.
#include <memory>

#include "Wicker/AppEngine/ICustomWidget.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"

namespace Wicker::AppEngine {

class CCustomWidgetGraphics : public Graphics::C2DGraphicsBase {
public:
  /// widget: not owned, may be null.
  explicit CCustomWidgetGraphics(ICustomWidget* widget) : mWidget(widget) {}
  /// Nothing without the object's graphics; else their Draw between a
  /// saved and a restored surface state.
  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double) override { return false; }
  bool IsTransparent() override;
  /// The object's graphics get each side (0 for one not positive); the
  /// stored size, non-positive sides as 0, notifies only when it changed.
  void SetSize(Core::C2DSize size) override;

private:
  ICustomWidget* mWidget;
};

class CCustomWidgetWrapper : public GUI::CLightWidget, public IAppGuiNotifier, public Core::IDisconnect {
public:
  /// Owns widget.
  explicit CCustomWidgetWrapper(ICustomWidget* widget);
  ~CCustomWidgetWrapper() override;
  CCustomWidgetWrapper(const CCustomWidgetWrapper&) = delete;
  CCustomWidgetWrapper& operator=(const CCustomWidgetWrapper&) = delete;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  /// The object's targets while it has them, else the light widget's own.
  GUI::IMouseTarget* GetMouseEventsTarget() override;
  GUI::IKeyboardTarget* GetKeyboardEventsTarget() override;
  ICustomWidget* GetCustomWidget() const { return mWidget.get(); }
  /// Names this wrapper until it is destroyed (null from then on): what the
  /// model's disconnect list and the link command hold.
  const std::shared_ptr<CCustomWidgetWrapper*>& GetLink() const { return mLink; }

  void InvalidateRect(int x, int y, int width, int height) override;
  /// The object's preferred size; a negative side keeps the current one.
  void SizeChanged() override;
  void Disconnect() override;

private:
  std::unique_ptr<ICustomWidget> mWidget;
  CCustomWidgetGraphics mGraphics;
  std::shared_ptr<CCustomWidgetWrapper*> mLink;
};

} // namespace Wicker::AppEngine
