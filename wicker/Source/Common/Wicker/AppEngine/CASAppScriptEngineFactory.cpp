#include "Wicker/AppEngine/CASAppScriptEngineFactory.h"

namespace Wicker::AppEngineAngelScript {

namespace {
constinit CASAppScriptEngineFactory gInstance;
}

CASAppScriptEngineFactory& CASAppScriptEngineFactory::Instance() {
  return gInstance;
}

} // namespace Wicker::AppEngineAngelScript
