#include "platform/vst2/AudioEffect.h"

#include <cstring>

#include "platform/vst2/AEffEditor.h"

namespace {

AudioEffect* effectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms,
                         VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = &dispatchEffectClass;
  // The retired accumulating entry adds nothing; an old host that still
  // calls it gets silence added instead of a jump through a null pointer.
  cEffect.process = &processClassAccumulating;
  cEffect.setParameter = &setParameterClass;
  cEffect.getParameter = &getParameterClass;
  cEffect.numPrograms = numPrograms;
  cEffect.numParams = numParams;
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.flags = 0;
  cEffect.ioRatio = 1.0f;
  cEffect.object = this;
  cEffect.uniqueID = vstFourCC('N', 'o', 'E', 'f');
  cEffect.version = 1;
  cEffect.processReplacing = &processClassReplacing;
  cEffect.processDoubleReplacing = &processClassDoubleReplacing;
}

AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  setFlag(effFlagsHasEditor, newEditor != nullptr);
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
  // The editor may take calls made on its own thread (see AEffEditor::routeHostCall).
  VstIntPtr routed = 0;
  if (editor && editor->routeHostCall(opcode, index, value, ptr, opt, routed))
    return routed;
  return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
  const auto version = static_cast<VstInt32>(callHost(audioMasterVersion));
  return version != 0 ? version : 1;
}

VstInt32 AudioEffect::getCurrentUniqueId() {
  return static_cast<VstInt32>(callHost(audioMasterCurrentId));
}

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

// The 1.0 opcodes. Opcode -> operation:
//   effOpen open, effClose close (the static entry deletes the object),
//   effSetProgram setProgram (0 <= value < numPrograms), effGetProgram getProgram,
//   effSetProgramName/effGetProgramName ptr, effGetParamLabel/Display/Name (index, ptr),
//   effSetSampleRate opt, effSetBlockSize value, effMainsChanged value ? resume : suspend,
//   effEditGetRect/Open/Close/Idle to the editor, effGetChunk (ptr = void**, index = preset),
//   effSetChunk (ptr, value = size, index = preset).
VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
  auto* text = static_cast<char*>(ptr);
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      return 1;
    case effSetProgram:
      // A host may send any value; an index outside the bank must not reach
      // plug-in code that indexes its programs with it.
      if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (!text) return 0;
      setProgramName(text);
      return 0;
    case effGetProgramName:
      if (!text) return 0;
      getProgramName(text);
      return 0;
    case effGetParamLabel:
      if (!text) return 0;
      getParameterLabel(index, text);
      return 0;
    case effGetParamDisplay:
      if (!text) return 0;
      getParameterDisplay(index, text);
      return 0;
    case effGetParamName:
      if (!text) return 0;
      getParameterName(index, text);
      return 0;
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<VstInt32>(value));
      return 0;
    case effMainsChanged:
      if (value)
        resume();
      else
        suspend();
      return 0;
    case effEditGetRect:
      if (!editor || !ptr) return 0;
      return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
      return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
      if (editor) editor->close();
      return 0;
    case effEditIdle:
      if (editor) editor->idle();
      return 0;
    case effGetChunk:
      if (!ptr) return 0;
      return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
      // A negative or oversized size, or bytes without an address, is no chunk.
      if (value < 0 || value > INT32_MAX || (!ptr && value > 0)) return 0;
      return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
      return 0;
  }
}

VstIntPtr AudioEffect::dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index,
                                           VstIntPtr value, void* ptr, float opt) {
  AudioEffect* effect = effectOf(e);
  if (!effect) return 0;
  if (opcode == effClose) {
    effect->dispatcher(opcode, index, value, ptr, opt);
    delete effect;
    return 1;
  }
  return effect->dispatcher(opcode, index, value, ptr, opt);
}

float AudioEffect::getParameterClass(AEffect* e, VstInt32 index) {
  AudioEffect* effect = effectOf(e);
  return effect ? effect->getParameter(index) : 0.0f;
}

void AudioEffect::setParameterClass(AEffect* e, VstInt32 index, float value) {
  if (AudioEffect* effect = effectOf(e)) effect->setParameter(index, value);
}

void AudioEffect::processClassAccumulating(AEffect*, float**, float**, VstInt32) {}

void AudioEffect::processClassReplacing(AEffect* e, float** inputs, float** outputs,
                                        VstInt32 sampleFrames) {
  AudioEffect* effect = effectOf(e);
  if (!effect)
    return;
  if (effect->editor)
    effect->editor->onProcessCall();
  effect->processReplacing(inputs, outputs, sampleFrames);
}

void AudioEffect::processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs,
                                              VstInt32 sampleFrames) {
  AudioEffect* effect = effectOf(e);
  if (!effect)
    return;
  if (effect->editor)
    effect->editor->onProcessCall();
  effect->processDoubleReplacing(inputs, outputs, sampleFrames);
}

namespace platform::vst2 {

char* copyHostText(char* dst, const char* src, VstInt32 fieldBytes) {
  if (!dst || fieldBytes <= 0) return dst;
  if (!src) {
    dst[0] = 0;
    return dst;
  }
  const std::size_t limit = static_cast<std::size_t>(fieldBytes) - 1;
  const std::size_t n = strnlen(src, limit);
  std::memcpy(dst, src, n);
  dst[n] = 0;
  return dst;
}

}  // namespace platform::vst2
