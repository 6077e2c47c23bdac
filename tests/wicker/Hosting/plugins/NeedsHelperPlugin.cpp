// A VST2 module that needs a library of its own (found next to it): copied
// without that library it does not load, as a plug-in whose dependencies are
// not installed.
#include "platform/vst2/Vst2Abi.h"

extern "C" int lmx_hosting_helper_value();

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback) {
  // Never reached in the tests; binds the helper so the module needs it.
  return lmx_hosting_helper_value() == 7 ? nullptr : nullptr;
}
