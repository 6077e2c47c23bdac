#pragma once
// The tab widget over the platform's drawn tab bar: one page per tab, the
// page of the selected tab shown (its window made the first time) and the
// others hidden. The caller places and sizes the pages.

#include "Wicker/GUI/CWidget.h"

#include <platform/gui/controls/TabBar.h>

#include <memory>
#include <vector>

namespace Wicker::GUI::Widgets {

/// Window's thread only.
class CTabWidget : public CWidget {
public:
  CTabWidget();
  ~CTabWidget() override;

  bool CreateNativeWindow(IWidget* parent) override;
  void HandleNativeMessage(INativeEvent& event) override;

  /// Appends a tab (the window must exist for its item); owned pages are
  /// deleted by RemoveAllTabs. image: a 16x16 image or null for none.
  void AddTab(CWidget* page, const char* title, int owned, const platform::gui::SharedImage* image = nullptr);
  /// No tabs, no image list; owned pages deleted.
  void RemoveAllTabs();
  /// Selects and shows; before the window exists only stored.
  void SelectTab(int index);
  int GetSelectedTab();
  int GetTabCount() const { return mCount; }
  bool HasImageList() const { return mImageList != nullptr; }

  platform::gui::controls::TabBar* GetTabBar() const { return GetLiveWindow() != nullptr ? mBar : nullptr; }

private:
  struct CEntry {
    CWidget* page;
    int owned;
  };
  void ShowCurrentPage();
  void HidePage(int index);

  int mCount = 0;
  std::shared_ptr<platform::gui::controls::ImageList> mImageList;
  std::vector<CEntry> mPages;
  int mSelection = -1;
  platform::gui::controls::TabBar* mBar = nullptr;
};

} // namespace Wicker::GUI::Widgets
