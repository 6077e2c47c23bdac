#include "Wicker/AppEngine/CGUISkinData.h"

#include <algorithm>

#include "Wicker/AppEngine/SkinFonts.h"

namespace Wicker::AppEngine {

CGUISkinData::CGUISkinData(System::ITimerProvider* timers, System::IThreadInvoker* modelInvoker, CGUISkinData* parent,
                           Core::IMessageLog* log, const Runtime::IConstDynamicObjectsDictionary* parentDictionary)
    : mModel(timers, modelInvoker, nullptr, log), mParent(parent), mLog(log), mTimers(timers),
      mModelInvoker(modelInvoker) {
  mModel.SetParentDictionary(parentDictionary);
  // Nothing a window holds opens before the skin does.
  mOpenList.SetOpened(false);
  if (mParent != nullptr) {
    mZoom = mParent->GetZoom();
    mParent->GetOpenedChangedEvent()->AddListener(&mParentOpenedRelay);
  }
}

CGUISkinData::~CGUISkinData() {
  Unload();
  if (mParent != nullptr)
    mParent->GetOpenedChangedEvent()->RemoveListener(&mParentOpenedRelay);
}

void CGUISkinData::RegisterElementCell(const char*, Layout::ILayoutCell*) {
  // The cells are owned by their layouts or, at the top, by this record.
}

void CGUISkinData::RegisterFont(const char* path) {
  if (path != nullptr && *path != 0)
    mFonts.emplace_back(path);
}

ISkinUI* CGUISkinData::CreateChild() {
  auto* child = new CGUISkinData(mTimers, mModelInvoker, this, mLog);
  child->SetRefreshPriority(mRefreshPriority);
  return child;
}

void CGUISkinData::BeginCapture() {
  if (++mCaptureDepth == 1)
    mBeginCapture.Notify();
  if (mParent != nullptr)
    mParent->BeginCapture();
}

void CGUISkinData::EndCapture() {
  if (mCaptureDepth <= 0)
    return;
  if (--mCaptureDepth == 0)
    mEndCapture.Notify();
  if (mParent != nullptr)
    mParent->EndCapture();
}

System::IThreadInvoker* CGUISkinData::GetGUIThreadInvoker() const {
  if (mGUIInvoker == nullptr && mParent != nullptr)
    return mParent->GetGUIThreadInvoker();
  return mGUIInvoker;
}

bool CGUISkinData::IsOpened() const {
  return mOpened && (mParent == nullptr || mParent->IsOpened());
}

void CGUISkinData::SetOpenedState(bool opened) {
  if (opened == mOpened)
    return;
  const bool before = IsOpened();
  mOpened = opened;
  if (IsOpened() != before)
    mOpenedChanged.Notify();
}

void CGUISkinData::OnParentOpenedChanged() {
  if (mOpened)
    mOpenedChanged.Notify();
}

void CGUISkinData::RemoveCloseCommand(Core::ICommand* command) {
  mCloseCommands.erase(std::remove(mCloseCommands.begin(), mCloseCommands.end(), command), mCloseCommands.end());
}

void CGUISkinData::RemoveUnloadCommand(Core::ICommand* command) {
  mUnloadCommands.erase(std::remove(mUnloadCommands.begin(), mUnloadCommands.end(), command), mUnloadCommands.end());
}

void CGUISkinData::RunAll(const std::vector<Core::ICommand*>& commands) {
  // A command may remove itself (or another) while it runs: run a copy,
  // skipping what is no longer listed.
  const std::vector<Core::ICommand*> copy = commands;
  for (Core::ICommand* command : copy)
    if (std::find(commands.begin(), commands.end(), command) != commands.end())
      command->Execute();
}

void CGUISkinData::Close() {
  RunAll(mCloseCommands);
}

void CGUISkinData::Unload() {
  RunAll(mUnloadCommands);
  // The model goes before the cells: collection items take their cells out
  // of the layout when they are disconnected.
  mModel.Clear();
  mTopLevelCells.clear();
  mWindow = nullptr;
  mOpenList.CloseAll();
  for (const std::string& font : mFonts)
    RemoveSkinFont(font.c_str());
  mFonts.clear();
  mCaptureDepth = 0;
}

} // namespace Wicker::AppEngine
