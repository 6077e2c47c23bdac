#pragma once

// The script-engine factory every top-level skin model receives: each
// engine it makes is an AngelScript engine over the skin's model.

#include "Wicker/AppEngine/IAppScriptEngine.h"

namespace Wicker::AppEngineAngelScript {

class CASAppScriptEngineFactory : public AppEngine::IAppScriptEngineFactory {
public:
  /// The one process-wide instance (constant-initialised).
  static CASAppScriptEngineFactory& Instance();
  /// An initialised engine (owned by the caller), or null when none can be
  /// made.
  AppEngine::IAppScriptEngine* Create() override { return CreateEngine(); }
  AppEngine::IAppScriptEngine* CreateEngine();
};

} // namespace Wicker::AppEngineAngelScript

namespace Wicker::AppEngine {
using AppEngineAngelScript::CASAppScriptEngineFactory;
}
