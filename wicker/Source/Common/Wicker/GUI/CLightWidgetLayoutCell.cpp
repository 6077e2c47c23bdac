/*
 * Takes the widget's current size, unscaled, as the preset before the group sizing runs.
 */
#include "Wicker/GUI/CLightWidgetLayoutCell.h"

namespace Wicker::GUI {

void CLightWidgetLayoutCell::UpdateSize() {
  if (mWidget != nullptr && !mPresetFixed)
    mPresetSize = Unscaled(mWidget->GetSize());
  CGroupLayoutCell::UpdateSize();
}

} // namespace Wicker::GUI
