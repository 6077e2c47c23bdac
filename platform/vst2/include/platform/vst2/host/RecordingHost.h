// A host that answers like a plain VST 2.4 host and records every call a
// plug-in makes, for tests and diagnostics.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vst2/host/HostCallback.h"

namespace platform::vst2::host {

/// What the host answers. Change it before loading, or between calls on
/// the thread that drives the plug-in.
struct HostConfig {
  VstInt32 version = kVstVersion;       ///< audioMasterVersion
  VstInt32 currentId = 0;               ///< audioMasterCurrentId
  double sampleRate = 44100.0;          ///< audioMasterGetSampleRate, time info
  VstInt32 blockSize = 512;             ///< audioMasterGetBlockSize
  std::string vendor = "Lanternmix";    ///< audioMasterGetVendorString (63 characters at most)
  std::string product = "Lanternmix VST2 Test Host";  ///< audioMasterGetProductString
  VstInt32 vendorVersion = 1000;        ///< audioMasterGetVendorVersion
  VstInt32 processLevel = kVstProcessLevelRealtime;   ///< audioMasterGetCurrentProcessLevel
  VstInt32 automationState = kVstAutomationOff;       ///< audioMasterGetAutomationState
  bool provideTimeInfo = true;          ///< audioMasterGetTime answers timeInfo() (else 0)
  /// false: calls are answered but not kept (calls() stays empty), so that a
  /// benchmark does not time a log growing by the plug-in's calls per block.
  bool recordCalls = true;
  /// audioMasterCanDo answers; a text not listed answers 0 (don't know).
  std::map<std::string, VstInt32> canDo = {
      {"sendVstEvents", 1},     {"sendVstMidiEvent", 1}, {"sendVstTimeInfo", 1},
      {"receiveVstEvents", 1},  {"receiveVstMidiEvent", 1}, {"sizeWindow", 1},
      {"supplyIdle", 1},        {"startStopProcess", 1},
  };
};

/// One call the plug-in made.
struct HostCall {
  VstInt32 opcode = 0;
  VstInt32 index = 0;
  VstIntPtr value = 0;
  const void* ptr = nullptr;
  float opt = 0.0f;
  /// canDo: the text asked; vendor/product string: the text written.
  std::string text;
  VstIntPtr answer = 0;
  const AEffect* effect = nullptr;
};

/// Thread-safe: calls may come from any thread. Recording allocates, so this
/// host is for tests and tools, not for a real-time host's audio thread.
class RecordingHost : public HostHandler {
 public:
  explicit RecordingHost(HostConfig config = {});

  HostConfig& config() { return mConfig; }
  /// The record audioMasterGetTime hands out; sampleRate is kept equal to
  /// the configured one. Set its fields between blocks.
  VstTimeInfo& timeInfo() { return mTimeInfo; }

  /// A copy of every call so far, in order.
  std::vector<HostCall> calls() const;
  /// The calls with this opcode, in order.
  std::vector<HostCall> callsOf(VstInt32 opcode) const;
  void clear();

  /// The last audioMasterSizeWindow (width, height); 0, 0 before any.
  VstInt32 lastWidth() const;
  VstInt32 lastHeight() const;

  VstIntPtr onHostCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                       void* ptr, float opt) override;

 private:
  VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, std::string& text);

  HostConfig mConfig;
  VstTimeInfo mTimeInfo{};
  mutable std::mutex mMutex;
  std::vector<HostCall> mCalls;
  VstInt32 mWidth = 0;
  VstInt32 mHeight = 0;
};

}  // namespace platform::vst2::host
