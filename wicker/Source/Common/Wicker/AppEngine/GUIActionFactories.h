#pragma once

// The GUI action types a skin's ACTION elements may name. Each factory
// holds only its message log; until the GUI actions exist it creates no
// action, so such an ACTION fails quietly as an action the model cannot
// make.

#include "Wicker/AppEngine/ICustomAppModel.h"

namespace Wicker::AppEngine {

class CSkinModelFactory;

namespace GUIActions {

class CBaseCustomActionFactory : public ICustomActionFactory {
public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;
  Core::IMessageLog* GetMessageLog() const { return mLog; }

private:
  Core::IMessageLog* mLog = nullptr;
};

/// The twelve type names in registration order.
const char* const* GetGUIActionTypeNames(int& count);

} // namespace GUIActions

/// Registers the twelve types into the factory's built-in map, in order;
/// answers how many were taken (a name already there keeps the first).
int RegisterGUIActionFactories(CSkinModelFactory& factory);

} // namespace Wicker::AppEngine
