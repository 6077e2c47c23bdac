// Windows declared in a skin: their style, their controller (deferred
// opening, modality, first centring), their published values and the
// commands that open them from the enclosing open list.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <platform/os/ClassicLocale.h>

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CModelBoundOpenCommand.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/CWindowController.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/NativeCellPlacement.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/GUI/CWidget.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine {

namespace {

const char* NonEmptyId(const Containers::IConstNamedAttributes& attributes) {
  const char* id = attributes.GetValue("id");
  return id != nullptr && *id != 0 ? id : nullptr;
}

bool HasText(const char* value) {
  return value != nullptr && *value != 0;
}

/// A window's title as a string of the model reads and writes it. The text
/// read stays valid until the next read.
class CWindowTitle {
public:
  explicit CWindowTitle(GUI::IWindow* window) : mWindow(window) {}
  const char* GetTitle() const {
    mText = mWindow->GetTitle();
    return mText.c_str();
  }
  void SetTitle(const char* title) { mWindow->SetTitle(title); }

private:
  GUI::IWindow* mWindow;
  mutable std::string mText;
};

using TWindowTitleString = DataModel::TCaptureValueWrapper<CWindowTitle, DataModel::Objects::IConstStringInfo,
                                                           DataModel::Objects::CStringInfo, const char*, const char*>;

/// Creates a skin window in its owner window (none: a window of its own)
/// when the enclosing open list runs.
class COpenWindowCommand : public Core::TIReturnCommand<bool> {
public:
  COpenWindowCommand(GUI::CGenericWindow* window, GUI::IWindow* owner) : mWindow(window), mOwner(owner) {}
  bool Execute() override {
    if (mWindow->HasHandle())
      return true;
    return mWindow->CreateSystemWindow(mOwner != nullptr ? mOwner->GetHandle() : GUI::kNoWindow);
  }

private:
  GUI::CGenericWindow* mWindow;
  GUI::IWindow* mOwner;
};

/// Creates a skin widget's native window in its window (not as the window's
/// content: a window holds many), at its cell's place and size, above the
/// widget placed before it or at the back.
class COpenWidgetCommand : public Core::TIReturnCommand<bool> {
public:
  COpenWidgetCommand(GUI::CWidget* widget, GUI::IWindow* window, GUI::IWidget* after, Layout::ILayoutCell* cell)
      : mWidget(widget), mWindow(window), mAfter(after), mCell(cell) {}
  bool Execute() override {
    if (mWidget->HasHandle())
      return true;
    if (!mWindow->HasHandle())
      return false;
    // Straight under the window's native window: no adapter object stands
    // for a window that is not a widget.
    platform::gui::Window* parent = GUI::FindWindow(mWindow->GetHandle());
    if (parent == nullptr)
      return false;
    // A GL view makes its window with its context and pixel format.
    auto* gl = dynamic_cast<GUI::OpenGL::COpenGLWidgetBase*>(mWidget);
    if (gl != nullptr ? !gl->CreateNativeWindowIn(parent) : !mWidget->CreateChildWindow(parent, true, false))
      return false;
    if (mCell != nullptr) {
      // In pixels: a cell's units at a pixel scale of 2 are two pixels each.
      mWidget->SetPosition(CellPixelPosition(*mCell));
      mWidget->SetSize(CellPixelSize(*mCell));
    }
    if (mAfter != nullptr && mAfter->HasHandle())
      mWidget->PlaceAbove(mAfter);
    else
      mWidget->SendToBack();
    return true;
  }

private:
  GUI::CWidget* mWidget;
  GUI::IWindow* mWindow;
  GUI::IWidget* mAfter;
  Layout::ILayoutCell* mCell;
};

} // namespace

ISkinModel& CSkinUIElementsHandler::OpenCommandsModel() const {
  // The skin's own model, not the target: a collection item publishes its
  // objects in its parent's model, but its cells go with the item, and so
  // does the item's own model, cleared before any list can run again.
  return *mSkinUI->GetSkinModel();
}

void CSkinUIElementsHandler::QueueWidgetOpen(GUI::CWidget* widget, Layout::ILayoutCell* cell) {
  ISkinWidgetOpenList* list = GetCurrentOpenList();
  auto* window = static_cast<GUI::IWindow*>(GetCurrentParent().window);
  if (mModelFactory.IsDryBuild() || list == nullptr || widget == nullptr || window == nullptr)
    return;
  SWidgetLevel& position = CurrentPositionEntry();
  QueueModelBoundOpenCommand(*list, OpenCommandsModel(),
                             new COpenWidgetCommand(widget, window, static_cast<GUI::IWidget*>(position.native), cell));
  // The next native widget of this level goes above this one.
  position.native = static_cast<GUI::IWidget*>(widget);
}

bool CSkinUIElementsHandler::ReadWidgetObjectAttributes(GUI::IObject& object, const TAttributes& attributes) {
  object.SetOpacity(float(ReadOpacity(attributes, object.GetOpacity())));
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return true;
  const std::string base = std::string(id) + ".";
  GUI::IObject* o = &object;
  if (!PublishValue(
          base + "focus", "object", "focus", [o] { return o->HasFocus() ? 1.0 : 0.0; },
          [o](double v) { o->SetFocus(DataModel::ParamToBool(v)); }, 0, 1, id, 0.0, object.GetFocusChangedEvent()))
    return false;
  return PublishValue(
      base + "opacity", "object", "opacity", [o] { return double(o->GetOpacity()); },
      [o](double v) { o->SetOpacity(float(std::isnan(v) ? o->GetOpacity() : std::clamp(v, 0.0, 1.0))); }, 0, 1, id,
      std::numeric_limits<double>::quiet_NaN(), object.GetOpacityChangedEvent());
}

double CSkinUIElementsHandler::ReadOpacity(const TAttributes& attributes, double current) {
  const char* text = attributes.GetValue("opacity");
  if (text == nullptr)
    return current;
  char* end = nullptr;
  double value = platform::os::parseDoubleClassic(text, &end);
  if (end == text)
    return 1.0; // no number: the default
  if (*end == '%')
    value *= 0.01;
  // NaN compares false both ways: the opacity stays as it was.
  if (std::isnan(value))
    return current;
  return std::clamp(value, 0.0, 1.0);
}

bool CSkinUIElementsHandler::ReadWindowStyle(GUI::CGenericWindow& window, const TAttributes& attributes) {
  const struct {
    const char* name;
    bool onUnlessFalse;
    std::uint32_t bit;
  } rows[] = {
      {"enable_close", true, GUI::CGenericWindow::kFlagClose},
      {"enable_minimize", true, GUI::CGenericWindow::kFlagMinimize},
      {"enable_maximize", true, GUI::CGenericWindow::kFlagMaximize},
      {"borderless", false, GUI::CGenericWindow::kFlagBorderless},
      {"enable_sys_menu", true, GUI::CGenericWindow::kFlagSystemMenu},
      {"enable_titlebar", true, GUI::CGenericWindow::kFlagTitleBar},
      {"floating", false, GUI::CGenericWindow::kFlagFloating},
      {"enable_resize", false, GUI::CGenericWindow::kFlagResizable},
  };
  std::uint32_t flags = 0;
  for (const auto& row : rows)
    if (row.onUnlessFalse ? !AttributeEquals(attributes, row.name, "false")
                          : AttributeEquals(attributes, row.name, "true"))
      flags |= row.bit;
  window.SetFlags(flags);
  return true;
}

void CSkinUIElementsHandler::QueueWindowOpen(GUI::CGenericWindow* window) {
  ISkinWidgetOpenList* list = GetCurrentOpenList();
  if (mModelFactory.IsDryBuild() || list == nullptr || window == nullptr)
    return;
  // The light and native parents of the levels are still layout cells, so
  // the owner is the innermost window (none: the window stands alone).
  QueueModelBoundOpenCommand(*list, OpenCommandsModel(),
                             new COpenWindowCommand(window, static_cast<GUI::IWindow*>(GetCurrentParent().window)));
}

bool CSkinUIElementsHandler::PublishWindowTitle(GUI::IWindow& window, const std::string& name) {
  if (!mModelFactory.IsWanted(name.c_str()))
    return true;
  ISkinModel& model = mModelFactory.GetTargetModel();
  // Added to the model after the window, so it goes before the window.
  auto* title = new CWindowTitle(&window);
  AddOwnedObject(model, title);
  auto* text = new TWindowTitleString(title, &CWindowTitle::GetTitle, &CWindowTitle::SetTitle, nullptr, nullptr);
  // Named after the object, as every published property is.
  text->GetEditableInfo().SetName(name.c_str());
  text->GetEditableInfo().SetDefaultValue(window.GetTitle().c_str());
  return model.AddString(name.c_str(), static_cast<DataModel::ICaptureString*>(text), &mModelFactory.GetRequiredIds(),
                         true);
}

CWindowController* CSkinUIElementsHandler::ReadWindowAttributes(GUI::IWindow& window, const TAttributes& attributes,
                                                                Layout::ILayoutCell* content, bool& result) {
  auto* controller = new CWindowController(&window, content);
  ISkinModel& model = mModelFactory.GetTargetModel();
  model.AddDisconnectable(controller, true);
  if (attributes.GetValue("visible") != nullptr)
    controller->SetVisible(!AttributeEquals(attributes, "visible", "false"));
  if (const char* modal = attributes.GetValue("modal")) {
    const bool on = std::string(modal) == "true";
    if (on) {
      if (window.HasHandle())
        window.SetOwnerDisabled(false);
      window.SetVisible(false);
    }
    controller->SetModal(on);
  }
  mModelFactory.ExposeEnabled(window, attributes, nullptr);
  window.SetOpacity(float(ReadOpacity(attributes, window.GetOpacity())));
  window.SetTitle(attributes.GetValue("title"));
  if (ISkinWidgetOpenList* list = GetCurrentOpenList(); list != nullptr && !mModelFactory.IsDryBuild())
    QueueModelBoundOpenCommand(*list, OpenCommandsModel(),
                               new Core::TReturnCommand<CWindowController, bool>(controller, &CWindowController::Open));

  Core::C2DPoint position = window.GetPosition();
  const bool hasX = HasText(attributes.GetValue("h_position"));
  const bool hasY = HasText(attributes.GetValue("v_position"));
  // Kept within the layout's extents: a window far off every screen helps
  // nobody and its edges would overflow the back end's integers.
  if (hasX)
    position.SetX(GetExtentAttribute(attributes, "h_position", position.GetX()));
  if (hasY)
    position.SetY(GetExtentAttribute(attributes, "v_position", position.GetY()));
  window.SetPosition(position);
  controller->GetCenterCommand().SetFlags(!hasX, !hasY);
  if (!mModelFactory.IsDryBuild())
    mWindows.push_back(&controller->GetOpenList());

  result = true;
  const char* id = NonEmptyId(attributes);
  if (id == nullptr)
    return controller;
  const std::string base = std::string(id) + ".";
  GUI::IWindow* w = &window;
  CWindowController* c = controller;
  if (!PublishValue(
          base + "focus", "object", "focus", [w] { return w->HasFocus() ? 1.0 : 0.0; },
          [w](double v) { w->SetFocus(DataModel::ParamToBool(v)); }, 0, 1, id, 0.0, window.GetFocusChangedEvent())) {
    result = false;
    return controller;
  }
  result = PublishValue(
      base + "opacity", "object", "opacity", [w] { return double(w->GetOpacity()); },
      [w](double v) { w->SetOpacity(float(std::isnan(v) ? w->GetOpacity() : std::clamp(v, 0.0, 1.0))); }, 0, 1, id,
      std::numeric_limits<double>::quiet_NaN(), window.GetOpacityChangedEvent());
  result = result && PublishValue(
                         base + "visible", "window", "visible", [c] { return c->GetVisible() ? 1.0 : 0.0; },
                         [c](double v) { c->SetVisible(DataModel::ParamToBool(v)); }, 0, 1, id,
                         std::numeric_limits<double>::quiet_NaN(), window.GetVisibleChangedEvent());
  result = result && PublishValue(
                         base + "modal", "window", "modal", [c] { return c->GetModal() ? 1.0 : 0.0; },
                         [c](double v) { c->SetModal(DataModel::ParamToBool(v)); }, 0, 1, id);
  result = result && PublishWindowTitle(window, base + "title");
  constexpr double kIntMax = 2147483647.0;
  auto setX = [w](double v) {
    Core::C2DPoint p = w->GetPosition();
    p.SetX(ClampExtent(v));
    w->SetPosition(p);
  };
  auto setY = [w](double v) {
    Core::C2DPoint p = w->GetPosition();
    p.SetY(ClampExtent(v));
    w->SetPosition(p);
  };
  result = result && PublishValue(
                         base + "h_position", "window", "h_position", [w] { return double(w->GetPosition().GetX()); },
                         setX, 0, kIntMax, "H Position");
  // Tried whatever the x gave.
  result = PublishValue(
               base + "v_position", "window", "v_position", [w] { return double(w->GetPosition().GetY()); }, setY, 0,
               kIntMax, "V Position") &&
           result;
  return controller;
}

} // namespace Wicker::AppEngine
