/*
 * Forwards a controller's edit calls to the parameter list through one atomic pointer; once that
 * is null, each call just answers kResultOk.
 */
#include "Wicker/Hosting/VST3/CVST3ComponentHandler.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;

tresult CVST3ComponentHandler::beginEdit(ParamID id) {
  // Loaded once into a local: a detach after the test cannot make it null before the use.
  if (CVST3HostParamsAdapter* params = mParams.load(std::memory_order_acquire)) {
    const int index = params->FindAutomatableIndex(id);
    if (index >= 0)
      (*params)[index].BeginCapture();
  }
  return kResultOk;
}

tresult CVST3ComponentHandler::performEdit(ParamID id, ParamValue value) {
  // The id goes on without the automatable lookup, so other parameters' values arrive too.
  if (CVST3HostParamsAdapter* params = mParams.load(std::memory_order_acquire))
    params->OnParameterChanged(id, value);
  return kResultOk;
}

tresult CVST3ComponentHandler::endEdit(ParamID id) {
  if (CVST3HostParamsAdapter* params = mParams.load(std::memory_order_acquire)) {
    const int index = params->FindAutomatableIndex(id);
    if (index >= 0)
      (*params)[index].EndCapture();
  }
  return kResultOk;
}

} // namespace Wicker::Audio::VST3Host
