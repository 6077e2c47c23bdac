/*
 * Ties the action type names to the factories that make their actions. A name's position in the
 * table is the index CreateGUIActionFactory understands, so the table and the switch have to
 * change together. RegisterGUIActionFactories walks the table once and hands each name, with a new
 * factory, to the skin model factory.
 */
#include "Wicker/AppEngine/GUIActionFactories.h"

#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/GUIFileDialogActions.h"
#include "Wicker/AppEngine/GUIMessageBoxAction.h"
#include "Wicker/AppEngine/GUIShellActions.h"
#include "Wicker/AppEngine/ObjectActions.h"

namespace Wicker::AppEngine {
namespace GUIActions {

// The log is borrowed: the old one is handed back, not deleted, so a caller can restore it later.
Core::IMessageLog* CBaseCustomActionFactory::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

ICustomAction* CBaseCustomActionFactory::CreateAction(const Containers::IConstNamedAttributes&) {
  return nullptr;
}

const char* const* GetGUIActionTypeNames(int& count) {
  // Static, so the returned pointer stays valid after the call. The first six entries must match
  // cases 0 to 5 of CreateGUIActionFactory; the later ones are passed on by name.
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

ICustomActionFactory* CreateGUIActionFactory(int index) {
  switch (index) {
  case 0:
    return new CLaunchFileOpenDialogActionFactory;
  case 1:
    return new CLaunchFileSaveDialogActionFactory;
  case 2:
    return new CLaunchFolderSelectDialogActionFactory;
  case 3:
    return new CShowMessageBoxActionFactory;
  case 4:
    return new COpenURLActionFactory;
  case 5:
    return new COpenDirectoryActionFactory;
  default:
    // The object actions' types.
    if (index >= 0) {
      // Index 7 becomes "DisplayObjectSaveDialog"; index 12 is past the end and falls through to
      // the base factory.
      int count = 0;
      const char* const* names = GetGUIActionTypeNames(count);
      if (index < count)
        if (ICustomActionFactory* made = CreateObjectActionFactory(names[index]))
          return made;
    }
    return new CBaseCustomActionFactory;
  }
}

} // namespace GUIActions

int RegisterGUIActionFactories(CSkinModelFactory& factory) {
  int count = 0;
  const char* const* names = GUIActions::GetGUIActionTypeNames(count);
  int taken = 0;
  // A refused name is not counted and does not stop the names after it.
  for (int i = 0; i < count; ++i)
    taken += factory.RegisterActionType(names[i], GUIActions::CreateGUIActionFactory(i), true) ? 1 : 0;
  return taken;
}

} // namespace Wicker::AppEngine
