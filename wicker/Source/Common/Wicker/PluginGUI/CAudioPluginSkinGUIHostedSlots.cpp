// The editor's hosted plug-in slots: a skin's "load_plugin_action" element
// becomes a slot whose menu the skin's action opens (a right click with
// "right_click_action") and whose plug-in editor opens in a window owned by
// the skin widget (a plug-in without an editor of its own shows the slot's
// generic editor skin); a skin's "capture_plugin_as_impulse_action" element
// captures a slot's plug-in as an impulse response.
#include "Wicker/Hosting/CCapturePluginAsImpulseAction.h"
#include "Wicker/Hosting/GUI/CPluginEditorWindow.h"
#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CHostedPluginSkinEditor.h"
#include "Wicker/System/CCriticalSection.h"

namespace Wicker::Audio::Plugin {

class CAudioPluginSkinGUI::CHostedSlots {
public:
  explicit CHostedSlots(CAudioPluginSkinGUI& gui)
      : mChanged(&gui, &CAudioPluginSkinGUI::OnHostedPluginChanged), mWindows(&gui.GetSkinWidget()),
        mSkinEditors([&gui] { return gui.mConnections.GetProductInfo(); },
                     // A copied skin names the generic editor skin beside
                     // its original.
                     [&gui](const std::string& path) { return gui.LocateSkinResource(path); }),
        mFactory(&mLock, &mChanged, &mWindows, &gui.GetSkinWidget(), &mSkinEditors) {}
  AppEngine::ICustomActionFactory& GetFactory() { return mFactory; }
  AppEngine::ICustomActionFactory& GetCaptureFactory() { return mCapture; }

private:
  // The slots' model lock: the skin's model runs on the window's thread
  // alone, so it only orders a finished gesture's record against the rest.
  System::CCriticalSection mLock;
  Core::TCommand<CAudioPluginSkinGUI> mChanged;
  PluginHost::CPluginEditorWindowFactory mWindows;
  // A plug-in without an editor of its own shows the skin the slot names,
  // as an editor of this plug-in (its About names this one).
  CHostedPluginSkinEditorFactory mSkinEditors;
  PluginHost::CSlotMenuCustomActionFactory mFactory;
  PluginHost::CCapturePluginAsImpulseActionFactory mCapture;
};

void CAudioPluginSkinGUI::InstallHostedSlots() {
  mHostedSlots = std::make_shared<CHostedSlots>(*this);
  mSkinWidget->SetCustomAppModelSetup([slots = mHostedSlots.get()](AppEngine::ICustomAppModel& model) {
    model.RegisterCustomActionFactory(PluginHost::CLoadAudioPluginActionFactory::kActionName, &slots->GetFactory(),
                                      false);
    model.RegisterCustomActionFactory(PluginHost::CCapturePluginAsImpulseActionFactory::kActionName,
                                      &slots->GetCaptureFactory(), false);
  });
}

void CAudioPluginSkinGUI::OnHostedPluginChanged() {
  MarkPresetChanged();
  PostUndoCheckpoint();
}

} // namespace Wicker::Audio::Plugin
