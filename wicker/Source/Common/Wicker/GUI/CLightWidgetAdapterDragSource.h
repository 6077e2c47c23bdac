#pragma once

#include "Wicker/GUI/CLightWidget.h"

namespace Wicker::GUI {

/// The one drag source a light-widget host shows the system: it stands in for
/// every drag source of the tree. A drag begins with the source under the
/// press (its widget remembered until the drag ends) and every later call
/// goes to that source; with none, the answers are no drag, false and null.
/// The root is not owned. GUI thread only.
class CLightWidgetAdapterDragSource : public IDragDropSource {
public:
  explicit CLightWidgetAdapterDragSource(CLightWidget* root) : mRoot(root) {}

  void ForgetRoot() {
    mRoot = nullptr;
    Forget(static_cast<CLightWidget*>(nullptr));
  }
  /// A widget of the tree is going away (null: any): its drag is forgotten.
  void Forget(CLightWidget* widget);
  /// The source was removed from its widget: its drag is forgotten.
  void Forget(IDragDropSource* source) {
    if (source == mCurrentSource)
      Forget(static_cast<CLightWidget*>(nullptr));
  }

  Containers::IConstValueIterator<const char*>* GetFormats() override;
  bool GetData(System::IClipboard& clipboard, const char* format) override;
  /// The host's point: true where a source of the tree lies.
  bool HitTest(Core::C2DPoint point) override;
  Graphics::I2DGraphics* GetDragImage() override;
  /// The source's own origin shifted by its widget's position in the host.
  Core::C2DPoint GetDragImagePosition() override;
  bool HasFormat(const char* format) override;
  std::uint32_t BeginDrag(IMouseEvent& event) override;
  bool UpdateEffect(std::uint32_t operation) override;
  void EndDrag(std::uint32_t operation) override;

private:
  std::pair<CLightWidget*, IDragDropSource*> FindAt(Core::C2DPoint point);

  IDragDropSource* mCurrentSource = nullptr;
  CLightWidget* mCurrentWidget = nullptr;
  CLightWidget* mRoot;
};

} // namespace Wicker::GUI
