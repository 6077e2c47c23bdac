#pragma once

namespace Wicker::Core {
class ICapture;
class IConstCapture;
}
namespace Wicker::Layout {
class ILayoutCell;
}
namespace Wicker::GUI {
class CLightWidget;
class IWindow;
class IWidgetBase;
}

namespace Wicker::AppEngine {

class ISkinModel;
class ISkinWidgetOpenList;

/// The skin being built, as the GUI element handler sees it: its model,
/// what it owns and what it shows. One thread (the skin's UI thread). Its
/// model is cleared before its cells go: collection items take their cells
/// out of the layout when they are disconnected.
class ISkinUI {
public:
  virtual ISkinModel* GetSkinModel() = 0;
  /// The action tracker handed to the model factory.
  virtual Core::ICapture* GetCapture() = 0;
  /// Null detaches the window.
  virtual void SetWindow(GUI::IWindow* window) = 0;
  /// A cell placed while no layout was open; the skin owns it.
  virtual void AddTopLevelCell(Layout::ILayoutCell* cell) = 0;
  /// Every cell placed for an element (its "id", maybe empty), in build
  /// order; not owned. The skin finds its elements' cells through it.
  virtual void RegisterElementCell(const char* id, Layout::ILayoutCell* cell) = 0;
  /// The widget made for an element that drags or takes drops, owned by
  /// the skin model; not owned here.
  virtual void RegisterElementWidget(const char* id, GUI::IWidgetBase* widget) { (void)id, (void)widget; }
  /// A light widget placed for an element (its "id", maybe empty), owned by
  /// its light parent or host; not owned here.
  virtual void RegisterElementLightWidget(const char* id, GUI::CLightWidget* widget) { (void)id, (void)widget; }
  /// The window made for a WINDOW element (its "id", maybe empty), owned
  /// by the skin model; not owned here.
  virtual void RegisterElementWindow(const char* id, GUI::IWindow* window) { (void)id, (void)window; }
  /// A font file the skin added to the process's private fonts (LOAD_FONT);
  /// the skin takes it away again when it unloads.
  virtual void RegisterFont(const char* path) { (void)path; }
  virtual double GetPixelScale() const = 0;
  /// Above 1, native widgets update themselves.
  virtual int GetLevel() const = 0;
  /// The outermost open list. The commands the skin's objects queue on it
  /// are bound to the model: once the model disconnects they open nothing
  /// and the list may drop them, so the list may go before or after the
  /// model.
  virtual ISkinWidgetOpenList* GetOpenList() = 0;
  /// A child skin (a collection item) with a model of its own, the same
  /// pixel scale, level and open list; the caller owns it.
  virtual ISkinUI* CreateChild() = 0;
  /// The skin is built and shown with its parent.
  virtual void SetOpened() = 0;
  /// A control's gestures count as the skin's from now on (not owned);
  /// RemoveChildCapture stops it before the control goes.
  virtual void AddChildCapture(Core::IConstCapture* capture) { (void)capture; }
  virtual void RemoveChildCapture(Core::IConstCapture* capture) { (void)capture; }
  virtual ~ISkinUI() = default;
};

} // namespace Wicker::AppEngine
