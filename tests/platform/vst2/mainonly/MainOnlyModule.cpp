// A module whose only entry is the older name "main", so the host's fallback
// is tested. g++ refuses a C++ function called main with this signature, so
// the symbol name comes from an asm label.
#include "platform/vst2/AudioEffectX.h"

namespace {

class MainOnly : public AudioEffectX {
 public:
  explicit MainOnly(audioMasterCallback host) : AudioEffectX(host, 1, 0) { canProcessReplacing(); }
  void processReplacing(float**, float**, VstInt32) override {}
  bool getEffectName(char* name) override {
    platform::vst2::copyHostText(name, "Main Only", kVstMaxEffectNameLen);
    return true;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* lmxMainOnlyEntry(
    audioMasterCallback host) __asm__("main");

AEffect* lmxMainOnlyEntry(audioMasterCallback host) {
  if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  return (new MainOnly(host))->getAeffect();
}
