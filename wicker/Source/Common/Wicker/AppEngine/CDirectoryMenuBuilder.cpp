#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"

#include <cmath>
#include <limits>
#include <string>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/System/PathFunctions.h"

namespace Wicker::AppEngine {

namespace {} // namespace

std::string CDirectoryMenuBuilder::EntryPathForm(const char* path) {
  // Normalised, with the system's own separators: the form of every
  // entry's path, so that paths compare byte for byte.
  Core::CCharString text(path != nullptr ? path : "");
  System::NormalizePath(text);
  System::ToForwardSlashes(text);
  return text.CStr();
}

namespace {

/// A parameter's value as an entry or root index: truncated, -1 for what
/// is no number or beyond an int.
int ToIndex(double value) {
  if (!std::isfinite(value) || value < -1.0 || value > double(std::numeric_limits<int>::max()))
    return -1;
  return static_cast<int>(std::trunc(value));
}

template <class TObject, class TValue> void WriteCaptured(TObject* object, TValue value) {
  if (object == nullptr)
    return;
  object->BeginCapture();
  object->SetValue(value);
  object->EndCapture();
}

} // namespace

CDirectoryMenuBuilder::CDirectoryMenuBuilder(GUI::CMenuBase* menu)
    : mMenu(menu), mIndexListener(this, &CDirectoryMenuBuilder::OnIndexChanged),
      mPathListener(this, &CDirectoryMenuBuilder::OnPathChanged) {}

Core::ICommand* CDirectoryMenuBuilder::CreateItemCommand(int index) {
  return new Core::TArgCommandWrapper<int>(
      new Core::TArgCommand<CDirectoryMenuBuilder, int>(this, &CDirectoryMenuBuilder::SelectItem), index);
}

void CDirectoryMenuBuilder::SelectItem(int index) {
  const bool valid = index >= 0 && index < static_cast<int>(mItems.size());
  if (valid) {
    const CItem& item = mItems[static_cast<std::size_t>(index)];
    mWriting = true;
    WriteCaptured(mRootPathIndex, double(item.rootIndex));
    WriteCaptured(mFilePath, item.path.CStr());
    WriteCaptured(mFileName, item.name.CStr());
    // Unhooked while written: the write must not select again.
    DataModel::ICaptureParam* indexParam = mSelectedIndex;
    mSelectedIndex = nullptr;
    WriteCaptured(indexParam, double(index));
    mSelectedIndex = indexParam;
    mWriting = false;
  }
  if (mCheckSelection && index != mSelection) {
    if (mSelection >= 0 && mSelection < static_cast<int>(mItems.size())) {
      const CItem& old = mItems[static_cast<std::size_t>(mSelection)];
      if (old.menu != nullptr)
        old.menu->SetItemChecked(old.menuPosition, false);
    }
    if (valid) {
      const CItem& item = mItems[static_cast<std::size_t>(index)];
      if (item.menu != nullptr)
        item.menu->SetItemChecked(item.menuPosition, true);
    }
  }
  mSelection = valid ? index : -1;
}

void CDirectoryMenuBuilder::MarkCurrent(int index) {
  if (index < 0 || index >= static_cast<int>(mItems.size()))
    return;
  const CItem& item = mItems[static_cast<std::size_t>(index)];
  if (mCheckSelection && item.menu != nullptr)
    item.menu->SetItemChecked(item.menuPosition, true);
  mSelection = index;
}

int CDirectoryMenuBuilder::FindEntry(const char* path, int root) const {
  const std::string wanted = path != nullptr ? path : "";
  if (root != -1)
    for (std::size_t i = 0; i < mItems.size(); ++i)
      if (mItems[i].rootIndex == root && wanted == mItems[i].path.CStr())
        return static_cast<int>(i);
  for (std::size_t i = 0; i < mItems.size(); ++i)
    if (wanted == mItems[i].path.CStr())
      return static_cast<int>(i);
  return -1;
}

void CDirectoryMenuBuilder::SetPathString(DataModel::ICaptureString* path) {
  if (mFilePath != nullptr)
    mFilePath->GetValueChangedEvent()->RemoveListener(&mPathListener);
  mFilePath = path;
  OnPathChanged();
  if (path != nullptr)
    path->GetValueChangedEvent()->AddListener(&mPathListener);
}

void CDirectoryMenuBuilder::SetIndexParam(DataModel::ICaptureParam* index) {
  SetIndexParam(index, nullptr);
}

void CDirectoryMenuBuilder::SetIndexParam(DataModel::ICaptureParam* index, DataModel::Objects::CParamInfo* info) {
  if (mSelectedIndex != nullptr)
    mSelectedIndex->GetValueChangedEvent()->RemoveListener(&mIndexListener);
  mSelectedIndex = index;
  mIndexInfo = index != nullptr ? info : nullptr;
  if (index != nullptr)
    index->GetValueChangedEvent()->AddListener(&mIndexListener);
}

void CDirectoryMenuBuilder::SetIndexMaximum(double maximum) {
  if (mIndexInfo != nullptr)
    mIndexInfo->SetMax(maximum);
}

int CDirectoryMenuBuilder::GetWantedRoot() const {
  return mRootPathIndex != nullptr ? ToIndex(mRootPathIndex->GetValue()) : -1;
}

void CDirectoryMenuBuilder::OnIndexChanged() {
  if (mSelectedIndex == nullptr || mWriting)
    return;
  const int index = ToIndex(mSelectedIndex->GetValue());
  if (index < 0 || index >= static_cast<int>(mItems.size()))
    return;
  SelectItem(index);
  // Listeners of the menu's choices hear a choice made through the model
  // as one made in the menu.
  if (mMenu != nullptr)
    if (auto* chosen = dynamic_cast<Core::INotify*>(mMenu->GetItemChosenEvent()))
      chosen->Notify();
}

void CDirectoryMenuBuilder::OnPathChanged() {
  if (mFilePath == nullptr || mWriting)
    return;
  const char* value = mFilePath->GetValue();
  const bool hasCurrent = mSelection >= 0 && mSelection < static_cast<int>(mItems.size());
  if (hasCurrent && EntryPathForm(value) == mItems[static_cast<std::size_t>(mSelection)].path.CStr())
    return;
  // None found: no entry stays current and the check mark goes.
  SelectItem(FindEntry(EntryPathForm(value).c_str(), GetWantedRoot()));
}

void CDirectoryMenuBuilder::Disconnect() {
  SetPathString(nullptr);
  mFileName = nullptr;
  SetIndexParam(nullptr);
  mRootPathIndex = nullptr;
}

} // namespace Wicker::AppEngine
