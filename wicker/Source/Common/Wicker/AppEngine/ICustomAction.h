#pragma once
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEnable.h"

namespace Wicker::AppEngine {

/// A command a factory of the skin engine makes for a skin element of a
/// registered action type.
class ICustomAction : public virtual Core::ICommand, public virtual Core::IDisconnect {};

} // namespace Wicker::AppEngine
