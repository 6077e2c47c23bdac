// SKIN in the build pass: what the root element tells the skin's widget
// (description, log flags, refresh priority, right click, opacity), the
// root widget over the skin's background, and the model objects of the
// owner window.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <platform/os/ClassicLocale.h>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/CAppObjectsDictionary.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"
#include "Wicker/Graphics/CColorDrawer.h"
#include "Wicker/Graphics/CImageGraphics.h"
#include "Wicker/Graphics/IBitmap.h"

namespace Wicker::AppEngine {

namespace {

bool HasText(const char* value) {
  return value != nullptr && *value != 0;
}

/// Installs the action named by the skin as the right-click command once
/// the whole skin is built; a missing action fails the build with the
/// finder's message and leaves no command.
class CRightClickConnect : public Core::TIReturnCommand<bool> {
public:
  CRightClickConnect(const CObjectFinder* finder, ISkinWidget& widget, const char* id)
      : mFinder(finder), mWidget(widget), mId(id) {}
  bool Execute() override {
    auto* action = mFinder->Find<DataModel::Objects::IConstAction>(mId.c_str(), true);
    if (action == nullptr)
      return false;
    mWidget.SetRightClickCommand(action, false);
    return true;
  }

private:
  const CObjectFinder* mFinder;
  ISkinWidget& mWidget;
  std::string mId;
};

/// Takes the skin's right-click command away when the skin unloads: the
/// command belongs to the skin's model.
class CRightClickReset : public Core::IDisconnect {
public:
  explicit CRightClickReset(ISkinWidget& widget) : mWidget(widget) {}
  void Disconnect() override { mWidget.SetRightClickCommand(nullptr, false); }

private:
  ISkinWidget& mWidget;
};

/// A right click that runs nothing.
class CNoCommand : public Core::ICommand {
public:
  void Execute() override {}
};

} // namespace

/// "window.opacity" and "window.loaded" where the skin refers to them,
/// after the model is built: a skin that made its own "window.opacity"
/// keeps it.
class CSkinUIElementsHandler::CWindowObjectsCommand : public TCommand {
public:
  CWindowObjectsCommand(CSkinUIElementsHandler& handler, ISkinWidget& widget, double opacity)
      : mHandler(handler), mWidget(widget), mOpacity(opacity) {}
  bool Execute() override {
    ISkinWidget* w = &mWidget;
    bool result = true;
    if (mHandler.mModelFactory.GetTargetModel().GetObjects().FindObject("window.opacity") == nullptr)
      result = mHandler.PublishValue(
          "window.opacity", "skin", "window.opacity", [w] { return w->GetSkinOpacity(); },
          [w](double v) { w->SetSkinOpacity(std::isnan(v) ? 1.0 : std::clamp(v, 0.0, 1.0)); }, 0, 1, nullptr, mOpacity,
          mWidget.GetSkinOpacityChangedEvent());
    return mHandler.PublishValue(
               "window.loaded", "skin", "window.loaded", [w] { return w->IsSkinOpened() ? 1.0 : 0.0; }, nullptr, 0, 1,
               nullptr, 0.0, mWidget.GetSkinOpenedChangedEvent()) &&
           result;
  }

private:
  CSkinUIElementsHandler& mHandler;
  ISkinWidget& mWidget;
  double mOpacity;
};

double CSkinUIElementsHandler::ReadWindowOpacity(const TAttributes& attributes) {
  const char* text = attributes.GetValue("window.opacity");
  if (!HasText(text))
    return 1.0;
  const std::string value(text);
  const bool percent = value.find('%') != std::string::npos;
  char* end = nullptr;
  double opacity = platform::os::parseDoubleClassic(text, &end);
  if (end == text)
    opacity = percent ? 100.0 : 1.0;
  if (percent)
    opacity *= 0.01;
  return std::isnan(opacity) ? 1.0 : std::clamp(opacity, 0.0, 1.0);
}

bool CSkinUIElementsHandler::OpenRootLevel(const TAttributes& attributes, ISkinWidget& widget) {
  // The description and the log flags, in the order the widget shows them.
  widget.SetShowInfo(AttributeEquals(attributes, "show_info", "true"));
  widget.SetShowWarnings(!AttributeEquals(attributes, "show_warnings", "false"));
  widget.SetSkinDescription(attributes.GetValue("name"), attributes.GetValue("author"), attributes.GetValue("comment"),
                            "2.4", attributes.GetValue("language_version"));
  if (const char* priority = attributes.GetValue("refresh_priority"))
    widget.SetRefreshPriority(std::string(priority) == "normal" ? 1 : std::string(priority) == "high" ? 2 : 0);

  // Right click: the default command, none at all, or the skin's action.
  const char* action = attributes.GetValue("right_click_action");
  if (action == nullptr) {
    widget.SetRightClickCommand(nullptr, false);
  } else {
    // Not when the model links: a MODEL inside the skin links at its end,
    // before the elements after it (a menu and its "<id>.Popup") exist.
    if (*action != 0)
      AddPostOpenCommand(new CRightClickConnect(mModelFactory.GetFinder(), widget, action));
    else
      widget.SetRightClickCommand(new CNoCommand, true);
    mModelFactory.GetTargetModel().AddDisconnectable(new CRightClickReset(widget), true);
  }

  // The background: an image, else a colour (black by default for a skin
  // of its own), else nothing, so that a nested skin lets its parent show.
  Containers::CNamedAttributes root(attributes);
  Graphics::C2DGraphicsBase* background = nullptr;
  if (HasText(attributes.GetValue("background_image"))) {
    Graphics::ISharedBitmap* image = nullptr;
    Graphics::ISharedBitmap* mouseMask = nullptr;
    // The image at the scale the root cell will have.
    const double scale = mSkinUI->GetPixelScale();
    LoadImageAndMasks(attributes, {"background_image"}, image, mouseMask);
    if (image != nullptr) {
      auto* graphics = new Graphics::CImageGraphics;
      // The graphics keep shares of their own: the loaded ones go back.
      graphics->SetImage(image, mouseMask);
      delete image;
      delete mouseMask;
      if (AttributeEquals(attributes, "repeat", "true"))
        graphics->SetMode(Graphics::CImageGraphics::kTiled);
      if (AttributeEquals(attributes, "stretch", "true"))
        graphics->SetMode(Graphics::CImageGraphics::kStretched);
      // An image that is not tiled gives a skin without a size its own,
      // in skin units: the content does not resize it.
      const bool sized = attributes.GetValue("width") != nullptr || attributes.GetValue("height") != nullptr;
      if (!AttributeEquals(attributes, "repeat", "true") && !sized && scale > 0.0) {
        const Core::C2DSize pixels = graphics->GetImageSize();
        root.SetAttribute("width", std::to_string(std::lround(pixels.GetWidth() / scale)).c_str());
        root.SetAttribute("height", std::to_string(std::lround(pixels.GetHeight() / scale)).c_str());
      }
      background = graphics;
    } else {
      delete mouseMask;
    }
  }
  if (background == nullptr && (attributes.GetValue("background_color") != nullptr || !widget.IsNestedSkin())) {
    const CRGBColor color = GetColorAttribute(attributes, "background_color", CRGBColor{});
    background = new Graphics::CColorDrawer(Graphics::CByteColor{color.red, color.green, color.blue}, true);
  }
  if (background == nullptr)
    background = new Graphics::C2DEmptyGraphics(true, true);
  else if (widget.TakeRootGraphics(background))
    background = new Graphics::C2DEmptyGraphics(true, true);
  bool result = PlaceGraphicsWidget(root, background);
  // Light mode (the default) draws the skin's widgets inside the root's
  // window; without it each widget gets a native adapter of its own.
  mLightHosting = !AttributeEquals(attributes, "light_mode", "false");

  // The owner window's opacity, and its model objects in a skin of its own
  // (a nested skin's window is its parent's).
  const double opacity = ReadWindowOpacity(attributes);
  if (HasText(attributes.GetValue("window.opacity")))
    widget.SetSkinOpacity(opacity);
  if (mParentSkinUI == nullptr)
    AddPostOpenCommand(new CWindowObjectsCommand(*this, widget, opacity));
  return result;
}

} // namespace Wicker::AppEngine
