// The state events of every view. The state record and its morphs join with
// the view states; until then the events change nothing.
#include "UI/CViewBaseState.h"

namespace nrv {

CError* CViewBaseState::onSetState(CAttrMap&) { return nullptr; }
CError* CViewBaseState::onTimer() { return nullptr; }
CError* CViewBaseState::onUnsetState(CAttrMap&) { return nullptr; }

} // namespace nrv
