// A test plug-in that gives no effect name and no vendor: the mixer lists it
// under its file name.
#include "platform/vst2/AudioEffectX.h"

namespace {

// The two parameter values are only stored and read back; the audio path never uses them and
// copies its one channel through unchanged.
class NamelessEffect : public AudioEffectX {
public:
    // The 2 passed to the base class is the parameter count. It has to agree with the size of
    // mValues and with the index checks below.
    explicit NamelessEffect(audioMasterCallback host) : AudioEffectX(host, 1, 2) {
        setNumInputs(1);
        setNumOutputs(1);
        canProcessReplacing();
    }
    void processReplacing(float** in, float** out, VstInt32 frames) override {
        for (VstInt32 i = 0; i < frames; ++i) out[0][i] = in[0][i];
    }
    void setParameter(VstInt32 index, float value) override {
        if (index >= 0 && index < 2) mValues[index] = value;
    }
    float getParameter(VstInt32 index) override { return index >= 0 && index < 2 ? mValues[index] : 0.0f; }
    // Returning false reports that there is no name and leaves the buffer untouched.
    bool getEffectName(char*) override { return false; }

private:
    float mValues[2] = {0.0f, 0.0f};
};

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
    // A missing host, or one that answers the version query with 0, gets null before anything is
    // allocated.
    if (!host || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    return (new NamelessEffect(host))->getAeffect();
}
