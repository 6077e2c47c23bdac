// The editor's hosted plug-in slots: a skin's "load_plugin_action" element
// becomes a slot whose menu the skin's action opens (a right click with
// "right_click_action", a button, or the slot's entry in the editor's main
// menu) and whose plug-in editor opens in a window owned by the skin widget.
#include "Wicker/AppEngine/CCustomActionWrapper.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/Hosting/GUI/CPluginEditorWindow.h"
#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/System/CCriticalSection.h"

#include <memory>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {

class CAudioPluginSkinGUI::CHostedSlots {
public:
  explicit CHostedSlots(CAudioPluginSkinGUI& gui)
      : mChanged(&gui, &CAudioPluginSkinGUI::OnHostedPluginChanged), mWindows(&gui.GetSkinWidget()),
        mFactory(&mLock, &mChanged, &mWindows, &gui.GetSkinWidget()) {}
  AppEngine::ICustomActionFactory& GetFactory() { return mFactory; }

private:
  // The slots' model lock: the skin's model runs on the window's thread
  // alone, so it only orders a finished gesture's record against the rest.
  System::CCriticalSection mLock;
  Core::TCommand<CAudioPluginSkinGUI> mChanged;
  PluginHost::CPluginEditorWindowFactory mWindows;
  PluginHost::CSlotMenuCustomActionFactory mFactory;
};

void CAudioPluginSkinGUI::InstallHostedSlots() {
  mHostedSlots = std::make_shared<CHostedSlots>(*this);
  mSkinWidget->SetCustomAppModelSetup([slots = mHostedSlots.get()](AppEngine::ICustomAppModel& model) {
    model.RegisterCustomActionFactory(PluginHost::CLoadAudioPluginActionFactory::kActionName, &slots->GetFactory(),
                                      false);
  });
}

namespace {

/// Opens one slot's menu; the slot is looked up again by its id when the
/// item runs, so an entry that outlives its skin opens nothing.
class COpenSlotMenuCommand : public Core::ICommand {
public:
  COpenSlotMenuCommand(CAudioPluginSkinGUI& gui, std::string id) : mGui(gui), mId(std::move(id)) {}
  void Execute() override {
    if (auto* slot = FindSlotAction(mGui, mId.c_str()))
      slot->Execute();
  }
  static PluginHost::CSlotMenuCustomAction* FindSlotAction(CAudioPluginSkinGUI& gui, const char* id) {
    auto* object = gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id);
    auto* wrapper =
        dynamic_cast<AppEngine::CCustomActionWrapper*>(Runtime::GetInterface<DataModel::Objects::IConstAction>(object));
    return wrapper != nullptr ? dynamic_cast<PluginHost::CSlotMenuCustomAction*>(wrapper->GetCustomAction()) : nullptr;
  }

private:
  CAudioPluginSkinGUI& mGui;
  std::string mId;
};

} // namespace

int CAudioPluginSkinGUI::AddHostedSlotItems(GUI::IMenu& menu) {
  if (!GetSkinWidget().IsOpened())
    return 0;
  // The skin's slots in the order of their ids (the dictionary's).
  std::vector<std::string> ids;
  const auto& objects = GetSkinWidget().GetSkinData().GetModel().GetObjects();
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(objects.CreateIdIterator());
  for (; it != nullptr && !it->IsEnd(); it->Next())
    if (const char* id = it->GetValue(); id != nullptr && COpenSlotMenuCommand::FindSlotAction(*this, id) != nullptr)
      ids.emplace_back(id);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    std::string name = "Plug-in Slot";
    if (ids.size() > 1)
      name += " " + std::to_string(i + 1);
    auto* action = new DataModel::Objects::CAction(new COpenSlotMenuCommand(*this, ids[i]), true);
    action->GetWritableInfo().SetName(name.c_str());
    menu.AddActionItem(action, true, nullptr);
  }
  return static_cast<int>(ids.size());
}

void CAudioPluginSkinGUI::OnHostedPluginChanged() {
  MarkPresetChanged();
  PostUndoCheckpoint();
}

} // namespace Wicker::Audio::Plugin
