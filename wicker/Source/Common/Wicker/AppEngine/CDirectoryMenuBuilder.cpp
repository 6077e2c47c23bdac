#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"

#include "Wicker/GUI/CMenuBase.h"

namespace Wicker::AppEngine {

CDirectoryMenuBuilder::CDirectoryMenuBuilder(GUI::CMenuBase* menu)
    : mMenu(menu), mIndexListener(this, &CDirectoryMenuBuilder::OnIndexChanged),
      mPathListener(this, &CDirectoryMenuBuilder::OnPathChanged) {}

Core::ICommand* CDirectoryMenuBuilder::CreateItemCommand(int index) {
  return new Core::TArgCommandWrapper<int>(
      new Core::TArgCommand<CDirectoryMenuBuilder, int>(this, &CDirectoryMenuBuilder::SelectItem), index);
}

void CDirectoryMenuBuilder::SelectItem(int index) {
  if (index < 0 || index >= static_cast<int>(mItems.size()))
    return;
  if (mCheckSelection && mSelection >= 0 && mSelection < static_cast<int>(mItems.size())) {
    const CItem& old = mItems[static_cast<std::size_t>(mSelection)];
    if (old.menu != nullptr)
      old.menu->SetItemChecked(old.menuPosition, false);
  }
  mSelection = index;
  const CItem& item = mItems[static_cast<std::size_t>(index)];
  if (mCheckSelection && item.menu != nullptr)
    item.menu->SetItemChecked(item.menuPosition, true);
}

void CDirectoryMenuBuilder::ConnectFilePath(DataModel::ICaptureString* path) {
  if (mFilePath != nullptr)
    mFilePath->GetValueChangedEvent()->RemoveListener(&mPathListener);
  mFilePath = path;
  if (path != nullptr)
    path->GetValueChangedEvent()->AddListener(&mPathListener);
}

void CDirectoryMenuBuilder::ConnectSelectedIndex(DataModel::ICaptureParam* index) {
  if (mSelectedIndex != nullptr)
    mSelectedIndex->GetValueChangedEvent()->RemoveListener(&mIndexListener);
  mSelectedIndex = index;
  if (index != nullptr)
    index->GetValueChangedEvent()->AddListener(&mIndexListener);
}

void CDirectoryMenuBuilder::Disconnect() {
  ConnectFilePath(nullptr);
  ConnectSelectedIndex(nullptr);
  mFileName = nullptr;
  mRootPathIndex = nullptr;
}

} // namespace Wicker::AppEngine
