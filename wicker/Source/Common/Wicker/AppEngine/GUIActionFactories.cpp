#include "Wicker/AppEngine/GUIActionFactories.h"

#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/ObjectActions.h"

namespace Wicker::AppEngine {
namespace GUIActions {

Core::IMessageLog* CBaseCustomActionFactory::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

ICustomAction* CBaseCustomActionFactory::CreateAction(const Containers::IConstNamedAttributes&) {
  return nullptr;
}

const char* const* GetGUIActionTypeNames(int& count) {
  static const char* const names[] = {"DisplayFileOpenDialog",
                                      "DisplayFileSaveDialog",
                                      "DisplayFolderSelectDialog",
                                      "DisplayMessageBox",
                                      "OpenUrl",
                                      "OpenDirectory",
                                      "DisplayObjectLoadDialog",
                                      "DisplayObjectSaveDialog",
                                      "CopyObject",
                                      "PasteObject",
                                      "LoadObject",
                                      "SaveObject"};
  count = static_cast<int>(sizeof names / sizeof names[0]);
  return names;
}

} // namespace GUIActions

int RegisterGUIActionFactories(CSkinModelFactory& factory) {
  int count = 0;
  const char* const* names = GUIActions::GetGUIActionTypeNames(count);
  int taken = 0;
  for (int i = 0; i < count; ++i) {
    ICustomActionFactory* made = GUIActions::CreateObjectActionFactory(names[i]);
    if (made == nullptr)
      made = new GUIActions::CBaseCustomActionFactory;
    taken += factory.RegisterActionType(names[i], made, true) ? 1 : 0;
  }
  return taken;
}

} // namespace Wicker::AppEngine
