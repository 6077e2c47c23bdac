/*
 * Builds and runs the modal settings window around three panes that edit the caller's values
 * directly. Create lays out the tabs and buttons, RunModal blocks until the window is gone, and
 * the two button handlers record the answer before they destroy it. The selected tab lives in
 * mSelected while there are no tabs, so SelectTab and DeSerialize may be called before Create,
 * which then applies it. A replaceable hook, shared by all dialogs and guarded by a mutex, can
 * stand in for the modal loop.
 */
#include "Wicker/PluginGUI/CPluginSettingsDialog.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Serialization/IDataStream.h"

#include <platform/gui/controls/Control.h>

#include <mutex>

namespace Wicker::Audio::Plugin {
namespace {

std::mutex gHookLock;

// Reached only with gHookLock held, for reading as well as for replacing.
CPluginSettingsDialog::TModalHook& Hook() {
  static CPluginSettingsDialog::TModalHook hook;
  return hook;
}

const Containers::IConstVector<DataModel::Objects::IConstParamInfo>&
Params(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>* given) {
  // A static, so the returned reference stays valid however long a pane uses it.
  static const CNoParamInfos none;
  return given != nullptr ? *given : none;
}

} // namespace

CPluginSettingsDialog::TModalHook CPluginSettingsDialog::SetModalHook(TModalHook hook) {
  std::lock_guard lock(gHookLock);
  TModalHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

CPluginSettingsDialog::CPluginSettingsDialog(const SPluginSettingsValues& values)
    : mValues(values), mGeneral(values.skinPath, values.useGlobalSkin, values.refreshRate),
      mInputs(values.lastMessage, Params(values.inputParams), values.inputSettings, values.inputsUseGlobal, false),
      mOutputs(values.lastMessage, Params(values.outputParams), values.outputSettings, values.outputsUseGlobal, true) {
  SetFlags(kFlagTitleBar | kFlagClose | kFlagSystemMenu);
  mContent.SetBackgroundColor(platform::gui::controls::syscolor::kBtnFace);
}

CPluginSettingsDialog::~CPluginSettingsDialog() {
  if (mListening) {
    mOk.GetClickedEvent()->RemoveListener(&mOkCommand);
    mCancel.GetClickedEvent()->RemoveListener(&mCancelCommand);
  }
  // The window goes first, while the buttons, tabs and panes it shows are still alive as members.
  DestroyWindow();
  // The tabs do not own the panes, which are members.
  mTabs.RemoveAllTabs();
}

bool CPluginSettingsDialog::Create(GUI::HWND owner) {
  // The column: margins and spacing of 4, the tabs, then the buttons
  // right-aligned with margins of 2 and 5 between them.
  constexpr int kMargin = 4, kButtonWidth = 75, kButtonHeight = 23;
  // With the constants in use the width is 4 + 710 + 4 = 718 and the buttons start at y = 4 + 540
  // + 4 + 2 = 550, which makes the content 550 + 23 + 2 + 4 = 579 high.
  const int width = kMargin + kTabWidth + kMargin;
  const int buttonsY = kMargin + kTabHeight + kMargin + 2;
  mContent.SetSize(Core::C2DSize(width, buttonsY + kButtonHeight + 2 + kMargin));
  if (!CGenericWindow::Create(owner) || !mContent.CreateChildWindow(GUI::FindWindow(GetHandle()), true, false))
    return false;
  SetContentWidget(&mContent, false);
  mTabs.SetPosition(Core::C2DPoint(kMargin, kMargin));
  mTabs.SetSize(Core::C2DSize(kTabWidth, kTabHeight));
  if (!mTabs.CreateNativeWindow(&mContent))
    return false;
  auto page = [&](GUI::Widgets::CScrollablePane& pane, const char* title) {
    pane.SetPosition(Core::C2DPoint(5, 24));
    pane.SetSize(Core::C2DSize(kPageWidth, kPageHeight));
    mTabs.AddTab(&pane, title, 0);
    mTitles.emplace_back(title);
  };
  // Titles are added together with their tabs, so an index into mTitles matches the tab index even
  // when a page is left out.
  mTitles.clear();
  if (HasGeneralTab())
    page(mGeneral, "General");
  if (!mValues.inputSettings.empty())
    page(mInputs, "Control Input");
  if (!mValues.outputSettings.empty())
    page(mOutputs, "Control Output");
  // At a width of 718, "Ok" starts at 718 - 2 - 150 - 5 = 561 and "Cancel" at 718 - 2 - 75 = 641,
  // leaving 5 pixels between them.
  mOk.SetPosition(Core::C2DPoint(width - 2 - 2 * kButtonWidth - 5, buttonsY));
  mOk.SetSize(Core::C2DSize(kButtonWidth, kButtonHeight));
  mCancel.SetPosition(Core::C2DPoint(width - 2 - kButtonWidth, buttonsY));
  mCancel.SetSize(Core::C2DSize(kButtonWidth, kButtonHeight));
  if (!mOk.CreateNativeWindow(&mContent) || !mCancel.CreateNativeWindow(&mContent))
    return false;
  mOk.SetText("Ok");
  mCancel.SetText("Cancel");
  SetSize(mContent.GetSize());
  // Listeners are added at most once, and the destructor removes them only if this point was
  // reached.
  if (!mListening) {
    mOk.GetClickedEvent()->AddListener(&mOkCommand);
    mCancel.GetClickedEvent()->AddListener(&mCancelCommand);
    mListening = true;
  }
  if (mSelected >= 0 && mSelected < mTabs.GetTabCount())
    mTabs.SelectTab(mSelected);
  return true;
}

void CPluginSettingsDialog::SelectTab(int index) {
  if (index < 0)
    return;
  // Without a "General" tab, 1 becomes 0 and 2 becomes 1, while 0 stays 0.
  if (!HasGeneralTab() && index > 0)
    --index;
  mSelected = index;
  if (index < mTabs.GetTabCount())
    mTabs.SelectTab(index);
}

bool CPluginSettingsDialog::RunModal() {
  TModalHook hook;
  {
    std::lock_guard lock(gHookLock);
    // The hook is copied under the lock and run outside it, so a hook that itself calls
    // SetModalHook does not deadlock.
    hook = Hook();
  }
  if (!HasHandle())
    return false; // never made: nothing to confirm
  if (hook)
    hook(*this);
  else
    CGenericWindow::RunModal(true);
  // A window closed any other way than "Ok" counts as "Cancel".
  return mResult;
}

void CPluginSettingsDialog::OnOk() {
  mResult = true;
  mSelected = mTabs.GetSelectedTab();
  DestroyWindow();
}

void CPluginSettingsDialog::OnCancel() {
  mResult = false;
  mSelected = mTabs.GetSelectedTab();
  DestroyWindow();
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  // The tab widget remembers its selection after its window has gone (the
  // close box included); before it has tabs the stored index stands.
  auto& tabs = const_cast<GUI::Widgets::CTabWidget&>(mTabs);
  const int tab = tabs.GetTabCount() > 0 ? tabs.GetSelectedTab() : mSelected;
  const bool version = stream->WriteInt("v", 0);
  // The tab is written even when the version failed, because the write is the left operand of &&.
  // The order, version then tab, is the one DeSerialize reads.
  return stream->WriteInt("tab", tab) && version;
}

bool CPluginSettingsDialog::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  std::int32_t version = 0, tab = 0;
  // Both are read whatever the first gives (a stream reads in order).
  const bool readVersion = stream->ReadInt("v", version);
  const bool readTab = stream->ReadInt("tab", tab);
  const bool read = readVersion && readTab;
  // A failed read leaves the earlier selection untouched.
  if (!read)
    return false;
  // A stored tab beyond the tabs this opening has selects none of them.
  mSelected = tab;
  if (tab >= 0 && tab < mTabs.GetTabCount())
    mTabs.SelectTab(tab);
  return true;
}

} // namespace Wicker::Audio::Plugin
