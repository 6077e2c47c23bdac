#include "Wicker/AppEngine/CCustomActionWrapper.h"

namespace Wicker::AppEngine {

CCustomActionWrapper::CCustomActionWrapper(ICustomAction* action)
    : CAction(nullptr, false), mCustomAction(action), mRunCommand(this, &CCustomActionWrapper::Run) {
  SetCommand(&mRunCommand, false);
}

CCustomActionWrapper::~CCustomActionWrapper() {
  delete mCustomAction;
  mCustomAction = nullptr;
  // The action part holds the run command unowned and never runs it again.
  SetCommand(nullptr, false);
}

void CCustomActionWrapper::Run() {
  if (mCustomAction != nullptr)
    mCustomAction->Execute();
}

void CCustomActionWrapper::Disconnect() {
  CAction::Disconnect();
  if (mCustomAction != nullptr)
    mCustomAction->Release();
}

} // namespace Wicker::AppEngine
