#pragma once
// A custom action as a data-model action: running the action runs it.
#include "Wicker/AppEngine/ICustomAction.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CAction.h"

namespace Wicker::AppEngine {

class CCustomActionWrapper : public DataModel::Objects::CAction {
public:
  /// Owns the custom action (null allowed: runs do nothing).
  explicit CCustomActionWrapper(ICustomAction* action);
  CCustomActionWrapper(const CCustomActionWrapper&) = delete;
  CCustomActionWrapper& operator=(const CCustomActionWrapper&) = delete;
  /// Deletes the custom action once.
  ~CCustomActionWrapper() override;

  /// Drops the action's command and makes the custom action forget the
  /// objects it connected to.
  void Disconnect() override;
  ICustomAction* GetCustomAction() const { return mCustomAction; }

private:
  void Run();

  ICustomAction* mCustomAction;
  Core::TCommand<CCustomActionWrapper> mRunCommand;
};

} // namespace Wicker::AppEngine
