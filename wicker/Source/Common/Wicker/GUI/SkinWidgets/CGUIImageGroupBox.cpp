#include "Wicker/GUI/SkinWidgets/CGUIImageGroupBox.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIImageGroupBox::CGUIImageGroupBox() {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox() {
  DisconnectGraphics();
}

} // namespace Wicker::DataModel::GUIWidgets
