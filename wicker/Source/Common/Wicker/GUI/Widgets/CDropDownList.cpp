#include "Wicker/GUI/Widgets/CDropDownList.h"

namespace Wicker::GUI::Widgets {

void CDropDownList::CDropDownListEventsHandler::OnSelectionChanged(int index) {
  (void)index; // the listeners read the selection themselves
  selectionChanged.Notify();
}

} // namespace Wicker::GUI::Widgets
