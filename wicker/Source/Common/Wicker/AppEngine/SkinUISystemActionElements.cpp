// SYSTEM_ACTION_BUTTON: a native push button that runs an action of the
// skin model ("action", else "action_id"), in the style scope's font. It
// joins its window's default buttons (the last one focused is the one Enter
// presses); "default_button" "true" makes it the default one at once. An
// unsized button takes its initial pixel size as units, so it grows with the
// pixel scale.

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/ScopeFont.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysActionButton.h"
#include "Wicker/GUI/CDefaultButtonManager.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/Graphics/CFont.h"

namespace Wicker::AppEngine {

namespace {

/// Unregisters the buttons of a window's default-button manager before they
/// go: the manager holds listeners on them and would reach them when it is
/// destroyed with its (older) window.
class CDefaultButtonsRelease {
public:
  explicit CDefaultButtonsRelease(GUI::CDefaultButtonManager& manager) : mManager(manager) {}
  ~CDefaultButtonsRelease() {
    mManager.SetDefaultButton(nullptr);
    mManager.RemoveAllButtons();
  }

private:
  GUI::CDefaultButtonManager& mManager;
};

} // namespace

bool CSkinUIElementsHandler::StartSystemActionButton(const TAttributes& attributes) {
  if (mModelFactory.IsDryBuild())
    return OnWidget(attributes);
  auto* button = new DataModel::GUIWidgets::CGUISysActionButton;
  BindControl("action_id", button->GetActionControl(), attributes, nullptr);
  // The innermost window, else the skin's root one.
  auto* window = static_cast<GUI::IWindow*>(GetCurrentParent().window);
  GUI::CDefaultButtonManager* manager = window != nullptr ? window->GetDefaultButtonManager() : nullptr;
  if (manager != nullptr)
    manager->AddButton(button);
  if (AttributeEquals(attributes, "default_button", "true")) {
    // The previous default button loses its look.
    if (manager != nullptr)
      manager->SetDefaultButton(button);
    else
      button->SetDefault(true);
  }
  const Core::C2DSize initial = button->GetSize();
  const bool result = AddSystemControl(attributes, button, initial.GetWidth(), initial.GetHeight());
  // The element's own scope is open now; the window, made when the skin
  // shows, takes the font.
  button->SetFont(ScopeFont(GetCurrentFont()));
  // Newer than the button, so the model destroys it first.
  if (manager != nullptr)
    AddOwnedObject(mModelFactory.GetTargetModel(), new CDefaultButtonsRelease(*manager));
  return result;
}

} // namespace Wicker::AppEngine
