/*
 * Moves mRelay between sources; the early return for an unchanged source keeps it from being
 * registered twice.
 */
#include "Wicker/Core/CEventProviderWrapper.h"

namespace Wicker::Core {

void CEventProviderWrapper::SetSource(IEventProvider* source) {
  if (source == mSource)
    return;
  if (mSource != nullptr)
    mSource->RemoveListener(&mRelay);
  mSource = source;
  if (mSource != nullptr)
    mSource->AddListener(&mRelay);
}

} // namespace Wicker::Core
