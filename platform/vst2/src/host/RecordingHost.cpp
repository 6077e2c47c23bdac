/*
 * Plays the host for a plug-in: it answers callbacks from a HostConfig and, if recordCalls is set,
 * stores each call together with its answer. onHostCall holds the mutex from working out the
 * answer until the call is stored, and the reading methods take the same mutex, so one thread may
 * inspect the calls while another makes them.
 */
#include "platform/vst2/host/RecordingHost.h"

#include "platform/vst2/AudioEffect.h"

namespace platform::vst2::host {

RecordingHost::RecordingHost(HostConfig config) : mConfig(std::move(config)) {
  mTimeInfo.sampleRate = mConfig.sampleRate;
  mTimeInfo.tempo = 120.0;
  mTimeInfo.timeSigNumerator = 4;
  mTimeInfo.timeSigDenominator = 4;
  // Marks tempo, time signature and musical position as filled in, since plug-ins are expected to
  // read only the fields whose flags are set.
  mTimeInfo.flags = kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;
}

// Returns a copy, so the caller can walk it without the lock while new calls arrive.
std::vector<HostCall> RecordingHost::calls() const {
  std::lock_guard lock(mMutex);
  return mCalls;
}

std::vector<HostCall> RecordingHost::callsOf(VstInt32 opcode) const {
  std::lock_guard lock(mMutex);
  std::vector<HostCall> out;
  for (const HostCall& call : mCalls)
    if (call.opcode == opcode) out.push_back(call);
  return out;
}

void RecordingHost::clear() {
  std::lock_guard lock(mMutex);
  mCalls.clear();
}

VstInt32 RecordingHost::lastWidth() const {
  std::lock_guard lock(mMutex);
  return mWidth;
}

VstInt32 RecordingHost::lastHeight() const {
  std::lock_guard lock(mMutex);
  return mHeight;
}

VstIntPtr RecordingHost::onHostCall(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                    VstIntPtr value, void* ptr, float opt) {
  HostCall call;
  call.opcode = opcode;
  call.index = index;
  call.value = value;
  call.ptr = ptr;
  call.opt = opt;
  call.effect = effect;
  // Also covers answer, which reads and changes mTimeInfo, mWidth and mHeight without locking by
  // itself.
  std::lock_guard lock(mMutex);
  call.answer = answer(opcode, index, value, ptr, call.text);
  if (!mConfig.recordCalls) return call.answer;
  mCalls.push_back(std::move(call));
  // Read back from the stored entry because call has just been moved from.
  return mCalls.back().answer;
}

VstIntPtr RecordingHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                std::string& text) {
  switch (opcode) {
    case audioMasterVersion:
      return mConfig.version;
    case audioMasterCurrentId:
      return mConfig.currentId;
    case audioMasterGetTime:
      if (!mConfig.provideTimeInfo) return 0;
      mTimeInfo.sampleRate = mConfig.sampleRate;
      // Points into this object: it is valid only as long as the host lives, and later requests
      // hand out the same record.
      return reinterpret_cast<VstIntPtr>(&mTimeInfo);
    case audioMasterProcessEvents:
      return ptr ? 1 : 0;
    case audioMasterIOChanged:
    case audioMasterUpdateDisplay:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
      return 1;
    case audioMasterSizeWindow:
      // The width comes in index and the height in value; they are only remembered for lastWidth
      // and lastHeight.
      mWidth = index;
      mHeight = static_cast<VstInt32>(value);
      return 1;
    case audioMasterGetSampleRate:
      // The integer answer drops any fraction: 44100.5 becomes 44100.
      return static_cast<VstIntPtr>(mConfig.sampleRate);
    case audioMasterGetBlockSize:
      return mConfig.blockSize;
    case audioMasterGetCurrentProcessLevel:
      return mConfig.processLevel;
    case audioMasterGetAutomationState:
      return mConfig.automationState;
    case audioMasterGetVendorString:
    case audioMasterGetProductString: {
      if (!ptr) return 0;
      const std::string& source =
          opcode == audioMasterGetVendorString ? mConfig.vendor : mConfig.product;
      copyHostText(static_cast<char*>(ptr), source.c_str(), kVstMaxVendorStrLen);
      // Taken from the plug-in's buffer after the copy, so the record shows the text as handed
      // over.
      text = static_cast<char*>(ptr);
      return 1;
    }
    case audioMasterGetVendorVersion:
      return mConfig.vendorVersion;
    case audioMasterCanDo: {
      if (!ptr) return 0;
      text = static_cast<const char*>(ptr);
      const auto it = mConfig.canDo.find(text);
      // A text not in the table gets 0, the interface's "don't know"; listed texts get their
      // configured value.
      return it == mConfig.canDo.end() ? 0 : it->second;
    }
    case audioMasterGetLanguage:
      return kVstLangEnglish;
    default:
      return 0;
  }
}

}  // namespace platform::vst2::host
