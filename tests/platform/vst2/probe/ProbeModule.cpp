// The probe plug-in as a module, so the test host's own dispatch path can be
// checked against the routing table. It asks its host for the log to write
// into (audioMasterVendorSpecific with kProbeLogRequest) and refuses to load
// without one.
#include "../ProbeEffect.h"
#include "ProbeModule.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(
    audioMasterCallback host) {
  lmx::test::SeenLog* log = nullptr;
  if (!host || host(nullptr, audioMasterVendorSpecific, lmx::test::kProbeLogRequest, 0, &log,
                    0.0f) != 1 ||
      !log)
    return nullptr;
  auto* effect = new lmx::test::ProbeEffect(host, *log);
  effect->setEditor(new lmx::test::ProbeEditor(effect, *log));
  return effect->getAeffect();
}
