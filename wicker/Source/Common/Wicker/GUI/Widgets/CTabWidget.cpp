/*
 * Keeps a list of pages in step with the items of a platform tab bar and shows the selected page.
 * A tab's index in the bar is also its page's index in mPages. While the window lives, the bar
 * decides the selection and mSelection is a copy refreshed from it. A user's change arrives as two
 * notifications, one hiding the old page and one showing the new; SelectTab does both steps
 * itself.
 */
#include "Wicker/GUI/Widgets/CTabWidget.h"

namespace Wicker::GUI::Widgets {

namespace msg = platform::gui::msg;
namespace controls = platform::gui::controls;

CTabWidget::CTabWidget() {
  SetSize(Core::C2DSize(200, 200));
}

CTabWidget::~CTabWidget() {
  RemoveAllTabs();
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

bool CTabWidget::CreateNativeWindow(IWidget* parent) {
  std::optional<controls::ControlPlace> place = ControlPlaceUnder(parent, kTabStopStyle);
  if (!place)
    return false;
  controls::TabBar* bar = controls::TabBar::create(*place);
  if (bar == nullptr || !AdoptControlWindow(&bar->window()))
    return false;
  mBar = bar;
  SelectTab(mSelection);
  return GetLiveWindow() != nullptr;
}

void CTabWidget::AddTab(CWidget* page, const char* title, int owned, const platform::gui::SharedImage* image) {
  int imageIndex = -1;
  if (image != nullptr) {
    if (mImageList == nullptr) {
      mImageList = std::make_shared<controls::ImageList>();
      if (controls::TabBar* bar = GetTabBar())
        bar->setImageList(mImageList);
    }
    imageIndex = mImageList->add(*image);
  }
  if (controls::TabBar* bar = GetTabBar()) {
    bar->insertItem(mCount, title != nullptr ? title : "", imageIndex);
    // The bar may select an item as it is inserted. If it chose the new one, whose index is mCount
    // until the end of this method, its page is shown below.
    mSelection = bar->currentSelection();
  }
  // The page must be in the list before ShowCurrentPage looks it up.
  mPages.push_back({page, owned});
  // Without the window there is no tab item: the page stays hidden.
  if (GetTabBar() != nullptr && mSelection == mCount)
    ShowCurrentPage();
  else if (page != nullptr)
    page->SetVisible(false);
  ++mCount;
}

void CTabWidget::RemoveAllTabs() {
  if (controls::TabBar* bar = GetTabBar())
    bar->deleteAllItems();
  mCount = 0;
  mImageList.reset();
  if (controls::TabBar* bar = GetTabBar())
    bar->setImageList(nullptr);
  std::vector<CEntry> pages;
  // The list is emptied before the pages are deleted, so a call back into this widget meanwhile
  // finds no dying page. Only an owned value of exactly 1 leads to deletion.
  pages.swap(mPages);
  for (const CEntry& entry : pages) {
    if (entry.owned == 1)
      delete entry.page;
  }
}

void CTabWidget::ShowCurrentPage() {
  if (controls::TabBar* bar = GetTabBar())
    mSelection = bar->currentSelection();
  if (mSelection < 0 || mSelection >= static_cast<int>(mPages.size()))
    return;
  CWidget* page = mPages[static_cast<std::size_t>(mSelection)].page;
  if (page == nullptr)
    return;
  if (page->GetLiveWindow() == nullptr)
    page->CreateNativeWindow(this);
  page->SetVisible(true);
}

void CTabWidget::HidePage(int index) {
  if (index >= 0 && index < static_cast<int>(mPages.size()) && mPages[static_cast<std::size_t>(index)].page != nullptr)
    mPages[static_cast<std::size_t>(index)].page->SetVisible(false);
}

void CTabWidget::SelectTab(int index) {
  mSelection = index;
  controls::TabBar* bar = GetTabBar();
  if (bar == nullptr)
    return;
  // Hiding comes before showing, so selecting the current tab again still leaves its page visible.
  const int previous = bar->setCurrentSelection(index);
  if (previous != -1)
    HidePage(previous);
  ShowCurrentPage();
}

int CTabWidget::GetSelectedTab() {
  if (controls::TabBar* bar = GetTabBar())
    mSelection = bar->currentSelection();
  return mSelection;
}

void CTabWidget::HandleNativeMessage(INativeEvent& event) {
  if (event.GetMessageId() == kReflectBase + msg::kNotify) {
    const auto* header =
        reinterpret_cast<const controls::NotifyHeader*>(static_cast<std::uintptr_t>(event.GetLParam()));
    if (header != nullptr && header->code == controls::tcn::kSelChanging) {
      // The bar still reports the old tab at this point, and result 0 lets the change proceed.
      // Going from tab 0 to 2 hides page 0 here, then kSelChange shows page 2.
      HidePage(GetSelectedTab());
      event.SetResult(0);
      return;
    }
    if (header != nullptr && header->code == controls::tcn::kSelChange) {
      ShowCurrentPage();
      event.SetResult(0);
      return;
    }
  }
  if (RouteToControl(event))
    return;
  CWidget::HandleNativeMessage(event);
}

} // namespace Wicker::GUI::Widgets
