#pragma once
// The load-plug-in action as a skin model's custom action: the model's
// connect view is seen as the dictionary the action binds its objects from.
#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/Hosting/CLoadAudioPluginAction.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

#include <memory>

namespace Wicker::Audio::PluginHost {

/// The objects an IAppModelConnect finds, as a dictionary for lookups: it
/// holds no objects of its own, so it iterates and announces nothing. The
/// connect view lives for one call: Unbind before it goes, after which
/// every lookup finds nothing.
class CAppModelConnectDictionary : public virtual Runtime::IConstDynamicObjectsDictionary {
public:
  void Bind(AppEngine::IAppModelConnect* model) { mModel = model; }
  void Unbind() { mModel = nullptr; }

  Runtime::IDynamicObject* FindObject(const char* id) const override {
    return mModel != nullptr && id != nullptr ? mModel->FindObject(id) : nullptr;
  }
  Containers::IIterator<Runtime::IDynamicObject>* CreateIterator() const override { return mNone.CreateIterator(); }
  Containers::IConstIterator<Runtime::IDynamicObject>* CreateConstIterator() const override {
    return mNone.CreateConstIterator();
  }
  Containers::IConstValueIterator<const char*>* CreateIdIterator() const override { return mNone.CreateIdIterator(); }
  Core::TIArgEventProvider<Entry>& GetObjectAddedEvent() override { return mNone.GetObjectAddedEvent(); }
  Core::TIArgEventProvider<Entry>& GetObjectRemovedEvent() override { return mNone.GetObjectRemovedEvent(); }

private:
  AppEngine::IAppModelConnect* mModel = nullptr;
  Runtime::CDynamicObjectsDictionary mNone;
};

/// A "load_plugin_action" of a skin model: Connect binds the slot from the
/// model's connect view with the model's invoker and timers; Release
/// disconnects. Running it opens nothing yet (the slot's menu is not part
/// of it).
class CLoadAudioPluginCustomAction : public AppEngine::ICustomAction {
public:
  /// widget: the slot's widget (not owned; null: no editor window).
  CLoadAudioPluginCustomAction(std::unique_ptr<CLoadAudioPluginAction> action, IPluginEditorWindowFactory* widget)
      : mAction(std::move(action)), mWidget(widget) {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override { return mAction->SetMessageLog(log); }
  bool Connect(AppEngine::IAppModelConnect& model) override;
  void Release() override { mAction->Disconnect(); }
  void Execute() override {}
  CLoadAudioPluginAction& GetAction() { return *mAction; }

private:
  std::unique_ptr<CLoadAudioPluginAction> mAction;
  IPluginEditorWindowFactory* mWidget;
  CAppModelConnectDictionary mDictionary;
};

/// Registered by the editor under "load_plugin_action".
class CLoadAudioPluginCustomActionFactory : public AppEngine::ICustomActionFactory {
public:
  /// lock, change: the editor's model lock and change command; widget: the
  /// slot widget's window factory (all not owned, may be null).
  CLoadAudioPluginCustomActionFactory(Core::ILock* lock, Core::ICommand* change,
                                      IPluginEditorWindowFactory* widget = nullptr)
      : mFactory(lock, change), mWidget(widget) {}
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override {
    Core::IMessageLog* previous = mLog;
    mLog = log;
    return previous;
  }
  AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;

private:
  CLoadAudioPluginActionFactory mFactory;
  IPluginEditorWindowFactory* mWidget;
  Core::IMessageLog* mLog = nullptr;
};

} // namespace Wicker::Audio::PluginHost
