#pragma once

// The GUI action types a skin's ACTION elements may name, and their
// factories. A factory holds the message log it is given; the base one
// makes no action (an ACTION of its type fails quietly as one the model
// cannot make).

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
/// A new factory (the caller owns it) for the type at index of that order.
ICustomActionFactory* CreateGUIActionFactory(int index);

} // namespace GUIActions

/// Registers the twelve types into the factory's built-in map, in order;
/// answers how many were taken (a name already there keeps the first).
int RegisterGUIActionFactories(CSkinModelFactory& factory);

} // namespace Wicker::AppEngine
