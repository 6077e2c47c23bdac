#pragma once

// The script-engine factory every top-level skin model receives. The script
// binding is not built yet: Create answers null, so a model has no engine
// and its script steps are skipped (a SCRIPT element reports it).

#include "Wicker/AppEngine/IAppScriptEngine.h"

namespace Wicker::AppEngineAngelScript {

class CASAppScriptEngineFactory : public AppEngine::IAppScriptEngineFactory {
public:
  /// The one process-wide instance (constant-initialised).
  static CASAppScriptEngineFactory& Instance();
  /// An initialised engine, or null when none can be made.
  AppEngine::IAppScriptEngine* Create() override { return CreateEngine(); }
  AppEngine::IAppScriptEngine* CreateEngine() { return nullptr; }
};

} // namespace Wicker::AppEngineAngelScript

namespace Wicker::AppEngine {
using AppEngineAngelScript::CASAppScriptEngineFactory;
}
