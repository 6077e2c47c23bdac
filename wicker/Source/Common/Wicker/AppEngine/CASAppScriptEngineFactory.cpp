/*
 * Hands out one shared factory whose engines are created and initialised in one step.
 */
#include "Wicker/AppEngine/CASAppScriptEngineFactory.h"

#include <memory>

#include "Wicker/AngelScriptEngine/CASAppScriptEngine.h"

namespace Wicker::AppEngineAngelScript {

namespace {
constinit CASAppScriptEngineFactory gInstance;
}

CASAppScriptEngineFactory& CASAppScriptEngineFactory::Instance() {
  return gInstance;
}

AppEngine::IAppScriptEngine* CASAppScriptEngineFactory::CreateEngine() {
  auto engine = std::make_unique<CASAppScriptEngine>();
  // A failed Init destroys the engine here, so callers never receive a half-made one.
  if (!engine->Init())
    return nullptr;
  return engine.release();
}

} // namespace Wicker::AppEngineAngelScript
