// The elements that put a button running an action of the skin model into
// a skin: IMAGE_ACTION_BUTTON (drawn from state images) and
// INVISIBLE_ACTION_BUTTON (a hit area). Each opens the element's style
// scope, binds its action controller to "action" (else "action_id") when
// the model links, publishes "<id>.pushed" where referred and places the
// button: the image one at its image size, the invisible one at its
// "width" and "height" (automatic where not given).

#include <algorithm>

#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageActionButton.h"
#include "Wicker/GUI/SkinWidgets/CGUIInvisibleControls.h"

namespace Wicker::AppEngine {

namespace GW = DataModel::GUIWidgets;

bool CSkinUIElementsHandler::StartImageActionButton(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* button = new GW::CGUIImageActionButton;
  BindControl("action_id", button->GetActionControl(), attributes, nullptr);
  GW::CPushableImageWidgetGraphics& graphics = button->GetButtonGraphics();
  // A button without images is no fault: it draws nothing.
  ReadStateImageSet(
      [&graphics](int index, Graphics::ISharedBitmap* image, Graphics::ISharedBitmap* mask, int transparency) {
        if (transparency == 1)
          graphics.SetAlphaImage(index, image, mask, 255);
        else
          graphics.SetImage(index, image, mask);
      },
      attributes, "image", 5);
  graphics.FitSizeToImages();
  result = ExposePushedState(button->GetPushableState(), attributes) && result;
  // Only the exact text "true" runs the action on the press.
  button->GetUserControl().SetExecuteOnMouseDown(AttributeEquals(attributes, "execute_on_mouse_down", "true"));
  const double scale = GetImagePixelScale();
  // The widget follows its controller's enabled state from its construction
  // on: disabled until the model links an action that is enabled, whatever
  // the common widget attributes set.
  result = AddLightWidget(button, attributes, true, PixelsToUnits(graphics.GetSize().GetWidth(), scale),
                          PixelsToUnits(graphics.GetSize().GetHeight(), scale), false, false, true, true) &&
           result;
  button->SetEnabled(button->GetActionControl().IsEnabled());
  return result;
}

bool CSkinUIElementsHandler::StartInvisibleActionButton(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* button = new GW::CGUIInvisibleActionButton;
  BindControl("action_id", button->GetActionControl(), attributes, nullptr);
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  result = ExposePushedState(button->GetPushableState(), attributes) && result;
  button->GetUserControl().SetExecuteOnMouseDown(AttributeEquals(attributes, "execute_on_mouse_down", "true"));
  result = AddLightWidget(button, attributes, true, std::max(width, 0), std::max(height, 0), width == -1, height == -1,
                          true, true) &&
           result;
  // As the image button: the controller's enabled state stands.
  button->SetEnabled(button->GetActionControl().IsEnabled());
  return result;
}

} // namespace Wicker::AppEngine
