// TEXT_FIELD: a string of the skin model ("string_id") shown as text that
// the user edits in a small editor opened by a click. It opens the element's
// style scope, reads the text attributes onto its drawer and sizes itself
// to the text in units where "width" or "height" is not given (a text
// without a width never wraps). TEXT_EDIT_BOX: the native edit box of the
// string, 100 x 20 units unless sized.

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/AttributeReaders.h"
#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringEditBox.h"
#include "Wicker/GUI/SkinWidgets/CGUIStringEditableViewer.h"

namespace Wicker::AppEngine {

bool CSkinUIElementsHandler::StartTextField(const TAttributes& attributes) {
  bool result = StartElementScope(attributes);
  auto* field = new DataModel::GUIWidgets::CGUIStringEditableViewer(nullptr, true);
  BindControl("string_id", field->GetStringControl(), attributes, nullptr);
  // The editor's box writes the string, which the model destroys after
  // disconnecting: the editor goes first.
  CloseOnDisconnect([field] { field->GetMouseEvents().CloseEditor(); });
  Graphics::CTextDrawer& drawer = field->GetTextDrawer();
  result = ReadTextAttributes(drawer, attributes) && result;
  const int width = GetExtentAttribute(attributes, "width", -1);
  const int height = GetExtentAttribute(attributes, "height", -1);
  const Core::C2DSize size = ReadValueTextSize(drawer, width, height);
  drawer.SetAutoSize(width == -1, height == -1);
  return AddLightWidget(field, attributes, true, size.GetWidth(), size.GetHeight(), false, false, true, true) && result;
}

bool CSkinUIElementsHandler::StartTextEditBox(const TAttributes& attributes) {
  if (mModelFactory.IsDryBuild())
    return OnWidget(attributes);
  bool result = StartElementScope(attributes);
  auto* box = new DataModel::GUIWidgets::CGUISysStringEditBox;
  BindControl("string_id", box->GetStringControl(), attributes, nullptr);
  result = ReadEditBoxAttributes(*box, attributes) && result;
  // The model destroys it with the skin, after disconnecting its control,
  // and before the panel it lives in (handed over first).
  AddOwnedObject(mModelFactory.GetTargetModel(), box);
  return result;
}

} // namespace Wicker::AppEngine
