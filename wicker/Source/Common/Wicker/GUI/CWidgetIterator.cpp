/*
 * Copies the live child windows of a widget into a list, as widgets or adapters, so that later
 * steps in either direction read the list and not the window tree.
 */
#include "Wicker/GUI/CWidgetIterator.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWidgetRoot.h"

namespace Wicker::GUI {

CWidgetIterator::CWidgetIterator(IWidget* parent, bool includeForeign)
    : mParent(parent), mIncludeForeign(includeForeign) {
  First();
}

void CWidgetIterator::First() {
  mChildren.clear();
  mIndex = 0;
  platform::gui::Window* window = mParent != nullptr ? FindWindow(mParent->GetHandle()) : nullptr;
  if (window == nullptr)
    return;
  for (platform::gui::Window* child : window->children()) {
    if (!child->isAlive())
      continue;
    if (CWidgetRoot* widget = WidgetOf(*child))
      mChildren.push_back(widget);
    else if (mIncludeForeign)
      if (IWidget* adapter = CWidgetAdapter::FindOrCreate(child->handle()))
        mChildren.push_back(adapter);
  }
}

} // namespace Wicker::GUI

namespace Wicker::GUI {

void CWidgetIterator::SeekTopmost() {
  First();
  // In an empty list index 0 already counts as the end.
  mIndex = mChildren.empty() ? 0 : mChildren.size() - 1;
}

void CWidgetIterator::StepDown() {
  // Below the bottom is the end, as above the top is.
  if (mIndex >= mChildren.size())
    return;
  // With three children the index goes 2, 1, 0 and then 3, the list's size, which IsEnd reports as
  // the end.
  mIndex = mIndex == 0 ? mChildren.size() : mIndex - 1;
}

} // namespace Wicker::GUI
