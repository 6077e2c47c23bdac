// A module built like the viriro plug-in's library (hidden visibility,
// version script, own statics) from the framework's load-time
// registrations, plus a few test entry points that query its own registry.

#include "Wicker/Math/IFunction.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Runtime/CStaticRegistrations.h"

#define TEST_EXPORT extern "C" __attribute__((visibility("default")))

TEST_EXPORT bool WickerTestIsRegistered(const char* classId, const char* interfaceId) {
  return Wicker::Runtime::IsFactoryRegistered(classId, interfaceId);
}

TEST_EXPORT int WickerTestRegistrationCount() { return Wicker::Runtime::GetStaticRegistrationCount(); }

/// Creates the function of classId through the module's registry, evaluates
/// it at x and destroys it; false when it cannot be created.
TEST_EXPORT bool WickerTestEvaluate(const char* classId, double x, double* y) {
  auto* function = Wicker::Runtime::CreateObjectAs<Wicker::Math::IFunction>(classId);
  if (function == nullptr)
    return false;
  *y = function->Evaluate(x);
  delete function;
  return true;
}

/// The module has no plug-in; a host asking for one gets none.
TEST_EXPORT void* VSTPluginMain(void*) { return nullptr; }
